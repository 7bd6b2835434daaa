// The shortest-path solver on problems of every shape: against a brute force on all small
// shapes with and without forbidden cells, against a textbook Hungarian method at larger
// orders, every build of its scans against the others, infeasible problems with their
// Hall sets, and the largest order with the extreme entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "problem.h"
#include "shortest_paths.h"
#include "tie_families.h"

namespace {

// The sanitizers slow the textbook method most: their build keeps to the smaller orders.
#ifdef HUNGARIAN_SANITIZED_BUILD
constexpr long long LargestCells = 100'000;
#else
constexpr long long LargestCells = 20'000LL * 20'000;
#endif

constexpr std::int32_t Least32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Most32 = std::numeric_limits<std::int32_t>::max();

// How the entries of a random problem are drawn.
enum class TDraw { Digits, Binary, Million, Int32, Extremes };

std::int32_t Draw(TDraw draw, std::mt19937_64& random) {
  switch (draw) {
    case TDraw::Digits: return static_cast<std::int32_t>(random() % 10);
    case TDraw::Binary: return static_cast<std::int32_t>(random() % 2);
    case TDraw::Million: return static_cast<std::int32_t>(random() % 1'000'001);
    case TDraw::Int32: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
    case TDraw::Extremes: return random() % 2 == 0 ? Least32 : Most32;
  }
  return 0;
}

// A rows x columns problem of `draw` entries, each cell forbidden with probability
// `forbidden` (out of 100).
TProblem RandomProblem(int rows, int columns, TDraw draw, int forbidden, TProblemType type,
                       std::uint64_t seed) {
  std::mt19937_64 random(seed);
  TProblem problem;
  problem.Type = type;
  problem.Rows = rows;
  problem.Columns = columns;
  const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  problem.Entries.resize(cells);
  for (auto& entry : problem.Entries) entry = Draw(draw, random);
  if (forbidden > 0) {
    problem.Forbidden.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) problem.Forbidden[k] = static_cast<int>(random() % 100) < forbidden;
  }
  return problem;
}

bool Better(TProblemType type, std::int64_t a, std::int64_t b) {
  return type == TProblemType::Minimum ? a < b : a > b;
}

// The best total over every way of giving each line of the shorter side its own line of
// the other side through allowed cells; none when there is no such way.
std::optional<std::int64_t> BruteForce(const TProblem& p) {
  const bool byRows = p.Rows <= p.Columns;
  const int shorter = std::min(p.Rows, p.Columns);
  const int longer = std::max(p.Rows, p.Columns);
  std::vector<bool> taken(static_cast<std::size_t>(longer));
  std::optional<std::int64_t> best;
  const auto walk = [&](auto&& self, int line, std::int64_t total) -> void {
    if (line == shorter) {
      if (!best || Better(p.Type, total, *best)) best = total;
      return;
    }
    for (int other = 0; other < longer; ++other) {
      const int r = byRows ? line : other;
      const int c = byRows ? other : line;
      if (taken[static_cast<std::size_t>(other)] || p.IsForbidden(r, c)) continue;
      taken[static_cast<std::size_t>(other)] = true;
      self(self, line + 1, total + p.At(r, c));
      taken[static_cast<std::size_t>(other)] = false;
    }
  };
  walk(walk, 0, 0);
  return best;
}

// What a Hall set claims: fewer partners than lines, and the partners every line's
// allowed partners, so that no assignment avoids the forbidden cells.
void ExpectHallSet(const TProblem& p, const THallSet& hall) {
  EXPECT_EQ(hall.OfRows, p.Rows <= p.Columns);
  const int lines = hall.OfRows ? p.Rows : p.Columns;
  const int partners = hall.OfRows ? p.Columns : p.Rows;
  ASSERT_LT(hall.Partners.size(), hall.Lines.size());
  EXPECT_TRUE(std::is_sorted(hall.Lines.begin(), hall.Lines.end()));
  EXPECT_TRUE(std::is_sorted(hall.Partners.begin(), hall.Partners.end()));
  std::set<int> allowed;
  for (const int line : hall.Lines) {
    ASSERT_GE(line, 0);
    ASSERT_LT(line, lines);
    for (int other = 0; other < partners; ++other)
      if (!(hall.OfRows ? p.IsForbidden(line, other) : p.IsForbidden(other, line))) allowed.insert(other);
  }
  EXPECT_EQ(std::vector<int>(allowed.begin(), allowed.end()), hall.Partners);
  EXPECT_EQ(std::set<int>(hall.Lines.begin(), hall.Lines.end()).size(), hall.Lines.size());
}

