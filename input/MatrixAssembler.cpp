#include "MatrixAssembler.h"

#include "CellGrammar.h"
#include "CliText.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

std::string Num(std::uint64_t value) { return std::to_string(value); }

// Counts with their nouns, in the forms the messages below need: after a bare count
// ("2 ячейки"), after "по" ("по 1 ячейке", "по 2 ячейки") and after "после" ("после 2 строк").
std::string Cells(std::size_t count) { return CountOf(count, "ячейка", "ячейки", "ячеек"); }
std::string CellsEach(std::size_t count) { return CountOf(count, "ячейке", "ячейки", "ячеек"); }
std::string CellsAfter(std::size_t count) { return CountOf(count, "ячейки", "ячеек", "ячеек"); }
std::string Rows(std::size_t count) { return CountOf(count, "строка", "строки", "строк"); }
std::string RowsAfter(std::size_t count) { return CountOf(count, "строки", "строк", "строк"); }
std::string Numbers(std::uint64_t count) { return CountOf(count, "число", "числа", "чисел"); }
std::string NumbersAfter(std::uint64_t count) { return CountOf(count, "числа", "чисел", "чисел"); }

// Asks for large pages under a large buffer: a matrix of millions of cells is then
// written with a page fault per 2 MB instead of per 4 KB.
void AdviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

// The first bytes of a line kept for a later message: enough for its quote.
constexpr std::size_t kMarkBytes = kQuoteLimit + 4;

}  // namespace

// ---- Faults ----------------------------------------------------------------------------

void TMatrixAssembler::Fail(int line, std::string_view offending, const std::string& detail,
                            bool orderAboveRange) const {
  EMatrixReadError error(file_, line, Shorten(offending), detail);
  error.OrderAboveRange = orderAboveRange;
  throw error;
}

void TMatrixAssembler::FailLine(const std::string& detail, bool orderAboveRange) const {
  const std::string_view whole = line_.Text();
  Fail(line_.Number, whole, Cat("\"", QuoteForMessage(whole), "\": ", detail), orderAboveRange);
}

void TMatrixAssembler::FailMark(const TLineMark& mark, const std::string& detail) const {
  const std::string_view whole =
      std::string_view(mark.text).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(mark.length, mark.text.size())));
  Fail(mark.number, whole, Cat("\"", QuoteForMessage(whole), "\": ", detail));
}

// A cell that is no number: in StrToInt's words (what the window's error box says,
// without its closing full stop), unless it is merely too long.
void TMatrixAssembler::FailCell(int line, std::string_view cell, std::uint64_t length, bool firstLine) const {
  if (length > MaxCellBytes && !CannotBecomeInteger(cell) &&
      !(options_.Forbidden && MayBecomeForbiddenMark(cell))) {
    Fail(line, cell, Cat("'", QuoteForMessage(cell), "': в ячейке больше ", Num(MaxCellBytes),
                         " байт, а столько не нужно ни числу, ни названию"));
  }
  EMatrixReadError error(file_, line, Shorten(cell), Cat("'", QuoteForMessage(cell), "' is not a valid integer value"));
  const std::string_view start = TrimBlanks(cell);
  error.MayBeNames = firstLine && !options_.Names && !start.empty() &&
                     std::string_view("0123456789+-$").find(start[0]) == std::string_view::npos;
  throw error;
}

// A cell that is no number. In the OR-Library form and in a column it stands at once.
// In a row it waits for the end of the line: a wrong count of cells in the row is named
// first, as it says more; and with names a tab later in the line may yet make the cells
// so far one name.
void TMatrixAssembler::CellFault(std::string_view text, std::uint64_t length) {
  const bool firstLine = lineIndex_ == 0;
  if (stage_ == EStage::Single || stage_ == EStage::OrLibrary) FailCell(line_.Number, text, length, firstLine);
  SetPending([this, cell = std::string(text), length, number = line_.Number, firstLine] {
    FailCell(number, cell, length, firstLine);
  }, EPending::Cell);
}

