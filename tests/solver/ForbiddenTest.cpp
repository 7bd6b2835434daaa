// Forbidden cells and unbalanced shapes on the window's method as an object (padded with
// filler lines, as hungarian-solve pads them): the optimum among the allowed assignments
// against a brute force over every assignment, the proof of each answer, the uniqueness
// judged on the real problem, and the Hall set of an infeasible problem checked for what
// it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "SolverTestSupport.h"
#include "certificate.h"
#include "problem.h"
#include "window_method.h"

namespace {

using namespace solver_test;

void Check(const TProblem& p) {
  TWindowCalculation calculation(p);
  const TSolution& solution = calculation.Run();
  const std::optional<TBest> best = BruteForce(p);
  ASSERT_EQ(solution.Feasible, best.has_value());
  if (best) {
    EXPECT_EQ(solution.Total, best->Total);
    EXPECT_TRUE(CertifiesOptimum(p, solution));
    std::vector<int> alternative;
    const bool another = FindAlternativeAssignment(p, solution, alternative);
    EXPECT_EQ(another, best->Ways > 1);
    if (another) {
      // Another assignment of the same total, through allowed cells.
      EXPECT_NE(alternative, solution.ColumnOfRow);
      std::set<int> used;
      std::int64_t total = 0;
      for (int r = 0; r < p.Rows; ++r) {
        const int c = alternative[static_cast<std::size_t>(r)];
        if (c == Unassigned) continue;
        EXPECT_FALSE(p.IsForbidden(r, c));
        EXPECT_TRUE(used.insert(c).second);
        total += p.At(r, c);
      }
      EXPECT_EQ(static_cast<int>(used.size()), std::min(p.Rows, p.Columns));
      EXPECT_EQ(total, best->Total);
    }
    return;
  }
  ExpectHallSetShowsInfeasibility(p, solution.Hall);
}

TEST(WindowCalculation, RandomShapesAgainstBruteForce) {
  std::mt19937 random(20261215);
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<std::int32_t> extremes = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
  for (int trial = 0; trial < 3000; ++trial) {
    const int rows = 1 + static_cast<int>(random() % 6);
    const int columns = 1 + static_cast<int>(random() % 6);
    const int kind = trial % 3;             // small numbers, 32-bit extremes, or a mix
    const unsigned density = random() % 4;  // from no forbidden cell to most of them
    std::vector<std::int32_t> entries;
    std::vector<bool> forbidden;
    for (int k = 0; k < rows * columns; ++k) {
      std::int32_t value = static_cast<std::int32_t>(random() % 10);
      if (kind == 1 || (kind == 2 && random() % 2 == 0)) value = extremes[random() % extremes.size()];
      entries.push_back(value);
      forbidden.push_back(random() % 4 < density);
    }
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (type == TProblemType::Maximum ? " max" : " min"));
      Check(MakeProblem(rows, columns, entries, forbidden, type));
      if (HasFatalFailure()) return;
    }
  }
}

// Shapes chosen by hand: each problem of the table with its verdict.
TEST(WindowCalculation, ChosenCases) {
  const struct {
    int rows, columns;
    std::vector<std::int32_t> entries;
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
  for (const auto& c : cases)
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum})
      Check(MakeProblem(c.rows, c.columns, c.entries, c.forbidden, type));
}

// Order 200 with entries over the whole 32-bit range and a forbidden band: the big
// numbers of the forbidden cells stay exact, the stars avoid them, the total is that of
// the allowed cells, and the potentials prove it.
TEST(WindowCalculation, OrderTwoHundredExtremes) {
  std::mt19937 random(7);
  std::vector<std::int32_t> entries;
  std::vector<bool> forbidden;
  for (int r = 0; r < MaxWindowOrder; ++r)
    for (int c = 0; c < MaxWindowOrder; ++c) {
      entries.push_back(random() % 2 == 0 ? INT32_MIN + static_cast<std::int32_t>(random() % 3)
                                          : INT32_MAX - static_cast<std::int32_t>(random() % 3));
      forbidden.push_back((r + c) % 7 == 0 || (r == c && r % 2 == 0));
    }
  for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
    const TProblem p = MakeProblem(MaxWindowOrder, MaxWindowOrder, entries, forbidden, type);
    TWindowCalculation calculation(p);
    const TSolution& solution = calculation.Run();
    ASSERT_TRUE(solution.Feasible);
    EXPECT_TRUE(CertifiesOptimum(p, solution));
  }
}

}  // namespace
