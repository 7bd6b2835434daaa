// Matrix files of the window. A file is read by the very reader hungarian-solve uses
// (rows of cells, or the OR-Library form) and saved as lines of cells: tab-separated,
// or ";"-separated when the name ends in ".csv", which the reader takes back as the
// same cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CellText.h"

// What opening a file gave: a matrix, or why there is none.
struct TOpenedMatrix {
  enum TFault { None, OrderOutOfRange, Refused };
  TFault Fault = None;
  std::string Message;              // the reader's message, or why the file is unreadable
  int Order = 0;
  std::vector<std::string> Texts;   // row by row: row r, column c (from 0) at r * Order + c
};

// Reads the file at `path` (UTF-8) through hungarian-solve's streaming reader; `name`
// stands for it in messages. A file that declares more than 200 rows or columns is
// OrderOutOfRange, any other fault the reader finds Refused. A table of pairs (a name
// ending in ".pairs", or first lines of three fields, a number in the third and not only
// numbers in the first two, LooksLikePairs) is read by the pairs reader: the matrix it
// stands for, with its unlisted cells empty; one beyond order 200 is Refused with a message
// that it is for hungarian-solve.
TOpenedMatrix OpenMatrixFile(const std::string& path, const std::string& name);

// Writes `rows` to `path`; returns the empty text, or why the file could not be written
// (`name` standing for it).
std::string SaveMatrixFile(const std::string& path, const std::string& name,
                           const TCellBlock& rows);

// Whether a file name asks for ";"-separated cells (".csv", any case).
bool IsCsvName(std::string_view path);
