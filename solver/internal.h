// Pieces of the method shared by the solver's own files; not part of its contract.
#pragma once

#include <cstdint>

#include "matrices.h"
#include "method.h"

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
// less; AdjustmentAmount is LeastShiftedValue(AdjustmentCap).
TValue LeastShiftedValue(TValue start);
// Steps 3 and 4 of AdjustMatrix with the given amount: subtract it in the marked rows'
// unmarked columns, add it in the unmarked rows' marked columns.
void ShiftMarkedLines(TValue amount);

// AssignSingleZeros, returning how many zeros it starred.
int AssignSingleZerosCounted();

// The assignment as two index arrays: StarRowOfColumn[c] is the row of column c's star
// and StarColumnOfRow[r] the column of row r's star, 0 where there is none.
struct TStars {
  int StarRowOfColumn[MatrixSize];
  int StarColumnOfRow[MatrixSize];
};

// Completes a partial assignment on zeros into an optimal one and leaves WorkMatrix as a
// finished calculation does. The caller has starred every zero whose row and column held
// no star (what FreeZerosStarred tells the observer); the finish is correct without that,
// but slower. An observer is told each step (FreeZerosStarred,
// PathAugmented); without one the finish costs nothing more. See augmenting.cpp.
void FinishByShortestPaths(TStars& stars, TCalculationObserver* observer = nullptr);

// The shortest-path search is built once per vector width, and the widest the processor
// runs is used. Each decides exactly alike; tests run every version the processor has.
// Returns false, changing nothing, when the processor cannot run `version`.
enum class TSearchVersion { Widest, Avx512, Avx2, Plain };
bool UseSearchVersion(TSearchVersion version);

// Writes the marks of a finished calculation from a complete assignment: StarMark on the
// assigned cells, CrossMark on every other zero, BlankMark elsewhere and on every line
// mark of rows and columns 0..N. This is exactly what ClearMarks followed by the
// single-zero calls leaves when they complete an assignment.
void WriteFinalMarks(const TStars& stars);

// The calculation from a loaded matrix to a finished one: the preparation (MaxToMin when
// maximising, ReduceMatrix, ClearMarks when watched) and the calculation loop, telling
// `observer`, when there is one, each step with the marks written into WorkMatrix as the
// routines would leave them. See fast_loop.cpp.
struct TLoopResult {
  const TStars* Stars;  // the stars of the finished assignment
  int Iterations;
};
TLoopResult RunCalculation(TProblemType type, TCalculationObserver* observer);

}  // namespace solver_detail
