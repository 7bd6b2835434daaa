// The shortest-path solver (TShortestPathSolver) at large orders and on rectangular
// problems: the matrices that scripts/bench --large sets beside scipy's
// linear_sum_assignment.
//
//   large_bench --list
//       the names of the matrices, one a line
//   large_bench --time NAME BATCHES [--dump FILE]
//       solves matrix NAME in BATCHES batches of equally many solves (as many as fill
//       BatchSeconds, at least one) and prints, as one JSON object, the medians over the
//       batches of the processor and the wall-clock time of one solve in ms (the solver
//       built and run: the matrix is made beforehand) and the total; with --dump, first writes
//       the matrix to FILE for bench/scipy_large.py: the words rows, columns, 1 when
//       maximising, 1 when some cell is forbidden (int32 each), then the entries row by
//       row (int32), then, with forbidden cells, one byte per cell (1 = forbidden).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_matrices.h"
#include "shortest_paths.h"
#include "tie_families.h"

namespace {

struct TMatrix {
  std::string Name;
  std::string Kind;
  int Rows;
  int Columns;
  TProblemType Type;
  int ForbiddenPercent;
  std::optional<bench::TTies> Ties;  // a problem of tie_families.h instead of Kind
};

const char* const SquareKinds[] = {"random 0..1000000", "random 0..9", "c = i*j", "c = i*j mod 7", "all equal",
                                   "distances x 10^8"};

std::string TypeName(TProblemType type) { return type == TProblemType::Minimum ? "Minimum" : "Maximum"; }

std::vector<TMatrix> Matrices() {
  std::vector<TMatrix> out;
  for (const int n : {1000, 2000, 5000})
    for (const char* kind : SquareKinds)
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum})
        out.push_back({std::string(kind) + " " + std::to_string(n) + "/" + TypeName(type), kind, n, n, type, 0, {}});
  // With forbidden cells: every kind at 1 000 and 3 000 (but c = i*j, which scipy takes
  // minutes over beyond 1 000), the quicker kinds at 5 000.
  for (const int n : {1000, 3000, 5000})
    for (const int percent : {1, 50, 90})
      for (const char* kind : SquareKinds) {
        const std::string name = kind;
        if ((n > 1000 && name == "c = i*j") ||
            (n == 5000 && name != "random 0..9" && name != "all equal" && name != "c = i*j mod 7"))
          continue;
        out.push_back({std::string(kind) + " " + std::to_string(n) + " forbidden " + std::to_string(percent) +
                           "%/Minimum",
                       kind, n, n, TProblemType::Minimum, percent, {}});
      }
  // The block-and-bridges problem as it stands and mirrored, with its variants at 2 000.
  std::vector<bench::TTies> ties;
  for (const int n : {3000, 5000})
    for (const bool mirror : {false, true}) ties.push_back({n, 1, 50, true, false, bench::TCheapRow::None, mirror});
  for (const bool mirror : {false, true}) {
    ties.push_back({2000, 1, 50, true, true, bench::TCheapRow::None, mirror});
    ties.push_back({2000, 0, 50, true, false, bench::TCheapRow::First, mirror});
    ties.push_back({2000, 1, 50, true, false, bench::TCheapRow::Last, mirror, true});
    ties.push_back({2000, 1, 50, true, false, bench::TCheapRow::None, mirror, false, true});
  }
  for (const auto& t : ties) {
    const TProblem p = bench::MakeTies(t);
    out.push_back({bench::Describe(t) + " " + std::to_string(p.Rows) + "x" + std::to_string(p.Columns) + "/" +
                       TypeName(p.Type),
                   "ties", p.Rows, p.Columns, p.Type, 0, t});
  }
  const int shapes[][2] = {{200, 2}, {2, 200}, {1000, 10}, {10, 1000}, {2000, 50}, {50, 2000}};
  for (const auto& shape : shapes)
    for (const bool forbidden : {false, true})
      for (const auto type : {TProblemType::Minimum, TProblemType::Maximum})
        out.push_back({"random 0..1000000 " + std::to_string(shape[0]) + "x" + std::to_string(shape[1]) +
                           (forbidden ? " forbidden 20%" : "") + "/" + TypeName(type),
                       "random 0..1000000", shape[0], shape[1], type, forbidden ? 20 : 0, {}});
  return out;
}

