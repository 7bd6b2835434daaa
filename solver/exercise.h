// Exercises for teachers: a matrix of whole numbers whose solution by the classic method
// takes exactly a given number of adjustments and has exactly one optimal assignment. The
// same seed gives the same matrices.
//
// "Exactly K adjustments" holds for the classic method as SolveClassic does it: lines
// through the rows and columns the marking reaches from the chosen independent zeros. A
// student who covers the zeros by another smallest set of lines may take another number
// of adjustments; AdjustmentsOverEveryCover counts them all, and the generator prefers
// exercises where every smallest cover takes K.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "classic_method.h"
#include "problem.h"

// The rows and the columns an exercise may have: sizes solved by hand.
inline constexpr int ExerciseMinOrder = 2;
inline constexpr int ExerciseMaxOrder = 10;
// Entries run from ExerciseLowest to ExerciseHighest unless asked otherwise, and never
// beyond ExerciseLimit either way.
inline constexpr TValue ExerciseLowest = 0;
inline constexpr TValue ExerciseHighest = 99;
inline constexpr TValue ExerciseLimit = 9999;
// The matrices the search may solve for one exercise before it gives up.
inline constexpr int ExerciseSearchBudget = 500'000;
// The matrices AdjustmentsOverEveryCover may follow for one exercise before it gives up.
inline constexpr int ExerciseCoverBudget = 5'000;

// No classic solution of a square of order N (with forbidden cells or not) takes more
// adjustments than this: (N - 1) (N - 2) / 2 from N = 2 on, 0 below. A theorem, not what a
// search found; it need not be reached.
//
// Proof. After the reduction every row and every column holds a zero (a row's zero from
// the row reduction stays one: its column's least number is that 0). So the zeros are not
// covered by one line when N >= 2, and the first set of independent zeros has at least 2.
// SolveClassic only grows the set of chosen zeros (an adjustment keeps every chosen zero:
// it lies under one line), so a row or a column without a chosen zero has had none since
// the start. Call a phase the iterations with the same number v of chosen zeros; in each
// iteration that adjusts, no zero can be added, so the marking reaches no column without a
// chosen zero, and every marked column holds a chosen zero whose row is marked.
//  (a) A row without a chosen zero keeps the zero it had after the reduction: it is always
//      marked, its zeros lie in marked columns, and a cell of a marked row and a marked
//      column lies under one line, which an adjustment leaves alone. So every iteration
//      that adjusts marks at least one column.
//  (b) A column without a chosen zero keeps its zero from the reduction as well: it is
//      never marked, so its zeros lie in unmarked rows, again under one line. That row
//      holds a chosen zero and is never marked while the phase lasts (its zero would mark
//      the column). So at most v - 1 rows with a chosen zero are marked, and as many
//      columns.
//  (c) Within a phase the chosen zeros stay the same, and so does every zero the marking
//      used (those of marked rows, under one line, and the chosen ones). The marking, a
//      closure, marks again all it marked before, and also the column of the new zero at
//      the least uncovered cell (a marked row, an unmarked column). So the marked columns
//      grow by one at least from one adjustment of a phase to the next.
// By (a)-(c) the adjustments of a phase mark 1, 2, ..., at most v - 1 columns: at most
// v - 1 of them. The phases have v = 2 .. N - 1 at most, and the last (v = N) adjusts
// nothing: 1 + 2 + ... + (N - 2) = (N - 1) (N - 2) / 2 adjustments in all.
constexpr int ExerciseAdjustmentBound(int order) { return order < 2 ? 0 : (order - 1) * (order - 2) / 2; }

// The adjustments an exercise of order N is found with within seconds from most seeds, as
// bench/exercise_reach measures it on squares of numbers 0..99 (fewer numbers or forbidden
// cells may take more): K up to this; above it, now and then or never. Strict exercises
// with more than N - 2 adjustments have several smallest covers in some iteration, which
// must all agree (see LooseZeros in exercise.cpp): these are rare.
constexpr int ExerciseTypicalReach(int order, bool strict) {
  if (order <= 5) return ExerciseAdjustmentBound(order);
  if (strict) return 6;
  return order <= 7 ? ExerciseAdjustmentBound(order) : order == 8 ? 19 : order == 9 ? 22 : 28;
}

// The most forbidden cells a rows x columns exercise may have: every row and column must
// keep an allowed cell for an assignment, and one assignment takes min(rows, columns).
constexpr int ExerciseMaxForbidden(int rows, int columns) {
  return rows * columns - (rows < columns ? rows : columns);
}

// What a teacher asks for.
struct TExerciseRequest {
  int Rows = 4;
  int Columns = 4;
  int Adjustments = 0;
  TProblemType Type = TProblemType::Minimum;
  int Forbidden = 0;  // cells that hold no number ("-"): 0..ExerciseMaxForbidden
  TValue Lowest = ExerciseLowest;
  TValue Highest = ExerciseHighest;  // > Lowest
  // Only exercises whose every smallest cover of the zeros takes the same number of
  // adjustments; otherwise they are preferred: once another is found, a tenth of the
  // budget more is spent on one, and the first is taken when none is found.
  bool Strict = false;
};

// The adjustments the classic method takes from a matrix when every smallest set of
// lines covering its zeros may be chosen in every iteration: the least and the most.
// Complete is false when the budget ran out first (Least and Most then mean nothing).
struct TCoverCounts {
  int Least = 0;
  int Most = 0;
  bool Complete = true;
  int Visited = 0;  // matrices followed
  bool Same() const { return Complete && Least == Most; }
};

// Over every smallest cover of the zeros of `reduced` (a nonnegative matrix such as
// TClassicSolution::Reduced whose problem has an assignment avoiding its forbidden cells):
// every such cover and the adjustment it makes, followed to the end.
TCoverCounts AdjustmentsOverEveryCover(const TSquareMatrix& reduced, int budget = ExerciseCoverBudget);

struct TExercise {
  TProblem Problem;           // Rows x Columns as the request asked, of the requested type
  TClassicSolution Solution;  // its classic solution: Adjustments() == the request's
  TCoverCounts Covers;        // over every smallest cover
};

// Searches for an exercise from `random` (the same state gives the same exercise): a local
// search from random matrices, a cell at a time, towards the adjustments asked, one
// optimum and (for Strict, or once one is found) few loose zeros, with returns to the
// closest matrix met and fresh starts; every matrix with the count and the optimum right
// has its covers followed. Nothing when `budget` matrices, solved or followed, gave none
// (none whose every cover agrees, when Strict). Requires the request to be valid: rows and
// columns in ExerciseMinOrder..ExerciseMaxOrder, Adjustments in 0..ExerciseAdjustmentBound
// of the larger, Forbidden in 0..ExerciseMaxForbidden, ExerciseLimit >= Highest > Lowest >=
// -ExerciseLimit.
std::optional<TExercise> GenerateExercise(const TExerciseRequest& request, std::mt19937_64& random,
                                          int budget = ExerciseSearchBudget);
