// Exercises: the bound on the adjustments of the classic method against searches that try
// to beat it, the count over every smallest cover against a brute force over every set of
// lines, and the generator's exercises against brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>

#include "SolverTestSupport.h"
#include "classic_method.h"
#include "exercise.h"

namespace {

using solver_test::BruteForce;

// The adjustments over every smallest cover, found without König: every set of lines
// (bit i < N a row, N + i a column) is tried, those of the least size that cover every
// zero are followed.
class TBruteCovers {
 public:
  std::pair<int, int> Count(const TSquareMatrix& m) {
    if (const auto known = Known.find(m.Values); known != Known.end()) return known->second;
    const int n = m.Order;
    std::vector<unsigned> covers;
    int least = INT_MAX;
    for (unsigned lines = 0; lines < (1U << (2 * n)); ++lines) {
      const int size = __builtin_popcount(lines);
      if (size > least) continue;
      bool covers_all = true;
      for (int r = 0; r < n && covers_all; ++r)
        for (int c = 0; c < n && covers_all; ++c)
          if (m.IsZero(r, c) && !((lines >> r) & 1U) && !((lines >> (n + c)) & 1U)) covers_all = false;
      if (!covers_all) continue;
      if (size < least) covers.clear();
      least = size;
      covers.push_back(lines);
    }
    std::pair<int, int> result{0, 0};
    if (least < n) {
      result = {INT_MAX, 0};
      for (const unsigned lines : covers) {
        const auto cover = [&](int r, int c) { return int((lines >> r) & 1U) + int((lines >> (n + c)) & 1U); };
        TValue amount = -1;
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c)
            if (!m.IsForbidden(r, c) && cover(r, c) == 0 && (amount < 0 || m.At(r, c) < amount)) amount = m.At(r, c);
        TSquareMatrix next = m;
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c) {
            if (m.IsForbidden(r, c)) continue;
            if (cover(r, c) == 0) next.At(r, c) -= amount;
            if (cover(r, c) == 2) next.At(r, c) += amount;
          }
        const auto [low, high] = Count(next);
        result = {std::min(result.first, low + 1), std::max(result.second, high + 1)};
      }
    }
    Known.emplace(m.Values, result);
    return result;
  }

 private:
  std::map<std::vector<TValue>, std::pair<int, int>> Known;
};

TProblem RandomProblem(std::mt19937_64& random, int rows, int columns, int largest, int forbiddenPercent) {
  TProblem p;
  p.Rows = rows;
  p.Columns = columns;
  for (int i = 0; i < rows * columns; ++i) p.Entries.push_back(static_cast<std::int32_t>(random() % (largest + 1)));
  if (forbiddenPercent > 0) {
    p.Forbidden.assign(p.Entries.size(), false);
    for (std::size_t i = 0; i < p.Entries.size(); ++i) p.Forbidden[i] = static_cast<int>(random() % 100) < forbiddenPercent;
  }
  return p;
}

// Adjusting iterations grouped by the number of chosen zeros: the proof of the bound says
// a phase of v zeros adjusts at most v - 1 times.
void ExpectPhasesWithinTheProof(const TClassicSolution& s) {
  std::map<int, int> adjustments;
  for (const TClassicIteration& step : s.Iterations)
    if (step.Adjusted) ++adjustments[step.IndependentZeros];
  for (const auto& [zeros, count] : adjustments) {
    EXPECT_GE(zeros, 2);
    EXPECT_LE(count, zeros - 1) << "a phase of " << zeros << " independent zeros";
  }
  EXPECT_LE(s.Adjustments(), ExerciseAdjustmentBound(s.Order));
}

}  // namespace

// Small matrices with many zeros and ties, some with forbidden cells or filler lines: the
// least and the most adjustments over every smallest cover are those a brute force over
// every set of lines finds, and the marking's own count lies between them.
TEST(Exercise, CoverCountIsTheBruteForceOverEverySetOfLines) {
  std::mt19937_64 random(23);
  int spread = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int rows = 2 + static_cast<int>(random() % 3);
    const int columns = trial % 4 == 0 ? 2 + static_cast<int>(random() % 3) : rows;
    const TProblem p = RandomProblem(random, rows, columns, trial % 2 == 0 ? 4 : 9, trial % 3 == 0 ? 20 : 0);
    const TClassicSolution s = SolveClassic(p);
    if (!s.Feasible) continue;
    SCOPED_TRACE(trial);
    const TCoverCounts counted = AdjustmentsOverEveryCover(s.Reduced);
    ASSERT_TRUE(counted.Complete);
    TBruteCovers brute;
    const auto [least, most] = brute.Count(s.Reduced);
    EXPECT_EQ(counted.Least, least);
    EXPECT_EQ(counted.Most, most);
    EXPECT_LE(least, s.Adjustments());
    EXPECT_GE(most, s.Adjustments());
    spread += least < most ? 1 : 0;
  }
  EXPECT_GT(spread, 0) << "no matrix where the covers disagree: the comparison proves little";
  // Past the budget the count says it is not complete.
  TSquareMatrix m(3);
  m.Values = {0, 0, 5, 0, 3, 0, 4, 0, 7};
  EXPECT_TRUE(AdjustmentsOverEveryCover(m).Complete);
  EXPECT_FALSE(AdjustmentsOverEveryCover(m, 0).Complete);
}

