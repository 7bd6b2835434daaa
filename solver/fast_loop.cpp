// The calculation loop, watched or not: the decisions of the routines, on bit sets of the zeros.
//
// It takes exactly the decisions of the routine loop (while HasFreeZero, AssignSingleZeros;
// stop when IsAssignmentComplete; else MarkLines, AdjustMatrix, ClearMarks), in the same
// order, and leaves WorkMatrix exactly as that loop does; only the bookkeeping differs.
// From blank marks a zero is free exactly while neither its row nor its column holds a
// star (every cross is made along a star's row or column), so the stars alone decide
// every count the single-zero rule makes, and the crosses follow from the stars; the line
// marks are a function of the stars and the zeros of the first starless row. So the
// zeros are kept as bit sets, updated where an adjustment creates or removes one, the
// stars as index arrays, and the marks are written into WorkMatrix only when an observer
// is about to look at them, and at the end.
//
// Three things make the loop cheaper than the routines without changing a decision:
// - Each line's count of free zeros is kept up to date as stars are made, with the set
//   of starless lines whose count is exactly 1; a pass visits only those, in ascending
//   order, so a chain that the passes resolve one link per call costs its length in
//   word operations, not its length times N^2.
// - A run of iterations that repeats (a cycle) is applied at once, as many whole cycles
//   as leave every decision unchanged (see ApplyCycles).
// - The work is counted; past WorkBudget the loop stops and the calculation is finished
//   by shortest augmenting paths.
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "internal.h"
#include "method.h"
#include "window_method.h"

namespace solver_detail {

namespace {

bool Has(const TBits& bits, int i) { return (bits[i >> 6] >> (i & 63)) & 1U; }
void Set(TBits& bits, int i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
void Reset(TBits& bits, int i) { bits[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }

// Transposes a 64 x 64 block of bits: bit j of block[i] goes to bit i of block[j]. Six
// rounds, each swapping the off-diagonal halves of blocks half the size of the last.
void Transpose64(std::uint64_t (&block)[64]) {
  std::uint64_t mask = 0x00000000FFFFFFFFULL;
  for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
    for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
      const std::uint64_t t = ((block[k] >> j) ^ block[k | j]) & mask;
      block[k | j] ^= t;
      block[k] ^= t << j;
    }
}

// The rows' zero sets from the columns', by blocks of 64 columns and 64 rows; `used`
// words of each set.
void TransposeZeros(const TBits* zerosOfColumn, TBits* zerosOfRow, int used, int bound) {
  std::uint64_t block[64];
  for (int rows = 0; rows < used; ++rows)
    for (int columns = 0; columns < used; ++columns) {
      for (int i = 0; i < 64; ++i) {
        const int c = columns * 64 + i;
        block[i] = c >= 1 && c < bound ? zerosOfColumn[c][rows] : 0;
      }
      Transpose64(block);
      for (int j = 0; j < 64; ++j) {
        const int r = rows * 64 + j;
        if (r >= 1 && r < bound) zerosOfRow[r][columns] = block[j];
      }
    }
}

}  // namespace

// The loop's bookkeeping, one per calculation. Arrays of scalars are left uninitialised
// by its allocation: each is written for the order before it is read.
struct TWindowLoop::TState {
  explicit TState(const TTableauView& tableau) : T(tableau), Used((tableau.Order + 64) >> 6) {}

  TTableauView T;
  // The words of a bit set that the order uses, (N + 64) / 64: only they are read or
  // written, so that small orders pay for one word, not four.
  int Used;

  void Clear(TBits& bits) const {
    for (int w = 0; w < Used; ++w) bits[w] = 0;
  }
  void Copy(TBits& to, const TBits& from) const {
    for (int w = 0; w < Used; ++w) to[w] = from[w];
  }
  // The lowest index from `from` on whose bit is set, or 0 when there is none.
  int NextSet(const TBits& bits, int from) const {
    for (int w = from >> 6; w < Used; ++w) {
      std::uint64_t word = bits[w];
      if (w == from >> 6) word &= ~std::uint64_t{0} << (from & 63);
      if (word != 0) return w * 64 + std::countr_zero(word);
    }
    return 0;
  }

