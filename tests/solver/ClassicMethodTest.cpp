// The classic method held to the textbook: on every iteration the lines cover every zero
// and number exactly as many as the largest set of independent zeros (found here by brute
// force); the subtracted number is the least uncovered one and the next matrix is the
// adjustment the textbook describes; the method ends with N lines at the optimum (brute
// force for small orders, the independent reference and the window's solver above), and
// the traced potentials prove it.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "SolverTestSupport.h"
#include "certificate.h"
#include "classic_method.h"
#include "problem.h"

namespace {

using namespace solver_test;

TSquareMatrix Square(const TRows& rows) {
  TSquareMatrix m(Order(rows));
  for (int r = 0; r < m.Order; ++r)
    for (int c = 0; c < m.Order; ++c) m.At(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  return m;
}

// Over every permutation: the most zeros one assignment can hold, and how many
// assignments lie on zeros only.
struct TZeroFacts {
  int Largest = 0;
  std::int64_t Full = 0;
};
TZeroFacts ZeroFactsByBruteForce(const TSquareMatrix& m) {
  std::vector<int> columnOf(static_cast<std::size_t>(m.Order));
  std::iota(columnOf.begin(), columnOf.end(), 0);
  TZeroFacts facts;
  do {
    int zeros = 0;
    for (int r = 0; r < m.Order; ++r) zeros += m.IsZero(r, columnOf[static_cast<std::size_t>(r)]) ? 1 : 0;
    facts.Largest = std::max(facts.Largest, zeros);
    facts.Full += zeros == m.Order ? 1 : 0;
  } while (std::next_permutation(columnOf.begin(), columnOf.end()));
  return facts;
}

// Every property of every iteration that does not need a brute force. A forbidden cell
// has no number: it is never a zero, never the least uncovered cell, never chosen.
void ExpectTextbookSteps(const TClassicSolution& s) {
  const int n = s.Order;
  ASSERT_FALSE(s.Iterations.empty());
  ASSERT_EQ(s.Iterations.front().Matrix, s.Reduced);
  const auto allowed = [&s](int r, int c) { return !s.Entered.IsForbidden(r, c); };
  // Reduction: row minima of the start, then column minima of what is left.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      if (!allowed(r, c)) continue;
      ASSERT_EQ(s.AfterRows.At(r, c), s.Start.At(r, c) - s.RowMinima[static_cast<std::size_t>(r)]);
      ASSERT_EQ(s.Reduced.At(r, c), s.AfterRows.At(r, c) - s.ColumnMinima[static_cast<std::size_t>(c)]);
      ASSERT_GE(s.Reduced.At(r, c), 0);
    }
  for (std::size_t i = 0; i < s.Iterations.size(); ++i) {
    const TClassicIteration& step = s.Iterations[i];
    const TSquareMatrix& m = i + 1 == s.Iterations.size() ? s.Final : step.Matrix;
    const bool last = i + 1 == s.Iterations.size();
    SCOPED_TRACE(testing::Message() << "iteration " << i + 1);
    // Past the numbers kept, an iteration has no matrix to check against.
    if (m.Order != n) {
      ASSERT_GT((i + 1) * static_cast<std::size_t>(n) * static_cast<std::size_t>(n), ClassicKeptValues);
      continue;
    }
    // The chosen zeros are zeros, one at most per row and per column.
    std::vector<int> perColumn(static_cast<std::size_t>(n), 0);
    int chosen = 0;
    for (int r = 0; r < n; ++r) {
      const int c = step.ZeroOfRow[static_cast<std::size_t>(r)];
      if (c < 0) continue;
      ASSERT_TRUE(m.IsZero(r, c));
      ASSERT_EQ(++perColumn[static_cast<std::size_t>(c)], 1);
      ++chosen;
    }
    ASSERT_EQ(chosen, step.IndependentZeros);
    // The lines cover every zero, and there are as many lines as chosen zeros.
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        if (m.IsZero(r, c)) {
          ASSERT_GT(step.Cover(r, c), 0) << "zero at " << r + 1 << ", " << c + 1;
        }
    ASSERT_EQ(step.Lines, step.IndependentZeros);
    ASSERT_EQ(step.Adjusted, !last);
    ASSERT_EQ(step.Lines == n, last);
    if (last) continue;
    // The least uncovered number, at the cell named, and positive.
    TValue least = -1;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        if (allowed(r, c) && step.Cover(r, c) == 0 && (least < 0 || m.At(r, c) < least)) least = m.At(r, c);
    ASSERT_EQ(step.Subtracted, least);
    ASSERT_GT(step.Subtracted, 0);
    ASSERT_EQ(step.Cover(step.LeastRow, step.LeastColumn), 0);
    ASSERT_EQ(m.At(step.LeastRow, step.LeastColumn), least);
    // The next matrix: less it uncovered, more it under two lines, the same elsewhere.
    const TSquareMatrix& next = i + 2 == s.Iterations.size() ? s.Final : s.Iterations[i + 1].Matrix;
    if (next.Order != n) continue;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        if (!allowed(r, c)) continue;
        const int cover = step.Cover(r, c);
        const TValue expected = m.At(r, c) + (cover == 0 ? -least : cover == 2 ? least : 0);
        ASSERT_EQ(next.At(r, c), expected) << r + 1 << ", " << c + 1;
      }
  }
  // The assignment: one zero of the final matrix in every row and column, the total its.
  if (s.Iterations.back().Matrix.Order == n) {
    ASSERT_EQ(s.Final, s.Iterations.back().Matrix);
  }
  std::vector<bool> taken(static_cast<std::size_t>(n), false);
  std::int64_t total = 0;
  for (int r = 0; r < n; ++r) {
    const int c = s.ColumnOfRow[static_cast<std::size_t>(r)];
    ASSERT_GE(c, 0);
    ASSERT_FALSE(taken[static_cast<std::size_t>(c)]);
    taken[static_cast<std::size_t>(c)] = true;
    ASSERT_TRUE(s.Final.IsZero(r, c));
    total += s.Entered.At(r, c);
  }
  ASSERT_EQ(total, s.Total);
  // The traced potentials: the start is potentials plus the final matrix, cell by cell,
  // and they are the minima with the shifts added up.
  TValue potentials = 0;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ASSERT_EQ(s.RowPotentials[k], s.RowMinima[k] + s.RowShifts[k]);
    ASSERT_EQ(s.ColumnPotentials[k], s.ColumnMinima[k] - s.ColumnShifts[k]);
    potentials += s.RowPotentials[k] + s.ColumnPotentials[k];
  }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (allowed(r, c)) {
        ASSERT_EQ(s.Start.At(r, c),
                  s.RowPotentials[static_cast<std::size_t>(r)] + s.ColumnPotentials[static_cast<std::size_t>(c)] +
                      s.Final.At(r, c));
      }
  const std::int64_t startTotal = s.Type == TProblemType::Maximum ? n * s.Largest - s.Total : s.Total;
  ASSERT_EQ(potentials, startTotal);
}

