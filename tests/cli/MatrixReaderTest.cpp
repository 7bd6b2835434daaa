#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MatrixReader.h"

namespace {

struct ReadCase {
  const char* name;
  std::string text;
  TMatrixForm form;
  int order;
  std::vector<std::int32_t> cells;  // row by row
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

constexpr auto Rows = TMatrixForm::Rows;
constexpr auto OrLib = TMatrixForm::OrLibrary;
constexpr auto Empty = TMatrixForm::Empty;

const ReadCase kReadCases[] = {
    {"Spaces", "2 5 1\n0 2 7\n3 4 6\n", Rows, 3, {2, 5, 1, 0, 2, 7, 3, 4, 6}},
    {"Tabs", "1\t2\n3\t4", Rows, 2, {1, 2, 3, 4}},
    {"Semicolons", "1;2\n3;4\n", Rows, 2, {1, 2, 3, 4}},
    {"Commas", "1,2\n3,4\n", Rows, 2, {1, 2, 3, 4}},
    {"CrLf", "1;2\r\n3;4\r\n", Rows, 2, {1, 2, 3, 4}},
    {"RunsOfSpacesAndIndent", "   1    -2  \n  3  4", Rows, 2, {1, -2, 3, 4}},
    {"SeparatorPiecesWithLeadingBlanks", "1; 2\n 3;4", Rows, 2, {1, 2, 3, 4}},
    {"BlankLinesSkipped", "\n1 2\n\n   \n3 4\n\n", Rows, 2, {1, 2, 3, 4}},
    {"BlankLinesWithSeparatorSkipped", "1;2\n \n3;4\n", Rows, 2, {1, 2, 3, 4}},
    {"WindowConversionHex", "$FF x10\n0X1f -$1", Rows, 2, {255, 16, 31, -1}},
    {"Extremes", "-2147483648 2147483647\n$80000000 $7FFFFFFF", Rows, 2,
     {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}},
    {"ByteOrderMark", "\xEF\xBB\xBF" "1,2\n3,4\n", Rows, 2, {1, 2, 3, 4}},
    // A single number alone is the matrix of order 1, not an OR-Library order.
    {"SingleNumberIsOrderOne", "5", Rows, 1, {5}},
    {"SingleZeroIsOrderOne", "0\n", Rows, 1, {0}},
    {"SingleNumberAmidBlankLines", "\n 7 \n\n", Rows, 1, {7}},
    {"EmptyText", "", Empty, 0, {}},
    {"BlankLinesOnly", "\n  \n\r\n", Empty, 0, {}},
    // The OR-Library stream: the order alone on the first line, more lines after it.
    {"OrLibrary", "2\n1 2\n3 4\n", OrLib, 2, {1, 2, 3, 4}},
    {"OrLibraryOrderOne", "1\n5\n", OrLib, 1, {5}},
    {"OrLibraryWrappedRows", " 3\n 1 2 3 4\n 5\n 6 7 8 9\n", OrLib, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"OrLibraryAllOnOneLine", "2\n\n1 2 3 4", OrLib, 2, {1, 2, 3, 4}},
    {"OrLibraryCrLf", "2\r\n1 2\r\n3 4\r\n", OrLib, 2, {1, 2, 3, 4}},
    {"OrLibraryTabs", "2\n1\t2\n3\t4", OrLib, 2, {1, 2, 3, 4}},
    {"OrLibraryHexOrder", "$2\n1 2 3 4", OrLib, 2, {1, 2, 3, 4}},
};

class ReadMatrixTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadMatrixTable, ReadsFormOrderAndCells) {
  const ReadCase& c = GetParam();
  const TReadMatrix m = ReadMatrix(c.text, "m.txt");
  EXPECT_EQ(m.Form, c.form);
  EXPECT_EQ(m.Order, c.order);
  EXPECT_EQ(m.Cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadMatrixTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixReader, AtIsRowThenColumn) {
  const TReadMatrix m = ReadMatrix("1 2\n3 4", "m.txt");
  EXPECT_EQ(m.At(0, 1), 2);
  EXPECT_EQ(m.At(1, 0), 3);
}

TEST(MatrixReader, OrderTwoHundredIsRead) {
  std::string text = "200\n";
  for (int i = 0; i < 200 * 200; ++i) text += std::to_string(i % 100) + (i % 13 == 12 ? "\n" : " ");
  const TReadMatrix m = ReadMatrix(text, "big.txt");
  EXPECT_EQ(m.Order, 200);
  EXPECT_EQ(m.At(199, 199), (200 * 200 - 1) % 100);
}

struct ErrorCase {
  const char* name;
  std::string text;
  int line;
  std::string offending;
  std::string message;  // what() in full
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

const std::string kRow201 = Repeat("1 ", 201);

const ErrorCase kErrorCases[] = {
    {"CellNotANumber", "1 2\n3 abc\n", 2, "abc", "m.txt:2: 'abc' is not a valid integer value"},
    {"CellWithTrailingBlank", "1;2 \n3;4\n", 1, "2 ", "m.txt:1: '2 ' is not a valid integer value"},
    {"EmptyPiece", "1;;2\n3;4;5\n6;7;8\n", 1, "", "m.txt:1: '' is not a valid integer value"},
    {"CellOutOfRange", "1 2\n3 2147483648", 2, "2147483648",
     "m.txt:2: '2147483648' is not a valid integer value"},
    {"LineNumbersCountBlankLines", "\n1 2\n\n3 x\n", 4, "x", "m.txt:4: 'x' is not a valid integer value"},
    {"RaggedRow", "1 2 3\n4 5\n6 7 8\n", 2, "4 5", "m.txt:2: \"4 5\": this row has 2 cells, the first row has 3"},
    {"RaggedRowCrLf", "1;2\r\n3\r\n", 2, "3", "m.txt:2: \"3\": this row has 1 cell, the first row has 2"},
    {"RaggedBeforeBadCellIsNamedFirst", "1 2\n3\n4 y\n", 2, "3",
     "m.txt:2: \"3\": this row has 1 cell, the first row has 2"},
    {"RowTooMany", "1 2\n3 4\n5 6\n", 3, "5 6",
     "m.txt:3: \"5 6\": one row too many: the rows have 2 cells, so the square matrix has 2 rows"},
    {"TooFewRows", "1 2 3\n4 5 6\n", 2, "4 5 6",
     "m.txt:2: \"4 5 6\": the matrix is not square: the input ends after 2 rows of 3 cells"},
    {"OneRowOfTwo", "1,2", 1, "1,2",
     "m.txt:1: \"1,2\": the matrix is not square: the input ends after 1 row of 2 cells"},
    {"RowsOrderAbove200", kRow201, 1, kRow201.substr(0, 60) + "...",
     "m.txt:1: \"" + kRow201.substr(0, 60) + "...\": the first row has 201 cells; the order may be at most 200"},
    {"OrLibraryOrderAbove200", "201\n1 2 3\n", 1, "201", "m.txt:1: order '201' is outside 0..200"},
    {"OrLibraryNegativeOrder", "-1\n1\n", 1, "-1", "m.txt:1: order '-1' is outside 0..200"},
    {"OrLibraryOrderNotANumber", "n\n1 2 3 4\n", 1, "n", "m.txt:1: 'n' is not a valid integer value"},
    {"OrLibraryTooFew", "2\n1 2\n3\n", 3, "3",
     "m.txt:3: \"3\": the input ends after 3 numbers; order 2 takes 4"},
    {"OrLibraryTooMany", "2\n1 2\n3 4 5\n", 3, "5",
     "m.txt:3: '5' is one number too many: order 2 takes 4"},
    {"OrLibraryOrderZeroTakesNothing", "0\n1\n", 2, "1",
     "m.txt:2: '1' is one number too many: order 0 takes 0"},
    {"OrLibraryBadNumber", "2\n1 2\n3 0x\n", 3, "0x", "m.txt:3: '0x' is not a valid integer value"},
    {"LongCellShortened", "1 " + Repeat("9", 70) + "\n1 1", 1, Repeat("9", 60) + "...",
     "m.txt:1: '" + Repeat("9", 60) + "...' is not a valid integer value"},
};

class ReadMatrixErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadMatrixErrorTable, NamesFileLineAndOffendingText) {
  const ErrorCase& c = GetParam();
  try {
    const TReadMatrix m = ReadMatrix(c.text, "m.txt");
    ADD_FAILURE() << "read as a matrix of order " << m.Order;
  } catch (const EMatrixReadError& e) {
    EXPECT_EQ(e.File, "m.txt");
    EXPECT_EQ(e.Line, c.line);
    EXPECT_EQ(e.Text, c.offending);
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadMatrixErrorTable, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
