// Forbidden cells and unbalanced shapes, padded the way hungarian-solve pads them: the
// optimum among the allowed assignments against a brute force over every assignment, and
// the Hall set of an infeasible problem checked for what it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "certificate.h"
#include "forbidden.h"
#include "matrices.h"
#include "method.h"

namespace {

struct TProblem {
  int rows = 0;
  int columns = 0;
  std::vector<std::int64_t> entries;  // row by row
  std::vector<bool> forbidden;

  std::int64_t At(int r, int c) const { return entries[static_cast<std::size_t>(r * columns + c)]; }
  bool Forbidden(int r, int c) const { return forbidden[static_cast<std::size_t>(r * columns + c)]; }
};

// The best total over every way of giving each line of the smaller side its own line of
// the larger one through allowed cells; none when there is no such way.
std::optional<std::int64_t> BruteForce(const TProblem& p, TProblemType type) {
  const int order = std::max(p.rows, p.columns);
  std::vector<int> perm(static_cast<std::size_t>(order));
  for (int i = 0; i < order; ++i) perm[static_cast<std::size_t>(i)] = i;
  std::optional<std::int64_t> best;
  do {
    std::int64_t total = 0;
    bool allowed = true;
    for (int r = 0; r < order && allowed; ++r) {
      const int c = perm[static_cast<std::size_t>(r)];
      if (r >= p.rows || c >= p.columns) continue;  // padding
      allowed = !p.Forbidden(r, c);
      total += p.At(r, c);
    }
    if (allowed && (!best || (type == TProblemType::Minimum ? total < *best : total > *best))) best = total;
  } while (std::next_permutation(perm.begin(), perm.end()));
  return best;
}

// Loads as hungarian-solve does: zeros in the padding, forbidden cells last.
void Load(const TProblem& p, TProblemType type) {
  const int order = std::max(p.rows, p.columns);
  MatrixBound = order + 1;
  for (int c = 1; c <= order; ++c)
    for (int r = 1; r <= order; ++r) {
      const bool real = r <= p.rows && c <= p.columns;
      const auto value = static_cast<std::int32_t>(real ? p.At(r - 1, c - 1) : 0);
      WorkMatrix[c][r].Value = value;
      CostMatrix[c][r] = value;
      ForbiddenCell[c][r] = real && p.Forbidden(r - 1, c - 1);
    }
  LoadForbiddenCells(type);
}

// The allowed real partners of a set of real lines.
std::set<int> AllowedPartners(const TProblem& p, const THallViolation& hall) {
  std::set<int> partners;
  const int partnerCount = hall.OfRows ? p.columns : p.rows;
  for (const int line : hall.Lines)
    for (int partner = 1; partner <= partnerCount; ++partner) {
      const bool forbidden = hall.OfRows ? p.Forbidden(line - 1, partner - 1) : p.Forbidden(partner - 1, line - 1);
      if (!forbidden) partners.insert(partner);
    }
  return partners;
}

void Check(const TProblem& p, TProblemType type) {
  Load(p, type);
  const std::int64_t total = Calculate(type);
  const std::optional<std::int64_t> best = BruteForce(p, type);
  const bool infeasible = UsesForbiddenCell();
  ASSERT_EQ(infeasible, !best.has_value());
  if (best) {
    EXPECT_EQ(total, *best);
    // The potentials certify the optimum on the allowed cells.
    static TPotentials potentials;
    ComputePotentials(type, potentials);
    std::int64_t sum = 0;
    for (int i = 1; i < MatrixBound; ++i) sum += potentials.Row[i] + potentials.Column[i];
    EXPECT_EQ(sum, total);
    for (int c = 1; c < MatrixBound; ++c)
      for (int r = 1; r < MatrixBound; ++r) {
        if (ForbiddenCell[c][r]) continue;
        const std::int64_t slack = CostMatrix[c][r] - potentials.Row[r] - potentials.Column[c];
        if (WorkMatrix[c][r].Mark == StarMark) {
          EXPECT_EQ(slack, 0);
        }
        EXPECT_TRUE(type == TProblemType::Minimum ? slack >= 0 : slack <= 0) << c << ' ' << r;
      }
    return;
  }
  const THallViolation hall = FindHallViolation(p.rows, p.columns);
  // Rows when they are the smaller side (or as many), columns otherwise; real ones only;
  // the partners named are all the partners the lines are allowed, and too few.
  EXPECT_EQ(hall.OfRows, p.rows <= p.columns);
  const int lineCount = hall.OfRows ? p.rows : p.columns;
  ASSERT_FALSE(hall.Lines.empty());
  for (const int line : hall.Lines) EXPECT_TRUE(line >= 1 && line <= lineCount) << line;
  const std::set<int> partners = AllowedPartners(p, hall);
  EXPECT_EQ(std::vector<int>(partners.begin(), partners.end()), hall.Partners);
  EXPECT_LT(hall.Partners.size(), hall.Lines.size());
  EXPECT_TRUE(std::is_sorted(hall.Lines.begin(), hall.Lines.end()));
}

// The flags are the solver's state; other tests load matrices without forbidden cells.
class Forbidden : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto& column : ForbiddenCell) std::fill(std::begin(column), std::end(column), false);
  }
};