// The largest set of independent zeros of every iteration, against a brute force.
void ExpectLargestSets(const TClassicSolution& s) {
  for (std::size_t i = 0; i < s.Iterations.size(); ++i)
    ASSERT_EQ(s.Iterations[i].IndependentZeros, ZeroFactsByBruteForce(s.Iterations[i].Matrix).Largest)
        << "iteration " << i + 1;
}

struct TClassicCase {
  const char* Name;
  TProblemType Type;
  TRows Rows;
  std::int64_t Total;
  int Adjustments;
};

// Worked by hand: the lines and the adjustments of each are what a student draws.
const TClassicCase kCases[] = {
    // Row minima 69, 37, 5, 8; one adjustment of 6; 69 + 37 + 11 + 23.
    {"FourWorkers", TProblemType::Minimum, {{82, 83, 69, 92}, {77, 37, 49, 92}, {11, 69, 5, 86}, {8, 9, 98, 23}},
     140, 1},
    // Reduced at once: every row's minimum in its own column.
    {"Diagonal", TProblemType::Minimum, {{1, 9, 9}, {9, 2, 9}, {9, 9, 3}}, 6, 0},
    // All equal: one zero per line is enough.
    {"AllEqual", TProblemType::Minimum, {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}, 12, 0},
    // Largest as the least of Largest - entry.
    {"FourWorkersMax", TProblemType::Maximum,
     {{82, 83, 69, 92}, {77, 37, 49, 92}, {11, 69, 5, 86}, {8, 9, 98, 23}}, 83 + 77 + 86 + 98, 1},
    {"Single", TProblemType::Minimum, {{-7}}, -7, 0},
    {"Empty", TProblemType::Minimum, {}, 0, 0},
    // The reduced matrix has two independent zeros: one adjustment of 2, then 3 + 4 + 1.
    {"TwoIndependentZeros", TProblemType::Minimum, {{1, 2, 3}, {1, 4, 6}, {1, 6, 9}}, 8, 1},
    {"Negatives", TProblemType::Minimum, {{-5, 3, 0}, {2, -8, 1}, {0, 0, -1}}, -14, 0},
};

