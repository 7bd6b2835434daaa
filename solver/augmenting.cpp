// Finishing a stalled calculation by shortest augmenting paths.
//
// The method is the shortest-augmenting-path form of the Hungarian algorithm (Kuhn and
// Munkres, in the O(N^3) organisation of Tomizawa 1971 and Jonker and Volgenant 1987):
// every column without a star is joined to the assignment along a path of least reduced
// cost, found by Dijkstra's algorithm with the potentials as the distance labels.
//
// It starts from what the single-zero rule and the adjustments reached: the matrix, whose
// Values are all 0 or more, and its stars, which stand on zeros. With both potentials at
// 0 the reduced cost Value - columnPotential - rowPotential is then 0 or more everywhere
// and 0 on every star, which is all the method needs. Each search step settles one row
// for good, so a search ends after at most N steps of O(N) each, and each search adds one
// star that stays: at most N searches, O(N^3) in all, whatever the numbers.
//
// At the end the potentials are subtracted from the matrix, so it stays the prepared
// matrix minus a constant per row and per column (the cheapest assignment stays the
// cheapest), every Value stays 0 or more, and every star stands on a zero: the stars are
// an assignment of least total.
#include <limits>

#include "internal.h"
#include "method.h"

namespace solver_detail {

namespace {

constexpr TValue Unreached = std::numeric_limits<TValue>::max() / 4;

// Fixed-size bookkeeping, kept for the program's life like the matrices themselves.
TValue ColumnPotential[MatrixSize];
TValue RowPotential[MatrixSize];  // index 0: the start of the search
TValue Slack[MatrixSize];         // least reduced cost found so far to reach each row
int ReachedFrom[MatrixSize];      // the row before each row on its cheapest path
bool Settled[MatrixSize];

// Joins column `start` to the assignment. Row 0 stands for the start of the search:
// ColumnOfRow[0] is the column being joined. On return every star has reduced cost 0
// and every reduced cost is 0 or more.
void JoinColumn(int start, int* columnOfRow, int bound) {
  columnOfRow[0] = start;
  for (int r = 0; r < bound; ++r) {
    Slack[r] = Unreached;
    Settled[r] = false;
  }
  int row = 0;
  do {
    Settled[row] = true;
    const int column = columnOfRow[row];
    const TCell* cells = WorkMatrix[column];
    const TValue columnPotential = ColumnPotential[column];
    TValue delta = Unreached;
    int next = 0;
    // Ties go to the lowest row.
    for (int r = 1; r < bound; ++r) {
      if (Settled[r]) continue;
      const TValue reduced = cells[r].Value - columnPotential - RowPotential[r];
      if (reduced < Slack[r]) {
        Slack[r] = reduced;
        ReachedFrom[r] = row;
      }
      if (Slack[r] < delta) {
        delta = Slack[r];
        next = r;
      }
    }
    // Raise the settled part by delta: the star edges inside it stay at reduced cost 0,
    // and the cheapest edge leaving it comes down to 0.
    for (int r = 0; r < bound; ++r) {
      if (Settled[r]) {
        ColumnPotential[columnOfRow[r]] += delta;
        RowPotential[r] -= delta;
      } else {
        Slack[r] -= delta;
      }
    }
    row = next;
  } while (columnOfRow[row] != 0);
  // Swap stars along the path back to the start.
  do {
    const int previous = ReachedFrom[row];
    columnOfRow[row] = columnOfRow[previous];
    row = previous;
  } while (row != 0);
}

}  // namespace

void FinishByShortestPaths(TStars& stars) {
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    ColumnPotential[i] = 0;
    RowPotential[i] = 0;
  }
  int* columnOfRow = stars.StarColumnOfRow;
  for (int c = 1; c < bound; ++c)
    if (stars.StarRowOfColumn[c] == 0) JoinColumn(c, columnOfRow, bound);
  for (int r = 1; r < bound; ++r) stars.StarRowOfColumn[columnOfRow[r]] = r;
  columnOfRow[0] = 0;
  for (int c = 1; c < bound; ++c) {
    TCell* cells = WorkMatrix[c];
    const TValue columnPotential = ColumnPotential[c];
    for (int r = 1; r < bound; ++r) cells[r].Value -= columnPotential + RowPotential[r];
  }
  WriteFinalMarks(stars);
}

void WriteFinalMarks(const TStars& stars) {
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    WorkMatrix[0][i].Mark = BlankMark;
    WorkMatrix[i][0].Mark = BlankMark;
  }
  for (int c = 1; c < bound; ++c) {
    TCell* cells = WorkMatrix[c];
    const int starRow = stars.StarRowOfColumn[c];
    for (int r = 1; r < bound; ++r)
      cells[r].Mark = r == starRow ? StarMark : cells[r].Value == 0 ? CrossMark : BlankMark;
  }
}

}  // namespace solver_detail
