// A search for inputs that make the shortest-path solver (TShortestPathSolver) slow at
// order 1 000, bounded in time.
//
//   paths_adversary [--seconds S] [--seed N] [--order N] [--keep K] --out DIR
//
// The matrices come from families with a few parameters each (products, sums and
// differences of line numbers, modular patterns, low rank, one-dimensional distances,
// blocks, noise of every range, both problem types), chosen to stress the start (ties,
// columns that all want one row) and the searches (long alternating paths). The first
// half of the time samples the families at random; the second climbs from the slowest
// found, changing one parameter at a time. Each candidate is timed by one solve (processor
// time). At the end the K slowest (default 6) are timed again, three solves each, and
// written to DIR/slow-NN.bin in large_bench's dump format, with DIR/ours.json: for each
// file its description, the median processor time of one solve in ms and the total.
// scripts/adversary --paths sets these beside scipy's times on the same files.
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shortest_paths.h"

namespace {

enum TFamily { Product, ProductMod, AffineMod, LowRank, Line, Blocks, Noise, SumMod, Extremes, Families };
const char* const FamilyNames[Families] = {"product", "product mod", "affine mod", "low rank", "line distances",
                                          "blocks", "noise", "sum mod", "extremes"};

// A family and its parameters; what each parameter means depends on the family (Make).
struct TCandidate {
  int Family = Product;
  std::array<std::int64_t, 4> P{};
  bool Maximum = false;
  std::uint64_t Seed = 1;
  double Milliseconds = 0;
};

std::string Describe(const TCandidate& c) {
  std::string text = std::string(FamilyNames[c.Family]) + " (";
  for (std::size_t k = 0; k < c.P.size(); ++k) text += (k ? ", " : "") + std::to_string(c.P[k]);
  return text + ") seed " + std::to_string(c.Seed) + (c.Maximum ? " maximum" : " minimum");
}

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

TProblem Make(const TCandidate& c, int n) {
  TProblem p;
  p.Rows = p.Columns = n;
  p.Type = c.Maximum ? TProblemType::Maximum : TProblemType::Minimum;
  p.Entries.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  std::mt19937_64 random(c.Seed);
  std::vector<std::int64_t> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
  const std::int64_t range = std::max<std::int64_t>(1, c.P[0]);
  for (auto& value : x) value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(range));
  for (auto& value : y) value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(range));
  const std::int64_t noise = std::max<std::int64_t>(1, c.P[3]);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::int64_t a = i + 1;
      const std::int64_t b = j + 1;
      const std::int64_t jitter = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(noise));
      std::int64_t value = 0;
      switch (c.Family) {
        case Product: value = a * b * std::max<std::int64_t>(1, c.P[1]) + jitter; break;
        case ProductMod: value = (a * b) % std::max<std::int64_t>(2, c.P[1]) * std::max<std::int64_t>(1, c.P[2]) + jitter; break;
        case AffineMod: value = (c.P[1] * a + c.P[2] * b + a * b) % std::max<std::int64_t>(2, c.P[0]) + jitter; break;
        case LowRank: value = x[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(j)] + jitter; break;
        case Line: value = std::abs(x[static_cast<std::size_t>(i)] - y[static_cast<std::size_t>(j)]) * std::max<std::int64_t>(1, c.P[1]) + jitter; break;
        case Blocks: {
          const std::int64_t size = std::max<std::int64_t>(1, c.P[1]);
          value = ((a / size) * 7919 + (b / size) * 104729) % range + jitter;
          break;
        }
        case Noise: value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(range)) + c.P[1] * (a + b); break;
        case SumMod: value = (a + b) % std::max<std::int64_t>(2, c.P[1]) * std::max<std::int64_t>(1, c.P[2]) + jitter; break;
        case Extremes: value = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(noise)) < c.P[1] ? INT32_MIN : INT32_MAX; break;
      }
      p.Entries[p.Index(i, j)] = Clamp32(value);
    }
  return p;
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double TimeSolve(const TProblem& p, std::int64_t* total = nullptr) {
  const double start = ProcessorSeconds();
  TShortestPathSolver solver(p);
  const TSolution solution = solver.Solve();
  const double ms = (ProcessorSeconds() - start) * 1000.0;
  if (total != nullptr) *total = solution.Total;
  return ms;
}

