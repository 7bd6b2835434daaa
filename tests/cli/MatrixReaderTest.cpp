/*
 * Checks how matrix texts are read and how faults in them are told, against tables of literal
 * cases. Each table is an array of records that a parameterised suite turns into one named test
 * per record, so a new case is a new record and no new code. Good texts are compared by form,
 * order and cells, bad ones by the file, line, offending text and full message of the exception.
 * Single tests then hold the stream and file readers to the string reader's result, and the last
 * table fixes which Russian noun form follows a count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliText.h"
#include "MatrixReader.h"

namespace {

// The name becomes part of the gtest test name, so it must be unique in its table and hold only
// letters, digits and underscores.
struct ReadCase {
  const char* name;
  std::string text;
  TMatrixForm form;
  int order;
  std::vector<std::int32_t> cells;  // row by row
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ReadCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

constexpr auto Rows = TMatrixForm::Rows;
constexpr auto OrLib = TMatrixForm::OrLibrary;
constexpr auto Empty = TMatrixForm::Empty;

// Hex cells take the sign before the prefix: -$1 is -1 and 0X1f is 31. Eight hex digits fill the
// 32 bits with the sign bit, so $80000000 is INT32_MIN and not an overflow. The byte order mark
// stands in a literal of its own because a hex escape swallows the hex digits after it, and the
// "1" of the first cell would join \xBF.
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

// The lambda names each test after its case, so one case can be picked with a gtest filter; by
// default they would be numbered.
INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadMatrixTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Indices count from 0. The matrix is not symmetric, so swapped arguments would give 3 for 2 and
// fail.
TEST(MatrixReader, AtIsRowThenColumn) {
  const TReadMatrix m = ReadMatrix("1 2\n3 4", "m.txt");
  EXPECT_EQ(m.At(0, 1), 2);
  EXPECT_EQ(m.At(1, 0), 3);
}

TEST(MatrixReader, TextsAreTheCellsAsTheyStand) {
  // With semicolons a leading blank belongs to the cell's text, so the second text is " 2"
  // although its value is 2.
  EXPECT_EQ(ReadMatrix("1; 2\n $FF;x10\n", "m.txt").Texts,
            (std::vector<std::string>{"1", " 2", " $FF", "x10"}));
  // The order line is no cell and leaves no text. Blanks are separators here and drop out, while
  // leading zeros and signs stay as written.
  EXPECT_EQ(ReadMatrix("2\n 007 -0\n+3  4", "m.txt").Texts,
            (std::vector<std::string>{"007", "-0", "+3", "4"}));
}

TEST(MatrixReader, StreamAndFileReadAsTheText) {
  const std::string text = "\n1;2\r\n3;-4\n";
  const TReadMatrix expected = ReadMatrix(text, "m.txt");
  std::istringstream in(text);
  const TReadMatrix fromStream = ReadMatrix(in, "m.txt");
  EXPECT_EQ(fromStream.Cells, expected.Cells);
  EXPECT_EQ(fromStream.Texts, expected.Texts);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / "matrix-reader-test.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back; binary mode keeps the \r\n as it stands.
  std::ofstream(path, std::ios::binary) << text;
  const TReadMatrix fromFile = ReadMatrixFile(path.string(), "m.txt");
  std::filesystem::remove(path);
  EXPECT_EQ(fromFile.Cells, expected.Cells);
  EXPECT_EQ(fromFile.Texts, expected.Texts);
}

TEST(MatrixReader, FileThatCannotBeReadIsNamedWithItsReason) {
  // One path does not exist, the other is a directory: both must end in the same exception and not
  // in an empty matrix.
  for (const std::string path : {"/nonexistent/m.txt", "/"}) {
    try {
      ReadMatrixFile(path, "m.txt");
      ADD_FAILURE() << path << " was read";
    } catch (const EMatrixReadError& e) {
      EXPECT_EQ(e.Line, 0);
      // rfind from position 0 can match only at the start, so this is a prefix test. The system's
      // reason after the prefix is left open.
      EXPECT_EQ(std::string(e.what()).rfind("m.txt: не удаётся прочитать: ", 0), 0u) << e.what();
    }
  }
}

TEST(MatrixReader, OrderTwoHundredIsRead) {
  std::string text = "200\n";
  // The numbers wrap after every 13th and not at the row's end, so rows must be cut by count
  // alone. The last index is 39999, and 39999 % 100 = 99 must land in cell (199, 199).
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

// One cell more than the order of 200 allows. It must stand above kErrorCases: objects of one
// source file are initialised in order, and the table copies this string.
const std::string kRow201 = Repeat("1 ", 201);

// A trailing blank in a semicolon piece is a fault although a leading one is read. Of two faults
// the one on the earlier line is told, and data that end too soon are placed on the last line that
// holds data. An offending text longer than 60 characters is cut to 60 and "..." is added.
const ErrorCase kErrorCases[] = {
    {"CellNotANumber", "1 2\n3 abc\n", 2, "abc", "m.txt:2: 'abc' is not a valid integer value"},
    {"CellWithTrailingBlank", "1;2 \n3;4\n", 1, "2 ", "m.txt:1: '2 ' is not a valid integer value"},
    {"EmptyPiece", "1;;2\n3;4;5\n6;7;8\n", 1, "", "m.txt:1: '' is not a valid integer value"},
    {"CellOutOfRange", "1 2\n3 2147483648", 2, "2147483648",
     "m.txt:2: '2147483648' is not a valid integer value"},
    {"LineNumbersCountBlankLines", "\n1 2\n\n3 x\n", 4, "x", "m.txt:4: 'x' is not a valid integer value"},
    {"RaggedRow", "1 2 3\n4 5\n6 7 8\n", 2, "4 5",
     "m.txt:2: \"4 5\": в этой строке 2 ячейки, а в первой — 3"},
    {"RaggedRowCrLf", "1;2\r\n3\r\n", 2, "3", "m.txt:2: \"3\": в этой строке 1 ячейка, а в первой — 2"},
    {"RaggedBeforeBadCellIsNamedFirst", "1 2\n3\n4 y\n", 2, "3",
     "m.txt:2: \"3\": в этой строке 1 ячейка, а в первой — 2"},
    {"RowTooMany", "1 2\n3 4\n5 6\n", 3, "5 6",
     "m.txt:3: \"5 6\": лишняя строка: в строках по 2 ячейки, значит, в квадратной матрице 2 строки"},
    {"TooFewRows", "1 2 3\n4 5 6\n", 2, "4 5 6",
     "m.txt:2: \"4 5 6\": матрица не квадратная: данные кончаются после 2 строк по 3 ячейки"},
    {"OneRowOfTwo", "1,2", 1, "1,2",
     "m.txt:1: \"1,2\": матрица не квадратная: данные кончаются после 1 строки по 2 ячейки"},
    {"RowsOrderAbove200", kRow201, 1, kRow201.substr(0, 60) + "...",
     "m.txt:1: \"" + kRow201.substr(0, 60) +
         "...\": в первой строке 201 ячейка, а размерность матрицы должна быть от 0 до 200"},
    {"OrLibraryOrderAbove200", "201\n1 2 3\n", 1, "201",
     "m.txt:1: недопустимая размерность '201': она должна быть от 0 до 200"},
    {"OrLibraryNegativeOrder", "-1\n1\n", 1, "-1",
     "m.txt:1: недопустимая размерность '-1': она должна быть от 0 до 200"},
    {"OrLibraryOrderNotANumber", "n\n1 2 3 4\n", 1, "n", "m.txt:1: 'n' is not a valid integer value"},
    {"OrLibraryTooFew", "2\n1 2\n3\n", 3, "3",
     "m.txt:3: \"3\": данные кончаются после 3 чисел, а при размерности 2 нужно 4 числа"},
    {"OrLibraryTooMany", "2\n1 2\n3 4 5\n", 3, "5",
     "m.txt:3: '5' — лишнее число: при размерности 2 нужно ровно 4 числа"},
    {"OrLibraryOrderZeroTakesNothing", "0\n1\n", 2, "1",
     "m.txt:2: '1' — лишнее число: при размерности 0 нужно ровно 0 чисел"},
    {"OrLibraryBadNumber", "2\n1 2\n3 0x\n", 3, "0x", "m.txt:3: '0x' is not a valid integer value"},
    {"LongCellShortened", "1 " + Repeat("9", 70) + "\n1 1", 1, Repeat("9", 60) + "...",
     "m.txt:1: '" + Repeat("9", 60) + "...' is not a valid integer value"},
};

class ReadMatrixErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadMatrixErrorTable, NamesFileLineAndOffendingText) {
  const ErrorCase& c = GetParam();
  try {
    const TReadMatrix m = ReadMatrix(c.text, "m.txt");
    // Reached only when nothing was thrown; without it a bad text read quietly would pass.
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

// --- The count and its noun in messages ----------------------------------------------

struct CountCase {
  // The count alone names the test, so it may stand in the table only once.
  std::uint64_t count;
  const char* cells;    // after a bare count
  const char* rows;     // after "после"
  const char* numbers;  // after "по"
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.count; }

// The last digit chooses the form: 1 takes the first, 2 to 4 the second, the rest the third,
// except that 11 to 14 take the third. So 21 and 101 go with 1, but 111 and 112 go with 11 and 12.
const CountCase kCountCases[] = {
    {0, "0 ячеек", "0 строк", "0 чисел"},        {1, "1 ячейка", "1 строки", "1 числу"},
    {2, "2 ячейки", "2 строк", "2 числа"},       {4, "4 ячейки", "4 строк", "4 числа"},
    {5, "5 ячеек", "5 строк", "5 чисел"},        {11, "11 ячеек", "11 строк", "11 чисел"},
    {12, "12 ячеек", "12 строк", "12 чисел"},    {14, "14 ячеек", "14 строк", "14 чисел"},
    {21, "21 ячейка", "21 строки", "21 числу"},  {22, "22 ячейки", "22 строк", "22 числа"},
    {25, "25 ячеек", "25 строк", "25 чисел"},    {100, "100 ячеек", "100 строк", "100 чисел"},
    {101, "101 ячейка", "101 строки", "101 числу"}, {111, "111 ячеек", "111 строк", "111 чисел"},
    {112, "112 ячеек", "112 строк", "112 чисел"}, {123, "123 ячейки", "123 строк", "123 числа"},
    {200, "200 ячеек", "200 строк", "200 чисел"}, {201, "201 ячейка", "201 строки", "201 числу"},
    {40000, "40000 ячеек", "40000 строк", "40000 чисел"},
};

class CountOfTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountOfTable, TakesTheFormTheCountCallsFor) {
  const CountCase& c = GetParam();
  EXPECT_EQ(CountOf(c.count, "ячейка", "ячейки", "ячеек"), c.cells);
  // After this preposition the second and third forms coincide, so 2 and 5 both give "строк" and
  // only counts like 1 or 21 differ.
  EXPECT_EQ(CountOf(c.count, "строки", "строк", "строк"), c.rows);
  EXPECT_EQ(CountOf(c.count, "числу", "числа", "чисел"), c.numbers);
}

INSTANTIATE_TEST_SUITE_P(MatrixReader, CountOfTable, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::to_string(info.param.count); });

}  // namespace