// Solves and checks the answer for itself: a proof of optimality, or a Hall set.
TSolution SolveChecked(const TProblem& p, TScanVersion version = TScanVersion::Widest) {
  TShortestPathSolver solver(p, version);
  TSolution solution = solver.Solve();
  if (solution.Feasible)
    EXPECT_TRUE(CertifiesOptimum(p, solution));
  else
    ExpectHallSet(p, solution.Hall);
  return solution;
}

std::string Describe(const TProblem& p) {
  std::string text = std::to_string(p.Rows) + " x " + std::to_string(p.Columns) +
                     (p.Type == TProblemType::Minimum ? " minimum" : " maximum") + ":";
  for (int r = 0; r < p.Rows; ++r) {
    text += "\n";
    for (int c = 0; c < p.Columns; ++c) text += (p.IsForbidden(r, c) ? "-" : std::to_string(p.At(r, c))) + " ";
  }
  return text;
}

// ---- Every small shape against the brute force ----

struct TSmallCase {
  TDraw Draw;
  int Forbidden;  // per cent of the cells
  int Samples;    // per shape and problem type
};

class SmallShapes : public testing::TestWithParam<TSmallCase> {};

TEST_P(SmallShapes, MatchTheBruteForce) {
  const TSmallCase& param = GetParam();
  std::uint64_t seed = 1;
  for (int rows = 0; rows <= 7; ++rows)
    for (int columns = 0; columns <= 7; ++columns)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum})
        for (int sample = 0; sample < param.Samples; ++sample) {
          const TProblem p = RandomProblem(rows, columns, param.Draw, param.Forbidden, type, seed++);
          const std::optional<std::int64_t> best = BruteForce(p);
          const TSolution solution = SolveChecked(p);
          ASSERT_EQ(solution.Feasible, best.has_value()) << Describe(p);
          if (best) {
            ASSERT_EQ(solution.Total, *best) << Describe(p);
          }
          if (testing::Test::HasFailure()) FAIL() << Describe(p);
        }
}

INSTANTIATE_TEST_SUITE_P(ShortestPaths, SmallShapes,
                         testing::Values(TSmallCase{TDraw::Digits, 0, 6}, TSmallCase{TDraw::Binary, 0, 4},
                                         TSmallCase{TDraw::Int32, 0, 4}, TSmallCase{TDraw::Extremes, 0, 4},
                                         TSmallCase{TDraw::Digits, 25, 6}, TSmallCase{TDraw::Digits, 60, 6},
                                         TSmallCase{TDraw::Extremes, 40, 6}, TSmallCase{TDraw::Int32, 80, 4}));

// ---- Larger orders against a textbook Hungarian method ----

// The Hungarian method with potentials in its plain O(n^2 m) form (n <= m: each row in
// turn joins by a Dijkstra search over the columns, without any of the solver's start or
// vector tricks), on 64-bit numbers; forbidden cells cost Penalty, far above any allowed
// total, so a total below Penalty is the optimum among allowed assignments. Returns the
// least total of `sign` * entry over the shorter side.
constexpr std::int64_t Penalty = std::int64_t{1} << 50;
std::int64_t TextbookLeast(const TProblem& p) {
  const bool byRows = p.Rows <= p.Columns;
  const int n = std::min(p.Rows, p.Columns);
  const int m = std::max(p.Rows, p.Columns);
  const std::int64_t sign = p.Type == TProblemType::Minimum ? 1 : -1;
  const auto cost = [&](int i, int j) {
    const int r = byRows ? i : j;
    const int c = byRows ? j : i;
    return p.IsForbidden(r, c) ? Penalty : sign * p.At(r, c);
  };
  constexpr std::int64_t Infinity = std::numeric_limits<std::int64_t>::max() / 4;
  std::vector<std::int64_t> u(static_cast<std::size_t>(n) + 1), v(static_cast<std::size_t>(m) + 1);
  std::vector<int> rowOf(static_cast<std::size_t>(m) + 1), way(static_cast<std::size_t>(m) + 1);
  for (int i = 1; i <= n; ++i) {
    rowOf[0] = i;
    int j0 = 0;
    std::vector<std::int64_t> least(static_cast<std::size_t>(m) + 1, Infinity);
    std::vector<bool> used(static_cast<std::size_t>(m) + 1, false);
    do {
      used[static_cast<std::size_t>(j0)] = true;
      const int i0 = rowOf[static_cast<std::size_t>(j0)];
      std::int64_t delta = Infinity;
      int j1 = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[static_cast<std::size_t>(j)]) continue;
        const std::int64_t reduced = cost(i0 - 1, j - 1) - u[static_cast<std::size_t>(i0)] - v[static_cast<std::size_t>(j)];
        if (reduced < least[static_cast<std::size_t>(j)]) {
          least[static_cast<std::size_t>(j)] = reduced;
          way[static_cast<std::size_t>(j)] = j0;
        }
        if (least[static_cast<std::size_t>(j)] < delta) {
          delta = least[static_cast<std::size_t>(j)];
          j1 = j;
        }
      }
      for (int j = 0; j <= m; ++j)
        if (used[static_cast<std::size_t>(j)]) {
          u[static_cast<std::size_t>(rowOf[static_cast<std::size_t>(j)])] += delta;
          v[static_cast<std::size_t>(j)] -= delta;
        } else {
          least[static_cast<std::size_t>(j)] -= delta;
        }
      j0 = j1;
    } while (rowOf[static_cast<std::size_t>(j0)] != 0);
    do {
      const int j1 = way[static_cast<std::size_t>(j0)];
      rowOf[static_cast<std::size_t>(j0)] = rowOf[static_cast<std::size_t>(j1)];
      j0 = j1;
    } while (j0 != 0);
  }
  std::int64_t total = 0;
  for (int j = 1; j <= m; ++j)
    if (rowOf[static_cast<std::size_t>(j)] != 0) total += cost(rowOf[static_cast<std::size_t>(j)] - 1, j - 1);
  return total;
}

