// A search for inputs that make the shortest-path solver (TShortestPathSolver) slow,
// bounded in time.
//
//   paths_adversary [--seconds S] [--seed N] [--order N] [--keep K] --out DIR
//
// The matrices come from families with a few parameters each, at order N (default
// 1 000): products, sums and differences of line numbers, modular patterns, low rank,
// one-dimensional distances, blocks, noise of every range, both problem types, chosen to
// stress the start (ties, columns that all want one row) and the searches (long
// alternating paths). Half the candidates come from the tie families of tie_families.h
// instead, at orders 1 000 to 5 000, square and rectangular: a block of zeros, bridge
// rows, rows reaching the whole block or not, extra columns, a row cheaper than all
// others first or last, the rest forbidden or ones, mirrored, maximised, transposed.
// The first half of the time samples at random; the second climbs from the slowest found
// (per cell, so that orders compare), changing one parameter at a time. Each candidate is
// timed by one solve (processor time, the solver's memory fresh). At the end the K/2
// slowest of each half (default K = 8) are timed again, three solves each, and written to
// DIR/slow-NN.bin in large_bench's dump format, with DIR/ours.json: for each file its
// description, the processor time of its first solve and the median of three in ms, and
// the total. scripts/adversary --paths sets these beside scipy's times on the same files.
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
#include "tie_families.h"

