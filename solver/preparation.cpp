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

namespace {
TValue RowLeast[MatrixSize];  // bookkeeping of ReduceMatrix: each row's least Value
}  // namespace

// Rows first, then columns (the order changes the result). Subtracting a constant from a
// line changes every full assignment's total by that constant, so the cheapest stays the
// cheapest; afterwards every Value is 0 or more and every line holds a zero.
// The rows' least Values are gathered in one sweep down the columns, the way WorkMatrix
// is laid out; each column then loses its row's least Value and, after that, its own.
void ReduceMatrix() {
  const int bound = MatrixBound;
  if (bound <= 1) return;
  for (int r = 1; r < bound; ++r) RowLeast[r] = WorkMatrix[1][r].Value;
  for (int c = 2; c < bound; ++c) {
    const TCell* column = WorkMatrix[c];
    for (int r = 1; r < bound; ++r)
      if (column[r].Value < RowLeast[r]) RowLeast[r] = column[r].Value;
  }
  for (int c = 1; c < bound; ++c) {
    TCell* column = WorkMatrix[c];
    TValue least = column[1].Value - RowLeast[1];
    for (int r = 1; r < bound; ++r) {
      column[r].Value -= RowLeast[r];
      if (column[r].Value < least) least = column[r].Value;
    }
    for (int r = 1; r < bound; ++r) column[r].Value -= least;
  }
}

// Rows and columns 0..N: the cells' marks and the line marks alike.
void ClearMarks() {
  const int bound = MatrixBound;
  for (int c = 0; c < bound; ++c)
    for (int r = 0; r < bound; ++r) WorkMatrix[c][r].Mark = BlankMark;
}