  // ---- The zeros ----

  TBits ZerosOfRow[MatrixSize];     // bit c: the Value at column c, row r is 0
  TBits ZerosOfColumn[MatrixSize];  // bit r: the Value at column c, row r is 0
  TValue RowReference[MatrixSize];  // Reduce's: each row's least Value, or largest entry
  int ZerosInRow[MatrixSize];
  int ZerosInColumn[MatrixSize];
  // The sum of a fixed key per zero, kept up to date once it is needed (KeyKept): equal zero
  // sets give equal keys, so a return to an earlier zero set shows in one comparison (and
  // is then confirmed bit by bit).
  std::uint64_t ZeroKey;
  bool KeyKept;

  std::uint64_t CellKey(int column, int row) {
    std::uint64_t x = static_cast<std::uint64_t>(column * MatrixSize + row) * 0x9E3779B97F4A7C15ULL;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    return x ^ (x >> 29);
  }

  void SetZero(int column, int row) {
    Set(ZerosOfRow[row], column);
    Set(ZerosOfColumn[column], row);
    ++ZerosInRow[row];
    ++ZerosInColumn[column];
    if (KeyKept) ZeroKey += CellKey(column, row);
  }
  void ResetZero(int column, int row) {
    Reset(ZerosOfRow[row], column);
    Reset(ZerosOfColumn[column], row);
    --ZerosInRow[row];
    --ZerosInColumn[column];
    if (KeyKept) ZeroKey -= CellKey(column, row);
  }

  // Starts keeping ZeroKey, from the zero sets as they stand.
  void KeepZeroKey(int bound) {
    ZeroKey = 0;
    for (int r = 1; r < bound; ++r)
      for (int c = NextSet(ZerosOfRow[r], 1); c != 0; c = NextSet(ZerosOfRow[r], c + 1)) ZeroKey += CellKey(c, r);
    KeyKept = true;
  }

  // MaxToMin when maximising, then ReduceMatrix (Reduce), with the zero sets built on the
  // way: the zeros of each column as it is reduced, then the rows' by transposing them.
  void PrepareInSets(TProblemType type, int bound) {
    for (int i = 0; i < bound; ++i) {
      Clear(ZerosOfRow[i]);
      Clear(ZerosOfColumn[i]);
      ZerosInRow[i] = 0;
      ZerosInColumn[i] = 0;
    }
    if (bound <= 1) return;
    Reduce(T, type == TProblemType::Maximum, RowReference, ZerosOfColumn, ZerosInColumn);
    TransposeZeros(ZerosOfColumn, ZerosOfRow, Used, bound);
    for (int r = 1; r < bound; ++r) {
      int zeros = 0;
      for (int w = 0; w < Used; ++w) zeros += std::popcount(ZerosOfRow[r][w]);
      ZerosInRow[r] = zeros;
    }
  }

  // ---- The work done, against the budget ----

  std::int64_t Work;

  // ---- Zero assignment ----

  TStars Stars;
  int StarCount;
  TBits StarredRows;
  TBits StarredColumns;
  int FreeInRow[MatrixSize];     // a starless row's zeros in starless columns
  int FreeInColumn[MatrixSize];  // a starless column's zeros in starless rows
  int FreeTotal;                 // the free zeros of the area
  TBits SingleRows;              // the starless rows with exactly one free zero
  TBits SingleColumns;           // the starless columns with exactly one free zero

  void StartAssignment(int bound) {
    for (int i = 0; i < bound; ++i) {
      Stars.StarRowOfColumn[i] = 0;
      Stars.StarColumnOfRow[i] = 0;
    }
    Clear(StarredRows);
    Clear(StarredColumns);
    Clear(SingleRows);
    Clear(SingleColumns);
    StarCount = 0;
    FreeTotal = 0;
    for (int i = 1; i < bound; ++i) {
      FreeInRow[i] = ZerosInRow[i];
      FreeInColumn[i] = ZerosInColumn[i];
      FreeTotal += FreeInRow[i];
      if (FreeInRow[i] == 1) Set(SingleRows, i);
      if (FreeInColumn[i] == 1) Set(SingleColumns, i);
    }
    Work += 2 * bound;
  }

