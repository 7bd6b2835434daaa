// The pairs reader: the separator rule, quoted fields, the header, the order of labels,
// its faults with line and text, pieces read as the whole; and random small tables with
// labels full of separators, quotes and Cyrillic, written out, read back and solved
// against a brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PairsReader.h"
#include "pairs.h"

namespace {

// Drives the pairs reader with hand-written tables and generated ones, and compares what comes
// back as flat lists of row label, column label and entry. Pairs() makes that list from a
// TReadPairs by turning its indices back into labels, so a test sees a wrong index, label or entry
// as a plain mismatch. The two parameterized suites take their cases from arrays, one for texts
// that read and one for texts refused with EMatrixReadError. The generated tests write their own
// text and keep their own copy of the data, so the expected result does not come from the reader.
// The small random tables also go through SolvePairs, and its answers are held against BruteForce
// on a dense copy.
struct TPair {
  std::string Row;
  std::string Column;
  std::int32_t Entry;
  bool operator==(const TPair&) const = default;
};

// The pairs as read, in the order of rows and, within a row, of the input.
std::vector<TPair> Pairs(const TReadPairs& read) {
  std::vector<TPair> pairs;
  const TPairsProblem& p = read.Problem;
  // Begin(r) and End(r) bound row r's stretch of the parallel arrays Column and Entry. A row
  // without pairs has equal bounds and adds nothing.
  for (int r = 0; r < p.Rows; ++r)
    for (std::size_t k = p.Begin(r); k < p.End(r); ++k)
      pairs.push_back({std::string(read.RowLabels[r]), std::string(read.ColumnLabels[p.Column[k]]), p.Entry[k]});
  return pairs;
}

struct TReadCase {
  const char* Name;
  std::string Text;
  // The separator the reader must settle on; 0 when the text has no line to decide it by, as in
  // the Empty case.
  char Separator;
  std::vector<std::string> Header;
  std::vector<std::string> Rows;
  std::vector<std::string> Columns;
  // In the order Pairs() gives, not that of the text: for x;q, y;p, x;p, z;r both pairs of x come
  // first, then those of y and z.
  std::vector<TPair> Pairs;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It shows a failed case by its name instead of its raw bytes.
void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.Name; }

// Some expectations here are rules of the format. The cost "$10" reads as 16, so the dollar sign
// marks a hexadecimal number. Blank lines and lines of spaces are skipped, blanks around a field
// are dropped, and a quoted field holding just a doubled quote is a label of one quote character.
// A file with a header alone gives that header and no rows, columns or pairs.
const TReadCase kReadCases[] = {
    {"SemicolonWithHeader", "работник;работа;стоимость\nИванов;Токарная;12\nИванов;Фрезерная;15\nПетров;Токарная;9\n", ';',
     {"работник", "работа", "стоимость"}, {"Иванов", "Петров"}, {"Токарная", "Фрезерная"},
     {{"Иванов", "Токарная", 12}, {"Иванов", "Фрезерная", 15}, {"Петров", "Токарная", 9}}},
    {"CommaInsideSemicolonFile", "Кузнецов, А.;Склад;5\nИванов;Склад, ночь;-7\n", ';', {}, {"Кузнецов, А.", "Иванов"},
     {"Склад", "Склад, ночь"}, {{"Кузнецов, А.", "Склад", 5}, {"Иванов", "Склад, ночь", -7}}},
    {"SemicolonInsideCommaFile", "Склад; ночь,Токарная,3\nб,в,4\n", ',', {}, {"Склад; ночь", "б"}, {"Токарная", "в"},
     {{"Склад; ночь", "Токарная", 3}, {"б", "в", 4}}},
    {"TabBeatsTheOthers", "a;1\tb,2\t3\n", '\t', {}, {"a;1"}, {"b,2"}, {{"a;1", "b,2", 3}}},
    {"QuotedFieldsWithDoubledQuotes",
     "\"Петров; \"\"старший\"\"\";\"Токарная\";\"12\"\n\"\"\"\";x;1\n", ';', {}, {"Петров; \"старший\"", "\""},
     {"Токарная", "x"}, {{"Петров; \"старший\"", "Токарная", 12}, {"\"", "x", 1}}},
    {"BlanksAroundFieldsAndCrLf", "  a ; b ;  4 \r\n\r\n   \nc;d;$10\r\n", ';', {}, {"a", "c"}, {"b", "d"},
     {{"a", "b", 4}, {"c", "d", 16}}},
    {"RowsAndColumnsInOrderOfFirstAppearance", "x;q;1\ny;p;2\nx;p;3\nz;r;4\n", ';', {}, {"x", "y", "z"}, {"q", "p", "r"},
     {{"x", "q", 1}, {"x", "p", 3}, {"y", "p", 2}, {"z", "r", 4}}},
    // ";" splits the first line in three (its third field then no number: a header), but
    // not the second: "," is the separator, and the first line is data.
    {"SeparatorDecidedByALaterLine", "a;b,c;d,1\np,q,2\n", ',', {}, {"a;b", "p"}, {"c;d", "q"},
     {{"a;b", "c;d", 1}, {"p", "q", 2}}},
    {"ByteOrderMarkAndNoFinalLineEnd", "\xEF\xBB\xBFr,c,1", ',', {}, {"r"}, {"c"}, {{"r", "c", 1}}},
    {"HeaderOnly", "строка;столбец;цена\n", ';', {"строка", "столбец", "цена"}, {}, {}, {}},
    {"Empty", "\n  \n", 0, {}, {}, {}, {}},
};

class ReadPairsTable : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadPairsTable, ReadsAsWritten) {
  const TReadCase& c = GetParam();
  const TReadPairs read = ReadPairs(c.Text, "t.csv");
  EXPECT_EQ(read.Separator, c.Separator);
  EXPECT_EQ(read.Header, c.Header);
  EXPECT_EQ(read.RowLabels.Strings(), c.Rows);
  EXPECT_EQ(read.ColumnLabels.Strings(), c.Columns);
  EXPECT_EQ(Pairs(read), c.Pairs);
  // Any cut into pieces reads the same.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    TPairsStreamReader reader("t.csv");
    // The last piece may be shorter, since substr stops at the end of the text. Pieces of one byte
    // cut through Cyrillic letters, the byte order mark, CR LF and doubled quotes, so the reader
    // must carry its state from one Feed to the next.
    for (std::size_t at = 0; at < c.Text.size(); at += piece) reader.Feed(std::string_view(c.Text).substr(at, piece));
    const TReadPairs again = reader.Finish();
    EXPECT_EQ(Pairs(again), c.Pairs) << piece;
    EXPECT_EQ(again.Header, c.Header) << piece;
  }
}

