/*
 * Checks splitting text into rows of cells and joining them back. One parameterized test runs each
 * table entry through SplitCellBlock and compares the whole nested result, so an extra empty cell
 * or row fails just as a wrong value does. The joining tests compare exact text, then feed joined
 * text back to the splitter.
 */
#include <gtest/gtest.h>

#include <string>

#include "CellText.h"

namespace {

struct SplitCase {
  const char* name;
  std::string text;
  TCellBlock rows;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// One separator serves the whole text: a tab anywhere, else a semicolon, else a comma, else
// spaces. Only with spaces do runs collapse, so an empty line gives no cells there but one empty
// cell under a separator.
const SplitCase kSplitCases[] = {
    {"EmptyText", "", {}},
    {"OneCell", "5", {{"5"}}},
    {"Tabs", "1\t2\t3\n4\t5\t6\n", {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"Semicolons", "1;2\n3;4", {{"1", "2"}, {"3", "4"}}},
    {"Commas", "1,2\n3,4", {{"1", "2"}, {"3", "4"}}},
    {"Spaces", "1 2\n3 4", {{"1", "2"}, {"3", "4"}}},
    {"RunsOfSpacesAndEdges", "  1   2  \n3 4", {{"1", "2"}, {"3", "4"}}},
    {"TabWinsOverSemicolonAndComma", "1;2\t3,4", {{"1;2", "3,4"}}},
    {"SemicolonWinsOverComma", "1,5;2", {{"1,5", "2"}}},
    {"TabOnAnyLineDecidesForAll", "1 2\n3\t4", {{"1 2"}, {"3", "4"}}},
    {"SeparatorPiecesKeepBlanks", " 1 ; 2 \n", {{" 1 ", " 2 "}}},
    {"EmptyPiecesKept", "\t1\t\t", {{"", "1", "", ""}}},
    {"CrLf", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"CrLfSpaces", "1 2\r\n3 4", {{"1", "2"}, {"3", "4"}}},
    {"LoneCrStays", "1\r2\n", {{"1\r2"}}},
    {"CrWithoutNewlineAtEndStays", "1;2\r", {{"1", "2\r"}}},
    {"TrailingNewlineAddsNoRow", "1 2\n", {{"1", "2"}}},
    {"SecondTrailingNewlineIsAnEmptyRow", "1 2\n\n", {{"1", "2"}, {}}},
    {"OnlyNewline", "\n", {{}}},
    {"EmptyLinesAreRowsWithSpaces", "1\n\n  \n2", {{"1"}, {}, {}, {"2"}}},
    {"EmptyLineIsOneEmptyCellWithSeparator", "1;2\n\n3;4", {{"1", "2"}, {""}, {"3", "4"}}},
    {"RaggedRowsKept", "1,2,3\n4", {{"1", "2", "3"}, {"4"}}},
    {"Utf8Untouched", "абв;где", {{"абв", "где"}}},
};

class SplitCellBlockTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCellBlockTable, SplitsIntoRowsOfCells) {
  EXPECT_EQ(SplitCellBlock(GetParam().text), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(CellText, SplitCellBlockTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JoinCellBlock, TabsBetweenCellsNewlineAfterEveryLine) {
  EXPECT_EQ(JoinCellBlock({}), "");
  EXPECT_EQ(JoinCellBlock({{"1", "*", "-3"}, {"", "5", ""}}), "1\t*\t-3\n\t5\t\n");
  EXPECT_EQ(JoinCellBlock({{}}), "\n");
}

TEST(JoinCellBlock, SplitGivesTheBlockBack) {
  // The tabs keep "a b" whole: a lone {{"a b"}} would join to "a b\n" and split into two cells.
  const TCellBlock block{{"1", "2", "3"}, {"4", "", "6"}, {"a b", "7;8", "9,0"}};
  EXPECT_EQ(SplitCellBlock(JoinCellBlock(block)), block);
}

}  // namespace
