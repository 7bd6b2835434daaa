// Matrix files of the window. A file is read by the very reader hungarian-solve uses
// (rows of cells, or the OR-Library form), with cells that are not numbers kept as the
// texts they are, and saved as lines of cells: tab-separated, or ";"-separated when the
// name ends in ".csv", which the reader takes back as the same cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CellText.h"

// What opening a file gave: a matrix, or why there is none.
struct TOpenedMatrix {
  enum TFault { None, OrderOutOfRange, Refused };
  TFault Fault = None;
  std::string Message;              // why the file is refused, in the error box's words
  int Order = 0;
  std::vector<std::string> Texts;   // row by row: row r, column c (from 0) at r * Order + c
};

// Reads the file at `path` (UTF-8) through hungarian-solve's streaming reader; `name`
// stands for it in messages. Cells that are not numbers (empty ones, words) are kept as
// texts: the window checks them when it accepts and calculates. A file that declares more
// than 200 rows or columns is OrderOutOfRange; one that cannot be read (no such file, a
// folder, no permission) or that the reader refuses is Refused, with the reason: the
// line and column and what is wrong there. A table of
// pairs (a name ending in ".pairs", or first lines of three fields, a number in the third
// and not only numbers in the first two: LooksLikePairs) is read by the pairs reader as the
// matrix it stands for, its unlisted cells empty; one beyond order 200 is Refused with a
// message that it is for hungarian-solve.
TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name);

// Why `rows` (a square block, row by row) cannot be written so that OpenMatrixFile reads
// back the same texts, or the empty text when it can. `csv`: ";" separates the cells.
std::string UnsavableReason(const TCellBlock& rows, bool csv);

// Writes `rows` to `path`; returns the empty text, or why the file could not be written
// (`name` standing for it). The file is written beside its target and renamed over it at
// the end, so a failure leaves the file as it was.
std::string SaveMatrixFile(const std::string& path, const std::string& name,
                           const TCellBlock& rows);

// Whether a file name asks for ";"-separated cells (".csv", any case).
bool IsCsvName(std::string_view path);
