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
//
// Magnitudes: after the preparation every Value is below 2^33 (2^41 with forbidden
// cells, see forbidden.cpp), and since the adjustments only lower the sum of all Values,
// none exceeds N^2 * 2^41 < 2^57 later. A potential moves by at most the length of the
// path found, and those lengths add up to the least total of the matrix the finish starts
// from, which is the least total of the prepared matrix less what the adjustments took
// off every total: at most N * 2^41 < 2^49. A distance is at most a Value plus two
// potentials. All stay below 2^58, so 64-bit arithmetic is exact, with room for the
// Unreached marker (2^61) and the doubled keys of the relaxation.
#include <limits>
#include <utility>

#include "internal.h"
#include "method.h"

namespace solver_detail {

namespace {

constexpr TValue Unreached = std::numeric_limits<TValue>::max() / 4;

// CrossMark on a zero, else BlankMark, looked up rather than branched on: where the zeros
// fall is unpredictable, and a sweep of mispredicted branches costs more than the rest of
// it (the compiler turns arithmetic on the comparison back into a branch).
constexpr char MarkOfZero[2] = {BlankMark, CrossMark};
char ZeroMark(TValue value) { return MarkOfZero[value == 0]; }

// Fixed-size bookkeeping, kept for the program's life like the matrices themselves.
TValue ColumnPotential[MatrixSize];
TValue RowPotential[MatrixSize];
TValue Distance[MatrixSize];     // a settled row's distance from the start of the search
int ReachedFrom[MatrixSize];     // the column before a settled row on its cheapest path
int VisitedColumns[MatrixSize];  // the start and the columns of the settled rows' stars
int SettledRows[MatrixSize];

// The rows not settled yet, packed at the front in no particular order (a settled row
// is swapped with the last), with what the search keeps for each, side by side.
int PendingCount;
int PendingRow[MatrixSize];
TValue PendingDistance[MatrixSize];   // least reduced cost of a path found so far
TValue PendingFrom[MatrixSize];       // the column that path comes from
TValue PendingPotential[MatrixSize];  // a copy of RowPotential
TValue PendingStarred[MatrixSize];    // 1 when the row holds a star, else 0

void RemovePending(int k) {
  const int last = --PendingCount;
  PendingRow[k] = PendingRow[last];
  PendingDistance[k] = PendingDistance[last];
  PendingFrom[k] = PendingFrom[last];
  PendingPotential[k] = PendingPotential[last];
  PendingStarred[k] = PendingStarred[last];
}

// One step of the search: the paths through `column`, whose own distance is `reach`,
// shorten the pending rows' distances. Returns the least 2 * distance + starred over
// the pending rows, so that of the rows at the least distance a starless one wins.
// The loop has no branches and vectorises; on x86-64 copies are also built for AVX2 and
// AVX-512 and the widest the processor has is picked at load time, which makes the whole
// search a third to a half faster there.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
TValue RelaxThrough(const TCell* __restrict cells, TValue column, TValue reach, TValue columnPotential,
                    const int* __restrict rowOf, TValue* __restrict distance, TValue* __restrict from,
                    const TValue* __restrict potential, const TValue* __restrict starred, int count) {
  const TValue base = reach - columnPotential;
  TValue lowest = 2 * Unreached;
  for (int k = 0; k < count; ++k) {
    const TValue viaColumn = base + cells[rowOf[k]].Value - potential[k];
    const bool shorter = viaColumn < distance[k];
    distance[k] = shorter ? viaColumn : distance[k];
    from[k] = shorter ? column : from[k];
    const TValue key = 2 * distance[k] + starred[k];
    lowest = key < lowest ? key : lowest;
  }
  return lowest;
}

// Joins column `start` to the assignment along a cheapest alternating path: Dijkstra's
// algorithm over the rows, where settling a starred row continues the search from its
// star's column, until a starless row is settled. Among rows at the same least distance
// a starless one is taken at once, which ends the search early on matrices with many
// equal costs. Distances are kept relative to the start, and the potentials brought up
// to date once at the end, so a step costs one pass over the pending rows.
void JoinColumn(int start, TStars& stars, int bound, TAugmentingPath* path) {
  PendingCount = 0;
  for (int r = 1; r < bound; ++r) {
    const int k = PendingCount++;
    PendingRow[k] = r;
    PendingDistance[k] = Unreached;
    PendingPotential[k] = RowPotential[r];
    PendingStarred[k] = stars.StarColumnOfRow[r] != 0 ? 1 : 0;
  }
  int visited = 0;
  int settled = 0;
  VisitedColumns[visited++] = start;
  TValue reach = 0;  // the distance of the row settled last
  int column = start;
  for (;;) {
    const TValue lowest = RelaxThrough(WorkMatrix[column], column, reach, ColumnPotential[column], PendingRow,
                                       PendingDistance, PendingFrom, PendingPotential, PendingStarred,
                                       PendingCount);
    int k = 0;
    while (2 * PendingDistance[k] + PendingStarred[k] != lowest) ++k;
    const int row = PendingRow[k];
    const bool starless = PendingStarred[k] == 0;
    reach = PendingDistance[k];
    Distance[row] = reach;
    ReachedFrom[row] = static_cast<int>(PendingFrom[k]);
    SettledRows[settled++] = row;
    RemovePending(k);
    if (starless) break;
    column = stars.StarColumnOfRow[row];
    VisitedColumns[visited++] = column;
  }
  const int sink = SettledRows[settled - 1];
  // New potentials keep every reduced cost at 0 or more and bring the path to 0.
  ColumnPotential[start] += reach;
  for (int v = 1; v < visited; ++v) {
    const int c = VisitedColumns[v];
    ColumnPotential[c] += reach - Distance[stars.StarRowOfColumn[c]];
  }
  for (int s = 0; s < settled; ++s) {
    const int r = SettledRows[s];
    RowPotential[r] -= reach - Distance[r];
  }
  // Move the stars along the path: each column on it takes the row it reached.
  int row = sink;
  int length = 0;
  for (;;) {
    const int c = ReachedFrom[row];
    const int previous = stars.StarRowOfColumn[c];
    stars.StarRowOfColumn[c] = row;
    stars.StarColumnOfRow[row] = c;
    if (path != nullptr) {
      path->Column[length] = c;
      path->Row[length] = row;
    }
    ++length;
    if (c == start) break;
    row = previous;
  }
  if (path != nullptr) {
    // Walked from the sink back; told from the joined column on.
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
      std::swap(path->Column[i], path->Column[j]);
      std::swap(path->Row[i], path->Row[j]);
    }
    path->Length = length;
    path->Shift = reach;
  }
}

// Takes the potentials into the matrix and sets them back to 0, and writes the marks of
// `stars` as WriteFinalMarks does, in the same sweep: reduced costs and therefore every
// later decision stay exactly what they were.
void ApplyPotentials(const TStars& stars, int bound) {
  for (int c = 1; c < bound; ++c) {
    TCell* cells = WorkMatrix[c];
    const TValue columnPotential = ColumnPotential[c];
    for (int r = 1; r < bound; ++r) {
      const TValue value = cells[r].Value - (columnPotential + RowPotential[r]);
      cells[r].Value = value;
      cells[r].Mark = ZeroMark(value);
    }
    if (stars.StarRowOfColumn[c] != 0) cells[stars.StarRowOfColumn[c]].Mark = StarMark;
  }
  for (int i = 0; i < bound; ++i) {
    ColumnPotential[i] = 0;
    RowPotential[i] = 0;
    WorkMatrix[0][i].Mark = BlankMark;
    WorkMatrix[i][0].Mark = BlankMark;
  }
}

// What an observer is told about the path joined last.
TAugmentingPath Path;

}  // namespace