class ClassicCases : public testing::TestWithParam<TClassicCase> {};

TEST_P(ClassicCases, StepsAsTaughtTotalAndAdjustments) {
  const TClassicCase& test = GetParam();
  const TClassicSolution s = SolveClassic(test.Type, Square(test.Rows));
  ExpectTextbookSteps(s);
  ExpectLargestSets(s);
  EXPECT_EQ(s.Total, test.Total);
  EXPECT_EQ(s.Adjustments(), test.Adjustments);
}

INSTANTIATE_TEST_SUITE_P(Classic, ClassicCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Classic, FourWorkersLinesAndAmountAsDrawnByHand) {
  const TClassicSolution s = SolveClassic(TProblemType::Minimum, Square(kCases[0].Rows));
  ASSERT_EQ(s.Iterations.size(), 2u);
  const TClassicIteration& first = s.Iterations[0];
  EXPECT_EQ(first.Lines, 3);
  // Row 3 has no assigned zero; its zero is in column 3, whose assigned zero is in row 1.
  EXPECT_EQ(first.MarkedRows, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(first.MarkedColumns, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(first.Subtracted, 6);
  EXPECT_EQ(first.LeastRow, 2);
  EXPECT_EQ(first.LeastColumn, 0);
  EXPECT_EQ(s.ColumnOfRow, (std::vector<int>{2, 1, 0, 3}));
  EXPECT_EQ(s.RowMinima, (std::vector<TValue>{69, 37, 5, 8}));
  EXPECT_EQ(s.RowPotentials, (std::vector<TValue>{75, 37, 11, 8}));
  EXPECT_EQ(s.ColumnPotentials, (std::vector<TValue>{0, 0, -6, 15}));
}

// Random matrices of small orders and narrow ranges (many ties, many zeros): every step
// against the brute force, the total against all permutations.
TEST(Classic, RandomSmallOrdersAgainstBruteForce) {
  std::mt19937_64 random(16);
  for (int order = 1; order <= 7; ++order)
    for (const TValue range : {2, 5, 30, 1000})
      for (int sample = 0; sample < (order <= 4 ? 40 : 12); ++sample)
        for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
          TRows rows(static_cast<std::size_t>(order), std::vector<std::int64_t>(static_cast<std::size_t>(order)));
          for (auto& row : rows)
            for (auto& value : row) value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(range)) - range / 3;
          SCOPED_TRACE(testing::Message() << "order " << order << ", range " << range << ", sample " << sample);
          const TClassicSolution s = SolveClassic(type, Square(rows));
          ExpectTextbookSteps(s);
          ExpectLargestSets(s);
          ASSERT_EQ(s.Total, BruteForce(rows, type));
          if (HasFatalFailure()) return;
        }
}

// Above brute force: the independent reference and the window's solver agree on the
// total, and the iterations stay within N (N + 1).
TEST(Classic, LargerOrdersAgainstTheReferenceAndTheWindowsSolver) {
  std::mt19937_64 random(61);
  for (const int order : {12, 30, 60, 120})
    for (const TValue range : {10, 1000, 2'000'000'000}) {
      TRows rows(static_cast<std::size_t>(order), std::vector<std::int64_t>(static_cast<std::size_t>(order)));
      for (auto& row : rows)
        for (auto& value : row) value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(range)) - range / 2;
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
        SCOPED_TRACE(testing::Message() << "order " << order << ", range " << range);
        const TClassicSolution s = SolveClassic(type, Square(rows));
        ExpectTextbookSteps(s);
        ASSERT_EQ(s.Total, Reference(rows, type));
        Load(rows);
        ASSERT_EQ(s.Total, Calculate(type));
        ASSERT_LE(s.Iterations.size(), static_cast<std::size_t>(order * (order + 1) + 1));
      }
    }
}

