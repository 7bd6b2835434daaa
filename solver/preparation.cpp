// Preparation of a loaded matrix: maximisation to minimisation, reduction, blank marks.
#include "internal.h"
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
// cheapest; afterwards every Value is 0 or more and every line holds a zero. The one
// reduction of the solver (reduction.cpp), on WorkMatrix.
void ReduceMatrix() {
  if (MatrixBound <= 1 || MatrixBound > MatrixSize) return;
  TValue rowLeast[MatrixSize];
  solver_detail::Reduce(WindowTableau(), false, rowLeast);
}

// Rows and columns 0..N: the cells' marks and the line marks alike.
void ClearMarks() {
  const int bound = MatrixBound;
  for (int c = 0; c < bound; ++c)
    for (int r = 0; r < bound; ++r) WorkMatrix[c][r].Mark = BlankMark;
}