// The name of a case becomes part of the test's name, so each must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PairsReader, ReadPairsTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TErrorCase {
  const char* Name;
  std::string Text;
  int Line;
  // A case may give just the start or middle of the message, since the test looks for it as a
  // substring.
  std::string Message;  // what() holds this
  // Expected value of OrderAboveRange, which is set for the three cases that pass a limit on rows,
  // columns or pairs. The others expect false, and that is checked too.
  bool AboveRange = false;
};

void PrintTo(const TErrorCase& c, std::ostream* os) { *os << c.Name; }

// Small enough for each limit to be passed by a few lines, and on its own. TooManyColumns brings
// its fourth column with its fourth pair, still within MaxPairs; TooManyPairs adds a fifth pair
// while staying at 2 rows and 3 columns. Every error case runs under these limits, so a new one
// for another fault has to fit in them.
const TPairsLimits kSmall{.MaxRows = 2, .MaxColumns = 3, .MaxPairs = 4};

// NulByte passes its length of 13, because a string built from the bare literal would end at the
// zero byte. The Utf16 literal is split after \xFE, since the letter a that follows is a
// hexadecimal digit and would be taken into the escape.
const TErrorCase kErrorCases[] = {
    {"NotThreeFields", "a;b;1\na;b\n", 2, "t.csv:2: \"a;b\": в строке не три поля (строка, столбец, стоимость) ни через табуляцию, ни через \";\", ни через \",\""},
    {"AnotherSeparatorThanTheLinesBefore", "a;b;1\nc,d,2\n", 2,
     "t.csv:2: \"c,d,2\": строка делится на три поля только через \",\", а строки до неё — через \";\""},
    {"CostNoNumber", "a;b;1\nc;d;дорого\n", 2, "t.csv:2: \"c;d;дорого\": в третьем поле (стоимость) 'дорого' is not a valid integer value"},
    {"CostBeyond32Bits", "a;b;1\na;c;2147483648\n", 2, "t.csv:2: \"a;c;2147483648\": в третьем поле (стоимость) '2147483648' is not a valid integer value"},
    {"EmptyColumnLabel", "a;;1\n", 1, "t.csv:1: \"a;;1\": второе поле (название столбца) пусто"},
    {"EmptyQuotedRowLabel", "\"\";x;1\n", 1, "t.csv:1: \"\"\";x;1\": первое поле (название строки) пусто"},
    {"QuoteNotClosed", "\"a;b;1\n", 1, "t.csv:1: \"\"a;b;1\": в строке не три поля"},
    {"RepeatedPairNamesBothLines", "a;b;1\nc;d;2\n\n\na;b;3\n", 5, "t.csv:5: пара \"a\" — \"b\" повторяется: она уже есть в строке 1"},
    {"TooManyRows", "a;x;1\nb;x;2\nc;x;3\n", 3, "t.csv:3: \"c;x;3\": строк (разных названий в первом поле) больше 2", true},
    {"TooManyColumns", "a;x;1\na;y;2\na;z;3\nb;w;4\n", 4, "t.csv:4: \"b;w;4\": столбцов (разных названий во втором поле) больше 3", true},
    {"TooManyPairs", "a;x;1\na;y;2\nb;x;3\nb;y;4\na;z;5\n", 5, "t.csv:5: \"a;z;5\": пар больше 4", true},
    {"NulByte", std::string("a;b;1\nc;d\0;2\n", 13), 2, "в строке нулевой байт"},
    {"Utf16", "\xFF\xFE" "a\0;\0", 0, "t.csv: текст в кодировке UTF-16"},
};