  void LoseFreeZero(int& count, TBits& singles, int line) {
    --count;
    if (count == 1)
      Set(singles, line);
    else if (count == 0)
      Reset(singles, line);
  }

  // The only free zero of a line: its index among `zeros` outside the starred lines.
  int OnlyFreeZero(const TBits& zeros, const TBits& starred) {
    for (int w = 0; w < Used; ++w) {
      const std::uint64_t free = zeros[w] & ~starred[w];
      if (free != 0) return w * 64 + std::countr_zero(free);
    }
    return 0;
  }

  // Stars the zero at (column, row). Its other zeros in starless lines stop being free:
  // those of its column for their rows, those of its row for their columns.
  void Star(int column, int row) {
    FreeTotal -= FreeInRow[row] + FreeInColumn[column] - 1;
    Work += 2 * Used + FreeInRow[row] + FreeInColumn[column];
    for (int w = 0; w < Used; ++w) {
      for (std::uint64_t bits = ZerosOfColumn[column][w] & ~StarredRows[w]; bits != 0; bits &= bits - 1) {
        const int r = w * 64 + std::countr_zero(bits);
        if (r != row) LoseFreeZero(FreeInRow[r], SingleRows, r);
      }
      for (std::uint64_t bits = ZerosOfRow[row][w] & ~StarredColumns[w]; bits != 0; bits &= bits - 1) {
        const int c = w * 64 + std::countr_zero(bits);
        if (c != column) LoseFreeZero(FreeInColumn[c], SingleColumns, c);
      }
    }
    FreeInRow[row] = 0;
    FreeInColumn[column] = 0;
    Reset(SingleRows, row);
    Reset(SingleColumns, column);
    Set(StarredRows, row);
    Set(StarredColumns, column);
    Stars.StarRowOfColumn[column] = row;
    Stars.StarColumnOfRow[row] = column;
    ++StarCount;
  }

  // One call of AssignSingleZeros: the row pass, then the column pass. A line whose count
  // drops to 1 after its turn waits for the next call, as in the routine; one whose count
  // drops to 1 before its turn is taken in this pass. Returns how many zeros it starred.
  int AssignSingleZerosCall() {
    const int before = StarCount;
    for (int r = NextSet(SingleRows, 1); r != 0; r = NextSet(SingleRows, r + 1))
      Star(OnlyFreeZero(ZerosOfRow[r], StarredColumns), r);
    for (int c = NextSet(SingleColumns, 1); c != 0; c = NextSet(SingleColumns, c + 1))
      Star(c, OnlyFreeZero(ZerosOfColumn[c], StarredRows));
    Work += 2 * Used;
    return StarCount - before;
  }

  // While a free zero is left, AssignSingleZeros. Returns false when a call stars nothing:
  // the free zeros left compete, and further calls would change nothing.
  bool AssignZeros(int bound) {
    StartAssignment(bound);
    while (FreeTotal > 0)
      if (AssignSingleZerosCall() == 0) return false;
    return true;
  }

  // ---- Line marking and adjustment ----

  TBits MarkedRows;
  TBits MarkedColumns;
  int MarkedRowList[MatrixSize];
  int MarkedColumnList[MatrixSize];
  int MarkedRowCount;
  int MarkedColumnCount;

  // MarkLines: the first starless row, the columns of its zeros (all crossed once no free
  // zero is left), and the rows of those columns' stars.
  void MarkLinesInSets(int bound) {
    Clear(MarkedRows);
    Clear(MarkedColumns);
    int first = 1;
    while (first < bound && Stars.StarColumnOfRow[first] != 0) ++first;
    Set(MarkedRows, first);
    MarkedRowList[0] = first;
    MarkedRowCount = 1;
    MarkedColumnCount = 0;
    for (int c = NextSet(ZerosOfRow[first], 1); c != 0; c = NextSet(ZerosOfRow[first], c + 1)) {
      Set(MarkedColumns, c);
      MarkedColumnList[MarkedColumnCount++] = c;
      const int starRow = Stars.StarRowOfColumn[c];
      Set(MarkedRows, starRow);
      MarkedRowList[MarkedRowCount++] = starRow;
    }
    Work += bound;
  }

