#include "MatrixReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "CellText.h"
#include "CliText.h"
#include "SysUtils.h"

namespace {

std::string Num(std::size_t value) { return std::to_string(value); }

// ---- Quoting ---------------------------------------------------------------------------

// Offending texts are quoted whole up to this length, and cut short beyond it, so a
// 200-cell line does not flood the terminal.
constexpr std::size_t kQuoteLimit = 60;

// The length of the well-formed UTF-8 character at text[pos], or 0 when the byte there
// does not start one (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short).
std::size_t Utf8CharAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  const unsigned second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// Where a quote of `text` ends: all of it up to kQuoteLimit bytes, else as much as fits
// in kQuoteLimit bytes without splitting a character.
std::size_t QuoteEnd(std::string_view text) {
  if (text.size() <= kQuoteLimit) return text.size();
  std::size_t pos = 0;
  for (;;) {
    const std::size_t length = std::max<std::size_t>(Utf8CharAt(text, pos), 1);
    if (pos + length > kQuoteLimit) return pos;
    pos += length;
  }
}

// The offending text kept in EMatrixReadError::Text: raw, cut where the quote is cut.
std::string Shorten(std::string_view text) {
  const std::size_t end = QuoteEnd(text);
  return end == text.size() ? std::string(text) : Cat(text.substr(0, end), "...");
}

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case 0: out += "\\0"; return;
    default: {
      constexpr char kHex[] = "0123456789ABCDEF";
      const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      out.append(escaped, 4);
    }
  }
}

// ---- Cells -----------------------------------------------------------------------------

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view kForbiddenMarks[] = {"-", "\xE2\x80\x94"};  // "-" and "—"

bool IsForbiddenMark(std::string_view cell) {
  const std::string_view mark = TrimBlanks(cell);
  return std::find(std::begin(kForbiddenMarks), std::end(kForbiddenMarks), mark) != std::end(kForbiddenMarks);
}

