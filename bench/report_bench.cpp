// The report of one calculation at order 200: the watched rerun that records it and the
// HTML document drawn from it, for both problem types and every kind of matrix of the
// solver's benchmark; and the same for the classic method, its solution and its document.
// The counter "bytes" is the size of the document, "iterations" the classic method's.
#include <benchmark/benchmark.h>

#include <string>

#include "StepRecord.h"
#include "HtmlReport.h"
#include "classic_method.h"
#include "bench_matrices.h"

namespace {

std::int32_t Entered[MatrixSize][MatrixSize];

void Report(benchmark::State& state, bench::TKind kind, TProblemType type) {
  bench::MakeMatrix(kind, bench::Order, Entered);
  TStepInput input;
  input.Problem.Type = type;
  input.Problem.Rows = input.Problem.Columns = bench::Order;
  for (int r = 1; r <= bench::Order; ++r)
    for (int c = 1; c <= bench::Order; ++c) input.Problem.Entries.push_back(Entered[c][r]);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string html = RenderHtmlReport(RecordWindow(input));
    bytes = html.size();
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void ClassicReport(benchmark::State& state, bench::TKind kind, TProblemType type) {
  bench::MakeMatrix(kind, bench::Order, Entered);
  TStepInput input;
  input.Problem.Type = type;
  input.Problem.Rows = input.Problem.Columns = bench::Order;
  for (int r = 1; r <= bench::Order; ++r)
    for (int c = 1; c <= bench::Order; ++c) input.Problem.Entries.push_back(Entered[c][r]);
  std::size_t bytes = 0;
  std::size_t iterations = 0;
  for (auto _ : state) {
    const TStepRecord record = RecordClassic(input);
    const std::string html = RenderHtmlReport(record);
    bytes = html.size();
    iterations = static_cast<std::size_t>(record.Iterations);
    benchmark::DoNotOptimize(html.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["iterations"] = static_cast<double>(iterations);
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& kind : bench::Kinds)
    for (const auto type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const std::string name = "report " + std::string(kind.Name) +
                               (type == TProblemType::Minimum ? "/Minimum" : "/Maximum");
      benchmark::RegisterBenchmark(name.c_str(), Report, kind.Kind, type)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("classic " + name).c_str(), ClassicReport, kind.Kind, type)
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