  // The least Value of the marked rows in the unmarked columns.
  TValue LeastInMarkedRows(int bound) {
    TValue least = -1;
    for (int c = 1; c < bound; ++c) {
      if (Has(MarkedColumns, c)) continue;
      const TCell* cells = T.Column(c);
      for (int k = 0; k < MarkedRowCount; ++k) {
        const TValue value = cells[MarkedRowList[k]].Value;
        if (least < 0 || value < least) least = value;
      }
    }
    Work += static_cast<std::int64_t>(bound) * MarkedRowCount;
    return least;
  }

  // The shift of AdjustMatrix, keeping the zero sets in step. Only the cells of the marked
  // lines are visited: few, as a rule.
  void ShiftInSets(TValue amount, int bound) {
    for (int k = 0; k < MarkedColumnCount; ++k) {
      const int c = MarkedColumnList[k];
      TCell* cells = T.Column(c);
      for (int r = 1; r < bound; ++r) {
        if (Has(MarkedRows, r)) continue;
        if (cells[r].Value == 0) ResetZero(c, r);
        cells[r].Value += amount;
      }
    }
    for (int c = 1; c < bound; ++c) {
      if (Has(MarkedColumns, c)) continue;
      TCell* cells = T.Column(c);
      for (int k = 0; k < MarkedRowCount; ++k) {
        const int r = MarkedRowList[k];
        cells[r].Value -= amount;
        if (cells[r].Value == 0) SetZero(c, r);
      }
    }
    Work += static_cast<std::int64_t>(bound) * (MarkedColumnCount + MarkedRowCount);
  }

  // ---- Cycles ----
  //
  // The state an iteration starts from is its zero set: the stars, the crosses, whether
  // the assignment completes or stalls, and the marked lines all follow from the zeros
  // alone; only the amount also reads the Values. The adjustment of iteration j shifts
  // each cell by a_j * s_j, with s_j = 1 in an unmarked row of a marked column, -1 in a
  // marked row of an unmarked column, else 0.
  //
  // Suppose iteration t starts from the zero set of iteration t - p, and the p iterations
  // from t - p on are to be repeated with the same lines and amounts: step j (0 <= j < p)
  // starts from W_j = V_t + sum of a_i s_i over i < j, and one such cycle moves every
  // cell by D = sum of a_j s_j. If the k-th repetition (k = 0, 1, ...) starts from
  // V_t + k D, its step j starts from W_j + k D, and it takes the recorded decisions when
  //   - its zero set is the recorded Z_j: a cell of Z_j needs W_j = 0 and D = 0; any
  //     other cell needs W_j + k D > 0, true for every k when D >= 0 and W_j > 0, and for
  //     k <= (W_j - 1) / -D when D < 0;
  //   - its amount is the recorded a_j: below the cap, every marked-row, unmarked-column
  //     cell stays at a_j or more (k <= (W_j - a_j) / -D where D < 0) and one of them that
  //     holds exactly a_j has D = 0, so the least stays a_j; at the cap, every such cell
  //     stays at the cap or more (k <= (W_j - cap) / -D where D < 0), so the cap stays in
  //     force.
  // Each condition is linear in k, so checking k = 0 and the bounds above gives the largest
  // count m of repetitions that, by induction on k and j, the routines would make with
  // exactly those decisions: they reach V_t + m D at iteration t + m p, the zero set there
  // being whatever it is. Every adjustment lowers the sum of the Values, and the Values of
  // a cycle sum to D's total, -N times the sum of its amounts, below 0: some cell has D < 0
  // and bounds m. The capped-repeat shortcut is p = 1.

  static constexpr int MostPeriod = 8;

  struct TRecorded {
    std::uint64_t Key;              // ZeroKey of the zero set the iteration started from
    std::vector<TBits> Zeros;       // that zero set, by rows (1..N)
    TBits Rows;                     // the marked lines
    TBits Columns;
    TValue Amount;
  };

  TRecorded History[MostPeriod];
  int Recorded;  // how many iterations History holds, up to MostPeriod; the last at Slot(0)
  int Newest;    // the slot of the last one recorded

  TRecorded& Slot(int back) { return History[(Newest - back + MostPeriod) % MostPeriod]; }

