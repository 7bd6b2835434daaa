// Reads a square matrix of 32-bit integers from text, in either of two forms, detected
// from the text itself:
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
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxReadOrder = 200;

enum class TMatrixForm { Empty, Rows, OrLibrary };

struct TReadMatrix {
  TMatrixForm Form = TMatrixForm::Empty;
  int Order = 0;
  // Row by row: the cell at row r, column c (both from 0) is Cells[r * Order + c].
  std::vector<std::int32_t> Cells;
  // Each cell's text as it stands in the input, in the order of Cells: what the grid
  // shows when the matrix is opened in the window.
  std::vector<std::string> Texts;

  std::int32_t At(int row, int column) const {
    return Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(Order) +
                 static_cast<std::size_t>(column)];
  }
};

// Why a text is not a matrix. what() reads "<file>:<line>: <detail>" (or "<file>: <detail>"
// when no single line is to blame); Line counts from 1, 0 when there is none; Text is
// the offending cell or line as it stands in the input (shortened when very long).
class EMatrixReadError : public std::runtime_error {
 public:
  EMatrixReadError(std::string file, int line, std::string text, const std::string& detail);
  std::string File;
  int Line;
  std::string Text;
};

// What the reader accepts beyond a square matrix of numbers. The default is exactly that:
// the window opens files with it.
struct TReadOptions {};

// Reads `text`; `file` names it in error messages ("<stdin>" for standard input).
TReadMatrix ReadMatrix(std::string_view text, const std::string& file, const TReadOptions& options = {});

// Reads the rest of `in`. A stream that fails to read is reported as EMatrixReadError
// with Line 0 ("<file>: не удаётся прочитать").
TReadMatrix ReadMatrix(std::istream& in, const std::string& file, const TReadOptions& options = {});

// Opens and reads the file at `path`, named `file` in messages. A file that cannot be
// opened or read is reported as EMatrixReadError with Line 0: "<file>: не удаётся
// прочитать: <reason>".
TReadMatrix ReadMatrixFile(const std::string& path, const std::string& file,
                           const TReadOptions& options = {});
