// How often the work budget ends the calculation loop on random matrices of every kind:
// for each kind of bench_matrices.h, every order from 1 to 30 and every tenth from 40 to
// 200, SAMPLES seeds (default 100; a tenth of that from order 40 on), both problem types.
// Prints, per kind and in all, how many calculations there were and how many reached
// WorkBudget (solver/method.h) and were finished by shortest paths from there.
//
//   budget_figure [SAMPLES]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_matrices.h"
#include "method.h"

namespace {

std::int32_t Entered[MatrixSize][MatrixSize];

class TBudgetWatch : public TCalculationObserver {
 public:
  bool Reached = false;
  void StallResolved(TStall kind, int) override { Reached = Reached || kind == TStall::WorkBudget; }
};

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 100;
  if (samples < 1) {
    std::fprintf(stderr, "usage: budget_figure [SAMPLES]\n");
    return 2;
  }
  long long all = 0;
  long long reachedAll = 0;
  for (const auto& kind : bench::Kinds) {
    long long count = 0;
    long long reached = 0;
    for (int order = 1; order <= MaxOrder; order += order < 30 ? 1 : 10) {
      const int seeds = order < 40 ? samples : (samples + 9) / 10;
      for (int seed = 0; seed < seeds; ++seed) {
        bench::MakeMatrix(kind.Kind, order, Entered, bench::Seed + 1'000'003ULL * seed + order);
        for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
          LoadMatrix(order, [](int c, int r) { return Entered[c][r]; });
          TBudgetWatch watch;
          Calculate(type, &watch);
          ++count;
          reached += watch.Reached ? 1 : 0;
        }
      }
    }
    std::printf("%-20s %8lld calculations, the budget reached %lld times\n", std::string(kind.Name).c_str(),
                count, reached);
    all += count;
    reachedAll += reached;
  }
  std::printf("%-20s %8lld calculations, the budget reached %lld times\n", "all kinds", all, reachedAll);
  return 0;
}