// Whether a fault of the line stands whatever follows. Without names it always does: a
// later separator would make a cell of several, which is no number. With names the
// cells so far may yet be one name, unless no later separator can come (the tab is the
// strongest), or would fail a data row already read, or the line is too long for a name.
bool TMatrixAssembler::Certain() const {
  return !options_.Names || line_.Separator == '\t' || static_cast<bool>(firstSeveral_) ||
         line_.Length > MaxCellBytes;
}

// The first fault of the line is the one named, but one of the line as a whole (too many
// rows, a wrong count of cells) goes before one of its cells. A fault that names the
// count of cells in the line waits until that count is exact or certainly above
// `countAbove`; one that quotes the line, until the quote is final; one of a cell, until
// the line ends.
void TMatrixAssembler::SetPending(std::function<void()> raise, EPending kind, std::size_t countAbove) {
  if (pending_ && !(pendingKind_ == EPending::Cell && kind == EPending::Line)) return;
  pending_ = std::move(raise);
  pendingKind_ = kind;
  pendingCountAbove_ = countAbove;
  RaisePendingIfCertain();
}

void TMatrixAssembler::RaisePendingIfCertain() {
  if (!pending_ || pendingKind_ == EPending::Cell || !Certain() || !line_.QuoteFinal()) return;
  if (pendingCountAbove_ > 0 && !line_.Ended && lineCells_ <= pendingCountAbove_ + 1) return;
  pending_();
}

// The count of cells in the line, which is above `most`: exact once the line has ended,
// "больше <most>" while it may still grow.
std::string TMatrixAssembler::CountText(std::size_t count, std::size_t most) const {
  return line_.Ended ? Cells(count) : Cat("больше ", CellsAfter(most));
}

// ---- Cells -----------------------------------------------------------------------------

void TMatrixAssembler::AddNumber(std::string_view text, std::uint64_t length) {
  std::int32_t value = 0;
  bool forbidden = false;
  if (length > MaxCellBytes || !ConvertCell(text, options_.Forbidden, value, forbidden)) {
    CellFault(text, length);
    return;
  }
  // Forbidden is filled in only from the first forbidden cell on (and to the end by
  // Finish), so a matrix without any costs no bit per cell while it is read.
  if (forbidden) {
    matrix_.Forbidden.resize(matrix_.Cells.size());
    matrix_.Forbidden.push_back(true);
  } else if (!matrix_.Forbidden.empty()) {
    matrix_.Forbidden.push_back(false);
  }
  matrix_.Cells.push_back(value);
  if (options_.KeepTexts) matrix_.Texts.emplace_back(text);
}

void TMatrixAssembler::AddName(std::vector<std::string>& names, std::string_view text, std::uint64_t length) {
  if (length > MaxCellBytes) FailCell(line_.Number, text, length, false);
  names.emplace_back(text);
}

void TMatrixAssembler::BeginLine() {
  lineCells_ = 0;
  lineStart_ = matrix_.Cells.size();
  lineNamed_ = false;
  pending_ = nullptr;
  switch (stage_) {
    case EStage::Start:
      firstLine_ = line_.Number;
      stage_ = options_.Names ? EStage::Header : EStage::FirstRow;
      break;
    case EStage::FirstRow:
      // Without Unbalanced a first line of one cell and any line after it: OR-Library.
      // (Begun again within the first line, it stays as it is.)
      if (lineIndex_ > 0) BecomeOrLibrary();
      break;
    case EStage::Rows: {
      const std::size_t columns = width_ - (options_.Names ? 1 : 0);
      if (!options_.Unbalanced && rows_ == columns) {
        SetPending([this] {
          FailLine(Cat("лишняя строка: в строках по ", CellsEach(width_), ", значит, в квадратной матрице ",
                       Rows(width_ - (options_.Names ? 1 : 0))));
        }, EPending::Line);
      } else if (rows_ == static_cast<std::size_t>(options_.MaxRows)) {
        SetPending([this] {
          FailLine(Cat("лишняя строка: строк должно быть не больше ", Num(static_cast<std::uint64_t>(options_.MaxRows))), true);
        }, EPending::Line);
      }
      break;
    }
    case EStage::Single:
    case EStage::OrLibrary:
    case EStage::Header:
    case EStage::FirstDataRow:
      break;
  }
}

