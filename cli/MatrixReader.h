// Reads a matrix of 32-bit integers from text, in either of two forms, detected from the
// text itself:
//
//  - rows of cells: each non-empty line a row of the matrix, its cells split as the
//    grid's paste splits them (tabs, else ";", else ",", else runs of spaces);
//  - the OR-Library stream: a first line holding only the order n, then n x n numbers,
//    row by row, over any number of lines.
//
// A text whose first non-empty line holds a single cell is read in the OR-Library form
// when more non-empty lines follow it, and as a matrix of order 1 otherwise: "5" alone
// is the 1 x 1 matrix (5), and "1\n5" is the OR-Library matrix of order 1 holding 5.
// (In the rows form a first row of one cell means order 1, so a second non-empty line
// could only be an error there.)
//
// Every cell is converted by StrToInt, the window's own conversion, so "$FF" is 255
// here as well. Blank lines (empty, or spaces only) are skipped in both forms. The empty
// text, or blank lines only, is the matrix of order 0. A UTF-8 byte order mark at the
// very start is skipped.
//
// By default the matrix must be square and every cell a number; TReadOptions admits more
// (a number of rows other than the number of columns, forbidden cells, names).
//
// The reader takes its input as a stream and keeps only the non-blank lines, so its
// memory follows the matrix, not the input: it stops at the first fault that no further
// input could mend (a 201st cell in a row, a 201st row, a cell that can no longer become
// a number, a number too many), and refuses non-blank lines of more than
// MaxReadTextBytes in all. A text in UTF-16 is refused with a message saying so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxReadOrder = 200;

// The most text the non-blank lines may hold in all: a matrix of order 200 written with
// generous spacing needs a few megabytes at most.
inline constexpr std::size_t MaxReadTextBytes = std::size_t{16} << 20;

enum class TMatrixForm { Empty, Rows, OrLibrary };

// What the reader accepts beyond a square matrix of numbers. The default is exactly that:
// the window opens files with it.
struct TReadOptions {
  // Rows form: any number of rows from 1 to 200, all as long as the first (at most 200
  // cells). Without it the number of rows must equal the number of cells in a row.
  bool Unbalanced = false;
  // A cell holding only "-" (a hyphen-minus) or "—" (an em dash), blanks around it
  // allowed, is a forbidden cell: it reads as 0 and is flagged in Forbidden.
  bool Forbidden = false;
  // Rows form only: the first non-blank line holds the column names, and the first cell
  // of every other non-blank line its row's name. The names line may begin with a
  // top-left cell (ignored), or not: it then holds one cell fewer than the rows.
  bool Names = false;
};

struct TReadMatrix {
  TMatrixForm Form = TMatrixForm::Empty;
  // The order of the square the matrix fills: the larger of RowCount and ColumnCount
  // (for a square matrix, all three are equal).
  int Order = 0;
  int RowCount = 0;
  int ColumnCount = 0;
  // Row by row: the cell at row r, column c (both from 0) is Cells[r * ColumnCount + c].
  // A forbidden cell holds 0.
  std::vector<std::int32_t> Cells;
  // Each cell's text as it stands in the input, in the order of Cells: what the grid
  // shows when the matrix is opened in the window.
  std::vector<std::string> Texts;
  // In the order of Cells: whether the cell is forbidden ("-" or "—"). All false unless
  // TReadOptions::Forbidden is set.
  std::vector<bool> Forbidden;
  // With TReadOptions::Names: the names of the rows and of the columns, as they stand.
  std::vector<std::string> RowNames;
  std::vector<std::string> ColumnNames;

  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(ColumnCount) +
           static_cast<std::size_t>(column);
  }
  std::int32_t At(int row, int column) const { return Cells[Index(row, column)]; }
  bool IsForbidden(int row, int column) const { return Forbidden[Index(row, column)]; }
};

// Why a text is not a matrix. what() reads "<file>:<line>: <detail>" (or "<file>: <detail>"
// when no single line is to blame); Line counts from 1, 0 when there is none; Text is
// the offending cell or line as it stands in the input (shortened when very long, never
// within a UTF-8 character). Quotes in what() show control characters escaped ("\t",
// "\r", "\0", "\x1B", ...), as well as bytes that are not UTF-8, so that a message never
// stops short at a NUL byte nor sends control codes to a terminal.
class EMatrixReadError : public std::runtime_error {
 public:
  EMatrixReadError(std::string file, int line, std::string text, const std::string& detail);
  std::string File;
  int Line;
  std::string Text;
  // The fault is a cell of the first non-blank line that is not a number and does not
  // begin like one (a digit, a sign, "$"), read without TReadOptions::Names: that line
  // may well hold names.
  bool MayBeNames = false;
  // The input declares more rows or columns than MaxReadOrder: a first row of more
  // cells, a row beyond the 200th, or an OR-Library order above it.
  bool OrderAboveRange = false;
};

// Reads `text`; `file` names it in error messages ("<stdin>" for standard input).
TReadMatrix ReadMatrix(std::string_view text, const std::string& file, const TReadOptions& options = {});

// Reads the rest of `in`, a piece at a time. A stream that fails to read is reported as
// EMatrixReadError with Line 0 ("<file>: не удаётся прочитать").
TReadMatrix ReadMatrix(std::istream& in, const std::string& file, const TReadOptions& options = {});

// Opens and reads the file at `path`, named `file` in messages. A file that cannot be
// opened or read is reported as EMatrixReadError with Line 0: "<file>: не удаётся
// прочитать: <reason>".
TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file,
                           const TReadOptions& options = {});

// The reader behind the three above, for input that arrives in pieces: Feed each piece
// in turn, then Finish. Feed throws EMatrixReadError as soon as the input so far is
// certain to be refused, whatever follows; Finish returns the matrix or throws.
class TMatrixStreamReader {
 public:
  TMatrixStreamReader(std::string file, const TReadOptions& options = {});
  ~TMatrixStreamReader();
  TMatrixStreamReader(const TMatrixStreamReader&) = delete;
  TMatrixStreamReader& operator=(const TMatrixStreamReader&) = delete;

  void Feed(std::string_view piece);
  TReadMatrix Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// `text` as a message quotes it: at most 60 bytes, cut back to the start of a UTF-8
// character and followed by "..." when longer; control characters and bytes that are
// not UTF-8 escaped.
std::string QuoteForMessage(std::string_view text);