class ReadPairsErrorTable : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ReadPairsErrorTable, RefusedWithLineAndText) {
  const TErrorCase& c = GetParam();
  try {
    ReadPairs(c.Text, "t.csv", kSmall);
    // Reached when nothing was thrown. Without it a text wrongly accepted would pass the test, as
    // all the checks sit in the handler.
    FAIL() << "read";
  } catch (const EMatrixReadError& e) {
    EXPECT_EQ(e.Line, c.Line);
    EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    EXPECT_EQ(e.OrderAboveRange, c.AboveRange);
  }
}

INSTANTIATE_TEST_SUITE_P(PairsReader, ReadPairsErrorTable, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Bounded reading: a line longer than three fields can be is refused at its start, a
// label too long as such; both without reading the rest.
TEST(PairsReader, LongLinesAndLabelsAreRefusedEarly) {
  TPairsStreamReader reader("t.csv");
  reader.Feed("a;b;1\n");
  // 64 KiB without a line end, fed up to 64 times, so 4 MiB in one line. Finish is not called, so
  // the refusal has to come from Feed, while the line is still open.
  const std::string chunk(1 << 16, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 64; ++i) reader.Feed(chunk);
      },
      EMatrixReadError);
  // One byte over the limit, in the second field; the message must name both that field and the
  // limit.
  const std::string label(MaxCellBytes + 1, 'y');
  try {
    ReadPairs("a;" + label + ";1\n", "t.csv");
    FAIL();
  } catch (const EMatrixReadError& e) {
    EXPECT_NE(std::string(e.what()).find("в 2-м поле больше 4096 байт"), std::string::npos) << e.what();
  }
}