  void Record(std::uint64_t key, TValue amount, int bound) {
    Newest = (Newest + 1) % MostPeriod;
    TRecorded& entry = History[Newest];
    entry.Key = key;
    entry.Zeros.resize(static_cast<std::size_t>(bound));
    for (int r = 1; r < bound; ++r) Copy(entry.Zeros[r], ZerosOfRow[r]);
    Copy(entry.Rows, MarkedRows);
    Copy(entry.Columns, MarkedColumns);
    entry.Amount = amount;
    if (Recorded < MostPeriod) ++Recorded;
    Work += bound;
  }

  bool SameZeros(const TRecorded& entry, int bound) {
    for (int r = 1; r < bound; ++r)
      for (int w = 0; w < Used; ++w)
        if (entry.Zeros[r][w] != ZerosOfRow[r][w]) return false;
    return true;
  }

  // The period p of a cycle the loop has just closed (the current zero set is that of the
  // iteration p back), or 0.
  int ClosedPeriod(std::uint64_t key, int bound) {
    for (int p = 1; p <= Recorded; ++p) {
      const TRecorded& entry = Slot(p - 1);
      if (entry.Key == key && SameZeros(entry, bound)) return p;
    }
    return 0;
  }

  // The cycle of the last `period` iterations, step j from the oldest: the shift of step j
  // at (c, r) is ColumnShift[j][c] - RowShift[j][r] (its amount on the marked lines, else
  // 0), and the whole cycle's is ColumnDrift[c] - RowDrift[r]. Only the cells of the lines
  // marked in some step (the active ones) ever move.
  const TRecorded* CycleStep[MostPeriod];
  TValue ColumnShift[MostPeriod][MatrixSize];
  TValue RowShift[MostPeriod][MatrixSize];
  TValue ColumnDrift[MatrixSize];
  TValue RowDrift[MatrixSize];
  bool ActiveColumn[MatrixSize];
  int ActiveRowList[MatrixSize];
  int ActiveRowCount;

  void DescribeCycle(int period, int bound) {
    for (int j = 0; j < period; ++j) CycleStep[j] = &Slot(period - 1 - j);
    ActiveRowCount = 0;
    for (int i = 1; i < bound; ++i) {
      ColumnDrift[i] = 0;
      RowDrift[i] = 0;
      for (int j = 0; j < period; ++j) {
        const TValue amount = CycleStep[j]->Amount;
        ColumnShift[j][i] = Has(CycleStep[j]->Columns, i) ? amount : 0;
        RowShift[j][i] = Has(CycleStep[j]->Rows, i) ? amount : 0;
        ColumnDrift[i] += ColumnShift[j][i];
        RowDrift[i] += RowShift[j][i];
      }
      ActiveColumn[i] = ColumnDrift[i] != 0;
      if (RowDrift[i] != 0) ActiveRowList[ActiveRowCount++] = i;
    }
    Work += static_cast<std::int64_t>(period) * bound;
  }

  // Calls visit(c, r) for every cell that some step of the cycle shifts: every cell of an
  // active column, and the cells of the active rows in the other columns.
  template <typename TVisit>
  void ForEachActiveCell(int bound, TVisit&& visit) {
    for (int c = 1; c < bound; ++c) {
      if (ActiveColumn[c]) {
        for (int r = 1; r < bound; ++r) visit(c, r);
        Work += bound;
      } else {
        for (int k = 0; k < ActiveRowCount; ++k) visit(c, ActiveRowList[k]);
        Work += ActiveRowCount;
      }
    }
  }