struct TLargeCase {
  int Rows;
  int Columns;
  TDraw Draw;
  int Forbidden;
};

class LargeOrders : public testing::TestWithParam<TLargeCase> {};

TEST_P(LargeOrders, MatchTheTextbookMethod) {
  const TLargeCase& param = GetParam();
  if (static_cast<long long>(param.Rows) * param.Columns > LargestCells) GTEST_SKIP() << "too slow under the sanitizers";
  for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
    const TProblem p = RandomProblem(param.Rows, param.Columns, param.Draw, param.Forbidden, type,
                                     static_cast<std::uint64_t>(param.Rows * 7919 + param.Columns));
    const TSolution solution = SolveChecked(p);
    const std::int64_t reference = TextbookLeast(p);
    ASSERT_LT(reference, Penalty / 2) << "the case is meant to be feasible";
    ASSERT_TRUE(solution.Feasible);
    EXPECT_EQ(type == TProblemType::Minimum ? solution.Total : -solution.Total, reference);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShortestPaths, LargeOrders,
    testing::Values(TLargeCase{60, 60, TDraw::Digits, 0}, TLargeCase{97, 97, TDraw::Binary, 0},
                    TLargeCase{250, 250, TDraw::Int32, 0}, TLargeCase{300, 300, TDraw::Digits, 30},
                    TLargeCase{40, 700, TDraw::Million, 0}, TLargeCase{700, 40, TDraw::Million, 0},
                    TLargeCase{150, 600, TDraw::Digits, 50}, TLargeCase{600, 150, TDraw::Extremes, 50},
                    TLargeCase{1000, 1000, TDraw::Million, 0}, TLargeCase{1000, 1000, TDraw::Digits, 0},
                    TLargeCase{2000, 2000, TDraw::Million, 0}));

// Structured squares where every assignment or very many tie: the start and the searches
// meet their worst ties there.
TEST(ShortestPaths, StructuredSquaresMatchTheTextbookMethod) {
  for (const int n : {1, 2, 17, 300}) {
    if (static_cast<long long>(n) * n > LargestCells) continue;
    for (int kind = 0; kind < 4; ++kind)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        TProblem p;
        p.Type = type;
        p.Rows = p.Columns = n;
        p.Entries.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c) {
            const std::int32_t product = (r + 1) * (c + 1);
            const std::int32_t entries[] = {7, product, product % 7, r == c ? Least32 : Most32};
            p.Entries[p.Index(r, c)] = entries[kind];
          }
        const TSolution solution = SolveChecked(p);
        EXPECT_EQ(type == TProblemType::Minimum ? solution.Total : -solution.Total, TextbookLeast(p))
            << "order " << n << ", kind " << kind;
      }
  }
}

// ---- Ties ----