// Whether more text after `prefix` could still make a forbidden mark of it.
bool MayBecomeForbiddenMark(std::string_view prefix) {
  const std::size_t first = prefix.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  const std::string_view rest = prefix.substr(first);
  for (const std::string_view mark : kForbiddenMarks) {
    if (rest.size() <= mark.size() ? mark.starts_with(rest)
                                   : rest.starts_with(mark) && TrimBlanks(rest) == mark)
      return true;
  }
  return false;
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether no text that begins with `prefix` converts by StrToInt: StrToInt's grammar
// (blanks, a sign, a hexadecimal prefix, digits within 32 bits) followed as far as
// `prefix` goes. A character out of place, or digits already beyond 32 bits, settle it.
bool CannotBecomeInteger(std::string_view prefix) {
  const std::size_t size = prefix.size();
  std::size_t pos = 0;
  while (pos < size && prefix[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < size && (prefix[pos] == '+' || prefix[pos] == '-')) negative = prefix[pos++] == '-';
  bool hex = false;
  if (pos < size && (prefix[pos] == '$' || prefix[pos] == 'x' || prefix[pos] == 'X')) {
    hex = true;
    ++pos;
  } else if (pos < size && prefix[pos] == '0') {
    if (pos + 1 == size) return false;  // "0" may still become "0x..."
    if (prefix[pos + 1] == 'x' || prefix[pos + 1] == 'X') {
      hex = true;
      pos += 2;
    }
  }
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (; pos < size; ++pos) {
    const int digit = DigitValue(prefix[pos], hex);
    if (digit < 0) return true;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (value > limit) return true;
  }
  return false;
}

// Counts with their nouns, in the forms the messages below need: after a bare count
// ("2 ячейки"), after "по" ("по 1 ячейке", "по 2 ячейки") and after "после" ("после 2 строк").
std::string Cells(std::size_t count) { return CountOf(count, "ячейка", "ячейки", "ячеек"); }
std::string CellsEach(std::size_t count) { return CountOf(count, "ячейке", "ячейки", "ячеек"); }
std::string CellsAfter(std::size_t count) { return CountOf(count, "ячейки", "ячеек", "ячеек"); }
std::string Rows(std::size_t count) { return CountOf(count, "строка", "строки", "строк"); }
std::string RowsAfter(std::size_t count) { return CountOf(count, "строки", "строк", "строк"); }
std::string Numbers(std::size_t count) { return CountOf(count, "число", "числа", "чисел"); }
std::string NumbersAfter(std::size_t count) { return CountOf(count, "числа", "чисел", "чисел"); }

// The bounds of the order, in the window's words.
std::string OrderRange() { return Cat("от 0 до ", Num(std::size_t{MaxReadOrder})); }

// ---- One pass over the non-blank lines read so far -------------------------------------

// A non-blank line as kept: its number in the input (from 1) and where its text lies in
// the kept text (its line end and the "\r" before it removed).
struct TLine {
  int number;
  std::size_t offset;
  std::size_t length;
};

// Reads the kept lines with one separator. Run either when the input has ended (`ended`),
// giving the matrix or its first fault, or part way, to see whether the input so far is
// already certain to be refused: then only faults that no further input can mend are
// raised, and the last line, when `open`, may still grow.
//
// What further input can do: add cells to the open line (its last cell may grow, unless
// the line ends in a blank with the space separator) and add lines. So a fault in a
// complete line stands, a cell that cannot become a number or a forbidden mark stands,
// counts that are already too large stand; only missing data ("данные кончаются") and a
// row with too few cells in the open line are left for later. Faults in the open line are
// raised only where their message cannot change either: a cell quoted past its cut, a
// count beyond any the matrix can have.
class TPass {
 public:
  TPass(const std::string& file, const TReadOptions& options, std::string_view text,
        const std::vector<TLine>& lines, char separator, bool open, bool ended)
      : file_(file), options_(options), text_(text), lines_(lines), separator_(separator),
        open_(open), ended_(ended) {}

  TReadMatrix Run() {
    if (lines_.empty()) return TReadMatrix{};
    if (options_.Names) return ReadRows(1);
    Split(0, cells_);
    if (cells_.size() == 1 && lines_.size() > 1) return ReadOrLibrary();
    return ReadRows(0);
  }

 private:
  std::string_view LineText(std::size_t i) const { return text_.substr(lines_[i].offset, lines_[i].length); }
  bool IsOpen(std::size_t i) const { return open_ && i + 1 == lines_.size(); }
  int LineNumber(std::size_t i) const { return lines_[i].number; }

  void Split(std::size_t i, std::vector<std::string_view>& cells) const {
    cells.clear();
    SplitCellLine(LineText(i), separator_, cells);
  }

  // Whether the last cell of line i may still grow.
  bool LastCellOpen(std::size_t i) const {
    return IsOpen(i) && (separator_ != 0 || LineText(i).empty() || LineText(i).back() != ' ');
  }

  [[noreturn]] void Fail(std::size_t i, std::string_view offending, const std::string& detail,
                         bool orderAboveRange = false) const {
    EMatrixReadError error(file_, LineNumber(i), Shorten(offending), detail);
    error.OrderAboveRange = orderAboveRange;
    throw error;
  }

  [[noreturn]] void FailLine(std::size_t i, const std::string& detail, bool orderAboveRange = false) const {
    const std::string_view whole = LineText(i);
    Fail(i, whole, Cat("\"", QuoteForMessage(whole), "\": ", detail), orderAboveRange);
  }

  [[noreturn]] void FailCell(std::size_t i, std::string_view cell) const {
    EMatrixReadError error(file_, LineNumber(i), Shorten(cell),
                           Cat("'", QuoteForMessage(cell), "' is not a valid integer value"));
    const std::string_view start = TrimBlanks(cell);
    error.MayBeNames = i == 0 && !options_.Names && !start.empty() &&
                       std::string_view("0123456789+-$").find(start[0]) == std::string_view::npos;
    throw error;
  }

  // The value of a complete cell, or a fault in StrToInt's words (what the window's error
  // box says, without its closing full stop).
  std::int32_t Convert(std::size_t i, std::string_view cell, bool& forbidden) const {
    forbidden = options_.Forbidden && IsForbiddenMark(cell);
    if (forbidden) return 0;
    try {
      return StrToInt(cell);
    } catch (const EConvertError&) {
      FailCell(i, cell);
    }
  }

  // The last cell of an open line: a fault only once it can become nothing valid and its
  // quote is cut short (a shorter one may still be the start of a longer faulty cell).
  void CheckOpenCell(std::size_t i, std::string_view cell) const {
    if (cell.size() <= kQuoteLimit) return;
    if (options_.Forbidden && MayBecomeForbiddenMark(cell)) return;
    if (CannotBecomeInteger(cell)) FailCell(i, cell);
  }

  // The count of cells in line i, which is above `most`: exact when the line is complete,
  // "больше <most>" while it may still grow.
  std::string CountText(std::size_t i, std::size_t count, std::size_t most) const {
    return IsOpen(i) ? Cat("больше ", CellsAfter(most)) : Cells(count);
  }

  void Add(TReadMatrix& matrix, std::size_t i, std::string_view cell) const {
    bool forbidden = false;
    matrix.Cells.push_back(Convert(i, cell, forbidden));
    matrix.Texts.emplace_back(cell);
    matrix.Forbidden.push_back(forbidden);
  }

  // The rows form, its data from line `first` on (line 0 holds the names when it is 1).
  // Rows are checked in reading order, so the first fault in the text is the one named.
  TReadMatrix ReadRows(std::size_t first) {
    const bool names = options_.Names;
    const std::size_t nameCells = names ? 1 : 0;
    const std::size_t mostCells = static_cast<std::size_t>(MaxReadOrder) + nameCells;
    if (first == lines_.size()) {  // the names line alone so far
      Split(0, cells_);
      if (cells_.size() > mostCells)
        FailLine(0,
                 Cat("в строке названий ", CountText(0, cells_.size(), mostCells),
                     ", а столбцов должно быть не больше ", Num(std::size_t{MaxReadOrder})),
                 true);
      if (ended_) FailLine(0, "после строки названий нет ни одной строки матрицы");
      return TReadMatrix{};
    }

    Split(first, cells_);
    const std::size_t width = cells_.size();
    const bool widthKnown = !IsOpen(first);
    if (width > mostCells) {
      const std::string count = CountText(first, width, mostCells);
      if (names)
        FailLine(first, Cat("в первой строке матрицы ", count,
                            " с названием строки, а столбцов должно быть не больше ",
                            Num(std::size_t{MaxReadOrder})),
                 true);
      FailLine(first, Cat("в первой строке ", count,
                          options_.Unbalanced
                              ? Cat(", а столбцов должно быть не больше ", Num(std::size_t{MaxReadOrder}))
                              : Cat(", а размерность матрицы должна быть ", OrderRange())),
               true);
    }
    if (!widthKnown) {
      if (cells_.size() > nameCells && LastCellOpen(first)) CheckOpenCell(first, cells_.back());
      return TReadMatrix{};
    }
    const std::size_t columns = width - nameCells;

    TReadMatrix matrix;
    matrix.Form = TMatrixForm::Rows;
    matrix.ColumnCount = static_cast<int>(columns);
    if (names) {
      if (columns == 0)
        FailLine(first, "в строке только название: в строках матрицы после названия должны быть числа");
      std::vector<std::string_view> header;
      Split(0, header);
      if (header.size() != width && header.size() != columns)
        FailLine(0, Cat("в строке названий ", Cells(header.size()), ", а в строках матрицы по ",
                        CellsEach(width), ": названий столбцов должно быть ", Num(columns),
                        ", и перед ними может стоять ячейка левого верхнего угла"));
      for (std::size_t k = header.size() - columns; k < header.size(); ++k)
        matrix.ColumnNames.emplace_back(header[k]);
    }

    std::size_t rows = 0;
    for (std::size_t i = first; i < lines_.size(); ++i, ++rows) {
      if (!options_.Unbalanced && rows == columns) {
        FailLine(i, Cat("лишняя строка: в строках по ", CellsEach(width), ", значит, в квадратной матрице ",
                        Rows(columns)));
      }
      if (rows == static_cast<std::size_t>(MaxReadOrder))
        FailLine(i, Cat("лишняя строка: строк должно быть не больше ", Num(std::size_t{MaxReadOrder})), true);
      Split(i, cells_);
      if (IsOpen(i)) {
        if (cells_.size() > mostCells)
          FailLine(i, Cat("в этой строке ", CountText(i, cells_.size(), mostCells), ", а в первой — ", Num(width)));
        if (cells_.size() <= width && LastCellOpen(i) && cells_.size() > nameCells)
          CheckOpenCell(i, cells_.back());
        break;
      }
      if (cells_.size() != width)
        FailLine(i, Cat("в этой строке ", Cells(cells_.size()), ", а в первой — ", Num(width)));
      if (names) matrix.RowNames.emplace_back(cells_[0]);
      for (std::size_t k = nameCells; k < width; ++k) Add(matrix, i, cells_[k]);
    }
    if (ended_ && !options_.Unbalanced && rows < columns) {
      FailLine(lines_.size() - 1, Cat("матрица не квадратная: данные кончаются после ", RowsAfter(rows),
                                      " по ", CellsEach(width)));
    }
    matrix.RowCount = static_cast<int>(rows);
    matrix.Order = std::max(matrix.RowCount, matrix.ColumnCount);
    return matrix;
  }

  TReadMatrix ReadOrLibrary() {
    const std::string_view orderText = cells_[0];
    std::int32_t order = 0;
    try {
      order = StrToInt(orderText);
    } catch (const EConvertError&) {
      FailCell(0, orderText);
    }
    if (order < 0 || order > MaxReadOrder) {
      Fail(0, orderText,
           Cat("недопустимая размерность '", QuoteForMessage(orderText), "': она должна быть ", OrderRange()),
           order > MaxReadOrder);
    }

    TReadMatrix matrix;
    matrix.Form = TMatrixForm::OrLibrary;
    matrix.Order = matrix.RowCount = matrix.ColumnCount = order;
    const std::size_t expected = static_cast<std::size_t>(order) * static_cast<std::size_t>(order);
    for (std::size_t i = 1; i < lines_.size(); ++i) {
      Split(i, cells_);
      for (std::size_t k = 0; k < cells_.size(); ++k) {
        const std::string_view cell = cells_[k];
        if (k + 1 == cells_.size() && LastCellOpen(i)) {
          CheckOpenCell(i, cell);
          break;
        }
        if (matrix.Cells.size() == expected) {
          Fail(i, cell, Cat("'", QuoteForMessage(cell), "' — лишнее число: при размерности ",
                            Num(static_cast<std::size_t>(order)), " нужно ровно ", Numbers(expected)));
        }
        Add(matrix, i, cell);
      }
    }
    if (ended_ && matrix.Cells.size() < expected) {
      FailLine(lines_.size() - 1, Cat("данные кончаются после ", NumbersAfter(matrix.Cells.size()),
                                      ", а при размерности ", Num(static_cast<std::size_t>(order)), " нужно ",
                                      Numbers(expected)));
    }
    return matrix;
  }

  const std::string& file_;
  const TReadOptions& options_;
  std::string_view text_;
  const std::vector<TLine>& lines_;
  char separator_;
  bool open_;
  bool ended_;
  std::vector<std::string_view> cells_;
};

// The first bytes are looked at as a whole before any line is read: enough to tell a
// UTF-16 text by its pattern of NUL bytes.
constexpr std::size_t kHeadBytes = 512;

}  // namespace

std::string QuoteForMessage(std::string_view text) {
  const std::size_t end = QuoteEnd(text);
  std::string quoted;
  quoted.reserve(end + 3);
  for (std::size_t pos = 0; pos < end;) {
    const std::size_t length = Utf8CharAt(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    // C1 controls (U+0080 to U+009F) act on terminals as the C0 ones do.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0;
    if (length == 1 && byte >= 0x20 && byte != 0x7F) {
      quoted += text[pos];
    } else if (length > 1 && !c1) {
      quoted.append(text.substr(pos, length));
    } else {
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k)
        AppendEscaped(quoted, static_cast<unsigned char>(text[pos + k]));
    }
    pos += std::max<std::size_t>(length, 1);
  }
  if (end < text.size()) quoted += "...";
  return quoted;
}

EMatrixReadError::EMatrixReadError(std::string file, int line, std::string text, const std::string& detail)
    : std::runtime_error(Cat(line > 0 ? Cat(file, ":", std::to_string(line)) : file, ": ", detail)),
      File(std::move(file)),
      Line(line),
      Text(std::move(text)) {}

// The input so far: the non-blank lines kept in one text, the line being read, and the
// separator the text so far calls for.
struct TMatrixStreamReader::TState {
  std::string file;
  TReadOptions options;
  std::string head;        // the first bytes, until kHeadBytes have come
  bool headDone = false;
  std::string text;        // the non-blank lines, one after the other
  std::vector<TLine> lines;
  long long lineNumber = 1;      // of the line being read
  bool lineKept = false;         // the line being read is lines.back()
  std::size_t pendingBlanks = 0; // the blanks that began the line being read
  char separator = 0;            // '\t', ';', ',' or 0 for runs of spaces, as CellSeparatorOf
  // The input so far is passed over whole when the kept text or the kept lines double,
  // which keeps the work in proportion to the input and stops within twice the text of
  // the first certain fault.
  std::size_t nextTextCheck = 4096;
  std::size_t nextLineCheck = 4;

  [[noreturn]] void FailWhole(const std::string& detail) const { throw EMatrixReadError(file, 0, "", detail); }

  int CurrentLine() const { return static_cast<int>(std::min<long long>(lineNumber, INT_MAX)); }

  // A byte order mark or NUL bytes in every other place: a text in UTF-16, which no
  // line of this reader could take.
  void CheckHead() {
    headDone = true;
    const std::string_view bytes = head;
    const char* how = nullptr;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
      how = "по метке порядка байтов в начале";
    } else {
      std::size_t nulAt[2] = {0, 0};
      const std::size_t pairs = bytes.size() / 2;
      for (std::size_t k = 0; k < 2 * pairs; ++k) nulAt[k % 2] += bytes[k] == '\0' ? 1 : 0;
      for (int p = 0; p < 2; ++p)
        if (pairs > 0 && nulAt[1 - p] == 0 && nulAt[p] * 2 >= pairs) how = "по нулевым байтам через один";
    }
    if (how != nullptr)
      FailWhole(Cat("текст в кодировке UTF-16 (видно ", how,
                    "), а читается только UTF-8: сохраните файл в кодировке UTF-8 (в Блокноте: "
                    "\"Сохранить как\", \"Кодировка: UTF-8\"; в LibreOffice Calc: \"Сохранить как\", "
                    "\"Текст CSV\", \"Кодировка: Юникод (UTF-8)\")"));
    // A UTF-8 byte order mark, as some spreadsheets write at the start of a CSV file,
    // is not part of the first cell.
    std::string_view rest = bytes;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    Consume(rest);
    head.clear();
    head.shrink_to_fit();
  }

  std::size_t OpenLength() const {
    std::size_t length = text.size() - lines.back().offset;
    // A "\r" at the end of the line so far goes if a line end follows it.
    if (length > 0 && text.back() == '\r') --length;
    return length;
  }

  // Raises the fault of the input so far if no further input can mend it: with the
  // separator so far, and with any separator a later line could still bring. A later
  // separator leaves every kept line one whole cell, as the tab does now; the fault named
  // is that of the text as it stands.
  void Check() {
    if (lineKept) lines.back().length = OpenLength();
    try {
      TPass(file, options, text, lines, separator, lineKept, false).Run();
    } catch (const EMatrixReadError&) {
      if (separator == '\t' || FailsWithLaterSeparator()) throw;
    }
  }

  bool FailsWithLaterSeparator() const {
    try {
      TPass(file, options, text, lines, '\t', lineKept, false).Run();
    } catch (const EMatrixReadError&) {
      return true;
    }
    return false;
  }

  void EndLine() {
    if (lineKept) {
      TLine& line = lines.back();
      line.length = text.size() - line.offset;
      if (line.length > 0 && text.back() == '\r') {
        text.pop_back();
        --line.length;
      }
      // Blanks and a "\r" alone before the line end: a blank line after all.
      if (TrimBlanks(std::string_view(text).substr(line.offset)).empty()) {
        text.resize(line.offset);
        lines.pop_back();
      }
    }
    lineKept = false;
    pendingBlanks = 0;
    ++lineNumber;
    if (lines.size() >= nextLineCheck) {
      Check();
      nextLineCheck *= 2;
    }
  }

  void StartLine() {
    if (text.size() + pendingBlanks > MaxReadTextBytes) FailTooLong();
    if (lineNumber > INT_MAX) FailWhole("слишком много строк");
    lines.push_back(TLine{static_cast<int>(lineNumber), text.size(), 0});
    text.append(pendingBlanks, ' ');
    pendingBlanks = 0;
    lineKept = true;
  }

  // Checks the text at every doubling, and refuses it beyond MaxReadTextBytes.
  void AfterGrowth() {
    if (text.size() > MaxReadTextBytes) FailTooLong();
    if (text.size() >= nextTextCheck) {
      Check();
      while (nextTextCheck <= text.size()) nextTextCheck *= 2;
    }
  }

  [[noreturn]] void FailTooLong() {
    Check();
    throw EMatrixReadError(file, CurrentLine(), "",
                           Cat("слишком много текста: в непустых строках больше ",
                               Num(MaxReadTextBytes >> 20),
                               " МиБ, а матрице размерности до 200 столько не нужно"));
  }

  void NoteSeparators(std::string_view piece) {
    if (separator == '\t') return;
    const char found = CellSeparatorOf(piece);
    if (found == '\t' || (found == ';' && separator != '\t') || (found == ',' && separator == 0))
      separator = found;
  }

  void Consume(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      if (!lineKept) {
        // Blanks are counted, not kept, until the line shows it is not blank.
        while (pos < bytes.size() && bytes[pos] == ' ') {
          ++pendingBlanks;
          ++pos;
        }
        if (pos == bytes.size()) return;
        if (bytes[pos] == '\n' || (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')) {
          pos += bytes[pos] == '\n' ? 1 : 2;
          EndLine();
          continue;
        }
        StartLine();
      }
      // Up to the line end, but never past the next check.
      const std::size_t lineEnd = std::min(bytes.find('\n', pos), bytes.size());
      const std::size_t limit = std::min(nextTextCheck, MaxReadTextBytes + 1);
      const std::size_t room = limit > text.size() ? limit - text.size() : 1;
      const std::size_t take = std::min(lineEnd - pos, room);
      const std::string_view piece = bytes.substr(pos, take);
      NoteSeparators(piece);
      text.append(piece);
      pos += take;
      AfterGrowth();
      if (pos < bytes.size() && bytes[pos] == '\n') {
        ++pos;
        EndLine();
      }
    }
  }
};