// Parameters drawn over many scales: ranges from 2 to 2^31, small multipliers and moduli.
std::int64_t Scale(std::mt19937_64& random) {
  const int bits = 1 + static_cast<int>(random() % 31);
  return 1 + static_cast<std::int64_t>(random() % (std::uint64_t{1} << bits));
}

TCandidate Sample(std::mt19937_64& random) {
  TCandidate c;
  c.Family = static_cast<int>(random() % Families);
  for (auto& p : c.P) p = Scale(random);
  c.P[3] = random() % 3 == 0 ? 1 : Scale(random);  // often no noise
  c.Maximum = random() % 2 == 0;
  c.Seed = random();
  return c;
}

TCandidate Mutate(TCandidate c, std::mt19937_64& random) {
  const std::size_t k = random() % (c.P.size() + 1);
  if (k == c.P.size()) {
    c.Maximum = !c.Maximum;
    return c;
  }
  switch (random() % 3) {
    case 0: c.P[k] = std::max<std::int64_t>(1, c.P[k] * 2); break;
    case 1: c.P[k] = std::max<std::int64_t>(1, c.P[k] / 2); break;
    default: c.P[k] = std::max<std::int64_t>(1, c.P[k] + static_cast<std::int64_t>(random() % 7) - 3); break;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::uint64_t seed = 1;
  int order = 1000;
  int keep = 6;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--order") order = std::atoi(argv[i + 1]);
    else if (flag == "--keep") keep = std::atoi(argv[i + 1]);
    else if (flag == "--out") out = argv[i + 1];
  }
  if (out.empty() || seconds <= 0 || order < 2 || order > MaxProblemOrder || keep < 1) {
    std::cerr << "Usage: paths_adversary [--seconds S] [--seed N] [--order N] [--keep K] --out DIR\n";
    return 2;
  }
  std::mt19937_64 random(seed);
  std::vector<TCandidate> found;
  const double start = ProcessorSeconds();
  const auto elapsed = [&] { return ProcessorSeconds() - start; };
  const auto consider = [&](TCandidate c) {
    c.Milliseconds = TimeSolve(Make(c, order));
    found.push_back(c);
    return c.Milliseconds;
  };
  // Sampling, then climbing from the slowest so far.
  while (elapsed() < seconds / 2) consider(Sample(random));
  while (elapsed() < seconds) {
    const auto best = std::max_element(found.begin(), found.end(),
                                       [](const TCandidate& a, const TCandidate& b) { return a.Milliseconds < b.Milliseconds; });
    consider(Mutate(*best, random));
  }
  std::sort(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) { return a.Milliseconds > b.Milliseconds; });
  std::filesystem::create_directories(out);
  nlohmann::json report;
  for (int k = 0; k < keep && k < static_cast<int>(found.size()); ++k) {
    const TCandidate& c = found[static_cast<std::size_t>(k)];
    const TProblem p = Make(c, order);
    std::vector<double> times;
    std::int64_t total = 0;
    for (int r = 0; r < 3; ++r) times.push_back(TimeSolve(p, &total));
    std::sort(times.begin(), times.end());
    char name[32];
    std::snprintf(name, sizeof name, "slow-%02d.bin", k + 1);
    std::ofstream file(std::filesystem::path(out) / name, std::ios::binary);
    const std::int32_t header[4] = {p.Rows, p.Columns, c.Maximum ? 1 : 0, 0};
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(p.Entries.data()),
               static_cast<std::streamsize>(p.Entries.size() * sizeof(std::int32_t)));
    report[name] = {{"what", Describe(c)}, {"median_cpu_ms", times[1]}, {"total", total}};
    std::cout << name << "  " << times[1] << " ms  " << Describe(c) << '\n';
  }
  std::cout << found.size() << " matrices tried\n";
  std::ofstream(std::filesystem::path(out) / "ours.json") << report.dump(1) << '\n';
  return 0;
}