void TMatrixAssembler::AnyCell(std::string_view text, std::uint64_t length) {
  const std::size_t index = lineCells_++;
  if (pending_ && pendingKind_ == EPending::Line) {
    // The cells after a fault of the line are counted, not read.
    RaisePendingIfCertain();
    return;
  }
  switch (stage_) {
    case EStage::OrLibrary:
      if (matrix_.Cells.size() == expected_) {
        Fail(line_.Number, text, Cat("'", QuoteForMessage(text), "' — лишнее число: при размерности ",
                                     Num(static_cast<std::uint64_t>(matrix_.Order)), " нужно ровно ", Numbers(expected_)));
      }
      AddNumber(text, length);
      return;

    case EStage::Rows:
      if (index >= width_) {
        SetPending([this] {
          FailLine(Cat("в этой строке ", CountText(lineCells_, width_), ", а в первой — ", Num(width_)));
        }, EPending::Line, width_);
        return;
      }
      if (index == 0 && options_.Names) {
        AddName(matrix_.RowNames, text, length);
        lineNamed_ = true;
        return;
      }
      AddNumber(text, length);
      return;

    case EStage::FirstRow: {
      const std::size_t most = static_cast<std::size_t>(options_.Unbalanced ? options_.MaxColumns : OrderLimit());
      if (index == 0) firstText_.assign(text);
      if (index >= most) {
        SetPending([this, most] {
          FailLine(Cat("в первой строке ", CountText(lineCells_, most),
                       options_.Unbalanced ? Cat(", а столбцов должно быть не больше ", Num(most))
                                           : Cat(", а размерность матрицы должна быть от 0 до ", Num(most))),
                   true);
        }, EPending::Line, most);
        return;
      }
      AddNumber(text, length);
      return;
    }

    case EStage::Single:
      if (index == 0) {
        AddNumber(text, length);
        if (orderFits_ && matrix_.Cells.size() - 1 == expected_ + 1) {
          extraNumber_ = TLineMark{line_.Number, {}, 0};
          extraText_.assign(text);
        }
        return;
      }
      // A second cell in a line after the first: the text is an OR-Library one.
      BecomeOrLibrary();
      Cell(text, length);
      --lineCells_;
      return;

    case EStage::Header:
      if (index >= static_cast<std::size_t>(options_.MaxColumns) + 1) {
        SetPending([this] {
          FailLine(Cat("в строке названий ", CountText(lineCells_, static_cast<std::size_t>(options_.MaxColumns) + 1),
                       ", а столбцов должно быть не больше ", Num(static_cast<std::uint64_t>(options_.MaxColumns))),
                   true);
        }, EPending::Line, static_cast<std::size_t>(options_.MaxColumns) + 1);
        return;
      }
      AddName(headerNames_, text, length);
      return;

    case EStage::FirstDataRow:
      if (index == 0) {
        AddName(matrix_.RowNames, text, length);
        lineNamed_ = true;
        return;
      }
      if (index >= static_cast<std::size_t>(options_.MaxColumns) + 1) {
        SetPending([this] {
          FailLine(Cat("в первой строке матрицы ", CountText(lineCells_, static_cast<std::size_t>(options_.MaxColumns) + 1),
                       " с названием строки, а столбцов должно быть не больше ",
                       Num(static_cast<std::uint64_t>(options_.MaxColumns))),
                   true);
        }, EPending::Line, static_cast<std::size_t>(options_.MaxColumns) + 1);
        return;
      }
      AddNumber(text, length);
      return;

    case EStage::Start:
      return;
  }
}

void TMatrixAssembler::CheckOpenCell(std::string_view text, std::uint64_t length) {
  if (pending_ || NextIsName()) return;
  if (length > kQuoteLimit) {
    // A long cell is a cell, whatever ends it: the second of a line makes an OR-Library
    // text, and one beyond its k x k numbers is a number too many.
    if (stage_ == EStage::Single && lineCells_ >= 1) BecomeOrLibrary();
    if (stage_ == EStage::OrLibrary && matrix_.Cells.size() == expected_) {
      Fail(line_.Number, text, Cat("'", QuoteForMessage(text), "' — лишнее число: при размерности ",
                                   Num(static_cast<std::uint64_t>(matrix_.Order)), " нужно ровно ", Numbers(expected_)));
    }
  }
  if (length > MaxCellBytes) {
    CellFault(text, length);
    return;
  }
  // A fault only once its quote is cut short: a shorter one may still be the start of a
  // longer faulty cell, quoted otherwise.
  if (length <= kQuoteLimit) return;
  if (options_.Forbidden && MayBecomeForbiddenMark(text)) return;
  if (CannotBecomeInteger(text)) CellFault(text, length);
}