// Every order-3 matrix of entries 0..3 (262 144 of them): none takes more adjustments than
// the bound, and the phases keep to the proof.
TEST(Exercise, NoOrderThreeMatrixBeatsTheBound) {
  TSquareMatrix m(3);
  int most = 0;
  for (int code = 0; code < (1 << 18); ++code) {
    for (int i = 0; i < 9; ++i) m.Values[static_cast<std::size_t>(i)] = (code >> (2 * i)) & 3;
    const TClassicSolution s = SolveClassic(TProblemType::Minimum, m);
    most = std::max(most, s.Adjustments());
    if (s.Adjustments() > ExerciseAdjustmentBound(3)) {
      ExpectPhasesWithinTheProof(s);
      FAIL() << "code " << code;
    }
  }
  EXPECT_EQ(most, ExerciseAdjustmentBound(3));
}

// A search that climbs towards more adjustments, from a fixed seed, at orders 4 to 8, on
// squares, padded rectangles and matrices with forbidden cells: it never passes the bound,
// and every solution met keeps each phase within the proof. The matrices of the issue,
// refused before by a table of limits, take what it says.
TEST(Exercise, ClimbingSearchNeverBeatsTheBound) {
  std::mt19937_64 random(20261216);
  for (int order = 4; order <= 8; ++order)
    for (const int shape : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "order " << order << ", shape " << shape);
      const int rows = shape == 1 ? order - 1 : order;
      const int largest = 99;
      TProblem p = RandomProblem(random, rows, order, largest, shape == 2 ? 25 : 0);
      int best = -1;
      for (int step = 0; step < 3000; ++step) {
        TProblem trial = p;
        const std::size_t at = random() % trial.Entries.size();
        trial.Entries[at] = static_cast<std::int32_t>(random() % (largest + 1));
        const TClassicSolution s = SolveClassic(step == 0 ? p : trial);
        if (!s.Feasible) {
          p = RandomProblem(random, rows, order, largest, shape == 2 ? 25 : 0);
          continue;
        }
        ExpectPhasesWithinTheProof(s);
        if (s.Adjustments() >= best) {
          best = s.Adjustments();
          if (step > 0) p = trial;
        }
      }
      EXPECT_LE(best, ExerciseAdjustmentBound(order));
      EXPECT_GT(best, 0);
    }
  const TSquareMatrix five = [] {
    TSquareMatrix m(5);
    m.Values = {66, 92, 5, 78, 20, 39, 95, 0, 99, 20, 0, 15, 0, 29, 0, 75, 99, 4, 41, 11, 57, 99, 0, 61, 11};
    return m;
  }();
  const TSquareMatrix six = [] {
    TSquareMatrix m(6);
    m.Values = {99, 9, 0, 99, 48, 51, 43, 12, 0, 58, 64, 64, 94, 5, 0, 54, 37, 44,
                26, 4, 0, 22, 58, 61, 89, 0, 20, 21, 87, 65, 38, 75, 42, 46, 43, 56};
    return m;
  }();
  EXPECT_EQ(SolveClassic(TProblemType::Minimum, five).Adjustments(), 6);
  EXPECT_EQ(SolveClassic(TProblemType::Minimum, six).Adjustments(), 8);
  EXPECT_EQ(ExerciseAdjustmentBound(5), 6);
  EXPECT_GE(ExerciseAdjustmentBound(6), 8);
}