  // The largest count of repetitions of the cycle described that take the same decisions
  // (see above), at most `most`. A cell that no step shifts keeps its Value, which the
  // recorded steps saw, and lies in no step's amount search: only the active cells count.
  std::int64_t SafeRepetitions(int period, std::int64_t most, int bound) {
    TValue leastShifted[MostPeriod];
    bool steady[MostPeriod];  // a cell holding the amount, below the cap, with drift 0
    for (int j = 0; j < period; ++j) {
      leastShifted[j] = -1;
      steady[j] = false;
    }
    std::int64_t count = most;
    bool possible = true;
    // k <= room / -drift for every k below the count: count <= room / -drift + 1. That is
    // below the count exactly when room < (count - 1) * -drift, which the multiplication
    // tells without a division for most cells (room is 0 or more where it matters).
    const auto bound_by = [&count](TValue room, TValue drift) {
      if (drift >= 0) return;
      std::int64_t product = 0;
      if (room < 0 || __builtin_mul_overflow(count - 1, -drift, &product) || room < product) {
        const std::int64_t limit = room < 0 ? 0 : room / -drift + 1;
        if (limit < count) count = limit;
      }
    };
    ForEachActiveCell(bound, [&](int c, int r) {
      if (!possible) return;
      const TValue drift = ColumnDrift[c] - RowDrift[r];
      TValue value = T.At(c, r).Value;
      for (int j = 0; j < period; ++j) {
        if (Has(CycleStep[j]->Zeros[r], c)) {
          if (value != 0 || drift != 0) possible = false;
        } else {
          if (value <= 0) possible = false;
          bound_by(value - 1, drift);
        }
        if (RowShift[j][r] != 0 && ColumnShift[j][c] == 0) {  // in the amount's search
          const TValue amount = CycleStep[j]->Amount;
          if (leastShifted[j] < 0 || value < leastShifted[j]) leastShifted[j] = value;
          if (value == amount && drift == 0 && amount < AdjustmentCap) steady[j] = true;
          bound_by(value - amount, drift);
        }
        value += ColumnShift[j][c] - RowShift[j][r];
      }
    });
    if (!possible) return 0;
    for (int j = 0; j < period; ++j) {
      const TValue amount = CycleStep[j]->Amount;
      if (amount < AdjustmentCap ? leastShifted[j] != amount || !steady[j] : leastShifted[j] < AdjustmentCap)
        return 0;
    }
    return count < 0 ? 0 : count;
  }

  // Applies `count` repetitions of the cycle described: every active cell moves by count
  // times the cycle's drift, and the zero sets follow.
  void ApplyCycles(std::int64_t count, int bound) {
    ForEachActiveCell(bound, [this, count](int c, int r) {
      TValue& value = T.At(c, r).Value;
      const bool wasZero = value == 0;
      value += count * (ColumnDrift[c] - RowDrift[r]);
      if (wasZero && value != 0) ResetZero(c, r);
      if (!wasZero && value == 0) SetZero(c, r);
    });
  }

  // ---- Marks for an observer, and the finish ----

  // The marks the routines leave at this point of the iteration: StarMark on the stars,
  // CrossMark on every other zero in a starred row or column, BlankMark elsewhere; the
  // line marks when `lines`, else blank.
  void WriteLoopMarks(bool lines, int bound) {
    for (int c = 1; c < bound; ++c) {
      TCell* cells = T.Column(c);
      const bool starredColumn = Has(StarredColumns, c);
      const int starRow = Stars.StarRowOfColumn[c];
      for (int r = 1; r < bound; ++r)
        cells[r].Mark = starRow == r                                                     ? StarMark
                        : cells[r].Value == 0 && (starredColumn || Has(StarredRows, r)) ? CrossMark
                                                                                         : BlankMark;
    }
    T.At(0, 0).Mark = BlankMark;
    for (int i = 1; i < bound; ++i) {
      T.At(0, i).Mark = lines && Has(MarkedRows, i) ? LineMark : BlankMark;
      T.At(i, 0).Mark = lines && Has(MarkedColumns, i) ? LineMark : BlankMark;
    }
  }

  // Before a stall is finished: every zero whose row and column hold no star yet is
  // starred, column by column, lowest row first. Zeros cost nothing to the shortest paths
  // that follow, and on a matrix full of zeros this leaves them nothing to do.
  void StarFreeZerosInSets(int bound) {
    TBits freeRows;
    for (int w = 0; w < Used; ++w) freeRows[w] = ~StarredRows[w];
    for (int c = 1; c < bound; ++c) {
      if (Stars.StarRowOfColumn[c] != 0) continue;
      for (int w = 0; w < Used; ++w) {
        const std::uint64_t candidates = ZerosOfColumn[c][w] & freeRows[w];
        if (candidates == 0) continue;
        const int r = w * 64 + std::countr_zero(candidates);
        Stars.StarRowOfColumn[c] = r;
        Stars.StarColumnOfRow[r] = c;
        Reset(freeRows, r);
        break;
      }
    }
  }

