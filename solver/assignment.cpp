// Zero assignment: the single-free-zero rule and its two tests.
#include "internal.h"
#include "method.h"

namespace {

bool IsFreeZero(const TCell& cell) {
  return cell.Value == 0 && cell.Mark != StarMark && cell.Mark != CrossMark;
}

// Stars the zero at (column, row) and crosses every other zero of its column.
void StarCrossingColumn(int column, int row) {
  TCell* cells = WorkMatrix[column];
  cells[row].Mark = StarMark;
  for (int r = 1; r < MatrixBound; ++r)
    if (cells[r].Value == 0 && cells[r].Mark != StarMark) cells[r].Mark = CrossMark;
}

// Stars the zero at (column, row) and crosses every other zero of its row.
void StarCrossingRow(int column, int row) {
  WorkMatrix[column][row].Mark = StarMark;
  for (int c = 1; c < MatrixBound; ++c) {
    TCell& cell = WorkMatrix[c][row];
    if (cell.Value == 0 && cell.Mark != StarMark) cell.Mark = CrossMark;
  }
}

}  // namespace

int HasFreeZero() {
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (IsFreeZero(WorkMatrix[c][r])) return 1;
  return 0;
}

int IsAssignmentComplete() {
  int stars = 0;
  for (int c = 1; c < MatrixBound; ++c)
    for (int r = 1; r < MatrixBound; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) ++stars;
  return stars == MatrixBound - 1 ? 1 : 0;
}

namespace solver_detail {

// A star goes only where a line offers no choice; its competitors are crossed, so a zero
// stays free exactly while neither its row nor its column holds a star, and no line ever
// gets two stars. Each line is counted with the marks as they stand when its turn comes,
// so a star made earlier in the call, in either pass, already counts. Lines that hold two
// or more free zeros are passed over: there is no tie-break between competing zeros.
int AssignSingleZerosCounted() {
  const int bound = MatrixBound;
  int starred = 0;
  for (int r = 1; r < bound; ++r) {
    int count = 0;
    int found = 0;
    for (int c = 1; c < bound; ++c)
      if (IsFreeZero(WorkMatrix[c][r])) {
        ++count;
        found = c;
      }
    if (count == 1) {
      StarCrossingColumn(found, r);
      ++starred;
    }
  }
  for (int c = 1; c < bound; ++c) {
    int count = 0;
    int found = 0;
    for (int r = 1; r < bound; ++r)
      if (IsFreeZero(WorkMatrix[c][r])) {
        ++count;
        found = r;
      }
    if (count == 1) {
      StarCrossingRow(c, found);
      ++starred;
    }
  }
  return starred;
}

}  // namespace solver_detail

void AssignSingleZeros() { solver_detail::AssignSingleZerosCounted(); }