namespace {

// What every generated exercise must be: the shape, the numbers and the forbidden cells
// asked, exactly K adjustments by the marking, one optimum by brute force over its real
// cells, and the covers' count as told.
void ExpectExercise(const TExerciseRequest& request, const TExercise& e) {
  const TProblem& p = e.Problem;
  ASSERT_EQ(p.Rows, request.Rows);
  ASSERT_EQ(p.Columns, request.Columns);
  EXPECT_EQ(p.Type, request.Type);
  int forbidden = 0;
  for (int r = 0; r < p.Rows; ++r)
    for (int c = 0; c < p.Columns; ++c) {
      if (p.IsForbidden(r, c)) {
        ++forbidden;
        continue;
      }
      EXPECT_GE(p.At(r, c), request.Lowest);
      EXPECT_LE(p.At(r, c), request.Highest);
    }
  EXPECT_EQ(forbidden, request.Forbidden);
  const TClassicSolution s = SolveClassic(p);
  EXPECT_EQ(s.Adjustments(), request.Adjustments);
  EXPECT_EQ(e.Solution.Adjustments(), request.Adjustments);
  EXPECT_EQ(e.Solution.Total, s.Total);
  const std::optional<solver_test::TBest> best = BruteForce(p);
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->Total, s.Total);
  EXPECT_EQ(best->Ways, 1);
  const TCoverCounts covers = AdjustmentsOverEveryCover(s.Reduced);
  EXPECT_EQ(covers.Least, e.Covers.Least);
  EXPECT_EQ(covers.Most, e.Covers.Most);
  if (request.Strict) {
    EXPECT_TRUE(covers.Same());
    EXPECT_EQ(covers.Least, request.Adjustments);
  }
}

// The most adjustments the strict search is asked for at each order here: the bound up to
// order 5, above it what the search finds within seconds from these seeds, past N - 2 at
// orders 6 and 7 (where the covers of some iterations are several and must agree); with a
// sanitizer, no more than N - 2.
int StrictReach(int order) {
#ifdef HUNGARIAN_SANITIZED_BUILD
  constexpr int reach[] = {0, 0, 0, 1, 3, 4, 4, 4, 4};
#else
  constexpr int reach[] = {0, 0, 0, 1, 3, 6, 6, 7, 6};
#endif
  return reach[order];
}

}  // namespace

// For every order 2..8 and every K up to the strict reach: an exercise with exactly K
// adjustments whichever smallest cover is drawn in every iteration, and one optimum.
TEST(Exercise, StrictExercisesTakeKAdjustmentsWhicheverCoverIsDrawn) {
  for (int order = 2; order <= 8; ++order)
    for (int k = 0; k <= StrictReach(order); ++k) {
      SCOPED_TRACE(::testing::Message() << order << " x " << order << ", K = " << k);
      const TExerciseRequest request{.Rows = order, .Columns = order, .Adjustments = k, .Strict = true};
      std::mt19937_64 random(static_cast<std::uint64_t>(order * 100 + k));
      const std::optional<TExercise> e = GenerateExercise(request, random);
      ASSERT_TRUE(e.has_value());
      ExpectExercise(request, *e);
    }
}

// What teachers vary: shape, forbidden cells, range, maximum, the bound itself; the same
// state gives the same exercise; a strict search with no budget finds nothing.
TEST(Exercise, GeneratedExercisesKeepEveryRequest) {
  const TExerciseRequest requests[] = {
      {.Rows = 3, .Columns = 5, .Adjustments = 2},
      {.Rows = 6, .Columns = 4, .Adjustments = 3, .Type = TProblemType::Maximum},
      {.Rows = 5, .Columns = 5, .Adjustments = 3, .Forbidden = 6},
      {.Rows = 4, .Columns = 4, .Adjustments = 1, .Forbidden = ExerciseMaxForbidden(4, 4) - 2},
      {.Rows = 4, .Columns = 6, .Adjustments = 2, .Forbidden = 5, .Lowest = 1, .Highest = 20},
      {.Rows = 6, .Columns = 6, .Adjustments = 4, .Type = TProblemType::Maximum, .Lowest = -50, .Highest = 50,
       .Strict = true},
      {.Rows = 5, .Columns = 5, .Adjustments = 2, .Lowest = 1, .Highest = 9, .Strict = true},
      {.Rows = 6, .Columns = 6, .Adjustments = ExerciseAdjustmentBound(6)},
      {.Rows = 7, .Columns = 7, .Adjustments = 5, .Forbidden = 10, .Strict = true},
  };
  for (const TExerciseRequest& request : requests) {
    SCOPED_TRACE(::testing::Message() << request.Rows << " x " << request.Columns << ", K = " << request.Adjustments
                                      << ", forbidden " << request.Forbidden);
    std::mt19937_64 random(5);
    const std::optional<TExercise> e = GenerateExercise(request, random);
    ASSERT_TRUE(e.has_value());
    ExpectExercise(request, *e);
    std::mt19937_64 again(5);
    EXPECT_EQ(GenerateExercise(request, again)->Problem.Entries, e->Problem.Entries);
  }
  std::mt19937_64 random(1);
  EXPECT_FALSE(GenerateExercise({.Rows = 6, .Columns = 6, .Adjustments = 10, .Strict = true}, random, 1));
}