  // What an iteration costs besides its passes over lines and bit sets, in units of the
  // budget: about as much as visiting a hundred cells.
  static constexpr std::int64_t IterationWork = 100;

  // The iterations have a count the observer sees as an int; cycles taken at once stop
  // short of it, and the budget ends the loop before it is reached.
  static constexpr int MostIterations = INT_MAX / 2;
};

TWindowLoop::TWindowLoop(const TTableauView& tableau) : tableau_(tableau), state_(new TState(tableau)) {}

TWindowLoop::~TWindowLoop() = default;

// The marks of rows and columns 0..N blank, as ClearMarks leaves WorkMatrix.
void ClearTableauMarks(const TTableauView& tableau) {
  for (int c = 0; c <= tableau.Order; ++c) {
    TCell* cells = tableau.Column(c);
    for (int r = 0; r <= tableau.Order; ++r) cells[r].Mark = BlankMark;
  }
}

namespace {
std::atomic<std::int64_t> LoopRuns{0};
}  // namespace

const TStars& TWindowLoop::Run(TProblemType type, TCalculationObserver* observer) {
  LoopRuns.fetch_add(1, std::memory_order_relaxed);
  TState& s = *state_;
  const int order = tableau_.Order;
  const int bound = order + 1;
  const std::int64_t budget = WorkBudget(order);
  if (observer != nullptr) observer->Watch(tableau_);
  s.PrepareInSets(type, bound);
  if (observer != nullptr) {
    ClearTableauMarks(tableau_);
    observer->Prepared();
  }
  s.Work = static_cast<std::int64_t>(bound) * bound;
  s.Recorded = 0;
  s.Newest = 0;
  iteration_ = 0;
  const auto finish = [&](TStall kind) -> const TStars& {
    s.StarFreeZerosInSets(bound);
    Finish(s.Stars, observer);
    if (observer != nullptr) observer->StallResolved(kind, iteration_);
    return s.Stars;
  };
  s.KeyKept = false;
  for (;;) {
    ++iteration_;
    s.Work += TState::IterationWork;
    const bool assigned = s.AssignZeros(bound);
    if (observer != nullptr) {
      s.WriteLoopMarks(false, bound);
      observer->ZerosAssigned(iteration_);
    }
    if (!assigned) return finish(TStall::CompetingZeros);
    if (s.StarCount == order) break;
    if (s.Work > budget || iteration_ >= TState::MostIterations) return finish(TStall::WorkBudget);

    s.MarkLinesInSets(bound);
    const TValue least = s.LeastInMarkedRows(bound);
    if (least == 0) {
      // No Value would change: the next iteration would repeat this one exactly.
      if (observer != nullptr) {
        s.WriteLoopMarks(true, bound);
        observer->MatrixAdjusted(iteration_, 0);
      }
      return finish(TStall::ZeroAmount);
    }
    const TValue amount = least < AdjustmentCap ? least : AdjustmentCap;
    if (observer != nullptr) s.WriteLoopMarks(true, bound);
    if (!s.KeyKept) s.KeepZeroKey(bound);
    s.Record(s.ZeroKey, amount, bound);
    s.ShiftInSets(amount, bound);
    if (observer != nullptr) observer->MatrixAdjusted(iteration_, amount);

    const int period = s.ClosedPeriod(s.ZeroKey, bound);
    if (period > 0) {
      s.DescribeCycle(period, bound);
      const std::int64_t count = s.SafeRepetitions(period, (TState::MostIterations - iteration_) / period, bound);
      if (count > 0) {
        s.ApplyCycles(count, bound);
        iteration_ += static_cast<int>(count * period);
        if (observer != nullptr) observer->CyclesRepeated(iteration_, period, count);
      }
    }
  }
  WriteFinalMarks(tableau_, s.Stars);
  return s.Stars;
}

}  // namespace solver_detail

std::int64_t WindowLoopRuns() { return solver_detail::LoopRuns.load(std::memory_order_relaxed); }