// Whether the open cell of the line is a name.
bool TMatrixAssembler::NextIsName() const {
  if (!options_.Names) return false;
  return stage_ == EStage::Header || lineCells_ == 0;
}

// ---- Lines -----------------------------------------------------------------------------

// The first cell, a line of its own, is the order of an OR-Library text.
void TMatrixAssembler::BecomeOrLibrary() {
  if (firstForbidden_) FailCell(firstLine_, firstText_, firstText_.size(), true);
  const std::int32_t order = firstValue_;
  if (order < 0 || order > OrderLimit()) {
    Fail(firstLine_, firstText_,
         Cat("недопустимая размерность '", QuoteForMessage(firstText_), "': она должна быть от 0 до ",
             Num(static_cast<std::uint64_t>(OrderLimit()))),
         order > OrderLimit());
  }
  if (extraNumber_) {
    Fail(extraNumber_.number, extraText_,
         Cat("'", QuoteForMessage(extraText_), "' — лишнее число: при размерности ",
             Num(static_cast<std::uint64_t>(order)), " нужно ровно ",
             Numbers(static_cast<std::uint64_t>(order) * static_cast<std::uint64_t>(order))));
  }
  matrix_.Form = TMatrixForm::OrLibrary;
  matrix_.Order = matrix_.RowCount = matrix_.ColumnCount = order;
  expected_ = static_cast<std::uint64_t>(order) * static_cast<std::uint64_t>(order);
  // The order is no cell of the matrix.
  if (!matrix_.Cells.empty()) {
    matrix_.Cells.erase(matrix_.Cells.begin());
    if (!matrix_.Forbidden.empty()) matrix_.Forbidden.erase(matrix_.Forbidden.begin());
    if (options_.KeepTexts) matrix_.Texts.erase(matrix_.Texts.begin());
    if (lineStart_ > 0) --lineStart_;
  }
  stage_ = EStage::OrLibrary;
}

// A line of one cell, read while every line is one: it adds a row to a column, or a
// number to an OR-Library text, and may leave the text neither.
void TMatrixAssembler::CheckSingleLine() {
  ++rows_;
  const std::size_t numbers = matrix_.Cells.size() - 1;
  const bool column = rows_ <= static_cast<std::size_t>(options_.MaxRows);
  const bool orLibrary = orderFits_ && numbers <= expected_;
  if (!column && !orLibrary) {
    if (extraNumber_.number == line_.Number) BecomeOrLibrary();  // names the number too many
    FailLine(Cat("лишняя строка: строк должно быть не больше ", Num(static_cast<std::uint64_t>(options_.MaxRows))),
             true);
  }
}