TEST(PairsReader, StreamAndFileReadAsTheText) {
  const std::string text = "r;c;v\nИванов;Токарная;12\nПетров;Токарная;9\n";
  std::istringstream in(text);
  // The two source names differ on purpose of nothing but messages: just the pairs are compared,
  // and the header "r;c;v" is not among them.
  EXPECT_EQ(Pairs(ReadPairs(in, "s")), Pairs(ReadPairs(text, "t")));
  try {
    ReadPairsFile("/nonexistent/t.csv", "t.csv");
    FAIL();
  } catch (const EMatrixReadError& e) {
    // rfind with position 0 tests for a prefix. The message has to open with the name passed
    // second, not with the path that was opened.
    EXPECT_EQ(std::string(e.what()).rfind("t.csv: не удаётся прочитать: ", 0), 0u) << e.what();
  }
}

TEST(PairsReader, TheMatrixATableStandsFor) {
  const TReadPairs read = ReadPairs("a;x;1\nb;y;2\nb;x;3\n", "t");
  const TReadMatrix m = MatrixOfPairs(read, true);
  ASSERT_EQ(m.RowCount, 2);
  ASSERT_EQ(m.ColumnCount, 2);
  // Row by row: a/x is 1, a/y was not listed and so is empty and forbidden, b/x is 3, b/y is 2.
  // The input gives b;y before b;x, so the cells are placed by column index and not by order of
  // arrival.
  EXPECT_EQ(m.Texts, (std::vector<std::string>{"1", "", "3", "2"}));
  EXPECT_EQ(m.Forbidden, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(m.RowNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.ColumnNames, (std::vector<std::string>{"x", "y"}));
}

TEST(PairsReader, LooksLikePairsByItsForm) {
  // The form asked for is three fields in each line and a number in the third, with a header
  // allowed. A numeric table of three columns has that form too, with or without a header, yet
  // must be told apart as a matrix, hence the cases where the first two fields are also numbers.
  EXPECT_TRUE(LooksLikePairs("работник;работа;стоимость\nИванов;Токарная;12\n"));
  EXPECT_TRUE(LooksLikePairs("a,b,1\nc,d,2"));
  EXPECT_FALSE(LooksLikePairs("1 2 3\n4 5 6\n7 8 9\n"));
  EXPECT_FALSE(LooksLikePairs("1;2;3\n4;5;6;7\n"));
  EXPECT_FALSE(LooksLikePairs("a;b;c\nd;e;f\n"));
  EXPECT_FALSE(LooksLikePairs("1;2;3\n4;5;6\n7;8;9\n"));
  EXPECT_FALSE(LooksLikePairs("x;y;z\n1;2;3\n"));
  EXPECT_FALSE(LooksLikePairs(""));
}

// ---- Random small tables, written as a spreadsheet would, read back and solved ----

// Labels that test the splitting: separators, quotes, blanks inside, Cyrillic.
const char* const kLabelParts[] = {"Иванов", "А.", ";", ",", "\t", "\"", "x", " ", "ночь", "\"\""};

// Joins one to three parts, so the same label can be drawn twice; callers that need distinct
// labels draw again.
std::string RandomLabel(std::mt19937_64& random) {
  std::string label;
  const int parts = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < parts; ++i) label += kLabelParts[random() % std::size(kLabelParts)];
  // Blanks around a field are not part of it: keep them inside.
  return "<" + label + ">";
}

