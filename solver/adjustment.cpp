// Line marking and adjustment: the step that creates new zeros when the stars fall short.
#include "internal.h"
#include "method.h"

namespace {

bool RowHasStar(int row) {
  for (int c = 1; c < MatrixBound; ++c)
    if (WorkMatrix[c][row].Mark == StarMark) return true;
  return false;
}

bool IsMarkedRow(int row) { return WorkMatrix[0][row].Mark == LineMark; }
bool IsMarkedColumn(int column) { return WorkMatrix[column][0].Mark == LineMark; }

}  // namespace

// One pass from the first starless row s, not the alternating search of the textbook
// method: s, the columns of its crossed zeros (every zero of s, once no free zero is
// left), and the rows of those columns' stars. Each marked column holds one star in a
// row other than s, so there is exactly one more marked row than marked columns, and
// the adjustment that follows lowers every full assignment's total by the same amount.
void MarkLines() {
  const int bound = MatrixBound;
  int first = 0;
  for (int r = 1; r < bound && first == 0; ++r)
    if (!RowHasStar(r)) first = r;
  if (first == 0) return;  // every row holds a star: nothing to mark
  WorkMatrix[0][first].Mark = LineMark;
  for (int c = 1; c < bound; ++c)
    if (WorkMatrix[c][first].Mark == CrossMark) WorkMatrix[c][0].Mark = LineMark;
  for (int c = 1; c < bound; ++c) {
    if (!IsMarkedColumn(c)) continue;
    for (int r = 1; r < bound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) WorkMatrix[0][r].Mark = LineMark;
  }
}

namespace solver_detail {

// The search starts at the cap, not at the largest Value: a least Value above the cap
// shifts the matrix by the cap only and creates no zero this time; later iterations go
// on from the shifted matrix.
TValue AdjustmentAmount() { return CappedLeastShifted(AdjustmentCap); }

TValue CappedLeastShifted(TValue start) {
  const int bound = MatrixBound;
  TValue least = start;
  for (int c = 1; c < bound; ++c) {
    if (IsMarkedColumn(c)) continue;
    const TCell* column = WorkMatrix[c];
    for (int r = 1; r < bound; ++r)
      if (IsMarkedRow(r) && column[r].Value < least) least = column[r].Value;
  }
  return least;
}

// Subtracting from every cell of the marked rows and adding to every cell of the marked
// columns, with one marked row more than marked columns, lowers each full assignment's
// total by `amount`: the cheapest stays the cheapest. Marked-row, marked-column cells get
// both and keep their Value; the amount is the least Value it is subtracted from, so
// every Value stays 0 or more.
void ShiftMarkedLines(TValue amount) {
  const int bound = MatrixBound;
  for (int c = 1; c < bound; ++c) {
    TCell* column = WorkMatrix[c];
    if (IsMarkedColumn(c)) {
      for (int r = 1; r < bound; ++r)
        if (!IsMarkedRow(r)) column[r].Value += amount;
    } else {
      for (int r = 1; r < bound; ++r)
        if (IsMarkedRow(r)) column[r].Value -= amount;
    }
  }
}

}  // namespace solver_detail

void AdjustMatrix() { solver_detail::ShiftMarkedLines(solver_detail::AdjustmentAmount()); }
