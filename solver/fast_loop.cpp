// The calculation loop over bit sets of the zeros, for calculations nobody watches.
//
// It takes exactly the decisions of the routine loop in calculation.cpp, in the same
// order, and leaves WorkMatrix exactly as that loop does; only the bookkeeping differs.
// The routines find free zeros by scanning all N x N marks in every call; here the zeros
// of each row and each column are kept as bit sets, updated where an adjustment creates
// or removes a zero, and the marks are written once at the end. This works because,
// from blank marks, a zero is free exactly while neither its row nor its column holds a
// star (every cross is made along a star's row or column), so the stars alone decide
// every count the single-zero rule makes; and the line marks are a function of the stars
// and the zeros of the first starless row.
#include <bit>
#include <cstdint>

#include "internal.h"
#include "method.h"

namespace solver_detail {

namespace {

constexpr int Words = (MatrixSize + 63) / 64;
using TBits = std::uint64_t[Words];

TBits ZerosOfRow[MatrixSize];     // bit c: WorkMatrix[c][r].Value is 0
TBits ZerosOfColumn[MatrixSize];  // bit r: WorkMatrix[c][r].Value is 0
TBits StarredRows;
TBits StarredColumns;
TBits MarkedRows;
TBits MarkedColumns;
int MarkedRowList[MatrixSize];
int MarkedColumnList[MatrixSize];
int MarkedRowCount;
int MarkedColumnCount;
TStars Stars;
int StarCount;

bool Has(const TBits& bits, int i) { return (bits[i >> 6] >> (i & 63)) & 1U; }
void Set(TBits& bits, int i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
void Reset(TBits& bits, int i) { bits[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
void Clear(TBits& bits) {
  for (auto& word : bits) word = 0;
}

void SetZero(int column, int row) {
  Set(ZerosOfRow[row], column);
  Set(ZerosOfColumn[column], row);
}
void ResetZero(int column, int row) {
  Reset(ZerosOfRow[row], column);
  Reset(ZerosOfColumn[column], row);
}

void BuildZeroSets(int bound) {
  for (int i = 0; i < bound; ++i) {
    Clear(ZerosOfRow[i]);
    Clear(ZerosOfColumn[i]);
  }
  for (int c = 1; c < bound; ++c) {
    const TCell* cells = WorkMatrix[c];
    const std::uint64_t columnBit = std::uint64_t{1} << (c & 63);
    for (int r = 1; r < bound; ++r) {
      const std::uint64_t zero = cells[r].Value == 0 ? 1 : 0;
      ZerosOfColumn[c][r >> 6] |= zero << (r & 63);
      ZerosOfRow[r][c >> 6] |= (0 - zero) & columnBit;
    }
  }
}

// The single free zero among `zeros` outside the starred lines `taken`: its index, or 0
// when there are none or two or more.
int SingleFreeZero(const TBits& zeros, const TBits& taken) {
  int found = 0;
  for (int w = 0; w < Words; ++w) {
    const std::uint64_t free = zeros[w] & ~taken[w];
    if (free == 0) continue;
    if (found != 0 || (free & (free - 1)) != 0) return 0;
    found = w * 64 + std::countr_zero(free);
  }
  return found;
}

bool AnyFreeZero(const TBits& zeros, const TBits& taken) {
  for (int w = 0; w < Words; ++w)
    if ((zeros[w] & ~taken[w]) != 0) return true;
  return false;
}

void Star(int column, int row) {
  Stars.StarRowOfColumn[column] = row;
  Stars.StarColumnOfRow[row] = column;
  Set(StarredColumns, column);
  Set(StarredRows, row);
  ++StarCount;
}

void ClearStars(int bound) {
  for (int i = 0; i < bound; ++i) {
    Stars.StarRowOfColumn[i] = 0;
    Stars.StarColumnOfRow[i] = 0;
  }
  Clear(StarredRows);
  Clear(StarredColumns);
  StarCount = 0;
}

// HasFreeZero: a free zero lies in a starless row, outside the starred columns.
bool HasFreeZeroInSets(int bound) {
  for (int r = 1; r < bound; ++r)
    if (Stars.StarColumnOfRow[r] == 0 && AnyFreeZero(ZerosOfRow[r], StarredColumns)) return true;
  return false;
}

// AssignSingleZeros: the row pass, then the column pass, each line counted with the
// stars as they stand at its turn. Returns how many zeros it starred.
int AssignSingleZerosInSets(int bound) {
  const int before = StarCount;
  for (int r = 1; r < bound; ++r) {
    if (Stars.StarColumnOfRow[r] != 0) continue;
    const int c = SingleFreeZero(ZerosOfRow[r], StarredColumns);
    if (c != 0) Star(c, r);
  }
  for (int c = 1; c < bound; ++c) {
    if (Stars.StarRowOfColumn[c] != 0) continue;
    const int r = SingleFreeZero(ZerosOfColumn[c], StarredRows);
    if (r != 0) Star(c, r);
  }
  return StarCount - before;
}

// MarkLines: the first starless row, the columns of its zeros (all crossed once no free
// zero is left), and the rows of those columns' stars. Kept as bit sets and as lists.
void MarkLinesInSets(int bound) {
  Clear(MarkedRows);
  Clear(MarkedColumns);
  int first = 1;
  while (first < bound && Stars.StarColumnOfRow[first] != 0) ++first;
  Set(MarkedRows, first);
  MarkedRowList[0] = first;
  MarkedRowCount = 1;
  MarkedColumnCount = 0;
  for (int c = 1; c < bound; ++c)
    if (Has(ZerosOfRow[first], c)) {
      Set(MarkedColumns, c);
      MarkedColumnList[MarkedColumnCount++] = c;
      const int starRow = Stars.StarRowOfColumn[c];
      Set(MarkedRows, starRow);
      MarkedRowList[MarkedRowCount++] = starRow;
    }
}

// The least Value of the marked rows in the unmarked columns.
TValue LeastShiftedValue(int bound) {
  TValue least = -1;
  for (int c = 1; c < bound; ++c) {
    if (Has(MarkedColumns, c)) continue;
    const TCell* cells = WorkMatrix[c];
    for (int k = 0; k < MarkedRowCount; ++k) {
      const TValue value = cells[MarkedRowList[k]].Value;
      if (least < 0 || value < least) least = value;
    }
  }
  return least;
}

bool AdjustmentRemovesZero() {
  for (int k = 0; k < MarkedColumnCount; ++k)
    for (int w = 0; w < Words; ++w)
      if ((ZerosOfColumn[MarkedColumnList[k]][w] & ~MarkedRows[w]) != 0) return true;
  return false;
}

// The shift of AdjustMatrix, keeping the zero sets in step. Only the cells of the marked
// lines are visited: few, as a rule.
void ShiftInSets(TValue amount, int bound) {
  for (int k = 0; k < MarkedColumnCount; ++k) {
    const int c = MarkedColumnList[k];
    TCell* cells = WorkMatrix[c];
    for (int r = 1; r < bound; ++r) {
      if (Has(MarkedRows, r)) continue;
      if (cells[r].Value == 0) ResetZero(c, r);
      cells[r].Value += amount;
    }
  }
  for (int c = 1; c < bound; ++c) {
    if (Has(MarkedColumns, c)) continue;
    TCell* cells = WorkMatrix[c];
    for (int k = 0; k < MarkedRowCount; ++k) {
      const int r = MarkedRowList[k];
      cells[r].Value -= amount;
      if (cells[r].Value == 0) SetZero(c, r);
    }
  }
}

// Before a stall is finished: every zero whose row and column hold no star yet is
// starred, column by column, lowest row first. Zeros cost nothing to the shortest paths
// that follow, and on a matrix full of zeros this leaves them nothing to do.
void StarFreeZerosInSets(int bound) {
  TBits freeRows;
  for (int w = 0; w < Words; ++w) freeRows[w] = ~StarredRows[w];
  for (int c = 1; c < bound; ++c) {
    if (Stars.StarRowOfColumn[c] != 0) continue;
    for (int w = 0; w < Words; ++w) {
      const std::uint64_t candidates = ZerosOfColumn[c][w] & freeRows[w];
      if (candidates == 0) continue;
      const int r = w * 64 + std::countr_zero(candidates);
      Star(c, r);
      Reset(freeRows, r);
      break;
    }
  }
}

void FinishStall(int bound) {
  StarFreeZerosInSets(bound);
  FinishByShortestPaths(Stars);
}

}  // namespace

const TStars& RunLoopOnZeroSets() {
  const int bound = MatrixBound;
  BuildZeroSets(bound);
  const int limit = MaxAdjustments(bound - 1);
  int adjustments = 0;  // a run of repeats taken at once counts as one
  for (;;) {
    ClearStars(bound);
    while (HasFreeZeroInSets(bound))
      if (AssignSingleZerosInSets(bound) == 0) {
        FinishStall(bound);
        return Stars;
      }
    if (StarCount == bound - 1) break;
    if (adjustments >= limit) {
      // Still progressing, too slowly: finished from here, as in the routine loop.
      FinishStall(bound);
      return Stars;
    }
    MarkLinesInSets(bound);
    const TValue least = LeastShiftedValue(bound);
    if (least == 0) {
      FinishStall(bound);
      return Stars;
    }
    const TValue amount = least < AdjustmentCap ? least : AdjustmentCap;
    const bool removesZero = AdjustmentRemovesZero();
    ShiftInSets(amount, bound);
    ++adjustments;
    // As in the routine loop: a capped adjustment that created and removed no zero
    // repeats identically while the least shifted Value stays at the cap or above.
    if (amount == AdjustmentCap && !removesZero) {
      const TValue repeats = (least - AdjustmentCap) / AdjustmentCap;
      if (repeats > 0) {
        ShiftInSets(AdjustmentCap * repeats, bound);
        ++adjustments;
      }
    }
  }
  WriteFinalMarks(Stars);
  return Stars;
}

}  // namespace solver_detail