void TMatrixAssembler::EndLine() {
  if (pending_) pending_();
  const bool alone = lineCells_ == 1;
  switch (stage_) {
    case EStage::FirstRow:
      if (!alone) {
        stage_ = EStage::Rows;
        matrix_.Form = TMatrixForm::Rows;
        width_ = lineCells_;
        rows_ = 1;
        firstSeveral_ = TLineMark{line_.Number, std::string(line_.Text().substr(0, kMarkBytes)), line_.Length};
        break;
      }
      firstValue_ = matrix_.Cells[0];
      firstForbidden_ = !matrix_.Forbidden.empty() && matrix_.Forbidden[0];
      if (options_.Unbalanced) {
        stage_ = EStage::Single;
        rows_ = 1;
        orderFits_ = !firstForbidden_ && firstValue_ >= 0 && firstValue_ <= OrderLimit();
        if (orderFits_) expected_ = static_cast<std::uint64_t>(firstValue_) * static_cast<std::uint64_t>(firstValue_);
      }
      break;
    case EStage::Single:
      if (alone) CheckSingleLine();
      break;
    case EStage::Header:
      header_ = TLineMark{line_.Number, line_.Kept, line_.Length};
      headerCells_ = lineCells_;
      stage_ = EStage::FirstDataRow;
      break;
    case EStage::FirstDataRow: {
      width_ = lineCells_;
      const std::size_t columns = width_ - 1;
      if (columns == 0) FailLine("в строке только название: в строках матрицы после названия должны быть числа");
      if (headerCells_ != width_ && headerCells_ != columns) {
        FailMark(header_, Cat("в строке названий ", Cells(headerCells_), ", а в строках матрицы по ", CellsEach(width_),
                              ": названий столбцов должно быть ", Num(columns),
                              ", и перед ними может стоять ячейка левого верхнего угла"));
      }
      matrix_.ColumnNames.assign(headerNames_.end() - static_cast<std::ptrdiff_t>(columns), headerNames_.end());
      headerNames_.clear();
      stage_ = EStage::Rows;
      matrix_.Form = TMatrixForm::Rows;
      rows_ = 1;
      firstSeveral_ = TLineMark{line_.Number, std::string(line_.Text().substr(0, kMarkBytes)), line_.Length};
      break;
    }
    case EStage::Rows:
      if (lineCells_ != width_) FailLine(Cat("в этой строке ", Cells(lineCells_), ", а в первой — ", Num(width_)));
      ++rows_;
      break;
    case EStage::OrLibrary:
    case EStage::Start:
      break;
  }

  if (!alone && !firstSeveral_ && !options_.Names)
    firstSeveral_ = TLineMark{line_.Number, std::string(line_.Text().substr(0, kMarkBytes)), line_.Length};

  // A line of one cell split at runs of spaces is that cell without the blanks around
  // it; a later separator would make the whole line the cell.
  if (alone && !options_.Names && line_.Separator == 0 && !firstSeveral_ &&
      (stage_ == EStage::Single || stage_ == EStage::FirstRow || stage_ == EStage::OrLibrary)) {
    const std::string_view whole = line_.Text();
    if (line_.Length > MaxCellBytes || whole.back() == ' ') {
      if (!firstBadAlone_) firstBadAlone_ = TLineMark{line_.Number, std::string(whole.substr(0, kMarkBytes)), line_.Length};
    } else if (options_.KeepTexts && whole.front() == ' ' && !matrix_.Texts.empty()) {
      matrix_.Texts.back().assign(whole);
      textsUntrimmed_ = true;
    }
  }
  if (!reserved_ && lineCells_ >= 2 && (stage_ == EStage::Rows || stage_ == EStage::OrLibrary)) {
    reserved_ = true;
    Reserve();
  }
  lastLine_ = TLineMark{line_.Number, std::string(line_.Text().substr(0, kMarkBytes)), line_.Length};
  ++lineIndex_;
}

void TMatrixAssembler::RetractLine() {
  matrix_.Cells.resize(lineStart_);
  if (matrix_.Forbidden.size() > lineStart_) matrix_.Forbidden.resize(lineStart_);
  if (options_.KeepTexts) matrix_.Texts.resize(lineStart_);
  if (lineNamed_) matrix_.RowNames.pop_back();
  if (stage_ == EStage::Header) headerNames_.clear();
  if (extraNumber_.number == line_.Number) extraNumber_ = TLineMark{};
  BeginLine();
}

void TMatrixAssembler::Resplit(std::string_view prefix, std::uint64_t length) {
  if (!options_.Names) {
    // Every line before is one cell now: the first that is no number as a whole.
    const TLineMark* bad = nullptr;
    for (const TLineMark* mark : {&firstSeveral_, &firstBadAlone_})
      if (*mark && (bad == nullptr || mark->number < bad->number)) bad = mark;
    if (bad != nullptr) FailCell(bad->number, bad->text, bad->length, bad->number == firstLine_);
  } else {
    if (firstSeveral_) FailMark(firstSeveral_, "в строке только название: в строках матрицы после названия должны быть числа");
    if (header_) {
      // The names line, read before, is one name now.
      if (header_.length > MaxCellBytes) FailCell(header_.number, header_.text, header_.length, false);
      headerNames_.assign(1, header_.text.substr(0, static_cast<std::size_t>(header_.length)));
      headerCells_ = 1;
    }
  }
  textsUntrimmed_ = false;
  RetractLine();
  Cell(prefix, length);
}

