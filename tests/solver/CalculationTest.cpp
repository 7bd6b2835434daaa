// Whole calculations: the worked examples with their totals, stars and final matrices,
// the stalls, what the observer is told, and that nothing outside the N x N area moves.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "BudgetCase.h"
#include "SolverTestSupport.h"

namespace {

using namespace solver_test;

constexpr std::int64_t M = 1'000'000;

// Records the hooks as text, with the marks each one sees.
class TRecorder : public TCalculationObserver {
 public:
  std::vector<std::string> Events;
  std::vector<TValue> Amounts;  // every adjustment, repeated ones spelled out
  std::optional<TStall> Stall;

  void Prepared() override { Events.push_back("prepared"); }
  void ZerosAssigned(int iteration) override {
    Events.push_back("assigned " + std::to_string(iteration) + " " + Joined(Marks()));
  }
  void MatrixAdjusted(int iteration, TValue amount) override {
    Events.push_back("adjusted " + std::to_string(iteration) + " by " + std::to_string(amount) +
                     " rows " + RowMarks() + " columns " + ColumnMarks());
    Amounts.push_back(amount);
  }
  void CyclesRepeated(int iteration, int period, std::int64_t count) override {
    Events.push_back("repeated up to " + std::to_string(iteration) + ": " + std::to_string(count) + " x " +
                     std::to_string(period) + " rows " + RowMarks() + " columns " + ColumnMarks());
    if (count * period > 100'000) return;  // too many to spell out: not compared
    const std::vector<TValue> cycle(Amounts.end() - period, Amounts.end());
    for (std::int64_t i = 0; i < count; ++i) Amounts.insert(Amounts.end(), cycle.begin(), cycle.end());
  }
  void StallResolved(TStall kind, int iteration) override {
    const char* name = kind == TStall::CompetingZeros ? "competing zeros"
                       : kind == TStall::ZeroAmount   ? "zero amount"
                                                      : "work budget";
    Events.push_back(std::string(name) + " in " + std::to_string(iteration) + " resolved " + Joined(Marks()));
    Stall = kind;
  }
  void Completed(int iterations) override { Events.push_back("completed " + std::to_string(iterations)); }

 private:
  static std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : "/") + row;
    return text;
  }
};

using TDisplay = std::vector<std::vector<std::string>>;

struct TCalculationCase {
  const char* Name;
  TRows Entered;
  TProblemType Type;
  std::int64_t Total;
  std::optional<TDisplay> Shown;           // what the result display writes
  std::optional<std::vector<TValue>> Amounts;  // the adjustments, in order
  std::optional<TStall> Stall;
};

class Calculation : public testing::TestWithParam<TCalculationCase> {};

TEST_P(Calculation, EndsWithTheOptimumAndTheExpectedMatrix) {
  const auto& test = GetParam();
  Load(test.Entered);
  TRecorder recorder;
  const std::int64_t total = Calculate(test.Type, &recorder);
  EXPECT_EQ(total, test.Total);
  ExpectFinished(test.Entered, test.Type, total);
  ExpectCertificate(test.Entered, test.Type, total);
  if (Order(test.Entered) <= 7) {
    EXPECT_EQ(total, BruteForce(test.Entered, test.Type));
    ExpectUniquenessAsBruteForce(test.Entered, total);
  }
  if (test.Shown) {
    EXPECT_EQ(Display(), *test.Shown);
  }
  if (test.Amounts) {
    EXPECT_EQ(recorder.Amounts, *test.Amounts);
  }
  EXPECT_EQ(recorder.Stall, test.Stall);

  // Without an observer the calculation takes another road to the same state.
  TCell observed[MatrixSize][MatrixSize];
  std::memcpy(observed, WorkMatrix, sizeof observed);
  Load(test.Entered);
  EXPECT_EQ(Calculate(test.Type), total);
  EXPECT_EQ(std::memcmp(observed, WorkMatrix, sizeof observed), 0);
}

const auto Min = TProblemType::Minimum;
const auto Max = TProblemType::Maximum;

constexpr std::int64_t Lo = INT32_MIN;
constexpr std::int64_t Hi = INT32_MAX;

