// Reads a matrix of 32-bit integers from text, in one of three forms, detected from the
// text itself:
//
//  - rows of cells: each non-empty line a row of the matrix, its cells split as the
//    grid's paste splits them (tabs, else ";", else ",", else runs of spaces);
//  - one column: lines of one cell each, read as a matrix of one column (with
//    TReadOptions::Unbalanced; a square matrix has one column only at order 1);
//  - the OR-Library stream: a first line holding only the order n, then n x n numbers,
//    row by row, over any number of lines.
//
// A text whose first non-empty line holds a single cell is read in the OR-Library form
// when it is a whole OR-Library text (with Unbalanced: an order k, then exactly k x k
// numbers; without it: any further non-empty line), and as one column otherwise. So
// "5" alone is the 1 x 1 matrix (5), "1\n5" is the OR-Library matrix of order 1 holding
// 5, and with Unbalanced "5\n-6\n3\n2" is the 4 x 1 column, as is "-\n1" (a forbidden
// cell, then 1) with Forbidden as well. A line of several cells after the first makes the
// text an OR-Library one, whatever follows.
//
// Every cell is converted by StrToInt, the window's own conversion, so "$FF" is 255 here
// as well. Blank lines (empty, or spaces only) are skipped in all forms. The empty text,
// or blank lines only, is the matrix of order 0. A UTF-8 byte order mark at the very
// start is skipped.
//
// By default the matrix must be square, of order up to MaxOrder, and every cell a
// number; TReadOptions admits more (a number of rows other than the number of columns,
// forbidden cells, names, larger orders) and asks for the cells' texts.
//
// The separator is that of the whole text, as the grid's paste chooses it; where a
// stronger one first shows up late, every line before it is one cell under it.
//
// The reader takes its input as a stream and keeps nothing of the text but the cells it
// converts (and their texts when asked), so its memory follows the matrix read, never
// the size of the input nor a count the input claims: an OR-Library order reserves
// nothing. It stops as soon as the input is certain to be refused: at once for a row
// beyond the largest number of rows, a cell beyond the largest number of columns, a
// number too many; at the end of its line for a cell that is no number (a wrong count of
// cells in that row is named first). A cell of more than MaxCellBytes is refused, and a
// text in UTF-16 with a message saying so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The limits of reading are the solver's: MaxOrder (matrices.h), the largest order the
// window works with, is the reader's default; MaxProblemOrder (problem.h), the most rows
// and columns hungarian-solve solves, is what hungarian-solve reads.
#include "matrices.h"
#include "problem.h"

// The most bytes a cell (or a name) may hold, blanks included: a 32-bit number needs a
// dozen, so this leaves room for any padding a program may write, and still bounds the
// text the reader must look at before it can refuse a cell.
inline constexpr std::size_t MaxCellBytes = 4096;

// A column is read in the rows form: rows of one cell.
enum class TMatrixForm { Empty, Rows, OrLibrary };

// What the reader accepts beyond a square matrix of numbers of order up to 200, and
// what it keeps. The default is exactly that, without the texts.
struct TReadOptions {
  // Any number of rows from 1 to MaxRows, all as long as the first (at most MaxColumns
  // cells); lines of one cell each are a column. Without it the number of rows must equal
  // the number of cells in a row.
  bool Unbalanced = false;
  // A cell holding only "-" (a hyphen-minus) or "—" (an em dash), blanks around it
  // allowed, is a forbidden cell: it reads as 0 and is flagged in Forbidden.
  bool Forbidden = false;
  // Rows form only: the first non-blank line holds the column names, and the first cell
  // of every other non-blank line its row's name. The names line may begin with a
  // top-left cell (ignored), or not: it then holds one cell fewer than the rows.
  bool Names = false;
  // Keep each cell's text in TReadMatrix::Texts (the window shows them in its grid).
  // Without it Texts stays empty, and a large matrix takes 4 bytes and a bit per cell.
  bool KeepTexts = false;
  // The largest number of rows and of columns accepted (a square matrix: the largest
  // order is the smaller of the two). Larger input is refused with OrderAboveRange set,
  // as soon as it is certain.
  int MaxRows = MaxOrder;
  int MaxColumns = MaxOrder;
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
  // With TReadOptions::KeepTexts: each cell's text as it stands in the input, in the
  // order of Cells: what the grid shows when the matrix is opened in the window.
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
  // The input holds more rows or columns than TReadOptions admits: a first row of more
  // cells, a row beyond the last admitted, or an OR-Library order above the largest.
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

  // The size of the whole input, when known beforehand (a file's): once a line of
  // several cells shows how many bytes a cell takes, the reader makes room for as many
  // as the input can hold, rather than growing the matrix step by step.
  void ExpectBytes(std::uint64_t total);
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