// Every problem the solver objects take: shapes up to 5 x 5, with forbidden cells from none
// to most, small numbers and 32-bit extremes. Against the brute force: whether there is
// an assignment, the total and the number of optimal assignments (filler lines aside);
// the steps as taught; the answer on the problem's own lines proved by its potentials; and
// where there is no assignment, the lines that show it.
TEST(Classic, RandomShapesWithForbiddenCellsAgainstBruteForce) {
  std::mt19937 random(1215);
  const std::vector<std::int32_t> extremes = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  int feasible = 0, infeasible = 0, padded = 0, forbidden = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    const int rows = 1 + static_cast<int>(random() % 5);
    const int columns = 1 + static_cast<int>(random() % 5);
    const bool wide = trial % 3 == 1;
    const unsigned density = random() % 4;
    std::vector<std::int32_t> entries;
    std::vector<bool> cells;
    for (int k = 0; k < rows * columns; ++k) {
      entries.push_back(wide ? extremes[random() % extremes.size()] : static_cast<std::int32_t>(random() % 4));
      cells.push_back(random() % 4 < density);
    }
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (type == TProblemType::Maximum ? " max" : " min"));
      const TProblem p = MakeProblem(rows, columns, entries, cells, type);
      const TClassicSolution s = SolveClassic(p);
      const std::optional<TBest> best = BruteForce(p);
      ASSERT_EQ(s.Feasible, best.has_value());
      if (!best) {
        ExpectHallSetShowsInfeasibility(p, s.Hall);
        EXPECT_FALSE(ClassicAnswer(s).Feasible);
        ++infeasible;
        continue;
      }
      ExpectTextbookSteps(s);
      ExpectLargestSets(s);
      ASSERT_EQ(s.Total, best->Total);
      const TSolution answer = ClassicAnswer(s);
      ASSERT_TRUE(CertifiesOptimum(p, answer));
      ASSERT_EQ(CountOptimalAssignments(s, 100), best->Ways);
      ++feasible;
      padded += rows != columns ? 1 : 0;
      forbidden += p.HasForbidden() ? 1 : 0;
      if (HasFatalFailure()) return;
    }
  }
  // The table of trials reached every kind of problem.
  EXPECT_GT(feasible, 500);
  EXPECT_GT(infeasible, 100);
  EXPECT_GT(padded, 500);
  EXPECT_GT(forbidden, 500);
}