// Room for the rest of the matrix, once a line of several cells shows how many bytes a
// cell takes: as many cells as the rest of the input can hold at that rate, within the
// limits. Bounded by the input at hand, never by a count it claims; only what is
// written becomes resident.
void TMatrixAssembler::Reserve() {
  if (expectedBytes_ == 0 || lineCells_ < 2) return;
  const std::uint64_t perCell = std::max<std::uint64_t>(1, (line_.Length + 1) / lineCells_);
  std::uint64_t cells = expectedBytes_ / perCell + lineCells_;
  cells = std::min<std::uint64_t>(cells, static_cast<std::uint64_t>(options_.MaxRows) *
                                             static_cast<std::uint64_t>(options_.MaxColumns + 1));
  if (stage_ == EStage::OrLibrary) cells = std::min(cells, expected_);
  if (cells <= matrix_.Cells.capacity()) return;
  matrix_.Cells.reserve(static_cast<std::size_t>(cells));
  AdviseLargePages(matrix_.Cells.data(), matrix_.Cells.capacity() * sizeof(std::int32_t));
}

void TMatrixAssembler::TrimTexts() {
  for (std::string& text : matrix_.Texts) text.erase(0, text.find_first_not_of(' '));
}

TReadMatrix TMatrixAssembler::Finish() {
  TReadMatrix matrix = Shape();
  matrix.Forbidden.resize(matrix.Cells.size());
  return matrix;
}

TReadMatrix TMatrixAssembler::Shape() {
  if (textsUntrimmed_ && line_.Separator == 0) TrimTexts();
  const std::size_t nameCells = options_.Names ? 1 : 0;
  switch (stage_) {
    case EStage::Start:
      return TReadMatrix{};
    case EStage::Header:
    case EStage::FirstDataRow:
      FailMark(header_, "после строки названий нет ни одной строки матрицы");
    case EStage::FirstRow:
    case EStage::Single:
      if (rows_ <= 1) {
        // One line of one cell: the 1 x 1 matrix, whatever it holds.
        matrix_.Form = TMatrixForm::Rows;
        matrix_.Order = matrix_.RowCount = matrix_.ColumnCount = 1;
        return std::move(matrix_);
      }
      if (orderFits_ && matrix_.Cells.size() - 1 == expected_) {
        BecomeOrLibrary();
        return std::move(matrix_);
      }
      if (rows_ > static_cast<std::size_t>(options_.MaxRows)) {
        // Too many rows for a column: an OR-Library text cut short.
        FailMark(lastLine_, Cat("данные кончаются после ", NumbersAfter(matrix_.Cells.size() - 1),
                                ", а при размерности ", Num(static_cast<std::uint64_t>(firstValue_)), " нужно ",
                                Numbers(expected_)));
      }
      matrix_.Form = TMatrixForm::Rows;
      matrix_.RowCount = matrix_.Order = static_cast<int>(rows_);
      matrix_.ColumnCount = 1;
      return std::move(matrix_);
    case EStage::OrLibrary:
      if (matrix_.Cells.size() < expected_) {
        FailMark(lastLine_, Cat("данные кончаются после ", NumbersAfter(matrix_.Cells.size()), ", а при размерности ",
                                Num(static_cast<std::uint64_t>(matrix_.Order)), " нужно ", Numbers(expected_)));
      }
      return std::move(matrix_);
    case EStage::Rows: {
      const std::size_t columns = width_ - nameCells;
      if (!options_.Unbalanced && rows_ < columns) {
        FailMark(lastLine_, Cat("матрица не квадратная: данные кончаются после ", RowsAfter(rows_), " по ",
                                CellsEach(width_)));
      }
      matrix_.RowCount = static_cast<int>(rows_);
      matrix_.ColumnCount = static_cast<int>(columns);
      matrix_.Order = std::max(matrix_.RowCount, matrix_.ColumnCount);
      return std::move(matrix_);
    }
  }
  return std::move(matrix_);
}
