#include "MatrixReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CellText.h"
#include "CliText.h"
#include "SysUtils.h"

namespace {

std::string Num(std::size_t value) { return std::to_string(value); }

// Offending texts are quoted whole up to this length, and cut short beyond it, so a
// 200-cell line does not flood the terminal.
constexpr std::size_t kQuoteLimit = 60;

std::string Shorten(std::string_view text) {
  if (text.size() <= kQuoteLimit) return std::string(text);
  return Cat(text.substr(0, kQuoteLimit), "...");
}

std::string FormatLocation(const std::string& file, int line) {
  return line > 0 ? Cat(file, ":", std::to_string(line)) : file;
}

// The text of line `line` (from 1), without its line end: quoted when a whole line is
// at fault.
std::string_view LineText(std::string_view text, int line) {
  std::size_t start = 0;
  for (int k = 1; k < line; ++k) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view result = text.substr(start, end - start);
  if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
  return result;
}

bool IsBlankRow(const std::vector<std::string>& cells) {
  if (cells.empty()) return true;
  if (cells.size() > 1) return false;
  return cells[0].find_first_not_of(' ') == std::string::npos;
}

// Counts with their nouns, in the forms the messages below need: after a bare count
// ("2 ячейки"), after "по" ("по 1 ячейке", "по 2 ячейки") and after "после" ("после 2 строк").
std::string Cells(std::size_t count) { return CountOf(count, "ячейка", "ячейки", "ячеек"); }
std::string CellsEach(std::size_t count) { return CountOf(count, "ячейке", "ячейки", "ячеек"); }
std::string Rows(std::size_t count) { return CountOf(count, "строка", "строки", "строк"); }
std::string RowsAfter(std::size_t count) { return CountOf(count, "строки", "строк", "строк"); }
std::string Numbers(std::size_t count) { return CountOf(count, "число", "числа", "чисел"); }
std::string NumbersAfter(std::size_t count) { return CountOf(count, "числа", "чисел", "чисел"); }

// The bounds of the order, in the window's words.
std::string OrderRange() { return Cat("от 0 до ", Num(std::size_t{MaxReadOrder})); }

class Reader {
 public:
  Reader(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  TReadMatrix Read() {
    // A UTF-8 byte order mark, as some spreadsheets write at the start of a CSV file,
    // is not part of the first cell.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    block_ = SplitCellBlock(text_);
    for (std::size_t i = 0; i < block_.size(); ++i) {
      if (!IsBlankRow(block_[i])) rows_.push_back({static_cast<int>(i) + 1, &block_[i]});
    }
    if (rows_.empty()) return TReadMatrix{};
    if (rows_[0].cells->size() == 1 && rows_.size() > 1) return ReadOrLibrary();
    return ReadRows();
  }

 private:
  struct Row {
    int line;
    const std::vector<std::string>* cells;
  };

  [[noreturn]] void Fail(int line, std::string_view offending, const std::string& detail) const {
    throw EMatrixReadError(file_, line, Shorten(offending), detail);
  }

  [[noreturn]] void FailLine(int line, const std::string& detail) const {
    const std::string_view whole = LineText(text_, line);
    Fail(line, whole, Cat("\"", Shorten(whole), "\": ", detail));
  }

  std::int32_t Convert(int line, const std::string& cell) const {
    try {
      return StrToInt(cell);
    } catch (const EConvertError& e) {
      Fail(line, cell, Shorten(cell) == cell ? e.Message
                                             : Cat("'", Shorten(cell), "' is not a valid integer value"));
    }
  }

  // Rows are checked in reading order, so the first fault in the text is the one named.
  TReadMatrix ReadRows() const {
    const std::size_t order = rows_[0].cells->size();
    if (order > static_cast<std::size_t>(MaxReadOrder)) {
      FailLine(rows_[0].line, Cat("в первой строке ", Cells(order),
                                  ", а размерность матрицы должна быть ", OrderRange()));
    }

    TReadMatrix matrix;
    matrix.Form = TMatrixForm::Rows;
    matrix.Order = static_cast<int>(order);
    matrix.Cells.reserve(order * order);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const Row& row = rows_[i];
      if (i == order) {
        FailLine(row.line, Cat("лишняя строка: в строках по ", CellsEach(order),
                               ", значит, в квадратной матрице ", Rows(order)));
      }
      if (row.cells->size() != order) {
        FailLine(row.line, Cat("в этой строке ", Cells(row.cells->size()), ", а в первой — ",
                               Num(order)));
      }
      for (const std::string& cell : *row.cells) {
        matrix.Cells.push_back(Convert(row.line, cell));
        matrix.Texts.push_back(cell);
      }
    }
    if (rows_.size() < order) {
      FailLine(rows_.back().line,
               Cat("матрица не квадратная: данные кончаются после ", RowsAfter(rows_.size()),
                   " по ", CellsEach(order)));
    }
    return matrix;
  }

  TReadMatrix ReadOrLibrary() const {
    const Row& first = rows_[0];
    const std::string& orderText = (*first.cells)[0];
    const std::int32_t order = Convert(first.line, orderText);
    if (order < 0 || order > MaxReadOrder) {
      Fail(first.line, orderText,
           Cat("недопустимая размерность '", Shorten(orderText), "': она должна быть ", OrderRange()));
    }

    TReadMatrix matrix;
    matrix.Form = TMatrixForm::OrLibrary;
    matrix.Order = order;
    const std::size_t expected = static_cast<std::size_t>(order) * static_cast<std::size_t>(order);
    matrix.Cells.reserve(expected);
    for (std::size_t i = 1; i < rows_.size(); ++i) {
      for (const std::string& cell : *rows_[i].cells) {
        if (matrix.Cells.size() == expected) {
          Fail(rows_[i].line, cell,
               Cat("'", Shorten(cell), "' — лишнее число: при размерности ",
                   Num(static_cast<std::size_t>(order)), " нужно ровно ", Numbers(expected)));
        }
        matrix.Cells.push_back(Convert(rows_[i].line, cell));
        matrix.Texts.push_back(cell);
      }
    }
    if (matrix.Cells.size() < expected) {
      const int last = rows_.back().line;
      FailLine(last, Cat("данные кончаются после ", NumbersAfter(matrix.Cells.size()),
                         ", а при размерности ", Num(static_cast<std::size_t>(order)), " нужно ",
                         Numbers(expected)));
    }
    return matrix;
  }

  std::string_view text_;
  const std::string& file_;
  TCellBlock block_;
  std::vector<Row> rows_;  // the non-blank rows of block_
};

}  // namespace

EMatrixReadError::EMatrixReadError(std::string file, int line, std::string text,
                                   const std::string& detail)
    : std::runtime_error(Cat(FormatLocation(file, line), ": ", detail)),
      File(std::move(file)),
      Line(line),
      Text(std::move(text)) {}

TReadMatrix ReadMatrix(std::string_view text, const std::string& file, const TReadOptions&) {
  return Reader(text, file).Read();
}

TReadMatrix ReadMatrix(std::istream& in, const std::string& file, const TReadOptions& options) {
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw EMatrixReadError(file, 0, "", "не удаётся прочитать");
  return ReadMatrix(text, file, options);
}

TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file, const TReadOptions& options) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(errno)));
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(stream) != 0;
  const int readErrno = errno;
  std::fclose(stream);
  if (failed) throw EMatrixReadError(file, 0, "", Cat("не удаётся прочитать: ", std::strerror(readErrno)));
  return ReadMatrix(text, file, options);
}