TMatrixStreamReader::TMatrixStreamReader(std::string file, const TReadOptions& options)
    : state_(std::make_unique<TState>()) {
  state_->file = std::move(file);
  state_->options = options;
}

TMatrixStreamReader::~TMatrixStreamReader() = default;

void TMatrixStreamReader::Feed(std::string_view piece) {
  TState& s = *state_;
  if (!s.headDone) {
    const std::size_t take = std::min(piece.size(), kHeadBytes - s.head.size());
    s.head.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (s.head.size() < kHeadBytes) return;
    s.CheckHead();
  }
  s.Consume(piece);
}

TReadMatrix TMatrixStreamReader::Finish() {
  TState& s = *state_;
  if (!s.headDone) s.CheckHead();
  // The last line, with no line end after it, keeps a final "\r".
  if (s.lineKept) s.lines.back().length = s.text.size() - s.lines.back().offset;
  return TPass(s.file, s.options, s.text, s.lines, s.separator, false, true).Run();
}

TReadMatrix ReadMatrix(std::string_view text, const std::string& file, const TReadOptions& options) {
  TMatrixStreamReader reader(file, options);
  reader.Feed(text);
  return reader.Finish();
}

TReadMatrix ReadMatrix(std::istream& in, const std::string& file, const TReadOptions& options) {
  TMatrixStreamReader reader(file, options);
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    reader.Feed(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
  if (in.bad()) throw EMatrixReadError(file, 0, "", "не удаётся прочитать");
  return reader.Finish();
}

TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file, const TReadOptions& options) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(errno)));
  TMatrixStreamReader reader(file, options);
  char buffer[65536];
  std::size_t got = 0;
  try {
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) reader.Feed(std::string_view(buffer, got));
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  const bool failed = std::ferror(stream) != 0;
  const int readErrno = errno;
  std::fclose(stream);
  if (failed) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(readErrno)));
  return reader.Finish();
}