// Maximised, the routines alternate between two sets of marked lines, adjusting by 39
// each time, while Values near 4.29e9 fall by 39 every second iteration.
const TRows SlowAdjustments = {{Hi, Lo, Hi, Hi, Lo, Lo, Lo},    {Hi, Hi, Lo, -84, Lo, Lo, Lo},
                               {-63, Lo, -102, Lo, Lo, Lo, Lo}, {Lo, Hi, -84, Hi, Lo, Lo, Lo},
                               {Lo, Lo, Lo, Lo, Lo, Lo, Lo},    {Hi, Hi, Lo, Lo, Lo, Lo, Lo},
                               {Hi, Lo, Hi, Lo, Lo, Lo, Lo}};

INSTANTIATE_TEST_SUITE_P(
    Solver, Calculation,
    testing::Values(
        // All three stars come from the first call of the single-zero rule.
        TCalculationCase{"StarredAtOnce", {{2, 5, 1}, {0, 2, 7}, {3, 4, 6}}, Min, 5,
                         TDisplay{{"1", "3", "*"}, {"*", "1", "7"}, {"0", "*", "3"}}, std::vector<TValue>{}, {}},
        TCalculationCase{"OneAdjustment", {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, Min, 10,
                         TDisplay{{"1", "0", "*"}, {"0", "*", "1"}, {"*", "1", "3"}}, std::vector<TValue>{1}, {}},
        TCalculationCase{"Maximum", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, Max, 11,
                         TDisplay{{"*", "2", "1"}, {"3", "4", "*"}, {"0", "*", "1"}}, {}, {}},
        TCalculationCase{"MinimumOfTheSameMatrix", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, Min, 5, {},
                         std::vector<TValue>{1}, {}},
        TCalculationCase{"WorkedExample", {{3, 2, 8}, {9, 2, 1}, {8, 4, 0}}, Min, 5,
                         TDisplay{{"*", "0", "7"}, {"6", "*", "0"}, {"6", "3", "*"}}, std::vector<TValue>{1}, {}},
        // Twice the cap: two adjustments of 1 000 000 create the zero the first one could not.
        TCalculationCase{"AmountStartsAtOneMillion",
                         {{6 * M, 4 * M, 16 * M}, {18 * M, 4 * M, 2 * M}, {16 * M, 8 * M, 0}}, Min, 10 * M,
                         TDisplay{{"*", "0", "14000000"}, {"12000000", "*", "0"}, {"12000000", "6000000", "*"}},
                         std::vector<TValue>{M, M}, {}},
        // Two hundred capped adjustments, all but the first taken at once.
        TCalculationCase{"TwoHundredCappedAdjustments",
                         {{600 * M, 400 * M, 1600 * M}, {1800 * M, 400 * M, 200 * M}, {1600 * M, 800 * M, 0}}, Min,
                         1000 * M,
                         TDisplay{{"*", "0", "1400000000"}, {"1200000000", "*", "0"}, {"1200000000", "600000000", "*"}},
                         std::vector<TValue>(200, M), {}},
        TCalculationCase{"NegativesMinimum", {{-1, 3}, {2, -5}}, Min, -6, {}, {}, {}},
        TCalculationCase{"NegativesMaximum", {{-1, 3}, {2, -5}}, Max, 5, {}, {}, {}},
        TCalculationCase{"OrderOneMinimum", {{5}}, Min, 5, TDisplay{{"*"}}, std::vector<TValue>{}, {}},
        TCalculationCase{"OrderOneMaximum", {{-5}}, Max, -5, TDisplay{{"*"}}, std::vector<TValue>{}, {}},
        TCalculationCase{"OrderZero", {}, Min, 0, TDisplay{}, std::vector<TValue>{}, {}},
        // Stalls: the routines alone would loop for ever on these.
        TCalculationCase{"CompetingZeros", {{1, 1, 5}, {1, 1, 5}, {5, 5, 1}}, Min, 3, {}, std::vector<TValue>{},
                         TStall::CompetingZeros},
        TCalculationCase{"AllEqual", TRows(5, {7, 7, 7, 7, 7}), Max, 35, {}, std::vector<TValue>{},
                         TStall::CompetingZeros},
        TCalculationCase{"AllEqualNegative", TRows(4, {-9, -9, -9, -9}), Min, -36, {}, {}, TStall::CompetingZeros},
        TCalculationCase{"ZeroAmount", {{0, 1, 1, 1}, {0, 0, 1, 5}, {4, 3, 4, 5}, {5, 4, 3, 3}}, Min, 7, {},
                         std::vector<TValue>{0}, TStall::ZeroAmount},
        TCalculationCase{"ZeroAmountAfterReduction", {{3, 6, 0, 8}, {1, 9, 1, 6}, {2, 0, 5, 1}, {0, 1, 7, 4}}, Min,
                         3, {}, std::vector<TValue>{0}, TStall::ZeroAmount},
        // Totals beyond 32 bits, entries further apart than 2 147 483 647.
        TCalculationCase{"TotalBeyond32Bits", TRows(3, {INT32_MAX, INT32_MAX, INT32_MAX}), Max,
                         3LL * INT32_MAX, {}, {}, TStall::CompetingZeros},
        TCalculationCase{"ExtremesMaximum", {{INT32_MIN, INT32_MAX}, {INT32_MAX, 0}}, Max,
                         2LL * INT32_MAX, {}, {}, {}},
        TCalculationCase{"ExtremesMinimum", {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}}, Min,
                         2LL * INT32_MIN, {}, {}, {}},
        // The routines alone adjust by 39 some 10^8 times, alternating between two sets of
        // lines, and then stall (found by the fuzzer): the cycles are taken at once.
        TCalculationCase{"SlowAdjustments", SlowAdjustments, Max, 2147483644, {}, {}, TStall::CompetingZeros},
        TCalculationCase{"SlowAdjustmentsMinimum", SlowAdjustments, Min, -15032385536, {}, {},
                         TStall::CompetingZeros}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- What the observer sees ----

struct TTraceCase {
  const char* Name;
  TRows Entered;
  std::vector<std::string> Events;
};

class Trace : public testing::TestWithParam<TTraceCase> {};

TEST_P(Trace, HooksSeeTheMarksAsTheyStand) {
  const auto& test = GetParam();
  Load(test.Entered);
  TRecorder recorder;
  Calculate(Min, &recorder);
  EXPECT_EQ(recorder.Events, test.Events);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, Trace,
    testing::Values(
        TTraceCase{"WorkedExample",
                   {{3, 2, 8}, {9, 2, 1}, {8, 4, 0}},
                   {"prepared", "assigned 1 *|./..*/..|", "adjusted 1 by 1 rows .++ columns ..+",
                    "assigned 2 *|./.*|/..*", "completed 2"}},
        // The second adjustment would mark the same lines with the same amount: it is
        // applied at once and reported as a repeat, and its iteration is counted.
        TTraceCase{"RepeatedCappedAdjustment",
                   {{6 * M, 4 * M, 16 * M}, {18 * M, 4 * M, 2 * M}, {16 * M, 8 * M, 0}},
                   {"prepared", "assigned 1 *|./..*/..|", "adjusted 1 by 1000000 rows .++ columns ..+",
                    "repeated up to 2: 1 x 1 rows .++ columns ..+", "assigned 3 *|./.*|/..*",
                    "completed 3"}},
        TTraceCase{"ManyRepeatedCappedAdjustments",
                   {{600 * M, 400 * M, 1600 * M}, {1800 * M, 400 * M, 200 * M}, {1600 * M, 800 * M, 0}},
                   {"prepared", "assigned 1 *|./..*/..|", "adjusted 1 by 1000000 rows .++ columns ..+",
                    "repeated up to 200: 199 x 1 rows .++ columns ..+", "assigned 201 *|./.*|/..*",
                    "completed 201"}},
        TTraceCase{"CompetingZeros",
                   {{1, 1, 5}, {1, 1, 5}, {5, 5, 1}},
                   {"prepared", "assigned 1 .../.../..*", "competing zeros in 1 resolved *|./|*./..*",
                    "completed 1"}},
        TTraceCase{"ZeroAmount",
                   {{3, 6, 0, 8}, {1, 9, 1, 6}, {2, 0, 5, 1}, {0, 1, 7, 4}},
                   {"prepared", "assigned 1 ..*./*.|./.*.|/|...", "adjusted 1 by 0 rows .+.+ columns +...",
                    "zero amount in 1 resolved ..*./*.|./.|.*/|*..",
                    "completed 1"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Slow progress: cycles taken at once, the work budget ----

// Counts the adjustments, those of the cycles taken at once spelled out.
class TAdjustmentCounter : public TCalculationObserver {
 public:
  std::int64_t Adjustments = 0;
  int Iterations = 0;
  std::optional<TStall> Stall;
  void MatrixAdjusted(int, TValue amount) override { Adjustments += amount > 0 ? 1 : 0; }
  void CyclesRepeated(int, int period, std::int64_t count) override { Adjustments += period * count; }
  void StallResolved(TStall kind, int) override { Stall = kind; }
  void Completed(int iterations) override { Iterations = iterations; }
};

// Maximised, the routines adjust by 1 again and again, while the entry v at column 2,
// row 7 (and the one at column 8, 32 below it) drifts towards the others of its row; two
// capped adjustments and a run of 2 145 repeats follow, and the assignment completes.
// Each unit lower in v costs two more adjustments: 3552 - 2v in all.
TRows SlowButComplete(std::int64_t v) {
  return {{Hi, 289, -730, 172, Lo, 140, Hi, -832},        {323, -166, -90, Hi, Hi, -733, 746, Lo},
          {Hi, 629, 589, -941, -537, -388, -855, 285},    {822, Hi, Hi, -920, Hi, Lo, Lo, 419},
          {Hi, 258, 945, Lo, Hi, 261, Hi, Lo},            {Lo, -448, 917, -202, Hi, Lo, 465, 990},
          {Lo, v, Lo, 702, Lo, Lo, 701, v - 32},          {719, 390, Lo, Hi, Lo, Hi, Lo, Hi}};
}

// `block` in the top left corner of a matrix of order `order` whose other rows, when
// maximised, are settled at once on the diagonal; the least entry everywhere else.
TRows Embedded(const TRows& block, int order) {
  TRows rows(order, std::vector<std::int64_t>(order, Lo));
  for (int r = 0; r < order; ++r) {
    if (r >= Order(block)) rows[r][r] = Hi;
    for (int c = 0; c < Order(block) && r < Order(block); ++c) rows[r][c] = block[r][c];
  }
  return rows;
}

const TRows BeyondTheBudget = [] {
  TRows rows;
  for (const auto& row : BeyondTheBudgetRows) rows.emplace_back(row.begin(), row.end());
  return rows;
}();

struct TSlowCase {
  const char* Name;
  TRows Entered;
  TProblemType Type;
  std::int64_t Adjustments;  // the routines' own, every one counted; -1: not compared
  std::optional<TStall> Stall;
  bool StepByStep;  // the routines alone finish within the test's time
};

class SlowProgress : public testing::TestWithParam<TSlowCase> {};

TEST_P(SlowProgress, CyclesTakenAtOnceEndAsTheRoutines) {
  const auto& test = GetParam();
  Load(test.Entered);
  TAdjustmentCounter counter;
  const std::int64_t total = Calculate(test.Type, &counter);
  if (test.Adjustments >= 0) {
    EXPECT_EQ(counter.Adjustments, test.Adjustments);
  }
  EXPECT_EQ(counter.Stall, test.Stall);
  const bool small = Order(test.Entered) <= 8;
  EXPECT_EQ(total, small ? BruteForce(test.Entered, test.Type) : Reference(test.Entered, test.Type));
  ExpectFinished(test.Entered, test.Type, total);
  ExpectCertificate(test.Entered, test.Type, total);
  if (small) {
    ExpectUniquenessAsBruteForce(test.Entered, total);
  } else {
    CheckedAlternative(test.Entered, total);
  }
  const TSnapshot observed = Snapshot();

  Load(test.Entered);
  EXPECT_EQ(Calculate(test.Type), total);
  EXPECT_TRUE(Same(Snapshot(), observed)) << "observed and unobserved calculations differ";

  if (test.StepByStep) {
    // The routines alone, every adjustment made, end in the same state.
    Load(test.Entered);
    EXPECT_EQ(RunRoutinesOneByOne(test.Type, 100'000), test.Adjustments);
    EXPECT_TRUE(Same(Snapshot(), observed)) << "cycles taken at once changed the calculation";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solver, SlowProgress,
    testing::Values(
        // Capped adjustments alternating between two sets of lines across the 32-bit range.
        TSlowCase{"CappedAlternation",
                  {{Lo, Lo, -634, Lo, Hi, Hi, Lo, Lo},          {-25, -605, -451, -983, Lo, Lo, Lo, 737},
                   {-133, Hi, Lo, Hi, Lo, -406, -239, -362},    {Hi, 711, Lo, Hi, Lo, 223, Hi, Hi},
                   {65, Hi, -615, -215, -476, Lo, -803, -494},  {20, Hi, Lo, Hi, Lo, Lo, Lo, 617},
                   {Lo, -418, Lo, Hi, 199, 156, Hi, Hi},        {Hi, 749, Hi, 327, Lo, 493, -811, Hi}},
                  Min, 4296, {}, true},
        TSlowCase{"SlowButComplete", SlowButComplete(0), Max, 3552, {}, true},
        TSlowCase{"SlowerButComplete", SlowButComplete(-2000), Max, 7552, {}, true},
        TSlowCase{"SlowestButComplete", SlowButComplete(-20000), Max, 43552, {}, true},
        // Some 10^8 adjustments by 39 in cycles of two, then the competing zeros; alone
        // and in the corner of order 200.
        TSlowCase{"SlowAdjustments", SlowAdjustments, Max, 110'127'363, TStall::CompetingZeros, false},
        TSlowCase{"SlowAdjustmentsInOrder200", Embedded(SlowAdjustments, 200), Max, 110'127'363,
                  TStall::CompetingZeros, false},
        // Found by a hill-climb on the iterations: no short cycle, slow progress.
        TSlowCase{"BeyondTheBudget", BeyondTheBudget, Min, -1, TStall::WorkBudget, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Boundaries ----

TEST(SolverCalculation, TouchesNothingOutsideTheArea) {
  for (int c = 0; c < MatrixSize; ++c)
    for (int r = 0; r < MatrixSize; ++r) {
      WorkMatrix[c][r] = {-(c * 1000 + r), LineMark};
      CostMatrix[c][r] = c * 1000 + r;
    }
  const TRows entered = {{1, 1, 5}, {1, 1, 5}, {5, 5, 1}};
  TRecorder recorder;
  for (TCalculationObserver* observer : {static_cast<TCalculationObserver*>(nullptr),
                                         static_cast<TCalculationObserver*>(&recorder)}) {
    Load(entered);
    EXPECT_EQ(Calculate(Max, observer), 11);
    for (int c = 0; c < MatrixSize; ++c)
      for (int r = 0; r < MatrixSize; ++r) {
        if (c < 4 && r < 4) continue;
        ASSERT_EQ(WorkMatrix[c][r].Value, -(c * 1000 + r)) << c << ", " << r;
        ASSERT_EQ(WorkMatrix[c][r].Mark, LineMark) << c << ", " << r;
      }
    for (int c = 1; c < 4; ++c)
      for (int r = 1; r < 4; ++r) ASSERT_EQ(CostMatrix[c][r], entered[r - 1][c - 1]);
  }
}

TEST(SolverCalculation, RefusesAnOrderOutsideTheStorage) {
  WorkMatrix[1][1] = {5, LineMark};
  for (const int bound : {0, -3, MatrixSize + 1}) {
    MatrixBound = bound;
    EXPECT_EQ(Calculate(Min), 0);
    EXPECT_EQ(WorkMatrix[1][1].Value, 5);
    EXPECT_EQ(WorkMatrix[1][1].Mark, LineMark);
  }
}

TEST(SolverCalculation, MarksLeftByAnEarlierCalculationDoNotMatter) {
  const TRows entered = {{3, 2, 8}, {9, 2, 1}, {8, 4, 0}};
  Load(entered);
  const std::int64_t first = Calculate(Min);
  const auto firstMarks = Marks();
  const auto firstValues = Values();
  for (const char mark : {StarMark, CrossMark, LineMark, '\0'}) {
    for (int c = 0; c < MatrixSize; ++c)
      for (int r = 0; r < MatrixSize; ++r) WorkMatrix[c][r].Mark = mark;
    Load(entered);
    EXPECT_EQ(Calculate(Min), first);
    EXPECT_EQ(Marks(), firstMarks);
    EXPECT_EQ(Values(), firstValues);
  }
}

TEST(SolverCalculation, ResultTextShowsStarsAndValues) {
  Load({{-1, 3}, {2, -5}});
  Calculate(Min);
  WorkMatrix[2][1].Value = 3000000000LL;
  WorkMatrix[1][2].Value = -7;
  EXPECT_EQ(Display(), (TDisplay{{"*", "3000000000"}, {"-7", "*"}}));
}

}  // namespace
