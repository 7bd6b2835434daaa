// The pairs solver: against a brute force on every small shape with random missing pairs
// (feasible and not), against the dense solver on the same problem written both ways up
// to order 500, the certificate on every answer, and the search for another optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pairs.h"
#include "problem.h"
#include "shortest_paths.h"
#include "SolverTestSupport.h"

namespace {

using solver_test::BruteForce;
using solver_test::ExpectHallSetShowsInfeasibility;
using solver_test::TBest;

#ifdef HUNGARIAN_SANITIZED_BUILD
constexpr int LargestOrder = 150;
#else
constexpr int LargestOrder = 500;
#endif

enum class TDraw { Digits, Binary, Million, Int32, Extremes };

std::int32_t Draw(TDraw draw, std::mt19937_64& random) {
  switch (draw) {
    case TDraw::Digits: return static_cast<std::int32_t>(random() % 10);
    case TDraw::Binary: return static_cast<std::int32_t>(random() % 2);
    case TDraw::Million: return static_cast<std::int32_t>(random() % 1'000'001);
    case TDraw::Int32: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
    case TDraw::Extremes:
      return random() % 2 == 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  return 0;
}

// A rows x columns table of `draw` entries, each cell listed with probability `listed` in
// 100, the columns of a row listed in a shuffled order (as a file may list them).
TPairsProblem RandomPairs(int rows, int columns, TDraw draw, int listed, TProblemType type, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  TPairsProblem p;
  p.Type = type;
  p.Rows = rows;
  p.Columns = columns;
  if (rows == 0) return p;
  p.Start.push_back(0);
  std::vector<int> order;
  for (int r = 0; r < rows; ++r) {
    order.clear();
    for (int c = 0; c < columns; ++c)
      if (static_cast<int>(random() % 100) < listed) order.push_back(c);
    std::shuffle(order.begin(), order.end(), random);
    for (const int c : order) {
      p.Column.push_back(c);
      p.Entry.push_back(Draw(draw, random));
    }
    p.Start.push_back(static_cast<std::uint32_t>(p.Column.size()));
  }
  return p;
}

// Solves and checks the answer for itself: the proof by both certificates (the pairs' and
// the matrix's), or a Hall set.
TSolution SolveChecked(const TPairsProblem& pairs, const TProblem& dense) {
  TSolution solution = SolvePairs(pairs);
  if (solution.Feasible) {
    EXPECT_TRUE(CertifiesOptimum(pairs, solution));
    EXPECT_TRUE(CertifiesOptimum(dense, solution));
  } else {
    ExpectHallSetShowsInfeasibility(dense, solution.Hall);
  }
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
  int Listed;  // per cent of the cells
};

class PairsSmallShapes : public ::testing::TestWithParam<TSmallCase> {};

TEST_P(PairsSmallShapes, MatchBruteForce) {
  const TSmallCase& param = GetParam();
  std::uint64_t seed = 1;
  for (int rows = 0; rows <= 6; ++rows)
    for (int columns = 0; columns <= 6; ++columns)
      for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum})
        for (int sample = 0; sample < 12; ++sample) {
          const TPairsProblem pairs = RandomPairs(rows, columns, param.Draw, param.Listed, type, ++seed);
          const TProblem dense = DenseOf(pairs);
          SCOPED_TRACE(Describe(dense));
          const std::optional<TBest> best = BruteForce(dense);
          const TSolution solution = SolveChecked(pairs, dense);
          ASSERT_EQ(solution.Feasible, best.has_value());
          if (!best) continue;
          EXPECT_EQ(solution.Total, best->Total);
          // Another optimum is found exactly when the brute force sees more than one.
          std::vector<int> other;
          const bool found = FindAlternativeAssignment(pairs, solution, other);
          EXPECT_EQ(found, best->Ways > 1);
          if (found) {
            TSolution swapped = solution;
            swapped.ColumnOfRow = other;
            std::fill(swapped.RowOfColumn.begin(), swapped.RowOfColumn.end(), Unassigned);
            for (int r = 0; r < rows; ++r)
              if (other[static_cast<std::size_t>(r)] != Unassigned)
                swapped.RowOfColumn[static_cast<std::size_t>(other[static_cast<std::size_t>(r)])] = r;
            EXPECT_NE(other, solution.ColumnOfRow);
            EXPECT_TRUE(CertifiesOptimum(pairs, swapped));
          }
        }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairsSmallShapes,
                         ::testing::Values(TSmallCase{TDraw::Digits, 100}, TSmallCase{TDraw::Digits, 70},
                                           TSmallCase{TDraw::Binary, 50}, TSmallCase{TDraw::Million, 40},
                                           TSmallCase{TDraw::Int32, 60}, TSmallCase{TDraw::Extremes, 60},
                                           TSmallCase{TDraw::Digits, 25}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Against the dense solver on the same problem written as a matrix ----

struct TLargeCase {
  int Rows;
  int Columns;
  TDraw Draw;
  int Listed;
};

class PairsAgainstDense : public ::testing::TestWithParam<TLargeCase> {};

TEST_P(PairsAgainstDense, SameOptimumBothWays) {
  const TLargeCase& param = GetParam();
  const int rows = std::min(param.Rows, LargestOrder);
  const int columns = std::min(param.Columns, LargestOrder);
  for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
    // The table of pairs solved by both, and a matrix with forbidden cells given to both.
    const TPairsProblem pairs = RandomPairs(rows, columns, param.Draw, param.Listed, type, 7 + rows * 31 + columns);
    const TProblem dense = DenseOf(pairs);
    const TSolution byPairs = SolveChecked(pairs, dense);
    const TSolution byMatrix = TShortestPathSolver(dense).Solve();
    ASSERT_EQ(byPairs.Feasible, byMatrix.Feasible);
    if (byPairs.Feasible) {
      EXPECT_EQ(byPairs.Total, byMatrix.Total);
    } else {
      ExpectHallSetShowsInfeasibility(dense, byMatrix.Hall);
    }
    const TPairsProblem again = PairsOf(dense);
    const TSolution fromMatrix = SolveChecked(again, dense);
    EXPECT_EQ(fromMatrix.Feasible, byPairs.Feasible);
    if (fromMatrix.Feasible) {
      EXPECT_EQ(fromMatrix.Total, byPairs.Total);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairsAgainstDense,
                         ::testing::Values(TLargeCase{500, 500, TDraw::Million, 3}, TLargeCase{500, 500, TDraw::Digits, 2},
                                           TLargeCase{500, 500, TDraw::Int32, 100},
                                           TLargeCase{500, 500, TDraw::Binary, 1},  // mostly infeasible
                                           TLargeCase{300, 500, TDraw::Million, 2},
                                           TLargeCase{500, 300, TDraw::Million, 2},
                                           TLargeCase{500, 120, TDraw::Digits, 10},
                                           TLargeCase{100, 500, TDraw::Extremes, 30},
                                           TLargeCase{200, 200, TDraw::Extremes, 20},
                                           // Ties everywhere: many sources left free after the
                                           // start, taken up by phases over all of them at once.
                                           TLargeCase{500, 500, TDraw::Binary, 2},
                                           TLargeCase{500, 500, TDraw::Digits, 1},
                                           TLargeCase{400, 500, TDraw::Binary, 2},
                                           TLargeCase{500, 400, TDraw::Digits, 1},
                                           TLargeCase{500, 500, TDraw::Binary, 30}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Long augmenting paths: row i may take column i (cheap) or column i + 1 (dearer), and the
// last row only the first column, so each new row pushes a chain of the others along.
TEST(Pairs, LongAugmentingPathsChain) {
  const int n = LargestOrder;
  for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
    TPairsProblem p;
    p.Type = type;
    p.Rows = p.Columns = n;
    p.Start.push_back(0);
    for (int r = 0; r < n; ++r) {
      if (r + 1 < n) {
        p.Column.push_back(r + 1);
        p.Entry.push_back(2 * r + 1);
      }
      p.Column.push_back(r == n - 1 ? 0 : r);
      p.Entry.push_back(r);
      p.Start.push_back(static_cast<std::uint32_t>(p.Column.size()));
    }
    const TProblem dense = DenseOf(p);
    const TSolution solution = SolveChecked(p, dense);
    ASSERT_TRUE(solution.Feasible);
    EXPECT_EQ(solution.Total, TShortestPathSolver(dense).Solve().Total);
  }
}

// Ten pairs a row, costs 1..most, each row's pairs including its column under a
// permutation of the longer side, so that every line of the shorter side can be matched.
TPairsProblem TenPairsARow(int rows, int columns, TProblemType type, std::uint64_t most, std::mt19937_64& random) {
  std::vector<int> perm(static_cast<std::size_t>(std::max(rows, columns)));
  for (std::size_t k = 0; k < perm.size(); ++k) perm[k] = static_cast<int>(k);
  std::shuffle(perm.begin(), perm.end(), random);
  TPairsProblem p;
  p.Type = type;
  p.Rows = rows;
  p.Columns = columns;
  p.Start.push_back(0);
  std::vector<int> row;
  for (int r = 0; r < rows; ++r) {
    row.clear();
    if (rows <= columns) row.push_back(perm[static_cast<std::size_t>(r)]);
    while (row.size() < 10) {
      const int c = static_cast<int>(random() % static_cast<std::uint64_t>(columns));
      if (std::find(row.begin(), row.end(), c) == row.end()) row.push_back(c);
    }
    for (const int c : row) {
      p.Column.push_back(c);
      p.Entry.push_back(static_cast<std::int32_t>(1 + random() % most));
    }
    p.Start.push_back(static_cast<std::uint32_t>(p.Column.size()));
  }
  if (rows > columns) {
    // Every column listed in the row perm sends it to, once more if not there already.
    for (int r = 0; r < rows; ++r) {
      const int c = perm[static_cast<std::size_t>(r)];
      if (c >= columns) continue;
      bool listed = false;
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k) listed = listed || p.Column[k] == c;
      if (!listed) p.Column[p.Begin(r)] = c;
    }
  }
  return p;
}

// Sparse tables of small costs, as the phases meet them: a few thousand lines, ten pairs
// a row, costs 1..10, so that row reduction leaves hundreds of sources free over wide
// regions of equal reduced costs and the phases take many paths per search over many
// sweeps. Square, wider and taller, both problem types, each proved by its certificate.
TEST(Pairs, ManyTiesOverSparseTables) {
#ifdef HUNGARIAN_SANITIZED_BUILD
  const int n = 600;
#else
  const int n = 3000;
#endif
  std::uint64_t seed = 91;
  for (const int extra : {0, n / 30, -n / 30})
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      std::mt19937_64 random(++seed);
      const int rows = extra < 0 ? n - extra : n;
      const int columns = extra > 0 ? n + extra : n;
      const TPairsProblem p = TenPairsARow(rows, columns, type, 10, random);
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
      const TSolution solution = SolvePairs(p);
      ASSERT_TRUE(solution.Feasible);
      EXPECT_TRUE(CertifiesOptimum(p, solution));
    }
}

// Ten pairs a row of costs up to a million over tens of thousands of lines: row reduction
// and the auction take hundreds of thousands of steps through their queues, which drop
// the sources taken as they go. Both problem types, each proved by its certificate.
TEST(Pairs, WideCostsOverALargeTable) {
#ifdef HUNGARIAN_SANITIZED_BUILD
  const int n = 8000;
#else
  const int n = 30000;
#endif
  std::uint64_t seed = 501;
  for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
    std::mt19937_64 random(++seed);
    const TPairsProblem p = TenPairsARow(n, n, type, 1'000'000, random);
    const TSolution solution = SolvePairs(p);
    ASSERT_TRUE(solution.Feasible);
    EXPECT_TRUE(CertifiesOptimum(p, solution));
  }
}

// A row listed with no pair at all, and a column nobody may take in a square table.
TEST(Pairs, LinesWithoutPairsAreTheHallSet) {
  TPairsProblem p;
  p.Rows = 3;
  p.Columns = 3;
  p.Start = {0, 2, 2, 4};
  p.Column = {0, 1, 0, 1};
  p.Entry = {1, 2, 3, 4};
  const TSolution solution = SolvePairs(p);
  ASSERT_FALSE(solution.Feasible);
  ExpectHallSetShowsInfeasibility(DenseOf(p), solution.Hall);
  EXPECT_EQ(solution.Hall.Lines, std::vector<int>({1}));
  EXPECT_TRUE(solution.Hall.Partners.empty());
}

}  // namespace