// Writes a field so that separators and quotes inside it survive: <x;"> becomes "<x;"">" with the
// outer quotes added and the inner one doubled.
std::string Quoted(const std::string& field) {
  std::string out = "\"";
  for (const char ch : field) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

// Tries each way to give every line of the shorter side its own line of the longer side, through
// allowed cells. Lines of the longer side may stay unused. Returns nothing when no full assignment
// exists. The work grows factorially: a full 5 by 5 table has 120 assignments, so this suits tiny
// tables only.
std::optional<std::int64_t> BruteForce(const TProblem& p) {
  const bool byRows = p.Rows <= p.Columns;
  const int shorter = std::min(p.Rows, p.Columns);
  const int longer = std::max(p.Rows, p.Columns);
  std::vector<bool> taken(static_cast<std::size_t>(longer));
  std::optional<std::int64_t> best;
  const auto walk = [&](auto&& self, int line, std::int64_t total) -> void {
    if (line == shorter) {
      // An empty best takes the first total whatever its sign; starting from 0 would be wrong, as
      // entries may be negative.
      if (!best || (p.Type == TProblemType::Minimum ? total < *best : total > *best)) best = total;
      return;
    }
    for (int other = 0; other < longer; ++other) {
      const int r = byRows ? line : other;
      const int c = byRows ? other : line;
      if (taken[static_cast<std::size_t>(other)] || p.IsForbidden(r, c)) continue;
      taken[static_cast<std::size_t>(other)] = true;
      self(self, line + 1, total + p.At(r, c));
      // Frees the line again for the next branch; without this, later branches would miss
      // assignments.
      taken[static_cast<std::size_t>(other)] = false;
    }
  };
  walk(walk, 0, 0);
  return best;
}

TEST(PairsReader, RandomTablesReadBackAndSolveAsBruteForce) {
  // A fixed seed, so a failure can be repeated with the same standard library.
  std::mt19937_64 random(24);
  int infeasible = 0;
  for (int rows = 1; rows <= 5; ++rows)
    for (int columns = 1; columns <= 5; ++columns)
      for (int sample = 0; sample < 6; ++sample) {
        std::vector<std::string> rowLabels, columnLabels;
        while (static_cast<int>(rowLabels.size()) < rows) {
          const std::string label = RandomLabel(random);
          // Equal labels would be merged by the reader into one row, and the count of rows checked
          // below would not hold.
          if (std::find(rowLabels.begin(), rowLabels.end(), label) == rowLabels.end()) rowLabels.push_back(label);
        }
        while (static_cast<int>(columnLabels.size()) < columns) {
          const std::string label = RandomLabel(random);
          if (std::find(columnLabels.begin(), columnLabels.end(), label) == columnLabels.end()) columnLabels.push_back(label);
        }
        // Each cell listed with probability 1/2, in a shuffled order; every row and
        // column listed at least once so that all are known.
        std::set<std::pair<int, int>> listed;
        for (int r = 0; r < rows; ++r) listed.insert({r, static_cast<int>(random() % static_cast<unsigned>(columns))});
        for (int c = 0; c < columns; ++c) listed.insert({static_cast<int>(random() % static_cast<unsigned>(rows)), c});
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < columns; ++c)
            if (random() % 3 == 0) listed.insert({r, c});
        std::vector<std::pair<int, int>> cells(listed.begin(), listed.end());
        std::shuffle(cells.begin(), cells.end(), random);
        const char separator = "\t;,"[random() % 3];
        std::string text;
        // The header's third field is no number, which is what makes it a header. The first
        // operand must be a std::string: a literal plus a char would be pointer arithmetic.
        if (random() % 2 == 0) text = std::string("строка") + separator + "столбец" + separator + "цена\n";
        std::vector<std::int32_t> entries(static_cast<std::size_t>(rows * columns), 0);
        for (const auto& [r, c] : cells) {
          // From -10 to 10. The cast comes before the subtraction, since the generator's type is
          // unsigned and would wrap below zero.
          const std::int32_t entry = static_cast<std::int32_t>(random() % 21) - 10;
          entries[static_cast<std::size_t>(r * columns + c)] = entry;
          text += Quoted(rowLabels[static_cast<std::size_t>(r)]) + separator +
                  Quoted(columnLabels[static_cast<std::size_t>(c)]) + separator + std::to_string(entry) + "\n";
        }
        SCOPED_TRACE(text);
        TReadPairs read = ReadPairs(text, "t");
        ASSERT_EQ(read.Separator, separator);
        ASSERT_EQ(read.Problem.Rows, rows);
        ASSERT_EQ(read.Problem.Columns, columns);
        // The labels as written, each found where the pairs put it.
        TProblem dense;
        dense.Rows = rows;
        dense.Columns = columns;
        dense.Entries.assign(static_cast<std::size_t>(rows * columns), 0);
        // Everything starts forbidden, and each pair read back opens its own cell. Cells are
        // placed by the order in which labels were drawn, while the reader numbers them by first
        // appearance in the shuffled text; the optimum does not depend on that order.
        dense.Forbidden.assign(static_cast<std::size_t>(rows * columns), true);
        for (const TPair& pair : Pairs(read)) {
          const auto r = std::find(rowLabels.begin(), rowLabels.end(), pair.Row) - rowLabels.begin();
          const auto c = std::find(columnLabels.begin(), columnLabels.end(), pair.Column) - columnLabels.begin();
          // A label not found gives an index equal to rows, which fails here before it is used to
          // index the arrays.
          ASSERT_LT(r, rows) << pair.Row;
          ASSERT_LT(c, columns) << pair.Column;
          EXPECT_EQ(pair.Entry, entries[static_cast<std::size_t>(r * columns + c)]);
          dense.Forbidden[static_cast<std::size_t>(r * columns + c)] = false;
          dense.Entries[static_cast<std::size_t>(r * columns + c)] = pair.Entry;
        }
        // The loop above checks the pairs that came back; this count shows that none was lost.
        EXPECT_EQ(read.Problem.PairCount(), cells.size());
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          // The type is not part of the text, so it is set on both problems after reading.
          read.Problem.Type = dense.Type = type;
          const TSolution solution = SolvePairs(read.Problem);
          const std::optional<std::int64_t> best = BruteForce(dense);
          ASSERT_EQ(solution.Feasible, best.has_value());
          if (best) {
            EXPECT_EQ(solution.Total, *best);
            EXPECT_TRUE(CertifiesOptimum(read.Problem, solution));
          } else {
            // A table without an assignment counts twice, once per type. Listing every row and
            // column does not prevent it: in a 3 by 3 table, rows 1 and 2 may both list column 1
            // alone while row 3 lists columns 2 and 3.
            ++infeasible;
          }
        }
      }
  EXPECT_GT(infeasible, 0);  // the draw includes tables without an assignment
}