// Unwatched, the potentials go into the matrix once at the end. Watched, they go in after
// every path, so that the observer sees the matrix each path leaves; the Values are the
// same integers either way, and so is every decision of the searches.
void FinishByShortestPaths(TStars& stars, TCalculationObserver* observer) {
  const int bound = MatrixBound;
  for (int i = 0; i < bound; ++i) {
    ColumnPotential[i] = 0;
    RowPotential[i] = 0;
  }
  if (observer != nullptr) {
    WriteFinalMarks(stars);
    observer->FreeZerosStarred();
  }
  bool shifted = false;
  for (int c = 1; c < bound; ++c)
    if (stars.StarRowOfColumn[c] == 0) {
      shifted = true;
      if (observer == nullptr) {
        JoinColumn(c, stars, bound, nullptr);
        continue;
      }
      JoinColumn(c, stars, bound, &Path);
      ApplyPotentials(stars, bound);
      observer->PathAugmented(Path);
    }
  if (shifted && observer == nullptr)
    ApplyPotentials(stars, bound);
  else if (observer == nullptr)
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
    for (int r = 1; r < bound; ++r) cells[r].Mark = ZeroMark(cells[r].Value);
    if (stars.StarRowOfColumn[c] != 0) cells[stars.StarRowOfColumn[c]].Mark = StarMark;
  }
}

}  // namespace solver_detail
