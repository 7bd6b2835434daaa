// Whole calculations: the load of WorkMatrix from the entered numbers and Calculate, for
// both problem types and every kind of matrix at order 200, and for the crafted cases of
// bench/cases/ (least total), as they stand and embedded into larger orders.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_matrices.h"
#include "crafted_cases.h"
#include "method.h"

namespace {

std::int32_t Entered[MatrixSize][MatrixSize];

void Load(int order) {
  LoadMatrix(order, [](int c, int r) { return Entered[c][r]; });
}

void Run(benchmark::State& state, int order, TProblemType type) {
  std::int64_t total = 0;
  for (auto _ : state) {
    Load(order);
    total = Calculate(type);
    benchmark::DoNotOptimize(total);
  }
  state.counters["total"] = static_cast<double>(total);
}

void Solve(benchmark::State& state, bench::TKind kind, TProblemType type) {
  bench::MakeMatrix(kind, bench::Order, Entered);
  Run(state, bench::Order, type);
}

void SolveCrafted(benchmark::State& state, const bench::TSquare& matrix) {
  bench::ToCosts(matrix, Entered);
  Run(state, matrix.Order, TProblemType::Minimum);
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
  static const auto cases = bench::CraftedCases(BENCH_CASES_DIR);
  for (const auto& crafted : cases)
    benchmark::RegisterBenchmark((crafted.Name + "/Minimum").c_str(), SolveCrafted, crafted.Matrix)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
