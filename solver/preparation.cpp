// Preparation of a loaded matrix: maximisation to minimisation, reduction, blank marks.
#include "method.h"

// The largest Value minus each Value: the dearest assignment becomes the cheapest, since
// every full assignment's total turns into N times the maximum minus the old total.
// Entries are 32-bit, so the difference fits easily in 64 bits.
void MaxToMin() {
  const int bound = MatrixBound;
  if (bound <= 1) return;
  TValue maximum = WorkMatrix[1][1].Value;
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[c][r].Value > maximum) maximum = WorkMatrix[c][r].Value;
  for (int c = 1; c < bound; ++c)
    for (int r = 1; r < bound; ++r) WorkMatrix[c][r].Value = maximum - WorkMatrix[c][r].Value;
}

// Rows first, then columns (the order changes the result). Subtracting a constant from a
// line changes every full assignment's total by that constant, so the cheapest stays the
// cheapest; afterwards every Value is 0 or more and every line holds a zero.
void ReduceMatrix() {
  const int bound = MatrixBound;
  for (int r = 1; r < bound; ++r) {
    TValue least = WorkMatrix[1][r].Value;
    for (int c = 2; c < bound; ++c)
      if (WorkMatrix[c][r].Value < least) least = WorkMatrix[c][r].Value;
    for (int c = 1; c < bound; ++c) WorkMatrix[c][r].Value -= least;
  }
  for (int c = 1; c < bound; ++c) {
    TCell* column = WorkMatrix[c];
    TValue least = column[1].Value;
    for (int r = 2; r < bound; ++r)
      if (column[r].Value < least) least = column[r].Value;
    for (int r = 1; r < bound; ++r) column[r].Value -= least;
  }
}

// Rows and columns 0..N: the cells' marks and the line marks alike.
void ClearMarks() {
  const int bound = MatrixBound;
  for (int c = 0; c < bound; ++c)
    for (int r = 0; r < bound; ++r) WorkMatrix[c][r].Mark = BlankMark;
}
