// The shape of the matrix, told from its cells as they come: which form the text is in
// (rows, one column, OR-Library), whether the counts fit it and the limits, and the
// matrix itself. The stream reader (MatrixStream.cpp) cuts the text into lines and cells
// and hands them over one by one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CellGrammar.h"
#include "MatrixReader.h"
#include "MessageQuote.h"

// The non-blank line being read, as the stream reader keeps it: its first bytes for the
// messages that quote it and for reading it again as one cell, and its length.
struct TLineState {
  int Number = 0;            // in the input, from 1
  std::string Kept;          // its first bytes, leading blanks included
  std::uint64_t Length = 0;  // its bytes so far; once it has ended, without a "\r" before the line end
  bool Ended = false;
  char Separator = 0;        // '\t', ';', ',' or 0 for runs of spaces, as CellSeparatorOf

  std::string_view Text() const {
    return std::string_view(Kept).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(Length, Kept.size())));
  }
  // Whether a quote of the line can no longer change: it has ended, or it is cut short
  // (with a "\r" at its end that may still go, it is still longer than a quote).
  bool QuoteFinal() const { return Ended || Length >= kQuoteLimit + 2; }
};

class TMatrixAssembler {
  enum class EStage { Start, FirstRow, Single, Rows, OrLibrary, Header, FirstDataRow };

 public:
  TMatrixAssembler(const std::string& file, const TReadOptions& options, const TLineState& line)
      : file_(file), options_(options), line_(line) {}

  void BeginLine();
  // A complete cell of the line: `text` holds its first bytes (all of it up to
  // MaxCellBytes + 1), `length` counts them all. A plain number within a row or an
  // OR-Library text, the cell of almost every file, goes straight into the matrix.
  void Cell(std::string_view text, std::uint64_t length) {
    std::int32_t value = 0;
    const bool room = stage_ == EStage::Rows ? lineCells_ < width_ && (lineCells_ > 0 || !options_.Names)
                                             : stage_ == EStage::OrLibrary && matrix_.Cells.size() < expected_;
    if (room && !pending_ && ShortDecimal(text, value)) {
      ++lineCells_;
      if (!matrix_.Forbidden.empty()) matrix_.Forbidden.push_back(false);
      matrix_.Cells.push_back(value);
      if (options_.KeepTexts) matrix_.Texts.emplace_back(text);
      return;
    }
    AnyCell(text, length);
  }
  // The last cell of the line, still open at the end of a piece of input: refused as soon
  // as no further text can make it valid, or it is too long.
  void CheckOpenCell(std::string_view text, std::uint64_t length);
  void EndLine();
  // A separator stronger than the one so far has come after `prefix` in the line (which
  // line_.Separator already names): every line before is one cell under it, and so is
  // the prefix.
  void Resplit(std::string_view prefix, std::uint64_t length);
  TReadMatrix Finish();
  // The size of the whole input, when known.
  void ExpectBytes(std::uint64_t bytes) { expectedBytes_ = bytes; }

 private:
  // A line kept for a message that may come later: its number and first bytes.
  struct TLineMark {
    int number = 0;
    std::string text;
    std::uint64_t length = 0;
    explicit operator bool() const { return number > 0; }
  };

  void AnyCell(std::string_view text, std::uint64_t length);
  bool NextIsName() const;
  bool Certain() const;
  void AddNumber(std::string_view text, std::uint64_t length);
  void AddName(std::vector<std::string>& names, std::string_view text, std::uint64_t length);
  void BecomeOrLibrary();
  void CheckSingleLine();
  enum class EPending { Cell, Line };
  void SetPending(std::function<void()> raise, EPending kind, std::size_t countAbove = 0);
  void RaisePendingIfCertain();
  void RetractLine();
  void TrimTexts();
  void Reserve();
  TReadMatrix Shape();

  [[noreturn]] void Fail(int line, std::string_view offending, const std::string& detail,
                         bool orderAboveRange = false) const;
  [[noreturn]] void FailLine(const std::string& detail, bool orderAboveRange = false) const;
  [[noreturn]] void FailMark(const TLineMark& mark, const std::string& detail) const;
  [[noreturn]] void FailCell(int line, std::string_view cell, std::uint64_t length, bool firstLine) const;
  void CellFault(std::string_view text, std::uint64_t length);
  std::string CountText(std::size_t count, std::size_t most) const;
  int OrderLimit() const { return std::min(options_.MaxRows, options_.MaxColumns); }

  const std::string& file_;
  const TReadOptions& options_;
  const TLineState& line_;
  TReadMatrix matrix_;
  EStage stage_ = EStage::Start;
  std::size_t lineIndex_ = 0;    // of the line being read, among the non-blank lines (from 0)
  std::size_t lineCells_ = 0;    // cells of the line so far
  std::size_t lineStart_ = 0;    // matrix_.Cells.size() when the line began
  bool lineNamed_ = false;       // the line has pushed a row name
  std::size_t width_ = 0;        // cells in a row, its name included
  std::size_t rows_ = 0;         // rows read
  std::function<void()> pending_;  // the first fault of the line, raised once certain
  EPending pendingKind_ = EPending::Cell;
  std::size_t pendingCountAbove_ = 0;

  // The first cell, while it may be an OR-Library order.
  int firstLine_ = 0;
  std::string firstText_;
  std::int32_t firstValue_ = 0;
  bool firstForbidden_ = false;
  std::uint64_t expected_ = 0;   // numbers an OR-Library order calls for
  bool orderFits_ = false;       // with Unbalanced, lines of one cell: the first a possible order
  TLineMark extraNumber_;        // ... and the number beyond its k x k, if any
  std::string extraText_;

  // What reading every line before again as one cell would find.
  TLineMark firstSeveral_;       // the first line of several cells (without names: any; with: a data row)
  TLineMark firstBadAlone_;      // the first line of one cell that would not be one as a whole
  TLineMark header_;             // with names, the names line
  TLineMark lastLine_;
  bool textsUntrimmed_ = false;  // Texts of lines of one cell hold their leading blanks
  std::vector<std::string> headerNames_;
  std::size_t headerCells_ = 0;
  std::uint64_t expectedBytes_ = 0;
  bool reserved_ = false;
};
