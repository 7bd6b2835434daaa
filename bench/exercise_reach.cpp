// How far the exercise search reaches at orders 6 to 8: for each order, ordinary and
// strict, K from 1 up, one search from the same seed for each K, timed. The climb stops
// at the first K not found, or found after more than LIMIT seconds (default 10); the line
// of an order gives the largest K found within the limit, the seconds it took, and, for
// the ordinary search, the largest K whose every cover agreed.
//
//   exercise_reach [LIMIT] [SEED]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "exercise.h"

int main(int argc, char** argv) {
  const double limit = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (limit <= 0) {
    std::fprintf(stderr, "usage: exercise_reach [LIMIT] [SEED]\n");
    return 2;
  }
  std::printf("order  search    bound  largest K  seconds  agreeing K  stopped at\n");
  for (int order = 6; order <= 8; ++order)
    for (const bool strict : {false, true}) {
      int reached = 0;
      int agreeing = 0;
      double seconds = 0;
      const char* stop = "the bound";
      int stoppedAt = 0;
      for (int k = 1; k <= ExerciseAdjustmentBound(order); ++k) {
        const TExerciseRequest request{.Rows = order, .Columns = order, .Adjustments = k, .Strict = strict};
        std::mt19937_64 random(seed);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<TExercise> exercise = GenerateExercise(request, random);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!exercise || took > limit) {
          stop = exercise ? "slow" : "none";
          stoppedAt = k;
          break;
        }
        reached = k;
        seconds = took;
        if (exercise->Covers.Same()) agreeing = k;
      }
      std::printf("%5d  %-8s  %5d  %9d  %7.2f  %10d  %s %d\n", order, strict ? "strict" : "ordinary",
                  ExerciseAdjustmentBound(order), reached, seconds, agreeing, stop, stoppedAt);
      std::fflush(stdout);
    }
  return 0;
}