namespace {

enum TFamily { Product, ProductMod, AffineMod, LowRank, Line, Blocks, Noise, SumMod, Extremes, Ties, Families };
const char* const FamilyNames[Families] = {"product", "product mod", "affine mod", "low rank", "line distances",
                                          "blocks", "noise", "sum mod", "extremes", "ties"};

// A family and its parameters; what each parameter means depends on the family (Make).
struct TCandidate {
  int Family = Product;
  std::array<std::int64_t, 4> P{};
  bool Maximum = false;
  std::uint64_t Seed = 1;
  double Milliseconds = 0;
};

// A tie family's problem from the parameters: P[0] the order (1 000 to 5 000), P[1] the
// block's share in per cent, P[2] the switches (bit 0 no reaching rows, 1 forbidden, 2-3
// the cheap row: none, first, last, 4 mirrored, 5 maximised, 6 transposed), P[3] the
// extra columns (0 to 3).
bench::TTies TiesOf(const TCandidate& c) {
  bench::TTies t;
  t.Order = static_cast<int>(std::clamp<std::int64_t>(c.P[0], 1000, 5000));
  t.BlockPercent = static_cast<int>(std::clamp<std::int64_t>(c.P[1], 0, 100));
  const std::int64_t bits = c.P[2];
  t.Reach = (bits & 1) == 0;
  t.Forbid = (bits & 2) != 0;
  t.Cheap = static_cast<bench::TCheapRow>((bits >> 2) % 3);
  t.Mirror = (bits & 16) != 0;
  t.Maximum = (bits & 32) != 0;
  t.Tall = (bits & 64) != 0;
  t.Extra = static_cast<int>(std::clamp<std::int64_t>(c.P[3], 0, 3));
  return t;
}

std::string Describe(const TCandidate& c) {
  if (c.Family == Ties) return bench::Describe(TiesOf(c));
  std::string text = std::string(FamilyNames[c.Family]) + " (";
  for (std::size_t k = 0; k < c.P.size(); ++k) text += (k ? ", " : "") + std::to_string(c.P[k]);
  return text + ") seed " + std::to_string(c.Seed) + (c.Maximum ? " maximum" : " minimum");
}

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

TProblem Make(const TCandidate& c, int n) {
  if (c.Family == Ties) return bench::MakeTies(TiesOf(c));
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

TCandidate Sample(std::mt19937_64& random, bool ties) {
  TCandidate c;
  if (ties) {
    c.Family = Ties;
    c.P = {1000 + static_cast<std::int64_t>(random() % 9) * 500, static_cast<std::int64_t>(random() % 101),
           static_cast<std::int64_t>(random() % 128), static_cast<std::int64_t>(random() % 4)};
    c.Seed = random();
    return c;
  }
  c.Family = static_cast<int>(random() % Ties);
  for (auto& p : c.P) p = Scale(random);
  c.P[3] = random() % 3 == 0 ? 1 : Scale(random);  // often no noise
  c.Maximum = random() % 2 == 0;
  c.Seed = random();
  return c;
}

TCandidate Mutate(TCandidate c, std::mt19937_64& random) {
  if (c.Family == Ties) {
    switch (random() % 4) {
      case 0: c.P[0] = std::clamp<std::int64_t>(c.P[0] + (random() % 2 == 0 ? 500 : -500), 1000, 5000); break;
      case 1: c.P[1] = std::clamp<std::int64_t>(c.P[1] + static_cast<std::int64_t>(random() % 21) - 10, 0, 100); break;
      case 2: c.P[2] ^= std::int64_t{1} << (random() % 7); break;
      default: c.P[3] = static_cast<std::int64_t>(random() % 4); break;
    }
    return c;
  }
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

void Write(const TProblem& p, const std::filesystem::path& file) {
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

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::uint64_t seed = 1;
  int order = 1000;
  int keep = 8;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--order") order = std::atoi(argv[i + 1]);
    else if (flag == "--keep") keep = std::atoi(argv[i + 1]);
    else if (flag == "--out") out = argv[i + 1];
  }
  if (out.empty() || seconds <= 0 || order < 2 || order > MaxProblemOrder || keep < 2) {
    std::cerr << "Usage: paths_adversary [--seconds S] [--seed N] [--order N] [--keep K] --out DIR\n";
    return 2;
  }
  std::mt19937_64 random(seed);
  std::vector<TCandidate> found[2];  // the other families, the tie families
  const double start = ProcessorSeconds();
  const auto elapsed = [&] { return ProcessorSeconds() - start; };
  // A candidate's score: processor time per cell, so that the tie families' orders compare.
  const auto consider = [&](TCandidate c) {
    const TProblem p = Make(c, order);
    c.Milliseconds = TimeSolve(p) * 1e6 / (static_cast<double>(p.Rows) * p.Columns);
    found[c.Family == Ties ? 1 : 0].push_back(c);
  };
  const auto slowest = [](const std::vector<TCandidate>& list) {
    return *std::max_element(list.begin(), list.end(),
                             [](const TCandidate& a, const TCandidate& b) { return a.Milliseconds < b.Milliseconds; });
  };
  // Sampling, then climbing from the slowest so far, the two halves in turns.
  for (int turn = 0; elapsed() < seconds / 2; ++turn) consider(Sample(random, turn % 2 == 1));
  for (int turn = 0; elapsed() < seconds; ++turn) {
    const auto& list = found[turn % 2];
    if (!list.empty()) consider(Mutate(slowest(list), random));
  }
  std::filesystem::create_directories(out);
  nlohmann::json report;
  int written = 0;
  for (auto& list : found) {
    std::sort(list.begin(), list.end(), [](const TCandidate& a, const TCandidate& b) { return a.Milliseconds > b.Milliseconds; });
    for (int k = 0; k < keep / 2 && k < static_cast<int>(list.size()); ++k) {
      const TCandidate& c = list[static_cast<std::size_t>(k)];
      const TProblem p = Make(c, order);
      std::vector<double> times;
      std::int64_t total = 0;
      for (int r = 0; r < 3; ++r) times.push_back(TimeSolve(p, &total));
      const double first = times[0];
      std::sort(times.begin(), times.end());
      char name[32];
      std::snprintf(name, sizeof name, "slow-%02d.bin", ++written);
      Write(p, std::filesystem::path(out) / name);
      const std::string what = Describe(c) + " " + std::to_string(p.Rows) + "x" + std::to_string(p.Columns);
      report[name] = {{"what", what}, {"first_cpu_ms", first}, {"median_cpu_ms", times[1]}, {"total", total}};
      std::cout << name << "  " << times[1] << " ms  " << what << '\n';
    }
  }
  std::cout << found[0].size() + found[1].size() << " matrices tried\n";
  std::ofstream(std::filesystem::path(out) / "ours.json") << report.dump(1) << '\n';
  return 0;
}