// Labels enough to grow their tables many times and fill many blocks, some as long as a
// field may be: each label found again wherever it recurs, in the order it first came.
TEST(PairsReader, ManyLabelsEachFoundAgain) {
  std::mt19937_64 random(2026);
  const int count = 40'000;
  // Distinct i give distinct labels, because the number is followed by a non-digit or by the end.
  // Label 997 of the rows is "r997" filled up with the letter j to MaxCellBytes, label 3 is
  // "r3·Иванов", label 1 just "r1".
  const auto label = [](char kind, int i) {
    std::string text = kind + std::to_string(i);
    if (i % 997 == 0) text.resize(MaxCellBytes, static_cast<char>('a' + i % 26));  // a block of its own, nearly
    else if (i % 3 == 0) text += "·Иванов";
    return text;
  };
  std::string text;
  std::vector<TPair> written;
  for (int r = 0; r < count; ++r) {
    // Row r's own column first (so that the columns come in order), then two of those
    // seen already, long ago and just now.
    std::vector<int> columns{r};
    // The second draw falls in r-3 to r, so it can be negative in the first rows, and either can
    // repeat a column already chosen. Both are dropped, as a repeated pair would be refused; a row
    // thus has one to three pairs.
    for (const int c : {static_cast<int>(random() % static_cast<unsigned>(r + 1)), r - static_cast<int>(random() % 4)})
      if (c >= 0 && std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
    for (const int c : columns) {
      const std::int32_t entry = static_cast<std::int32_t>(random() % 1000);
      // Rows are written in order and each row's pairs together, so this list is already in the
      // order Pairs() returns and can be compared directly.
      written.push_back({label('r', r), label('c', c), entry});
      text += written.back().Row + ";" + written.back().Column + ";" + std::to_string(entry) + "\n";
    }
  }
  const TReadPairs read = ReadPairs(text, "t");
  ASSERT_EQ(read.Problem.Rows, count);
  ASSERT_EQ(read.Problem.Columns, count);
  // Index and label agree because row r and column r first appear in the r-th round. The samples
  // take in labels of full length (0 and 997), plain ones (1 and count / 2) and one with the
  // Cyrillic tail (count - 1).
  for (const int i : {0, 1, 997, count / 2, count - 1}) {
    EXPECT_EQ(read.RowLabels[i], label('r', i));
    EXPECT_EQ(read.ColumnLabels[i], label('c', i));
  }
  EXPECT_EQ(Pairs(read), written);
}

}  // namespace
