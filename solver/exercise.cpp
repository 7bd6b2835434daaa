#include "exercise.h"

#include <cstdlib>
#include <random>

namespace {

// How far a matrix is from the exercise asked: the adjustments missing or too many, and
// one more while the optimum is not unique.
int Distance(const TSquareMatrix& m, int adjustments, TProblemType type) {
  const TClassicSolution s = SolveClassic(type, m);
  const int distance = 2 * std::abs(s.Adjustments() - adjustments);
  return distance + (CountZeroAssignments(s.Final, 1) == 1 ? 0 : 1);
}

}  // namespace

std::optional<TSquareMatrix> GenerateExercise(int order, int adjustments, std::uint64_t seed, TProblemType type,
                                              int attempts) {
  if (order < ExerciseMinOrder || order > ExerciseMaxOrder || adjustments < 0) return std::nullopt;
  std::mt19937_64 random(seed);
  const auto entry = [&random] { return static_cast<TValue>(random() % (ExerciseLargestEntry + 1)); };
  const auto cell = [&random, order] { return static_cast<std::size_t>(random() % static_cast<unsigned>(order * order)); };
  // Restarts now and then, so that a search stuck far from the count begins again.
  constexpr int restartAfter = 400;
  TSquareMatrix m(order);
  int distance = 0;
  for (int tried = 0; tried < attempts; ++tried) {
    if (tried % restartAfter == 0) {
      for (TValue& value : m.Values) value = entry();
      distance = Distance(m, adjustments, type);
      if (distance == 0) return m;
      continue;
    }
    const std::size_t at = cell();
    const TValue kept = m.Values[at];
    m.Values[at] = entry();
    const int changed = Distance(m, adjustments, type);
    if (changed == 0) return m;
    if (changed <= distance) {
      distance = changed;
    } else {
      m.Values[at] = kept;
    }
  }
  return std::nullopt;
}
