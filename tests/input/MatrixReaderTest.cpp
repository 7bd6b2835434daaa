/*
 * Checks how integer matrices are read from text, what message a faulty text gives, and how counts
 * agree with their nouns in those messages. Tables of cases feed parameterized tests: good texts
 * are compared by form, shape, cells, marks and names, bad ones by the fields of the thrown
 * EMatrixReadError. Single tests cover what a table holds badly, such as streams, files and large
 * input. Near the end the three reading tables are used again, fed to TMatrixStreamReader in small
 * pieces, and must give the same outcome as a whole read. A case added to a table is therefore
 * also tested in pieces, unless it is very long.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliText.h"
#include "MatrixReader.h"

namespace {

struct ReadCase {
  // Becomes the last part of the generated test name, so GoogleTest needs it unique within the
  // table and made only of letters, digits and underscores.
  const char* name;
  std::string text;
  TMatrixForm form;
  // For the OR-Library form this is the number on the first line, which is not repeated in cells;
  // for rows it follows from the cells of a row. Blank input has order 0 and no cells.
  int order;
  std::vector<std::int32_t> cells;  // row by row
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

constexpr auto Rows = TMatrixForm::Rows;
constexpr auto OrLib = TMatrixForm::OrLibrary;
constexpr auto Empty = TMatrixForm::Empty;

// Texts read with default options. A lone number on the first line is an order only if more
// numbers follow: "5" is the 1 by 1 matrix holding 5, while "1\n5\n" is order 1 with the cell 5.
// Hexadecimal cells fill the 32 bits as they are, so $80000000 is INT32_MIN and $FF is 255. The
// byte order mark is a separate literal because a hex escape takes in the hex digits after it:
// "\xBF1" would not be the byte BF followed by the digit 1.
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

// The file name passed in only serves messages, so it has no bearing on a read that succeeds.
TEST_P(ReadMatrixTable, ReadsFormOrderAndCells) {
  const ReadCase& c = GetParam();
  const TReadMatrix m = ReadMatrix(c.text, "m.txt");
  EXPECT_EQ(m.Form, c.form);
  EXPECT_EQ(m.Order, c.order);
  EXPECT_EQ(m.Cells, c.cells);
}

// The lambda turns the name of a case into the test name, so one case can be picked with a filter
// such as MatrixReader/ReadMatrixTable.ReadsFormOrderAndCells/Tabs.
INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadMatrixTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two off-diagonal cells are the ones that tell the index order: with row and column swapped,
// At(0, 1) would give 3 instead of 2.
TEST(MatrixReader, AtIsRowThenColumn) {
  const TReadMatrix m = ReadMatrix("1 2\n3 4", "m.txt");
  EXPECT_EQ(m.At(0, 1), 2);
  EXPECT_EQ(m.At(1, 0), 3);
}

constexpr TReadOptions kTexts{.KeepTexts = true};

TEST(MatrixReader, TextsAreTheCellsAsTheyStand) {
  // Once a separator splits the line, blanks belong to the cell: "1; 2" gives "1" and " 2". The
  // value is still 2, as the tables show, but the text keeps the blank.
  EXPECT_EQ(ReadMatrix("1; 2\n $FF;x10\n", "m.txt", kTexts).Texts,
            (std::vector<std::string>{"1", " 2", " $FF", "x10"}));
  // The 2 on the first line is the order and gets no text. The other texts keep their spelling, so
  // 007 does not become 7 and +3 keeps its sign.
  EXPECT_EQ(ReadMatrix("2\n 007 -0\n+3  4", "m.txt", kTexts).Texts,
            (std::vector<std::string>{"007", "-0", "+3", "4"}));
  // Blanks before a cell alone on its line are no part of it when cells are split at
  // spaces, and are when a separator comes later.
  constexpr TReadOptions columnTexts{.Unbalanced = true, .KeepTexts = true};
  // Five lines of one number: the first is 2 and exactly 2 * 2 = 4 numbers follow, so this is an
  // OR-Library text with four cells, not a column of five. The blanks before 1 and 4 are dropped.
  EXPECT_EQ(ReadMatrix("2\n 1\n2\n3\n  4", "m.txt", columnTexts).Texts,
            (std::vector<std::string>{"1", "2", "3", "4"}));
  // Read as an order, the first 1 would take one number, but two follow, so the lines form a
  // column of three cells. Blanks on both sides are dropped.
  EXPECT_EQ(ReadMatrix("1  \n  1  \n 1\n", "m.txt", columnTexts).Texts, (std::vector<std::string>{"1", "1", "1"}));
  // The tab on the third line makes tabs the separator for the lines before it too, so the second
  // line is the single cell " 1" with its blank.
  EXPECT_EQ(ReadMatrix("2\n 1\n2\t3\n4", "m.txt", columnTexts).Texts,
            (std::vector<std::string>{" 1", "2", "3", "4"}));
  // An order of 5 would need 25 numbers, so this is a column of two. The forbidden cell keeps its
  // mark as its text.
  EXPECT_EQ(ReadMatrix(" 5\n  -\n", "m.txt", TReadOptions{.Unbalanced = true, .Forbidden = true, .KeepTexts = true}).Texts,
            (std::vector<std::string>{"5", "-"}));
  // Without KeepTexts no text is kept.
  EXPECT_TRUE(ReadMatrix("1 2\n3 4", "m.txt").Texts.empty());
}

// The text starts with a blank line and mixes CRLF with LF, so the three ways of reading must
// agree on line ends as well as on cells.
TEST(MatrixReader, StreamAndFileReadAsTheText) {
  const std::string text = "\n1;2\r\n3;-4\n";
  const TReadMatrix expected = ReadMatrix(text, "m.txt", kTexts);
  std::istringstream in(text);
  const TReadMatrix fromStream = ReadMatrix(in, "m.txt", kTexts);
  EXPECT_EQ(fromStream.Cells, expected.Cells);
  EXPECT_EQ(fromStream.Texts, expected.Texts);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / "matrix-reader-test.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below. Binary mode keeps the line ends as written; in text mode Windows
  // would turn each "\n" into "\r\n".
  std::ofstream(path, std::ios::binary) << text;
  // The first argument is the path to open, the second the name that messages show.
  const TReadMatrix fromFile = ReadMatrixFile(path.string(), "m.txt", kTexts);
  std::filesystem::remove(path);
  EXPECT_EQ(fromFile.Cells, expected.Cells);
  EXPECT_EQ(fromFile.Texts, expected.Texts);
}

TEST(MatrixReader, FileThatCannotBeReadIsNamedWithItsReason) {
  // One path does not exist and the other is a directory, so the failure may come when opening or
  // only when reading, depending on the platform.
  for (const std::string path : {"/nonexistent/m.txt", "/"}) {
    try {
      ReadMatrixFile(path, "m.txt");
      ADD_FAILURE() << path << " was read";
    } catch (const EMatrixReadError& e) {
      EXPECT_EQ(e.Line, 0);
      // rfind with position 0 matches only at the start, so this tests a prefix. The reason after
      // it is left out of the comparison because its wording depends on the system.
      EXPECT_EQ(std::string(e.what()).rfind("m.txt: не удаётся прочитать: ", 0), 0u) << e.what();
    }
  }
}

TEST(MatrixReader, OrderTwoHundredIsRead) {
  std::string text = "200\n";
  // A line break follows each 13th number, so lines do not match the 200 numbers of a matrix row
  // and the reader has to count cells, not lines. The last number has i = 39999, which gives 99 in
  // the bottom right cell.
  for (int i = 0; i < 200 * 200; ++i) text += std::to_string(i % 100) + (i % 13 == 12 ? "\n" : " ");
  const TReadMatrix m = ReadMatrix(text, "big.txt");
  EXPECT_EQ(m.Order, 200);
  EXPECT_EQ(m.At(199, 199), (200 * 200 - 1) % 100);
}

// Text, stream and file (whose size lets the reader make room once the first row shows
// the bytes a cell takes) read alike, whether the first row is denser than the rest or
// sparser, and with a forbidden cell that first shows up late.
TEST(MatrixReader, LargeMatrixReadsAlikeFromTextStreamAndFile) {
  // The limits must be raised here because 300 rows exceed the 200 that is allowed by default.
  const TReadOptions options{.Unbalanced = true, .Forbidden = true, .MaxRows = MaxProblemOrder,
                             .MaxColumns = MaxProblemOrder};
  for (const bool denseFirst : {true, false}) {
    const int rows = 300;
    const int columns = 70;
    std::string text;
    std::vector<std::int32_t> expected;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // True for the first row alone when denseFirst is set, and for the other rows alone when
        // it is not. Short cells take one digit, long ones ten or eleven characters, so the size
        // of the first row is a poor guide to the rest in both passes.
        const bool shortNumber = (r == 0) == denseFirst;
        std::int32_t value = shortNumber ? (r + c) % 10 : -1000000000 + r * 7919 + c;
        // Sits in the last row but one, so nearly the whole matrix has been read before the first
        // mark turns up, and the marks of the earlier cells must still come out as not forbidden.
        const bool forbidden = r == rows - 2 && c == 5;
        // A forbidden cell is expected as 0 in Cells; only Forbidden tells it from a real zero.
        if (forbidden) value = 0;
        text += forbidden ? "-" : std::to_string(value);
        text += c + 1 == columns ? "\n" : " ";
        expected.push_back(value);
      }
    }
    const TReadMatrix fromText = ReadMatrix(text, "m.txt", options);
    EXPECT_EQ(fromText.RowCount, rows);
    EXPECT_EQ(fromText.ColumnCount, columns);
    EXPECT_EQ(fromText.Cells, expected);
    // An assertion rather than an expectation, since the IsForbidden calls below rely on there
    // being one mark for each cell.
    ASSERT_EQ(fromText.Forbidden.size(), expected.size());
    EXPECT_TRUE(fromText.IsForbidden(rows - 2, 5));
    // The cell right below the forbidden one, which would be marked if the marks were shifted by a
    // row.
    EXPECT_FALSE(fromText.IsForbidden(rows - 1, 5));

    std::istringstream in(text);
    const TReadMatrix fromStream = ReadMatrix(in, "m.txt", options);
    EXPECT_EQ(fromStream.Cells, expected);
    EXPECT_EQ(fromStream.Forbidden, fromText.Forbidden);

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "matrix-reader-large.txt";
    std::ofstream(path, std::ios::binary) << text;
    const TReadMatrix fromFile = ReadMatrixFile(path.string(), "m.txt", options);
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.Cells, expected);
    EXPECT_EQ(fromFile.Forbidden, fromText.Forbidden);
  }
}

// A row and a column at the largest order hungarian-solve reads.
TEST(MatrixReader, RowAndColumnAtTheSolveLimit) {
  const TReadOptions options{.Unbalanced = true, .Forbidden = true, .MaxRows = MaxProblemOrder,
                             .MaxColumns = MaxProblemOrder};
  std::string row;
  std::string column;
  // Builds both texts at once: 0, 1, 2 and so on in one line split by tabs, and 0, -1, -2 and so
  // on with one number a line. The column starts with 0, which as an order would take no numbers,
  // so the lines after it make the text a column.
  for (int k = 0; k < MaxProblemOrder; ++k) {
    row += std::to_string(k) + (k + 1 == MaxProblemOrder ? "\n" : "\t");
    column += std::to_string(-k) + "\n";
  }
  const TReadMatrix wide = ReadMatrix(row, "row.txt", options);
  EXPECT_EQ(wide.RowCount, 1);
  EXPECT_EQ(wide.ColumnCount, MaxProblemOrder);
  EXPECT_EQ(wide.At(0, MaxProblemOrder - 1), MaxProblemOrder - 1);
  const TReadMatrix tall = ReadMatrix(column, "column.txt", options);
  EXPECT_EQ(tall.RowCount, MaxProblemOrder);
  EXPECT_EQ(tall.ColumnCount, 1);
  // The last number is -(MaxProblemOrder - 1), written here as 1 - MaxProblemOrder.
  EXPECT_EQ(tall.At(MaxProblemOrder - 1, 0), 1 - MaxProblemOrder);
}

using namespace std::string_literals;

// Option sets shared by the tables below. Limits that are not set stay at the default, which the
// expected messages show to be 200 for rows, columns and order.
constexpr TReadOptions kUnbalanced{.Unbalanced = true};
constexpr TReadOptions kForbidden{.Forbidden = true};
constexpr TReadOptions kNames{.Names = true};
constexpr TReadOptions kAll{.Unbalanced = true, .Forbidden = true, .Names = true};
// As hungarian-solve reads.
constexpr TReadOptions kSolve{.Unbalanced = true, .Forbidden = true, .MaxRows = MaxProblemOrder,
                              .MaxColumns = MaxProblemOrder};
// Small limits: at most 3 rows and 4 columns (a square matrix: order 3 at most).
constexpr TReadOptions kSmall{.Unbalanced = true, .MaxRows = 3, .MaxColumns = 4};
// Without Unbalanced both limits apply to the one order, so the smaller counts: a row of 4 cells
// fits MaxColumns but is refused because the order may be 3 at most.
constexpr TReadOptions kSmallSquare{.MaxRows = 3, .MaxColumns = 4};
constexpr TReadOptions kSmallNames{.Unbalanced = true, .Names = true, .MaxRows = 3, .MaxColumns = 4};
constexpr TReadOptions kUnbalancedNames{.Unbalanced = true, .Names = true};

// A text that must be refused, with what the exception has to carry. Messages quote a single cell
// or number in apostrophes and a whole line in double quotes.
struct ErrorCase {
  const char* name;
  std::string text;
  int line;
  // The bytes as they stand in the input, while what() shows control characters and stray bytes
  // escaped. Long text is cut at 60 bytes and gets "...". The cut is measured before escaping: 60
  // NUL bytes appear in the message as 120 characters. A character is not split: after 59 letters
  // "a" a two-byte letter would end at byte 61, so it is left out.
  std::string offending;
  std::string message;  // what() in full
  // The default lets most table rows leave the options out and be read as a plain square matrix.
  TReadOptions options = {};
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// One cell more than the default limit. The blank at the end adds no cell when the text is split
// at blanks.
const std::string kRow201 = Repeat("1 ", 201);
// Starts with a closing bracket because the messages in the table open it, giving the sign by
// which UTF-16 was recognized.
const std::string kUtf16Advice =
    "), а читается только UTF-8: сохраните файл в кодировке UTF-8 (в Блокноте: \"Сохранить как\", "
    "\"Кодировка: UTF-8\"; в LibreOffice Calc: \"Сохранить как\", \"Текст CSV\", \"Кодировка: Юникод "
    "(UTF-8)\")";
// The limit is spelled out in this text while the case that uses it is built from MaxCellBytes, so
// the two have to change together.
const std::string kTooLong = "в ячейке больше 4096 байт, а столько не нужно ни числу, ни названию";

// The constants above are used while this table is initialized, so they must stay defined before
// it. Texts holding NUL bytes need the s suffix; as plain literals they would end at the first
// NUL. When a text has several faults, the expected one is the first to settle the matter: in "1
// 2\n3\n4 y\n" the short second line is named, not the y. A separator found late changes earlier
// lines: in "1 2\n3\t4\n" the first line becomes the single cell "1 2", which is no number.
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

    // Hostile input: the message is whole, escaped, cut at a character, and comes early.
    {"NulInCell", "1 2\n3 4\0x\n"s, 2, "4\0x"s, "m.txt:2: '4\\0x' is not a valid integer value"},
    {"NulsOnly", std::string(10000, '\0'), 1, std::string(60, '\0') + "...",
     "m.txt:1: '" + Repeat("\\0", 60) + "...' is not a valid integer value"},
    {"ControlCharactersEscaped", "1 \x1B[2J\x7F\n1 1", 1, "\x1B[2J\x7F",
     "m.txt:1: '\\x1B[2J\\x7F' is not a valid integer value"},
    {"CarriageReturnInCell", "1;2\r3\n4;5", 1, "2\r3", "m.txt:1: '2\\r3' is not a valid integer value"},
    {"TabsInQuotedLineEscaped", "1\t2\n3\n", 2, "3", "m.txt:2: \"3\": в этой строке 1 ячейка, а в первой — 2"},
    {"C1ControlAndStrayBytesEscaped", "1 \xC2\x9B\xFF\xD0\n1 1", 1, "\xC2\x9B\xFF\xD0",
     "m.txt:1: '\\xC2\\x9B\\xFF\\xD0' is not a valid integer value"},
    {"CyrillicKeptWhole", "1 два\n3 4", 1, "два", "m.txt:1: 'два' is not a valid integer value"},
    {"QuoteCutBeforeACharacter", "1 " + Repeat("a", 59) + "яя\n1 1", 1, Repeat("a", 59) + "...",
     "m.txt:1: '" + Repeat("a", 59) + "...' is not a valid integer value"},
    {"Utf16ByByteOrderMark", "\xFF\xFE" "1\0 \0" "2\0"s, 0, "",
     "m.txt: текст в кодировке UTF-16 (видно по метке порядка байтов в начале" + kUtf16Advice},
    {"Utf16LittleEndianByNuls", "1\0 \0" "2\0\n\0" "3\0 \0" "4\0"s, 0, "",
     "m.txt: текст в кодировке UTF-16 (видно по нулевым байтам через один" + kUtf16Advice},
    {"Utf16BigEndianByNuls", "\0" "1\0 \0" "2\0\n\0" "3\0 \0" "4"s, 0, "",
     "m.txt: текст в кодировке UTF-16 (видно по нулевым байтам через один" + kUtf16Advice},
    {"LongLineOfTabs", std::string(100000, '\t'), 1, std::string(60, '\t') + "...",
     "m.txt:1: \"" + Repeat("\\t", 60) + "...\": в первой строке больше 200 ячеек, а размерность матрицы "
     "должна быть от 0 до 200"},
    {"LongLineOfSemicolonsThenATab", std::string(100000, ';') + "\t", 1, std::string(60, ';') + "...",
     "m.txt:1: \"" + std::string(60, ';') + "...\": в первой строке больше 200 ячеек, а размерность матрицы "
     "должна быть от 0 до 200"},
    {"LongLineOfDigits", std::string(100000, '7'), 1, std::string(60, '7') + "...",
     "m.txt:1: '" + std::string(60, '7') + "...' is not a valid integer value"},
    {"ManyLinesOfOne", Repeat("1\n", 100000), 3, "1",
     "m.txt:3: '1' — лишнее число: при размерности 1 нужно ровно 1 число"},
    {"ManyRows", Repeat("1 2\n", 100000), 3, "1 2",
     "m.txt:3: \"1 2\": лишняя строка: в строках по 2 ячейки, значит, в квадратной матрице 2 строки"},
    {"CellTooLongOfLeadingZeros", std::string(MaxCellBytes + 1, '0'), 1, std::string(60, '0') + "...",
     "m.txt:1: '" + std::string(60, '0') + "...': " + kTooLong},

    // The forms the options admit, and their faults.
    {"ForbiddenOnlyWhenAsked", "1 -\n2 3", 1, "-", "m.txt:1: '-' is not a valid integer value"},
    {"ForbiddenMarkWithMore", "1 --\n2 3", 1, "--", "m.txt:1: '--' is not a valid integer value", kForbidden},
    {"UnbalancedRow201", Repeat("1 2\n", 201), 201, "1 2",
     "m.txt:201: \"1 2\": лишняя строка: строк должно быть не больше 200", kUnbalanced},
    {"UnbalancedStillEvenRows", "1 2 3\n4 5\n", 2, "4 5", "m.txt:2: \"4 5\": в этой строке 2 ячейки, а в первой — 3",
     kUnbalanced},
    {"UnbalancedColumns201", kRow201 + "\n" + kRow201, 1, kRow201.substr(0, 60) + "...",
     "m.txt:1: \"" + kRow201.substr(0, 60) + "...\": в первой строке 201 ячейка, а столбцов должно быть не больше 200",
     kUnbalanced},
    {"NamesLineAlone", "A B", 1, "A B", "m.txt:1: \"A B\": после строки названий нет ни одной строки матрицы", kNames},
    {"NamesOneTooFew", "A\nx 1 2\ny 3 4", 1, "A",
     "m.txt:1: \"A\": в строке названий 1 ячейка, а в строках матрицы по 3 ячейки: названий столбцов должно быть 2, "
     "и перед ними может стоять ячейка левого верхнего угла", kNames},
    {"NamesWithoutNumbers", "A\nx\ny", 2, "x",
     "m.txt:2: \"x\": в строке только название: в строках матрицы после названия должны быть числа", kNames},
    {"NamesBadNumber", ";A;B\nx;1;y\nz;3;4", 2, "y", "m.txt:2: 'y' is not a valid integer value", kAll},
    // The limits each caller sets, named in the refusal.
    {"SolveFirstRowAboveTheLimit", Repeat("1 ", 20001), 1, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ...",
     "m.txt:1: \"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ...\": в первой строке 20001 ячейка, а "
     "столбцов должно быть не больше 20000", kSolve},
    {"SolveOpenFirstRowAboveTheLimit", Repeat("1 ", 20002) + "1", 1,
     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ...",
     "m.txt:1: \"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ...\": в первой строке больше 20000 "
     "ячеек, а столбцов должно быть не больше 20000", kSolve},
    {"SolveRowsAboveTheLimit", Repeat("1 2\n", 20001), 20001, "1 2",
     "m.txt:20001: \"1 2\": лишняя строка: строк должно быть не больше 20000", kSolve},
    {"SolveOrderAboveTheLimit", "20001\n1 2 3\n", 1, "20001",
     "m.txt:1: недопустимая размерность '20001': она должна быть от 0 до 20000", kSolve},
    {"SolveLargeOrderClaimedAndThreeNumbers", "20000\n1 2 3\n", 2, "1 2 3",
     "m.txt:2: \"1 2 3\": данные кончаются после 3 чисел, а при размерности 20000 нужно 400000000 чисел", kSolve},
    {"SmallColumns", "1 2 3 4 5\n", 1, "1 2 3 4 5",
     "m.txt:1: \"1 2 3 4 5\": в первой строке 5 ячеек, а столбцов должно быть не больше 4", kSmall},
    {"SmallRows", "1 2\n3 4\n5 6\n7 8\n", 4, "7 8", "m.txt:4: \"7 8\": лишняя строка: строк должно быть не больше 3",
     kSmall},
    {"SmallSquareOrder", "1 2 3 4\n", 1, "1 2 3 4",
     "m.txt:1: \"1 2 3 4\": в первой строке 4 ячейки, а размерность матрицы должна быть от 0 до 3", kSmallSquare},
    {"SmallOrLibraryOrder", "4\n1 2\n", 1, "4", "m.txt:1: недопустимая размерность '4': она должна быть от 0 до 3",
     kSmallSquare},
    {"SmallNamesHeader", "A B C D E F\nx 1 2\n", 1, "A B C D E F",
     "m.txt:1: \"A B C D E F\": в строке названий 6 ячеек, а столбцов должно быть не больше 4", kSmallNames},
    {"SmallNamesFirstRow", "A\nx 1 2 3 4 5\n", 2, "x 1 2 3 4 5",
     "m.txt:2: \"x 1 2 3 4 5\": в первой строке матрицы 6 ячеек с названием строки, а столбцов должно быть не больше 4",
     kSmallNames},

    // Lines of one cell: a column, unless a whole OR-Library text; what leaves them neither.
    {"ColumnAboveTheRows", "9\n1\n2\n3\n", 4, "3", "m.txt:4: \"3\": лишняя строка: строк должно быть не больше 3", kSmall},
    {"ColumnBeyondTheOrLibraryNumbers", "2\n1\n2\n3\n4\n5\n", 6, "5",
     "m.txt:6: '5' — лишнее число: при размерности 2 нужно ровно 4 числа", kSmall},
    {"ColumnTooLongForRowsShortForOrLibrary", "2\n1\n2\n3\n", 4, "3",
     "m.txt:4: \"3\": данные кончаются после 3 чисел, а при размерности 2 нужно 4 числа", kSmall},
    {"ForbiddenOrderOfOrLibrary", "-\n1 2\n", 1, "-", "m.txt:1: '-' is not a valid integer value", kSolve},
    {"SeveralCellsMakeOrLibrary", "2\n1\n2 3 4 5\n", 3, "5",
     "m.txt:3: '5' — лишнее число: при размерности 2 нужно ровно 4 числа", kUnbalanced},
    {"ColumnWithoutUnbalancedIsOrLibrary", "5\n-6\n3\n2", 4, "2",
     "m.txt:4: \"2\": данные кончаются после 3 чисел, а при размерности 5 нужно 25 чисел"},

    // A separator that comes late makes every line before one cell.
    {"LateTabMakesEarlierRowOneCell", "1 2\n3\t4\n", 1, "1 2", "m.txt:1: '1 2' is not a valid integer value", kUnbalanced},
    {"LateTabMakesTrailingBlankPartOfCell", "2\n1 \n2\t3\n4", 2, "1 ", "m.txt:2: '1 ' is not a valid integer value"},
    {"LateSemicolonInTheFirstLine", "1 2;3\n", 1, "1 2", "m.txt:1: '1 2' is not a valid integer value", kUnbalanced},
    {"LateTabAfterADataRowWithNames", "A\nx 1\ny\t2\n", 2, "x 1",
     "m.txt:2: \"x 1\": в строке только название: в строках матрицы после названия должны быть числа", kUnbalancedNames},
    {"NamesRowFaultWithoutALaterTab", "A\nИван Сергеевич 5\n", 2, "Сергеевич",
     "m.txt:2: 'Сергеевич' is not a valid integer value", kUnbalancedNames},
    {"CellTooLongForAName", "A\n" + std::string(5000, 'x') + "\t1\n", 2, std::string(60, 'x') + "...",
     "m.txt:2: '" + std::string(60, 'x') + "...' is not a valid integer value", kUnbalancedNames},

    {"NamesSquareRowTooMany", "A B\nx 1 2\ny 3 4\nz 5 6", 4, "z 5 6",
     "m.txt:4: \"z 5 6\": лишняя строка: в строках по 3 ячейки, значит, в квадратной матрице 2 строки", kNames},
};

class ReadMatrixErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadMatrixErrorTable, NamesFileLineAndOffendingText) {
  const ErrorCase& c = GetParam();
  try {
    // A return without an exception fails the case on the next line, which also reports the order
    // that was read.
    const TReadMatrix m = ReadMatrix(c.text, "m.txt", c.options);
    ADD_FAILURE() << "read as a matrix of order " << m.Order;
  } catch (const EMatrixReadError& e) {
    EXPECT_EQ(e.File, "m.txt");
    EXPECT_EQ(e.Line, c.line);
    EXPECT_EQ(e.Text, c.offending);
    // Compares the whole message, so a change of wording in the reader has to be repeated in the
    // table.
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadMatrixErrorTable, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names are likely where the first line does not convert; the hint goes with that only.
TEST(MatrixReader, FirstLineThatIsNotNumbersMayBeNames) {
  // Only the first line that is not blank counts: "1 2\nx 4" fails on the second line and gives no
  // hint. On that first line "x" gives the hint even after a number, but "2x" does not.
  const struct {
    std::string text;
    bool mayBeNames;
  } cases[] = {{"A B\n1 2\n3 4", true}, {"\nИмя\n1", true}, {"1 2\nx 4", false}, {"1 x\n3 4", true},
                 {"1 2x\n3 4", false}};
  for (const auto& c : cases) {
    try {
      ReadMatrix(c.text, "m.txt");
      ADD_FAILURE() << c.text;
    } catch (const EMatrixReadError& e) {
      EXPECT_EQ(e.MayBeNames, c.mayBeNames) << c.text;
    }
  }
}

// The faults that say the input is larger than order 200, which the window answers with
// its range message; other faults, a negative order among them, are not such.
TEST(MatrixReader, FaultsOfAnOrderAboveTheRange) {
  // 200 tabs separate 201 empty cells, one above the limit. The width is expected to be reported
  // before the empty cells are refused as numbers.
  const std::string wide = std::string(200, '\t') + "\n";
  std::string tall;
  for (int r = 0; r < 201; ++r) tall += "1 2\n";
  TReadOptions unbalanced;
  unbalanced.Unbalanced = true;
  // The last row shows the limit of the flag. Its four lines exceed the 3 rows allowed, but the
  // first number is 2, so the text is taken as an OR-Library one with 3 of its 4 numbers, which is
  // a shortage. In "1\n2\n3\n4" order 1 would take a single number, so that text is a column with
  // a row too many. Likewise 20000 is an order within its limit, and only the numbers are lacking.
  const struct {
    std::string text;
    TReadOptions options;
    bool above;
  } cases[] = {{wide, {}, true},
               {"201\n1 2\n", {}, true},
               {"-1\n1 2\n", {}, false},
               {"1 2\n3 x\n", {}, false},
               {tall, unbalanced, true},
               {std::string(20000, '\t'), kSolve, true},
               {Repeat("1\t2\n", 20001), kSolve, true},
               {"20001\n1 2\n", kSolve, true},
               {"20000\n1 2 3\n", kSolve, false},
               {"1 2 3 4 5", kSmall, true},
               {"1\n2\n3\n4", kSmall, true},
               {"A B C D E F\nx 1", kSmallNames, true},
               {"2\n1\n2\n3\n", kSmall, false}};
  for (const auto& c : cases) {
    try {
      ReadMatrix(c.text, "m.txt", c.options);
      // Cut short because some of these texts run to tens of thousands of bytes.
      ADD_FAILURE() << c.text.substr(0, 20);
    } catch (const EMatrixReadError& e) {
      EXPECT_EQ(e.OrderAboveRange, c.above) << e.what();
    }
  }
}

// --- The forms admitted by the options ------------------------------------------------

struct OptionsCase {
  const char* name;
  TReadOptions options;
  std::string text;
  int rows;
  int columns;
  std::vector<std::int32_t> cells;
  // One mark for each cell, row by row, also where the options do not admit forbidden cells; there
  // they are all false. A marked cell has 0 in cells.
  std::vector<bool> forbidden;
  std::vector<std::string> rowNames;
  // Without the cell in the top left corner. Whether there is one follows from the widths: over
  // rows of 3 cells, ";A;B" has 3 cells and its first is the corner, while "A B" has 2 and both
  // are column names.
  std::vector<std::string> columnNames;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

// With Unbalanced, lines of one number each can be a column or an OR-Library text, and the count
// decides. "2\n1\n2\n3\n4" has the 2 * 2 = 4 numbers its first line calls for and is a 2 by 2
// matrix; "5\n-6\n3\n2" has 3 where 25 are needed and is a column of four. A line with several
// numbers, as in "2\n1\n2 3\n4", rules the column out. In the names cases a tab or semicolon found
// later rejoins what blanks or commas had split, so "Иванов, Пётр" stays one name.
const OptionsCase kOptionsCases[] = {
    {"Wide", kUnbalanced, "1 2 3\n4 5 6\n", 2, 3, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {}, {}},
    {"Tall", kUnbalanced, "1;2\n3;4\n5;6", 3, 2, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {}, {}},
    {"OneRow", kUnbalanced, "1 2 3", 1, 3, {1, 2, 3}, {0, 0, 0}, {}, {}},
    {"SquareStaysSquare", kAll, "A B\nx 1 2\ny 3 4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {"x", "y"}, {"A", "B"}},
    {"ForbiddenMarks", kForbidden, "1;-\n — ;2", 2, 2, {1, 0, 0, 2}, {0, 1, 1, 0}, {}, {}},
    {"ForbiddenEverywhere", kForbidden, "- -\n- -", 2, 2, {0, 0, 0, 0}, {1, 1, 1, 1}, {}, {}},
    {"ForbiddenInOrLibrary", kForbidden, "2\n- 1\n2 —", 2, 2, {0, 1, 2, 0}, {1, 0, 0, 1}, {}, {}},
    {"NamesWithTopLeft", kNames, ";A;B\nx;1;2\ny;3;4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {"x", "y"}, {"A", "B"}},
    {"NamesWithoutTopLeft", kNames, "A B\nx 1 2\ny 3 4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {"x", "y"}, {"A", "B"}},
    {"NamesOneCellSquare", kNames, "A\nx 5", 1, 1, {5}, {0}, {"x"}, {"A"}},
    // Lines of one cell each: a column, unless a whole OR-Library text.
    {"Column", kUnbalanced, "5\n-6\n3\n2", 4, 1, {5, -6, 3, 2}, {0, 0, 0, 0}, {}, {}},
    {"ColumnStartingForbidden", kSolve, "-\n1\n—\n", 3, 1, {0, 1, 0}, {1, 0, 1}, {}, {}},
    {"ColumnOfAnOrderAboveTheLimit", kSolve, "20000\n1\n2\n3", 4, 1, {20000, 1, 2, 3}, {0, 0, 0, 0}, {}, {}},
    {"ColumnOfZeroThenOne", kUnbalanced, "0\n1", 2, 1, {0, 1}, {0, 0}, {}, {}},
    {"ColumnOfTwo", kUnbalanced, "2\n1\n", 2, 1, {2, 1}, {0, 0}, {}, {}},
    {"ColumnWithBlankLines", kUnbalanced, "\n 3 \n\n\r\n4\r\n 5", 3, 1, {3, 4, 5}, {0, 0, 0}, {}, {}},
    {"ColumnAtTheRowLimit", kSmall, "9\n8\n7", 3, 1, {9, 8, 7}, {0, 0, 0}, {}, {}},
    {"WholeOrLibraryOfLinesOfOne", kUnbalanced, "2\n1\n2\n3\n4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, {}},
    {"WholeOrLibraryOfOrderOne", kUnbalanced, "1\n5", 1, 1, {5}, {0}, {}, {}},
    {"OrLibraryLongerThanTheRowLimit", kSmall, "2\n1\n2\n3\n4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, {}},
    {"OrLibraryOnceALineHoldsSeveral", kUnbalanced, "2\n1\n2 3\n4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, {}},
    {"NamedColumn", kUnbalancedNames, "A\nx 5\ny 6", 2, 1, {5, 6}, {0, 0}, {"x", "y"}, {"A"}},
    // A separator that comes late: every line before is one cell under it.
    {"OrLibraryWithALateTab", kUnbalanced, "2\n 1\n2\t3\n4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, {}},
    {"LateTabInTheFirstLine", kUnbalanced, " 1\t2\n3\t4", 2, 2, {1, 2, 3, 4}, {0, 0, 0, 0}, {}, {}},
    {"NamesWithBlanksBeforeALateTab", kUnbalancedNames, "Работа\nИван Сергеевич Петров\t5\n", 1, 1, {5}, {0},
     {"Иван Сергеевич Петров"}, {"Работа"}},
    {"NamesLineOfOneNameBeforeALateTab", kUnbalancedNames, "Вид работ\nИван Петров\t5\nПётр\t6", 2, 1, {5, 6}, {0, 0},
     {"Иван Петров", "Пётр"}, {"Вид работ"}},
    {"NamesLineSplitAgainByItsTab", kUnbalancedNames, "Работа 1\tРабота 2\nx\t1\t2", 1, 2, {1, 2}, {0, 0}, {"x"},
     {"Работа 1", "Работа 2"}},
    {"NamesCommaThenSemicolon", kUnbalancedNames, "Иванов, Пётр;Сидоров\nx;1;2", 1, 2, {1, 2}, {0, 0}, {"x"},
     {"Иванов, Пётр", "Сидоров"}},
    {"AllTogether", kAll, "\tРабота 1\tРабота 2\tРабота 3\nИван\t1\t-\t3\nПётр\t—\t5\t6\n", 2, 3,
     {1, 0, 3, 0, 5, 6}, {0, 1, 0, 1, 0, 0}, {"Иван", "Пётр"}, {"Работа 1", "Работа 2", "Работа 3"}},
};

class ReadOptionsTable : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ReadOptionsTable, ReadsShapeCellsMarksAndNames) {
  const OptionsCase& c = GetParam();
  const TReadMatrix m = ReadMatrix(c.text, "m.txt", c.options);
  EXPECT_EQ(m.RowCount, c.rows);
  EXPECT_EQ(m.ColumnCount, c.columns);
  // The order of a rectangular matrix is its longer side: 2 rows of 3 cells give 3.
  EXPECT_EQ(m.Order, std::max(c.rows, c.columns));
  EXPECT_EQ(m.Cells, c.cells);
  EXPECT_EQ(m.Forbidden, c.forbidden);
  // Reads the same text again with texts kept, to show that asking for them leaves the cells
  // unchanged and gives one text per cell, forbidden cells included.
  TReadOptions withTexts = c.options;
  withTexts.KeepTexts = true;
  const TReadMatrix texts = ReadMatrix(c.text, "m.txt", withTexts);
  EXPECT_EQ(texts.Cells, m.Cells);
  EXPECT_EQ(texts.Texts.size(), m.Cells.size());
  EXPECT_EQ(m.RowNames, c.rowNames);
  EXPECT_EQ(m.ColumnNames, c.columnNames);
}

INSTANTIATE_TEST_SUITE_P(MatrixReader, ReadOptionsTable, ::testing::ValuesIn(kOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Pieces ---------------------------------------------------------------------------

// What a text gives, matrix or fault, as one comparable line.
std::string Outcome(const std::function<TReadMatrix()>& read) {
  try {
    // Only EMatrixReadError is turned into text below; another exception leaves this function and
    // fails the calling test.
    const TReadMatrix m = read();
    std::ostringstream outcome;
    outcome << "order " << m.Order << ":";
    // Indexes Forbidden and Texts along with Cells, so the read must have been made with
    // KeepTexts. A matrix "1 -\n2 3" with forbidden cells admitted comes out as "order 2: 1[1]
    // 0-[-] 2[2] 3[3]".
    for (std::size_t k = 0; k < m.Cells.size(); ++k)
      outcome << ' ' << m.Cells[k] << (m.Forbidden[k] ? "-" : "") << '[' << m.Texts[k] << ']';
    for (const std::string& name : m.RowNames) outcome << " r:" << name;
    for (const std::string& name : m.ColumnNames) outcome << " c:" << name;
    return outcome.str();
  } catch (const EMatrixReadError& e) {
    std::ostringstream outcome;
    outcome << e.what() << " @" << e.Line << " [" << e.Text << ']';
    return outcome.str();
  }
}

// The reader looks at the input as it comes: however it is cut into pieces, every text
// reads as it does whole, fault or matrix.
TEST(MatrixReader, PiecesReadAsTheWhole) {
  std::vector<std::pair<std::string, TReadOptions>> texts;
  for (const ReadCase& c : kReadCases) texts.emplace_back(c.text, TReadOptions{});
  // Leaves out the longest text, 100000 rows of 4 bytes, as feeding goes down to one byte at a
  // time.
  for (const ErrorCase& c : kErrorCases)
    if (c.text.size() < 300000) texts.emplace_back(c.text, c.options);
  for (const OptionsCase& c : kOptionsCases) texts.emplace_back(c.text, c.options);
  // The run of 5000 blanks is longer than the largest piece, so a cut falls inside it at each size
  // tried.
  texts.emplace_back(std::string(300, ' ') + "\n\r\n" + std::string(5000, ' ') + "5" + std::string(4000, ' '), kAll);
  for (auto& [text, options] : texts) {
    // Outcome prints the text of each cell, so this has to be set before both kinds of read.
    options.KeepTexts = true;
    const std::string whole = Outcome([&] { return ReadMatrix(text, "m.txt", options); });
    // Pieces of one byte split whatever takes several bytes: CRLF, the byte order mark, UTF-8
    // letters and the long dash. The odd sizes move the cuts to different places within lines and
    // cells.
    for (const std::size_t size : {1, 2, 3, 7, 512, 4095}) {
      const std::string pieces = Outcome([&, size = size] {
        // A new reader for each size, made inside the lambda so that a fault thrown by Feed and
        // one held back until Finish both reach the handler in Outcome.
        TMatrixStreamReader reader("m.txt", options);
        // An empty text makes no call to Feed, so Finish alone must then give the empty matrix.
        // substr shortens the last piece to what is left.
        for (std::size_t at = 0; at < text.size(); at += size)
          reader.Feed(std::string_view(text).substr(at, size));
        return reader.Finish();
      });
      // An assertion, so the first difference ends the test instead of being repeated for the
      // other sizes and texts.
      ASSERT_EQ(pieces, whole) << "pieces of " << size << " of " << text.substr(0, 80);
    }
  }
}

// --- The count and its noun in messages ----------------------------------------------

struct CountCase {
  std::uint64_t count;
  const char* cells;    // after a bare count
  const char* rows;     // after "после"
  const char* numbers;  // after "по"
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.count; }

// The last two digits decide the form. A final 1 takes the first form, as in 21 and 101, but 11
// and 111 take the third; a final 2 to 4 takes the second, as in 22 and 123, but 12, 14 and 112
// take the third. The other counts, 0 included, take the third.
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
  // The words are passed in the order for one, for two to four, and for five or more. After
  // "после" the last two are the same word, so the next check passes it twice.
  EXPECT_EQ(CountOf(c.count, "ячейка", "ячейки", "ячеек"), c.cells);
  EXPECT_EQ(CountOf(c.count, "строки", "строк", "строк"), c.rows);
  EXPECT_EQ(CountOf(c.count, "числу", "числа", "чисел"), c.numbers);
}

// These cases have no name of their own, so the count serves as one and must not appear twice in
// the table.
INSTANTIATE_TEST_SUITE_P(MatrixReader, CountOfTable, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::to_string(info.param.count); });

}  // namespace
