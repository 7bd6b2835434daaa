// The routines one at a time, on the worked examples: preparation, zero assignment, line
// marking and adjustment. Matrices are written row by row as the grid shows them.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "SolverTestSupport.h"

namespace {

using namespace solver_test;

constexpr std::int64_t Min32 = INT32_MIN;
constexpr std::int64_t Max32 = INT32_MAX;

// ---- Preparation ----

struct TPreparationCase {
  const char* Name;
  TRows Entered;
  std::optional<TRows> AfterMaxToMin;  // when set, MaxToMin runs first
  std::optional<TRows> AfterReduce;    // when set, ReduceMatrix runs (after MaxToMin)
};

class Preparation : public testing::TestWithParam<TPreparationCase> {};

TEST_P(Preparation, TransformsValuesAndLeavesMarks) {
  const auto& test = GetParam();
  LoadValues(test.Entered);
  for (int c = 0; c < MatrixSize; ++c)
    for (int r = 0; r < MatrixSize; ++r) WorkMatrix[c][r].Mark = CrossMark;
  if (test.AfterMaxToMin) {
    MaxToMin();
    EXPECT_EQ(Values(), *test.AfterMaxToMin);
  }
  if (test.AfterReduce) {
    ReduceMatrix();
    EXPECT_EQ(Values(), *test.AfterReduce);
  }
  for (int c = 0; c < MatrixSize; ++c)
    for (int r = 0; r < MatrixSize; ++r) ASSERT_EQ(WorkMatrix[c][r].Mark, CrossMark);
}

INSTANTIATE_TEST_SUITE_P(
    Solver, Preparation,
    testing::Values(
        TPreparationCase{"MaxToMinTakesTheLargestMinusEach", {{4, 9}, {2, 7}}, TRows{{5, 0}, {7, 2}}, {}},
        TPreparationCase{"NegativeNumbers", {{-3, 7}, {2, -8}}, TRows{{10, 0}, {5, 15}}, TRows{{10, 0}, {0, 10}}},
        // Columns first would give (0, 0 / 1, 0).
        TPreparationCase{"RowsBeforeColumns", {{0, 5}, {5, 9}}, {}, TRows{{0, 1}, {0, 0}}},
        TPreparationCase{"EqualNumbersReduceToZeros", {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}, {}, TRows(3, {0, 0, 0})},
        TPreparationCase{"EqualNumbersAfterMaxToMin", {{-4, -4}, {-4, -4}}, TRows(2, {0, 0}), TRows(2, {0, 0})},
        TPreparationCase{"OrderOneMaxToMin", {{5}}, TRows{{0}}, TRows{{0}}},
        TPreparationCase{"OrderOneReduce", {{-4}}, {}, TRows{{0}}},
        // Differences of 32-bit entries need 33 bits.
        TPreparationCase{"MaxToMinOverTheWhole32BitRange", {{Min32, Max32}, {0, -1}},
                         TRows{{Max32 - Min32, 0}, {Max32, Max32 + 1}}, TRows{{Max32 - Min32, 0}, {0, 1}}},
        TPreparationCase{"ReduceOverTheWhole32BitRange", {{Min32, Max32}, {Max32, Min32}}, {},
                         TRows{{0, Max32 - Min32}, {Max32 - Min32, 0}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SolverPreparation, OrderZeroChangesNoValueAndClearsOnlyTheCornerMark) {
  MatrixBound = 1;
  WorkMatrix[1][1].Value = 5;
  WorkMatrix[0][0].Mark = LineMark;
  WorkMatrix[0][1].Mark = LineMark;
  WorkMatrix[1][0].Mark = LineMark;
  MaxToMin();
  ReduceMatrix();
  ClearMarks();
  EXPECT_EQ(WorkMatrix[1][1].Value, 5);
  EXPECT_EQ(WorkMatrix[0][0].Mark, BlankMark);
  EXPECT_EQ(WorkMatrix[0][1].Mark, LineMark);
  EXPECT_EQ(WorkMatrix[1][0].Mark, LineMark);
}

TEST(SolverPreparation, ClearMarksBlanksRowsAndColumnsZeroToNOnly) {
  for (int c = 0; c < MatrixSize; ++c)
    for (int r = 0; r < MatrixSize; ++r) {
      WorkMatrix[c][r].Mark = (c + r) % 2 == 0 ? StarMark : LineMark;
      WorkMatrix[c][r].Value = c * 1000 + r;
    }
  MatrixBound = 4;
  ClearMarks();
  for (int c = 0; c < MatrixSize; ++c)
    for (int r = 0; r < MatrixSize; ++r) {
      const char before = (c + r) % 2 == 0 ? StarMark : LineMark;
      ASSERT_EQ(WorkMatrix[c][r].Mark, c < 4 && r < 4 ? BlankMark : before) << c << ", " << r;
      ASSERT_EQ(WorkMatrix[c][r].Value, c * 1000 + r);
    }
}

// ---- Zero assignment ----

struct TAssignmentCase {
  const char* Name;
  TRows Reduced;
  int Calls;  // calls of AssignSingleZeros from blank marks
  std::vector<std::string> Marks;
  int FreeZeroLeft;
  int Complete;
};

class Assignment : public testing::TestWithParam<TAssignmentCase> {};

TEST_P(Assignment, StarsSingleZerosInRowThenColumnOrder) {
  const auto& test = GetParam();
  LoadValues(test.Reduced);
  ClearMarks();
  for (int call = 0; call < test.Calls; ++call) AssignSingleZeros();
  EXPECT_EQ(Marks(), test.Marks);
  EXPECT_EQ(HasFreeZero(), test.FreeZeroLeft);
  EXPECT_EQ(IsAssignmentComplete(), test.Complete);
  EXPECT_EQ(RowMarks(), std::string(test.Reduced.size(), '.'));
  EXPECT_EQ(ColumnMarks(), std::string(test.Reduced.size(), '.'));
}

INSTANTIATE_TEST_SUITE_P(
    Solver, Assignment,
    testing::Values(
        // Row 1 offers two zeros and is passed over; row 2 stars column 3 and crosses
        // column 3, row 3; the column pass stars column 1, row 1 and crosses column 2, row 1.
        TAssignmentCase{"WorkedExample", {{0, 0, 6}, {7, 1, 0}, {7, 4, 0}}, 1, {"*|.", "..*", "..|"}, 0, 0},
        TAssignmentCase{"AscendingOrderDecides", {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}, 1, {"..*", "..|", "*|."}, 0, 0},
        TAssignmentCase{"CompetingZerosStayFree", {{0, 0, 4}, {0, 0, 4}, {4, 4, 0}}, 1, {"...", "...", "..*"}, 1, 0},
        TAssignmentCase{"CompetingZerosSecondCallChangesNothing", {{0, 0, 4}, {0, 0, 4}, {4, 4, 0}}, 2,
                        {"...", "...", "..*"}, 1, 0},
        // The star of row 2 leaves row 1 with a single free zero after its turn.
        TAssignmentCase{"OneCallLeavesAFreeZero", {{0, 0, 5}, {5, 0, 5}, {0, 5, 0}}, 1, {".|.", ".*.", "|.*"}, 1, 0},
        TAssignmentCase{"SecondCallCompletes", {{0, 0, 5}, {5, 0, 5}, {0, 5, 0}}, 2, {"*|.", ".*.", "|.*"}, 0, 1},
        TAssignmentCase{"OrderOne", {{0}}, 1, {"*"}, 0, 1},
        TAssignmentCase{"AllEqualOrderFour", TRows(4, {0, 0, 0, 0}), 1, {"....", "....", "....", "...."}, 1, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SolverAssignment, OrderZeroHasNoFreeZeroAndIsComplete) {
  MatrixBound = 1;
  WorkMatrix[1][1] = {0, BlankMark};
  EXPECT_EQ(HasFreeZero(), 0);
  EXPECT_EQ(IsAssignmentComplete(), 1);
}

TEST(SolverAssignment, AZeroIsFreeUnlessStarredOrCrossed) {
  MatrixBound = 2;
  const struct {
    char Mark;
    int Free;
  } cases[] = {{BlankMark, 1}, {'\0', 1}, {LineMark, 1}, {StarMark, 0}, {CrossMark, 0}};
  for (const auto& test : cases) {
    WorkMatrix[1][1] = {0, test.Mark};
    EXPECT_EQ(HasFreeZero(), test.Free) << "mark code " << int(test.Mark);
    WorkMatrix[1][1] = {3, test.Mark};
    EXPECT_EQ(HasFreeZero(), 0) << "mark code " << int(test.Mark);
  }
}

TEST(SolverAssignment, CompletenessCountsStarsOnly) {
  LoadValues({{0, 1}, {1, 0}});
  SetMarks({"**", ".."});  // two stars in one row: the count alone is compared
  EXPECT_EQ(IsAssignmentComplete(), 1);
  SetMarks({"*|", "|."});
  EXPECT_EQ(IsAssignmentComplete(), 0);
}

// ---- Line marking and adjustment ----

struct TAdjustmentCase {
  const char* Name;
  TRows Reduced;
  std::vector<std::string> Marks;  // as the zero assignment left them
  std::string RowMarks;
  std::string ColumnMarks;
  TRows Adjusted;
};

class Adjustment : public testing::TestWithParam<TAdjustmentCase> {};

TEST_P(Adjustment, MarksFromTheFirstStarlessRowAndShiftsByTheLeastValue) {
  const auto& test = GetParam();
  LoadValues(test.Reduced);
  ClearMarks();
  SetMarks(test.Marks);
  MarkLines();
  EXPECT_EQ(RowMarks(), test.RowMarks);
  EXPECT_EQ(ColumnMarks(), test.ColumnMarks);
  EXPECT_EQ(Marks(), test.Marks);
  AdjustMatrix();
  EXPECT_EQ(Values(), test.Adjusted);
  EXPECT_EQ(RowMarks(), test.RowMarks);
  EXPECT_EQ(ColumnMarks(), test.ColumnMarks);
  EXPECT_EQ(Marks(), test.Marks);
}

constexpr std::int64_t M = 1'000'000;

INSTANTIATE_TEST_SUITE_P(
    Solver, Adjustment,
    testing::Values(
        // Row 3 is starless; its cross marks column 3, whose star marks row 2. Amount 1;
        // the marked-row, marked-column zeros keep their Value.
        TAdjustmentCase{"WorkedExample", {{0, 0, 6}, {7, 1, 0}, {7, 4, 0}}, {"*|.", "..*", "..|"}, ".++", "..+",
                        {{0, 0, 7}, {6, 0, 0}, {6, 3, 0}}},
        // The same matrix times 2 000 000: the least Value is 2 000 000, the amount 1 000 000.
        TAdjustmentCase{"AmountStartsAtOneMillion",
                        {{0, 0, 12 * M}, {14 * M, 2 * M, 0}, {14 * M, 8 * M, 0}},
                        {"*|.", "..*", "..|"}, ".++", "..+",
                        {{0, 0, 13 * M}, {13 * M, M, 0}, {13 * M, 7 * M, 0}}},
        // Row 2, marked through its star, holds the crossed zero of column 3: amount 0.
        TAdjustmentCase{"AmountZeroChangesNothing",
                        {{3, 6, 0, 7}, {0, 8, 0, 4}, {2, 0, 5, 0}, {0, 1, 7, 3}},
                        {"..*.", "*.|.", ".*.|", "|..."}, ".+.+", "+...",
                        {{3, 6, 0, 7}, {0, 8, 0, 4}, {2, 0, 5, 0}, {0, 1, 7, 3}}},
        // Rows 2 and 4 are starless; only row 2 starts the marking.
        TAdjustmentCase{"OnlyTheFirstStarlessRowStarts",
                        {{0, 5, 5, 5}, {0, 5, 5, 5}, {5, 0, 5, 5}, {5, 0, 5, 5}},
                        {"*...", "|...", ".*..", ".|.."}, "++..", "+...",
                        {{0, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, 5, 5}, {10, 0, 5, 5}}},
        // A starless row without zeros marks no column: it alone is shifted.
        TAdjustmentCase{"StarlessRowWithoutZeros", {{0, 3}, {2, 4}}, {"*.", ".."}, ".+", "..", {{0, 3}, {0, 2}}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
