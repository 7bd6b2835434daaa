// Exercises for teachers: a matrix of small whole numbers whose solution by the classic
// method takes exactly a given number of adjustments and has exactly one optimal
// assignment. The same seed gives the same matrix.
#pragma once

#include <cstdint>
#include <optional>

#include "classic_method.h"

// The orders an exercise may have: sizes solved by hand.
inline constexpr int ExerciseMinOrder = 2;
inline constexpr int ExerciseMaxOrder = 10;
// Entries run from 0 to this.
inline constexpr TValue ExerciseLargestEntry = 99;

// The most adjustments asked of an order: an order-2 matrix is always assigned right after
// its reduction, an order-3 one after at most one adjustment; above, the limits are those
// the search below reaches within a fraction of a second from any seed.
constexpr int ExerciseMaxAdjustments(int order) {
  constexpr int limits[] = {0, 0, 0, 1, 3, 5, 7, 9, 11, 12, 12};
  return order < 0 || order > ExerciseMaxOrder ? 0 : limits[order];
}

// Searches from `seed` for an order x order matrix of entries 0..99 whose classic solution
// (minimising, or maximising with `type`) makes exactly `adjustments` adjustments and has
// a unique optimum: random matrices, each changed a cell at a time towards the count
// asked. Nothing when `attempts` solutions tried found none.
std::optional<TSquareMatrix> GenerateExercise(int order, int adjustments, std::uint64_t seed, TProblemType type,
                                              int attempts = 200'000);
