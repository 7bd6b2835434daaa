// Pieces of the method shared by the solver's own files; not part of its contract.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "matrices.h"
#include "method.h"
#include "shortest_paths.h"

// Marks a routine whose loops vectorise: on x86-64 it is also built for AVX2 and AVX-512,
// and the widest copy the processor runs is picked at load time, so the program still
// runs on every x86-64 processor. A build may define it itself, e.g. empty to measure
// the plain copy.
#if !defined(HUNGARIAN_WIDE_CLONES) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HUNGARIAN_WIDE_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#elif !defined(HUNGARIAN_WIDE_CLONES)
#define HUNGARIAN_WIDE_CLONES
#endif

namespace solver_detail {

// The adjustment amount starts here: an adjustment shifts the matrix by at most this much.
inline constexpr TValue AdjustmentCap = 1'000'000;

// Steps 1 and 2 of AdjustMatrix: the least Value of the marked rows in the unmarked
// columns, or AdjustmentCap when that least Value is AdjustmentCap or more.
TValue AdjustmentAmount();
// The least Value of the marked rows in the unmarked columns, or `start` when that is
// less; AdjustmentAmount is CappedLeastShifted(AdjustmentCap).
TValue CappedLeastShifted(TValue start);
// Steps 3 and 4 of AdjustMatrix with the given amount: subtract it in the marked rows'
// unmarked columns, add it in the unmarked rows' marked columns.
void ShiftMarkedLines(TValue amount);

// AssignSingleZeros, returning how many zeros it starred.
int AssignSingleZerosCounted();

// The one reduction of the solver: MaxToMin when `maximum` (fused: each row's largest
// entry minus each entry, the overall largest cancelling out), then each row loses its
// least Value and each column, after that, its own; exactly the Values MaxToMin and
// ReduceMatrix leave. `rowReference` (indices 1..N) receives each row's least Value
// (minimising) or largest entry (maximising). When `columnZeros` is given, it receives for
// each column c the bits of the rows r with a zero (bit r of word r / 64 of
// columnZeros[c]), and `zerosInColumn[c]` their count. Requires the order at most MaxOrder
// when `columnZeros` is given.
using TBits = std::array<std::uint64_t, (MatrixSize + 63) / 64>;
void Reduce(const TTableauView& tableau, bool maximum, TValue* rowReference, TBits* columnZeros = nullptr,
            int* zerosInColumn = nullptr, TValue* columnLeast = nullptr);

// The assignment as two index arrays: StarRowOfColumn[c] is the row of column c's star
// and StarColumnOfRow[r] the column of row r's star, 0 where there is none.
struct TStars {
  int StarRowOfColumn[MatrixSize];
  int StarColumnOfRow[MatrixSize];
};

// Writes the marks of a finished calculation from a complete assignment: StarMark on the
// assigned cells, CrossMark on every other zero, BlankMark elsewhere and on every line
// mark of rows and columns 0..N. This is exactly what ClearMarks followed by the
// single-zero calls leaves when they complete an assignment.
void WriteFinalMarks(const TTableauView& tableau, const TStars& stars);

// The bookkeeping of the shortest-path finish (augmenting.cpp), made when a loop first
// needs it.
struct TFinishState;
struct TFinishStateDelete {
  void operator()(TFinishState* state) const;
};

// Every mark of rows and columns 0..N blank, as ClearMarks leaves WorkMatrix.
void ClearTableauMarks(const TTableauView& tableau);

// One calculation of the window's method on a tableau of order at most MaxOrder: the
// preparation and the calculation loop on bit sets of the zeros (fast_loop.cpp), finished
// where it stalls by shortest augmenting paths (augmenting.cpp). It owns all of its
// bookkeeping, sized to the order; the tableau is the caller's. Calculate is one run on
// WorkMatrix; a solver object runs one on a tableau of its own.
class TWindowLoop {
 public:
  // Requires 0 <= tableau.Order <= MaxOrder; the tableau outlives the loop.
  explicit TWindowLoop(const TTableauView& tableau);
  ~TWindowLoop();
  TWindowLoop(const TWindowLoop&) = delete;
  TWindowLoop& operator=(const TWindowLoop&) = delete;

  // The build of the finish's search (path_search.h) to use: each decides exactly alike;
  // tests run every version the processor has. Returns false, changing nothing, when the
  // processor cannot run `version`.
  bool UseSearchVersion(TScanVersion version);

  // The preparation (MaxToMin when maximising, ReduceMatrix, ClearMarks when watched) and
  // the loop, telling `observer` each step with the marks written into the tableau as the
  // routines would leave them. Returns the stars of the finished assignment; Iterations()
  // tells how many iterations it took. Run once per loop object.
  const TStars& Run(TProblemType type, TCalculationObserver* observer);
  int Iterations() const { return iteration_; }

 private:
  struct TState;  // the loop's bookkeeping (fast_loop.cpp)
  TTableauView tableau_;
  std::unique_ptr<TState> state_;
  std::unique_ptr<TFinishState, TFinishStateDelete> finisher_;
  TScanVersion version_ = TScanVersion::Widest;
  int iteration_ = 0;

  // Completes a partial assignment on zeros into an optimal one by shortest augmenting
  // paths and leaves the tableau as a finished calculation does. The caller has starred
  // every zero whose row and column held no star (what FreeZerosStarred tells the
  // observer); the finish is correct without that, but slower. An observer is told each
  // step (FreeZerosStarred, PathAugmented); without one the finish costs nothing more.
  void Finish(TStars& stars, TCalculationObserver* observer);
};

}  // namespace solver_detail
