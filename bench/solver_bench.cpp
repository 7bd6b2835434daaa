// Whole calculations at order 200: the load of WorkMatrix from the entered numbers and
// Calculate, for both problem types and six kinds of matrix.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_matrices.h"
#include "method.h"

namespace {

std::int32_t Entered[MatrixSize][MatrixSize];

void Load(int order) {
  MatrixBound = order + 1;
  for (int c = 1; c <= order; ++c)
    for (int r = 1; r <= order; ++r) {
      WorkMatrix[c][r].Value = Entered[c][r];
      CostMatrix[c][r] = Entered[c][r];
    }
}

void Solve(benchmark::State& state, bench::TKind kind, TProblemType type) {
  bench::MakeMatrix(kind, bench::Order, Entered);
  std::int64_t total = 0;
  for (auto _ : state) {
    Load(bench::Order);
    total = Calculate(type);
    benchmark::DoNotOptimize(total);
  }
  state.counters["total"] = static_cast<double>(total);
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& kind : bench::Kinds)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const std::string name = std::string(kind.Name) +
                               (type == TProblemType::Minimum ? "/Minimum" : "/Maximum");
      benchmark::RegisterBenchmark(name.c_str(), Solve, kind.Kind, type)
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
