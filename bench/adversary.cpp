// A search for inputs that make the calculation slow, bounded in time.
//
//   adversary [--seconds S] [--seed N] [--orders LOW-HIGH] [--out DIR]
//
// 1. Hill-climbs at each order 2..12 (LOW..HIGH): first on the count of adjustments the calculation
//    makes one by one (an observer counts them), from the best of the order below grown
//    by a line, and from random matrices; then on the processor time of the unwatched
//    calculation, from the first climb's best.
// 2. Climbs on the time of the slowest corner embedded at order 40 beside a chain of zeros
//    (crafted_cases.h: Embed), changing the corner only; then embeds the slowest corners
//    and that one into larger orders up to 200 and keeps the slowest per order.
// 3. Times the slowest matrix of every order again, longer, and writes it to
//    DIR/order-NNN.txt (rows of cells split by spaces), with DIR/ours.json: for each file
//    its order, where it came from, the median processor time of one calculation, the
//    adjustments made one by one and the least total.
//    scripts/adversary sets these beside scipy's times on the same files.
// The three phases share S seconds (default 60) as 60, 30 and 10 per cent.
#include <time.h>

#include <algorithm>
#include <chrono>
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

#include "crafted_cases.h"
#include "method.h"

namespace {

using bench::TSquare;
using TClock = std::chrono::steady_clock;

int SmallestOrder = 2;
int LargestCornerOrder = 12;
constexpr int EmbeddingOrders[] = {13, 16, 20, 24, 32, 40, 48, 56, 64, 73, 80, 100, 128, 160, 200};
// How many of the slowest corners are tried in every embedding order.
constexpr int CornersEmbedded = 6;

// ---- One calculation ----

void Load(const TSquare& matrix) {
  LoadMatrix(matrix.Order, [&matrix](int c, int r) { return matrix.At(r - 1, c - 1); });
}

// Counts the adjustments made one by one; those taken at once in a run are not counted.
class TAdjustmentCounter : public TCalculationObserver {
 public:
  long long Adjustments = 0;
  void MatrixAdjusted(int, TValue amount) override { Adjustments += amount != 0 ? 1 : 0; }
};

long long CountAdjustments(const TSquare& matrix) {
  Load(matrix);
  TAdjustmentCounter counter;
  Calculate(TProblemType::Minimum, &counter);
  return counter.Adjustments;
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor seconds of one unwatched calculation, the least of `batches` batches of
// `calls` calls (the least, because others' work on the machine only adds to it).
double CalculationSeconds(const TSquare& matrix, int batches, int calls) {
  double best = 1e30;
  for (int b = 0; b < batches; ++b) {
    const double start = ProcessorSeconds();
    for (int i = 0; i < calls; ++i) {
      Load(matrix);
      Calculate(TProblemType::Minimum);
    }
    best = std::min(best, (ProcessorSeconds() - start) / calls);
  }
  return best;
}

// As many calls per batch as fill about `seconds` (at least one).
int CallsFilling(const TSquare& matrix, double seconds) {
  const double one = std::max(CalculationSeconds(matrix, 1, 1), 1e-7);
  return static_cast<int>(std::clamp(seconds / one, 1.0, 1e6));
}

// ---- The hill-climb ----

class TMutator {
 public:
  explicit TMutator(std::uint64_t seed) : Random(seed) {}

  // A value from a mix that the slow inputs are made of: small numbers, numbers near
  // multiples of the adjustment cap (1 000 000), numbers near either end of the 32-bit
  // range, any 32-bit number, a neighbour of `near`, or another cell of `matrix` give or
  // take a few units or a few caps (ties and near-ties make the zeros of the method).
  std::int32_t Value(std::int32_t near, const TSquare& matrix) {
    const std::int64_t small = Uniform(0, 20);
    const auto other = static_cast<std::int64_t>(matrix.Cells[static_cast<std::size_t>(
        Uniform(0, static_cast<int>(matrix.Cells.size()) - 1))]);
    std::int64_t v = 0;
    switch (Uniform(0, 7)) {
      case 0: v = small; break;
      case 1: v = Uniform(0, 2147) * std::int64_t{1000000} + Uniform(-3, 3); break;
      case 2: v = 2147483647 - small; break;
      case 3: v = -2147483647 - 1 + small; break;
      case 4: v = static_cast<std::int32_t>(Random()); break;
      case 5: v = other + Uniform(-3, 3); break;
      case 6: v = other + Uniform(-3, 3) * std::int64_t{1000000} + Uniform(-3, 3); break;
      default: v = static_cast<std::int64_t>(near) + (Uniform(0, 1) ? 1 : -1) * (std::int64_t{1} << Uniform(0, 30)); break;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -2147483648LL, 2147483647LL));
  }

  TSquare RandomMatrix(int order) {
    TSquare matrix{order, std::vector<std::int32_t>(static_cast<std::size_t>(order * order))};
    for (auto& cell : matrix.Cells) cell = Value(0, matrix);
    return matrix;
  }

  // One to three cells changed.
  TSquare Mutated(const TSquare& matrix) {
    TSquare out = matrix;
    const auto cells = static_cast<int>(out.Cells.size());
    for (int k = Uniform(1, 3); k > 0; --k) {
      auto& cell = out.Cells[static_cast<std::size_t>(Uniform(0, cells - 1))];
      cell = Value(cell, out);
    }
    return out;
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
  std::mt19937_64 Random;
};

struct TFound {
  TSquare Matrix;
  double Fitness = -1;
  std::string Source;
};

// Climbs while the clock allows, taking every change that does not lower the fitness
// (sideways moves let it cross plateaus); after `patience` changes without a gain it
// starts again from a fresh random matrix, or, every other time, from the best so far.
template <class TFitness>
TFound Climb(TSquare start, TFitness fitness, TMutator& mutator, TClock::time_point until) {
  constexpr int patience = 2000;
  TFound best{start, fitness(start), {}};
  TSquare current = best.Matrix;
  double currentFitness = best.Fitness;
  int sinceGain = 0;
  int restarts = 0;
  while (TClock::now() < until) {
    TSquare next = mutator.Mutated(current);
    const double f = fitness(next);
    if (f >= currentFitness) {
      current = std::move(next);
      if (f > currentFitness) sinceGain = 0;
      currentFitness = f;
    }
    if (currentFitness > best.Fitness) best = {current, currentFitness, {}};
    if (++sinceGain > patience) {
      current = ++restarts % 2 == 1 ? mutator.RandomMatrix(start.Order) : best.Matrix;
      currentFitness = fitness(current);
      sinceGain = 0;
    }
  }
  return best;
}

// ---- The phases ----

TClock::time_point After(double seconds) {
  return TClock::now() + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
}

// The matrix one order larger that makes the same adjustments: a new last row and column
// of the largest entry, but a 0 where they cross, which the first pass stars.
TSquare Grown(const TSquare& matrix) {
  const int k = matrix.Order;
  TSquare out{k + 1, std::vector<std::int32_t>(static_cast<std::size_t>((k + 1) * (k + 1)), bench::Int32Max)};
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) out.At(r, c) = matrix.At(r, c);
  out.At(k, k) = 0;
  return out;
}

// Each order's climb on adjustments starts from the best of the order below, grown by a
// line (the climb's restarts from random matrices keep it from staying there).
std::vector<TFound> ClimbSmallOrders(TMutator& mutator, double seconds) {
  std::vector<TFound> found;
  const int orders = LargestCornerOrder - SmallestOrder + 1;
  for (int order = SmallestOrder; order <= LargestCornerOrder; ++order) {
    const TSquare start = order == SmallestOrder ? mutator.RandomMatrix(order)
                                                 : Grown(found[found.size() - 2].Matrix);
    TFound byCount = Climb(
        start, [](const TSquare& m) { return static_cast<double>(CountAdjustments(m)); },
        mutator, After(seconds / orders / 2));
    byCount.Source = "climb on adjustments, " + std::to_string(static_cast<long long>(byCount.Fitness));
    found.push_back(byCount);
    const int calls = CallsFilling(byCount.Matrix, 2e-4);
    TFound byTime = Climb(
        byCount.Matrix, [calls](const TSquare& m) { return CalculationSeconds(m, 2, calls); }, mutator,
        After(seconds / orders / 2));
    byTime.Source = "climb on time from the former";
    found.push_back(byTime);
    std::cerr << "order " << order << ": " << byCount.Fitness << " adjustments, "
              << byTime.Fitness * 1e3 << " ms\n";
  }
  return found;
}

struct TWorst {
  int Order = 0;
  TSquare Matrix;
  std::string Source;
  double Seconds = -1;
};

// Climbs on the time of the corner embedded at order ClimbOrder, mutating the corner only,
// from the corner `start`.
TFound ClimbEmbedded(const TFound& start, TMutator& mutator, double seconds) {
  constexpr int ClimbOrder = 40;
  const int calls = CallsFilling(bench::Embed(start.Matrix, ClimbOrder), 1e-3);
  TFound found = Climb(
      start.Matrix, [calls](const TSquare& m) { return CalculationSeconds(bench::Embed(m, ClimbOrder), 2, calls); },
      mutator, After(seconds));
  found.Source = "climb on time beside a zero chain at order " + std::to_string(ClimbOrder) + " from (" +
                 start.Source + ")";
  return found;
}

// The slowest input of each order: the climbs' own at orders 2..12; above, the slowest
// corners embedded beside a zero chain, among them one more climbed on the time of its
// embedding.
std::vector<TWorst> Embed(const std::vector<TFound>& found, TMutator& mutator, double seconds) {
  std::vector<TWorst> worst;
  std::vector<std::pair<double, TFound>> ranked;
  for (int order = SmallestOrder; order <= LargestCornerOrder; ++order) {
    TWorst w{order, {}, {}, -1};
    for (const auto& f : found) {
      if (f.Matrix.Order != order) continue;
      const double s = CalculationSeconds(f.Matrix, 3, CallsFilling(f.Matrix, 1e-3));
      if (s > w.Seconds) w = {order, f.Matrix, f.Source, s};
      ranked.emplace_back(s, f);
    }
    worst.push_back(w);
  }
  // The slowest corners first.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (ranked.size() > CornersEmbedded) ranked.resize(CornersEmbedded);
  std::vector<TFound> corners;
  for (const auto& [s, f] : ranked) corners.push_back(f);
  if (!corners.empty()) corners.push_back(ClimbEmbedded(corners.front(), mutator, seconds / 2));

  const TClock::time_point until = After(seconds / 2);
  for (const int order : EmbeddingOrders) {
    TWorst w{order, {}, {}, -1};
    for (const auto& corner : corners) {
      if (TClock::now() >= until && w.Seconds >= 0) break;  // every order gets one corner
      TSquare m = bench::Embed(corner.Matrix, order);
      const double s = CalculationSeconds(m, 3, CallsFilling(m, 1e-3));
      if (s > w.Seconds)
        w = {order, std::move(m),
             "order-" + std::to_string(corner.Matrix.Order) + " corner (" + corner.Source + ") beside a zero chain", s};
    }
    if (w.Seconds >= 0) worst.push_back(std::move(w));
  }
  return worst;
}

// Times every worst input again in 9 batches and writes the files and ours.json.
void Write(std::vector<TWorst>& worst, const std::filesystem::path& out, double seconds) {
  std::filesystem::create_directories(out);
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (TWorst& w : worst) {
    const int calls = CallsFilling(w.Matrix, seconds / static_cast<double>(worst.size()) / 9);
    std::vector<double> times;
    for (int b = 0; b < 9; ++b) times.push_back(CalculationSeconds(w.Matrix, 1, calls));
    std::nth_element(times.begin(), times.begin() + 4, times.end());
    char name[32];
    std::snprintf(name, sizeof name, "order-%03d.txt", w.Order);
    const std::filesystem::path file = out / name;
    bench::WriteRows(w.Matrix, file);
    Load(w.Matrix);
    const std::int64_t total = Calculate(TProblemType::Minimum);
    json[file.string()] = {{"order", w.Order},
                           {"source", w.Source},
                           {"median_cpu_ms", times[4] * 1e3},
                           {"adjustments", CountAdjustments(w.Matrix)},
                           {"total", total}};
  }
  std::ofstream(out / "ours.json") << json.dump(1) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::uint64_t seed = 1;
  std::filesystem::path out = "adversary";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--out") out = argv[i + 1];
    else if (option == "--orders" && std::sscanf(argv[i + 1], "%d-%d", &SmallestOrder, &LargestCornerOrder) == 2) {}
    else argc = 0;
  }
  if (argc % 2 == 0 || !(seconds > 0) || SmallestOrder < 2 || LargestCornerOrder < SmallestOrder ||
      LargestCornerOrder > 12) {
    std::cerr << "Usage: adversary [--seconds S] [--seed N] [--orders LOW-HIGH] [--out DIR]\n";
    return 2;
  }
  TMutator mutator(seed);
  const auto found = ClimbSmallOrders(mutator, seconds * 0.6);
  auto worst = Embed(found, mutator, seconds * 0.3);
  Write(worst, out, seconds * 0.1);
  return 0;
}