// Every family of tie_families.h, at a few orders, as it stands and mirrored, against the
// textbook method and with its proof, in every build of the scans.
TEST(ShortestPaths, TieFamiliesMatchTheTextbookMethod) {
  for (const int n : {1, 2, 5, 40, 121})
    for (const int percent : {0, 30, 50, 100})
      for (int variant = 0; variant < 32; ++variant) {
        bench::TTies t;
        t.Order = n;
        t.BlockPercent = percent;
        t.Extra = variant % 3 == 0 ? 0 : variant % 3;
        t.Reach = (variant & 1) == 0;
        t.Forbid = (variant & 2) != 0;
        t.Cheap = static_cast<bench::TCheapRow>(variant / 4 % 3);
        t.Mirror = (variant & 4) != 0;
        t.Maximum = (variant & 8) != 0;
        t.Tall = (variant & 16) != 0;
        const TProblem p = bench::MakeTies(t);
        const std::int64_t reference = TextbookLeast(p);
        for (const auto version : {TScanVersion::Plain, TScanVersion::Avx2, TScanVersion::Avx512}) {
          if (!TShortestPathSolver::Runs(version)) continue;
          const TSolution solution = SolveChecked(p, version);
          ASSERT_EQ(solution.Feasible, reference < Penalty / 2) << bench::Describe(t);
          if (solution.Feasible) {
            EXPECT_EQ(t.Maximum ? -solution.Total : solution.Total, reference) << bench::Describe(t);
          }
        }
      }
}

// The block of zeros beside bridge rows at order 600 (D = 300 block lines, K = 150 bridge
// rows and as many rows that reach the whole block, one extra column): the block is a
// dead end at distance 0 that every search from a reaching row meets. The searches settle
// at most Targets + 4 per search in all (shortest_paths.cpp, on ties); taking the tied
// targets in the order of their numbers would settle the block again in each search,
// about D per search.
TEST(ShortestPaths, SettleADeadBlockOfTiesOnce) {
  for (const bool mirror : {false, true})
    for (const bool tall : {false, true})
      for (const auto version : {TScanVersion::Plain, TScanVersion::Avx2, TScanVersion::Avx512}) {
        if (!TShortestPathSolver::Runs(version)) continue;
        bench::TTies t;
        t.Order = 600;
        t.Mirror = mirror;
        t.Tall = tall;
        const TProblem p = bench::MakeTies(t);
        TShortestPathSolver solver(p, version);
        const TSolution solution = solver.Solve();
        ASSERT_TRUE(CertifiesOptimum(p, solution));
        EXPECT_EQ(solution.Total, 0);
        const int targets = std::max(p.Rows, p.Columns);
        const int searches = 600 - 300;  // at most: the rows outside the block
        EXPECT_LE(solver.SettledTargets(), targets + 4 * searches) << bench::Describe(t);
      }
}

// ---- Every build of the scans decides alike ----

TEST(ShortestPaths, EveryScanVersionGivesTheSameAnswer) {
  const TLargeCase cases[] = {{200, 200, TDraw::Digits, 0}, {130, 170, TDraw::Million, 20}, {170, 33, TDraw::Int32, 0},
                              {90, 90, TDraw::Extremes, 10}};
  for (const auto& param : cases)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TProblem p = RandomProblem(param.Rows, param.Columns, param.Draw, param.Forbidden, type, 5);
      const TSolution plain = SolveChecked(p, TScanVersion::Plain);
      for (const auto version : {TScanVersion::Avx2, TScanVersion::Avx512}) {
        if (!TShortestPathSolver::Runs(version)) continue;
        const TSolution other = SolveChecked(p, version);
        EXPECT_EQ(other.ColumnOfRow, plain.ColumnOfRow);
        EXPECT_EQ(other.RowPotential, plain.RowPotential);
        EXPECT_EQ(other.ColumnPotential, plain.ColumnPotential);
      }
    }
}

// A solver may be asked again, and two may work at once on different problems.
TEST(ShortestPaths, SolvesAgainAndSideBySide) {
  const TProblem a = RandomProblem(80, 120, TDraw::Digits, 10, TProblemType::Minimum, 11);
  const TProblem b = RandomProblem(120, 80, TDraw::Million, 0, TProblemType::Maximum, 12);
  TShortestPathSolver first(a);
  TShortestPathSolver second(b);
  const TSolution one = first.Solve();
  const TSolution two = second.Solve();
  const TSolution again = first.Solve();
  EXPECT_TRUE(CertifiesOptimum(a, one));
  EXPECT_TRUE(CertifiesOptimum(b, two));
  EXPECT_EQ(again.ColumnOfRow, one.ColumnOfRow);
  EXPECT_EQ(again.Total, one.Total);
}

// ---- Infeasible problems ----

