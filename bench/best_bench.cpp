// The K best assignments and the cost ranges in multiples of one solve of the same problem
// (the shortest-path solver, as hungarian-solve solves it): K = 100 at orders 200 and
// 1 000, the ranges at orders 1 000 and 5 000, on random entries from 0 to 999 999, and the
// ranges once more with a few lines held by forbidden cells.
// scripts/bench --best runs it. Times are processor time, medians of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "best_assignments.h"
#include "shortest_paths.h"

namespace {

TProblem Random(int order, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  TProblem p;
  p.Rows = p.Columns = order;
  p.Entries.resize(static_cast<std::size_t>(order) * static_cast<std::size_t>(order));
  for (auto& entry : p.Entries) entry = static_cast<std::int32_t>(random() % 1'000'000);
  return p;
}

// The first `count` rows each held to one column, the rest of that row and column
// forbidden: lines that no path of another assignment reaches.
TProblem Held(TProblem p, int count) {
  if (count == 0) return p;
  p.Forbidden.assign(p.Entries.size(), false);
  for (int r = 0; r < count; ++r) {
    const int c = (7 * r + 3) % p.Columns;
    for (int k = 0; k < p.Columns; ++k) p.Forbidden[p.Index(r, k)] = k != c;
    for (int k = 0; k < p.Rows; ++k) p.Forbidden[p.Index(k, c)] = k != r;
  }
  return p;
}

double Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double Median(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = Seconds();
    work();
    times.push_back(Seconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // With an argument, only the lines whose names contain it.
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("%-28s %12s %12s %10s %8s\n", "", "solve, ms", "this, ms", "solves", "goal");
  const auto line = [&only](const char* name, int order, int runs, const std::function<void(const TProblem&, const TSolution&)>& work,
                       double goal, int held = 0) {
    if (std::string(name).find(only) == std::string::npos) return;
    const TProblem p = Held(Random(order, static_cast<std::uint64_t>(order)), held);
    TSolution solution;
    const double solve = Median(runs, [&] { solution = TShortestPathSolver(p).Solve(); });
    const double time = Median(runs, [&] { work(p, solution); });
    std::printf("%-28s %12.2f %12.2f %10.1f %8.0f%s\n", name, solve * 1e3, time * 1e3, time / solve, goal,
                time / solve <= goal ? "" : "  over");
    std::fflush(stdout);
  };
  const auto best = [](const TProblem& p, const TSolution& s) {
    if (FindBestAssignments(p, s, 100).Assignments.size() != 100) std::printf("fewer than 100!\n");
  };
  const auto ranges = [](const TProblem& p, const TSolution& s) { (void)ComputeCostRanges(p, s); };
  line("--best 100, order 200", 200, 5, best, 100);
  line("--best 100, order 1000", 1000, 3, best, 100);
  line("--ranges, order 1000", 1000, 3, ranges, 10);
  line("--ranges, order 5000", 5000, 1, ranges, 10);
  line("--ranges, order 1000, 10 held", 1000, 3, ranges, 10, 10);
  return 0;
}