TEST_F(Forbidden, RandomShapesAgainstBruteForce) {
  std::mt19937 random(20261215);
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<std::int64_t> extremes = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
  for (int trial = 0; trial < 3000; ++trial) {
    TProblem p;
    p.rows = 1 + static_cast<int>(random() % 6);
    p.columns = 1 + static_cast<int>(random() % 6);
    const int kind = trial % 3;        // small numbers, 32-bit extremes, or a mix
    const unsigned density = random() % 4;  // from no forbidden cell to most of them
    for (int k = 0; k < p.rows * p.columns; ++k) {
      std::int64_t value = static_cast<std::int64_t>(random() % 10);
      if (kind == 1 || (kind == 2 && random() % 2 == 0)) value = extremes[random() % extremes.size()];
      p.entries.push_back(value);
      p.forbidden.push_back(random() % 4 < density);
    }
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (type == TProblemType::Maximum ? " max" : " min"));
      Check(p, type);
      if (HasFatalFailure()) return;
    }
  }
}

// Shapes chosen by hand: each problem of the table with its verdict.
TEST_F(Forbidden, ChosenCases) {
  const struct {
    int rows, columns;
    std::vector<std::int64_t> entries;
    std::vector<bool> forbidden;
  } cases[] = {
      // The cheap diagonal is forbidden; the dear one is the only choice.
      {2, 2, {1, 1000, 1000, 1}, {1, 0, 0, 1}},
      // All forbidden.
      {2, 2, {0, 0, 0, 0}, {1, 1, 1, 1}},
      // Two rows share one allowed column.
      {3, 3, {1, 0, 0, 2, 0, 0, 3, 4, 5}, {0, 1, 1, 0, 1, 1, 0, 0, 0}},
      // More rows than columns: a column nobody may take.
      {3, 2, {1, 0, 2, 0, 3, 0}, {0, 1, 0, 1, 0, 1}},
      // More columns than rows, the extremes around a forbidden cell.
      {2, 3, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, {1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    TProblem p{c.rows, c.columns, c.entries, c.forbidden};
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) Check(p, type);
  }
}

// Order 200 with entries over the whole 32-bit range and a forbidden band: the big
// numbers of the forbidden cells stay exact, the stars avoid them, the total is that of
// the allowed cells.
TEST_F(Forbidden, OrderTwoHundredExtremes) {
  std::mt19937 random(7);
  TProblem p;
  p.rows = p.columns = 200;
  for (int r = 0; r < 200; ++r)
    for (int c = 0; c < 200; ++c) {
      p.entries.push_back(random() % 2 == 0 ? INT32_MIN + static_cast<std::int64_t>(random() % 3)
                                            : INT32_MAX - static_cast<std::int64_t>(random() % 3));
      p.forbidden.push_back((r + c) % 7 == 0 || (r == c && r % 2 == 0));
    }
  for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
    Load(p, type);
    const std::int64_t total = Calculate(type);
    ASSERT_FALSE(UsesForbiddenCell());
    std::int64_t sum = 0;
    int stars = 0;
    for (int c = 1; c <= 200; ++c)
      for (int r = 1; r <= 200; ++r)
        if (WorkMatrix[c][r].Mark == StarMark) {
          sum += p.At(r - 1, c - 1);
          ++stars;
        }
    EXPECT_EQ(stars, 200);
    EXPECT_EQ(sum, total);
  }
}

}  // namespace
