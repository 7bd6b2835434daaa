// The solver's whole state: the working matrix with its marks, the numbers as entered,
// and the order. Module-level and fixed-size, allocated once for the program's life;
// the window's commands and the method's routines use these variables directly.
//
// Index convention: the first index is the grid column, the second the grid row.
// Indices 1..N hold the matrix (the N x N area). Index 0 holds the line marks: the
// row mark of row j is WorkMatrix[0][j].Mark, the column mark of column i is
// WorkMatrix[i][0].Mark. A cell is always named column first.
#pragma once

#include <cstdint>

// Largest order the matrices hold; indices run from 0 to MaxOrder.
inline constexpr int MaxOrder = 200;
inline constexpr int MatrixSize = MaxOrder + 1;

// Entries are 32-bit integers, but the method works in 64 bits: the maximum minus an
// entry, a reduction and the adjustments of the method all stay exact for any 32-bit input.
using TValue = std::int64_t;

struct TCell {
  TValue Value;
  char Mark;
};

inline constexpr char StarMark = '*';   // a starred zero: assigned to its row and column
inline constexpr char CrossMark = '|';  // a crossed zero: may not be starred this iteration
inline constexpr char LineMark = '+';   // a marked row (in column 0) or column (in row 0)
inline constexpr char BlankMark = ' ';  // no mark; the character 0 counts as blank too

extern TCell WorkMatrix[MatrixSize][MatrixSize];
extern std::int32_t CostMatrix[MatrixSize][MatrixSize];  // the numbers as entered
extern int MatrixBound;                                  // the order N plus one