// A matrix of products takes the most iterations known: at order 200 about 20 000, kept
// within the numbers allowed, and still the optimum.
TEST(Classic, ProductsTakeManyIterationsWithinTheMemoryKept) {
#ifdef HUNGARIAN_SANITIZED_BUILD
  // Some minutes under the sanitizers at order 200: the smaller order shows the same.
  for (const int order : {60}) {
#else
  for (const int order : {60, 200}) {
#endif
    TRows rows(static_cast<std::size_t>(order), std::vector<std::int64_t>(static_cast<std::size_t>(order)));
    for (int r = 0; r < order; ++r)
      for (int c = 0; c < order; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + 1) * (c + 1);
    const TClassicSolution s = SolveClassic(TProblemType::Minimum, Square(rows));
    ExpectTextbookSteps(s);
    EXPECT_EQ(s.Total, Reference(rows, TProblemType::Minimum));
    std::size_t kept = 0;
    for (const TClassicIteration& step : s.Iterations) kept += step.Matrix.Values.size();
    EXPECT_LE(kept, ClassicKeptValues);
    EXPECT_LE(s.Iterations.size(), static_cast<std::size_t>(order * (order + 1) + 1));
  }
}

// The independent zeros found from a partial set: still a largest set, and the partial
// set's zeros kept where they are zeros.
TEST(Classic, LargestIndependentZerosFromAStartingSet) {
  std::mt19937_64 random(7);
  for (int order = 1; order <= 6; ++order)
    for (int sample = 0; sample < 60; ++sample) {
      TSquareMatrix m(order);
      for (TValue& value : m.Values) value = random() % 3 == 0 ? 0 : 1;
      std::vector<int> start(static_cast<std::size_t>(order), -1);
      std::vector<bool> used(static_cast<std::size_t>(order), false);
      for (int r = 0; r < order; ++r)
        for (int c = 0; c < order; ++c)
          if (start[static_cast<std::size_t>(r)] < 0 && !used[static_cast<std::size_t>(c)] && m.At(r, c) == 0 &&
              random() % 2 == 0) {
            start[static_cast<std::size_t>(r)] = c;
            used[static_cast<std::size_t>(c)] = true;
          }
      const std::vector<int> zeros = LargestIndependentZeros(m, start);
      const int found = static_cast<int>(std::count_if(zeros.begin(), zeros.end(), [](int c) { return c >= 0; }));
      ASSERT_EQ(found, ZeroFactsByBruteForce(m).Largest);
      for (int r = 0; r < order; ++r) {
        const int c = zeros[static_cast<std::size_t>(r)];
        if (c >= 0) {
          ASSERT_EQ(m.At(r, c), 0);
        }
      }
      for (int c = 0; c < order; ++c)
        ASSERT_LE(std::count(zeros.begin(), zeros.end(), c), 1);
    }
}

// The count of assignments on zeros, exact up to the limit and "more" beyond it.
TEST(Classic, CountOfZeroAssignmentsAgainstAllPermutations) {
  std::mt19937_64 random(11);
  for (int order = 0; order <= 7; ++order)
    for (int sample = 0; sample < 80; ++sample) {
      TSquareMatrix m(order);
      const unsigned density = 2 + static_cast<unsigned>(sample % 3);
      for (TValue& value : m.Values) value = random() % density == 0 ? 1 : 0;
      const std::int64_t full = ZeroFactsByBruteForce(m).Full;
      for (const std::int64_t limit : {std::int64_t{1}, std::int64_t{5}, std::int64_t{100}})
        ASSERT_EQ(CountZeroAssignments(m, limit), std::min(full, limit + 1))
            << "order " << order << ", sample " << sample << ", limit " << limit;
    }
  // An order-200 matrix of zeros has 200! assignments: the count stops past the limit.
  EXPECT_EQ(CountZeroAssignments(TSquareMatrix(200), 100), 101);
}

// Counts known by their structure at orders brute force cannot reach, where most zeros lie
// in no assignment at all (a count that tried them one by one took minutes), and counts of
// assignments told apart by their first rows only.
TEST(Classic, CountOfZeroAssignmentsByStructure) {
  const auto matrix = [](int order, auto zero) {
    TSquareMatrix m(order);
    for (int r = 0; r < order; ++r)
      for (int c = 0; c < order; ++c) m.At(r, c) = zero(r, c) ? 0 : 1;
    return m;
  };
  // Zeros on and above the diagonal and in the first 5 x 5 block: the rows from the 6th
  // on are forced onto the diagonal, the first five permute freely: 5! = 120.
  const TSquareMatrix triangle = matrix(200, [](int r, int c) { return c >= r || (r < 5 && c < 5); });
  // Turned over, the forced rows come first: 195 counted rows have one choice.
  const TSquareMatrix turned = matrix(200, [](int r, int c) { return c <= r || (r >= 195 && c >= 195); });
  // Seven 2 x 2 blocks of zeros on the diagonal: 2^7 = 128.
  const TSquareMatrix blocks = matrix(14, [](int r, int c) { return r / 2 == c / 2; });
  // The same blocks, two of them with a forbidden cell: 2^5 = 32.
  TSquareMatrix forbidden = blocks;
  forbidden.Forbidden.assign(forbidden.Values.size(), false);
  forbidden.Forbidden[forbidden.Index(0, 1)] = forbidden.Forbidden[forbidden.Index(13, 13)] = true;
  const struct {
    const char* Name;
    const TSquareMatrix& Matrix;
    int CountedRows;
    std::int64_t Limit, Count;
  } cases[] = {
      {"triangle", triangle, -1, 200, 120},
      {"triangle beyond the limit", triangle, -1, 100, 101},
      {"triangle, first row", triangle, 1, 100, 5},
      {"triangle turned, rows before the block", turned, 195, 100, 1},
      {"triangle turned", turned, -1, 200, 120},
      {"blocks", blocks, -1, 200, 128},
      {"blocks, first three rows", blocks, 3, 100, 4},
      {"blocks, no row", blocks, 0, 100, 1},
      {"blocks with forbidden cells", forbidden, -1, 100, 32},
  };
  for (const auto& test : cases)
    EXPECT_EQ(CountZeroAssignments(test.Matrix, test.Limit, test.CountedRows), test.Count) << test.Name;
}

}  // namespace
