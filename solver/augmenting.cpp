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
TValue RowPotential[MatrixSize];
TValue Distance[MatrixSize];     // least reduced cost of a path from the start to each row
int ReachedFrom[MatrixSize];     // the column before each row on its cheapest path
int Unsettled[MatrixSize];       // rows not settled yet, in no particular order
TValue HoldsStar[MatrixSize];    // 1 for a row that holds a star, else 0
int VisitedColumns[MatrixSize];  // the start and the columns of the settled rows' stars
int SettledRows[MatrixSize];

// Stars every zero whose row and column hold no star yet, column by column. Zeros have
// reduced cost 0 under zero potentials, so this is the cheap part of the search done
// first; on a matrix full of zeros it leaves nothing for the searches.
void StarFreeZeros(TStars& stars, int bound) {
  for (int c = 1; c < bound; ++c) {
    if (stars.StarRowOfColumn[c] != 0) continue;
    const TCell* cells = WorkMatrix[c];
    for (int r = 1; r < bound; ++r)
      if (cells[r].Value == 0 && stars.StarColumnOfRow[r] == 0) {
        stars.StarRowOfColumn[c] = r;
        stars.StarColumnOfRow[r] = c;
        break;
      }
  }
}

// Joins column `start` to the assignment along a cheapest alternating path: Dijkstra's
// algorithm over the rows, where settling a starred row continues the search from its
// star's column. Among rows at the same least distance a starless one is taken at once,
// which ends the search early on matrices with many equal costs. The potentials are
// brought up to date once at the end (distances are kept relative to the search start),
// so every step costs one scan of the rows.
//
// The scan has no branches: a settled row is kept out by lowering its potential by
// Unreached for the rest of the search (its distance then never improves), and the choice
// compares 2 * distance + (1 if the row holds a star), so a starless row wins a tie.
void JoinColumn(int start, TStars& stars, int bound) {
  int unsettled = 0;
  for (int r = 1; r < bound; ++r) {
    Distance[r] = Unreached;
    HoldsStar[r] = stars.StarColumnOfRow[r] != 0 ? 1 : 0;
    Unsettled[unsettled++] = r;
  }
  int visited = 0;
  int settled = 0;
  VisitedColumns[visited++] = start;
  TValue reach = 0;  // the distance of the row settled last
  int column = start;
  for (;;) {
    const TCell* cells = WorkMatrix[column];
    const TValue base = reach - ColumnPotential[column];
    TValue lowest = 2 * Unreached;
    int chosen = 0;
    for (int k = 0; k < unsettled; ++k) {
      const int r = Unsettled[k];
      const TValue distance = base + cells[r].Value - RowPotential[r];
      const bool better = distance < Distance[r];
      Distance[r] = better ? distance : Distance[r];
      ReachedFrom[r] = better ? column : ReachedFrom[r];
      const TValue key = 2 * Distance[r] + HoldsStar[r];
      const bool lower = key < lowest;
      lowest = lower ? key : lowest;
      chosen = lower ? k : chosen;
    }
    const int row = Unsettled[chosen];
    Unsettled[chosen] = Unsettled[--unsettled];
    reach = Distance[row];
    SettledRows[settled++] = row;
    if (HoldsStar[row] == 0) break;
    column = stars.StarColumnOfRow[row];
    VisitedColumns[visited++] = column;
  }
  const int sink = SettledRows[settled - 1];
  // New potentials keep every reduced cost at 0 or more and bring the path to 0.
  ColumnPotential[start] += reach;
  for (int k = 1; k < visited; ++k) {
    const int c = VisitedColumns[k];
    ColumnPotential[c] += reach - Distance[stars.StarRowOfColumn[c]];
  }
  for (int k = 0; k < settled; ++k) {
    const int r = SettledRows[k];
    RowPotential[r] -= reach - Distance[r];
  }
  // Move the stars along the path: each column on it takes the row it reached.
  int row = sink;
  for (;;) {
    const int c = ReachedFrom[row];
    const int previous = stars.StarRowOfColumn[c];
    stars.StarRowOfColumn[c] = row;
    stars.StarColumnOfRow[row] = c;
    if (c == start) break;
    row = previous;
  }
}

}  // namespace

void FinishByShortestPaths(TStars& stars) {
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    ColumnPotential[i] = 0;
    RowPotential[i] = 0;
  }
  StarFreeZeros(stars, bound);
  bool shifted = false;
  for (int c = 1; c < bound; ++c)
    if (stars.StarRowOfColumn[c] == 0) {
      JoinColumn(c, stars, bound);
      shifted = true;
    }
  if (shifted)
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