// Points of the unit square in steps of 10^-6, the rows' first; the cost is the distance
// times 10^8, rounded down.
void MakeDistances(bench::TGenerator& generator, TProblem& p) {
  std::vector<std::int64_t> x[2], y[2];
  const int counts[2] = {p.Rows, p.Columns};
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < counts[side]; ++i) {
      x[side].push_back(generator.Next() % 1000000);
      y[side].push_back(generator.Next() % 1000000);
    }
  for (int r = 0; r < p.Rows; ++r)
    for (int c = 0; c < p.Columns; ++c) {
      const std::int64_t dx = x[0][static_cast<std::size_t>(r)] - x[1][static_cast<std::size_t>(c)];
      const std::int64_t dy = y[0][static_cast<std::size_t>(r)] - y[1][static_cast<std::size_t>(c)];
      p.Entries[p.Index(r, c)] =
          static_cast<std::int32_t>(bench::IntegerSquareRoot(static_cast<std::uint64_t>(dx * dx + dy * dy) * 10000));
    }
}

// The matrix row by row, left to right, from the benchmark's generator (bench_matrices.h);
// i and j in the formulas count from 1. Forbidden cells, ForbiddenPercent of them, come
// from a second generator seeded one above.
TProblem Make(const TMatrix& m) {
  if (m.Ties) return bench::MakeTies(*m.Ties);
  TProblem p;
  p.Type = m.Type;
  p.Rows = m.Rows;
  p.Columns = m.Columns;
  p.Entries.resize(static_cast<std::size_t>(m.Rows) * static_cast<std::size_t>(m.Columns));
  bench::TGenerator generator(bench::Seed);
  if (m.Kind == "distances x 10^8") {
    MakeDistances(generator, p);
  } else {
    for (int r = 1; r <= m.Rows; ++r)
      for (int c = 1; c <= m.Columns; ++c) {
        std::int32_t value = 0;
        if (m.Kind == "random 0..1000000")
          value = static_cast<std::int32_t>(generator.Next() % 1000001);
        else if (m.Kind == "random 0..9")
          value = static_cast<std::int32_t>(generator.Next() % 10);
        else if (m.Kind == "c = i*j")
          value = r * c;
        else if (m.Kind == "c = i*j mod 7")
          value = r * c % 7;
        else if (m.Kind == "all equal")
          value = 7;
        p.Entries[p.Index(r - 1, c - 1)] = value;
      }
  }
  if (m.ForbiddenPercent > 0) {
    bench::TGenerator forbidden(bench::Seed + 1);
    p.Forbidden.resize(p.Entries.size());
    for (std::size_t k = 0; k < p.Entries.size(); ++k)
      p.Forbidden[k] = static_cast<int>(forbidden.Next() % 100) < m.ForbiddenPercent;
  }
  return p;
}

void Dump(const TProblem& p, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const bool forbidden = p.HasForbidden();
  const std::int32_t header[4] = {p.Rows, p.Columns, p.Type == TProblemType::Maximum ? 1 : 0, forbidden ? 1 : 0};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(p.Entries.data()),
            static_cast<std::streamsize>(p.Entries.size() * sizeof(std::int32_t)));
  if (forbidden) {
    std::vector<char> bytes(p.Entries.size());
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = p.Forbidden[k] ? 1 : 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A batch of solves lasts at least this long, so that the short ones are timed over many.
constexpr double BatchSeconds = 0.05;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
  std::cerr << "Usage: large_bench --list | --time NAME BATCHES [--dump FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<TMatrix> matrices = Matrices();
  if (args.size() == 1 && args[0] == "--list") {
    for (const auto& m : matrices) std::cout << m.Name << '\n';
    return 0;
  }
  if ((args.size() != 3 && args.size() != 5) || args[0] != "--time") return Usage();
  const auto found = std::find_if(matrices.begin(), matrices.end(), [&](const TMatrix& m) { return m.Name == args[1]; });
  const int repeats = std::atoi(args[2].c_str());
  if (found == matrices.end() || repeats < 1) return Usage();
  const TProblem problem = Make(*found);
  if (args.size() == 5) {
    if (args[3] != "--dump") return Usage();
    Dump(problem, args[4]);
  }
  TSolution solution;
  const auto solveAll = [&](int calls) {
    for (int k = 0; k < calls; ++k) {
      TShortestPathSolver solver(problem);
      solution = solver.Solve();
    }
  };
  const double firstStart = ProcessorSeconds();
  solveAll(1);
  const double first = std::max(ProcessorSeconds() - firstStart, 1e-7);
  const int calls = std::max(1, static_cast<int>(BatchSeconds / first));
  std::vector<double> cpu, wall;
  for (int k = 0; k < repeats; ++k) {
    const double cpuStart = ProcessorSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    solveAll(calls);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count() /
                   calls);
    cpu.push_back((ProcessorSeconds() - cpuStart) * 1000.0 / calls);
  }
  nlohmann::json out;
  out["median_cpu_ms"] = Median(cpu);
  out["median_ms"] = Median(wall);
  out["first_cpu_ms"] = first * 1000.0;
  out["cpu_ms"] = cpu;
  out["feasible"] = solution.Feasible;
  out["total"] = solution.Total;
  std::cout << nlohmann::json{{found->Name, out}}.dump() << '\n';
  return 0;
}