// A problem of `rows` x `columns` entries 1 whose forbidden cells are given as strings,
// one per row, '-' forbidden.
TProblem WithForbidden(const std::vector<std::string>& pattern) {
  TProblem p;
  p.Rows = static_cast<int>(pattern.size());
  p.Columns = p.Rows == 0 ? 0 : static_cast<int>(pattern[0].size());
  p.Entries.assign(static_cast<std::size_t>(p.Rows) * static_cast<std::size_t>(p.Columns), 1);
  p.Forbidden.resize(p.Entries.size());
  for (int r = 0; r < p.Rows; ++r)
    for (int c = 0; c < p.Columns; ++c) p.Forbidden[p.Index(r, c)] = pattern[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '-';
  return p;
}

struct THallCase {
  std::vector<std::string> Pattern;
  std::vector<int> Lines;
  std::vector<int> Partners;
};

class Infeasible : public testing::TestWithParam<THallCase> {};

TEST_P(Infeasible, TellTheirHallSet) {
  const THallCase& param = GetParam();
  for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
    TProblem p = WithForbidden(param.Pattern);
    p.Type = type;
    const TSolution solution = SolveChecked(p);
    ASSERT_FALSE(solution.Feasible);
    EXPECT_EQ(solution.Hall.Lines, param.Lines);
    EXPECT_EQ(solution.Hall.Partners, param.Partners);
  }
}

INSTANTIATE_TEST_SUITE_P(ShortestPaths, Infeasible,
                         testing::Values(
                             // a row with no allowed cell
                             THallCase{{"...", "---", "..."}, {1}, {}},
                             // three rows that share two columns
                             THallCase{{"....", ".--.", ".--.", ".--."}, {1, 2, 3}, {0, 3}},
                             // wide: two rows allowed only the same column
                             THallCase{{"-.---", "-.---", "....."}, {0, 1}, {1}},
                             // tall: the lines are columns, allowed only row 2
                             THallCase{{"--.", "--.", "...", "--.", "--."}, {0, 1}, {2}}));

// Random problems with many forbidden cells at medium orders: a Hall set whenever the
// solver finds no assignment, which the textbook method confirms.
TEST(ShortestPaths, RandomInfeasibleProblemsAgreeWithTheTextbookMethod) {
  int infeasible = 0;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    const int rows = 20 + static_cast<int>(seed % 7) * 9;
    const int columns = 20 + static_cast<int>(seed % 5) * 11;
    const TProblem p = RandomProblem(rows, columns, TDraw::Digits, 88, TProblemType::Minimum, 100 + seed);
    const TSolution solution = SolveChecked(p);
    const std::int64_t reference = TextbookLeast(p);
    EXPECT_EQ(solution.Feasible, reference < Penalty / 2) << rows << " x " << columns;
    if (solution.Feasible) {
      EXPECT_EQ(solution.Total, reference);
    }
    infeasible += solution.Feasible ? 0 : 1;
  }
  EXPECT_GT(infeasible, 0) << "the sample is meant to hold infeasible problems";
}

// ---- The largest order ----

// 20 000 x 20 000 entries INT32_MAX but for a hidden permutation of INT32_MIN: the least
// total takes the permutation, the greatest avoids it; both exact in 64 bits, both proved.
TEST(ShortestPaths, LargestOrderWithExtremeEntries) {
  const int n = MaxProblemOrder;
  if (static_cast<long long>(n) * n > LargestCells) GTEST_SKIP() << "too slow under the sanitizers";
  TProblem p;
  p.Rows = p.Columns = n;
  p.Entries.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), Most32);
  std::vector<int> hidden(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) hidden[static_cast<std::size_t>(i)] = i;
  std::shuffle(hidden.begin(), hidden.end(), std::mt19937_64(3));
  for (int r = 0; r < n; ++r) p.Entries[p.Index(r, hidden[static_cast<std::size_t>(r)])] = Least32;
  {
    p.Type = TProblemType::Minimum;
    const TSolution solution = TShortestPathSolver(p).Solve();
    EXPECT_EQ(solution.Total, std::int64_t{n} * Least32);
    EXPECT_EQ(solution.ColumnOfRow, hidden);
    EXPECT_TRUE(CertifiesOptimum(p, solution));
  }
  {
    p.Type = TProblemType::Maximum;
    const TSolution solution = TShortestPathSolver(p).Solve();
    EXPECT_EQ(solution.Total, std::int64_t{n} * Most32);
    EXPECT_TRUE(CertifiesOptimum(p, solution));
  }
}

}  // namespace
