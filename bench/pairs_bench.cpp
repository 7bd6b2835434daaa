// The pairs reader and solver on large tables; scripts/bench --pairs sets them beside
// scipy's min_weight_full_bipartite_matching on the same pairs (bench/scipy_pairs.py).
//
//   pairs_bench --list                   the kinds, one a line
//   pairs_bench --write KIND TEXT BIN    writes the table as text ("r1;c7;42" lines) and as
//                                        raw int32 for scipy: the numbers of rows, columns
//                                        and pairs, then the rows, columns, costs
//   pairs_bench --time TEXT              reads TEXT and solves it (a solve under 1 s five
//                                        times): one JSON line with the reading time, the
//                                        first solve's and the median solve's (processor), the
//                                        reading speed, the total and the peak memory
//   pairs_bench --threshold              dense matrices with a share of cells allowed:
//                                        the shortest-path solver against the pairs solver
//   pairs_bench --pass TEXT              reads TEXT and times one pass over its pairs that
//                                        finds each row's two least costs less the columns'
//                                        potentials (all 0), as every step of a search or of
//                                        row reduction does for its row: the median of 11,
//                                        in ms of processor time. A solve that must place
//                                        every row and then move each once more (the long
//                                        paths kind) makes two such passes at least.
//
// Every kind has a matching of all rows (scipy needs one): each row's pairs include its
// column under a random permutation (of the columns, when there are more of them).
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliText.h"
#include "PairsReader.h"
#include "pairs.h"
#include "shortest_paths.h"

namespace {

struct TTriple {
  int Row;
  int Column;
  std::int32_t Cost;
};

struct TKind {
  const char* Name;
  int N;
  int Columns;  // 0: as many as rows
  int PerRow;
  int Draw;  // 0: random costs 1..Most; 1: geometric; 2: long paths
  std::int32_t Most;
};

const TKind kKinds[] = {
    {"random 10/row n=10000 costs 1..1e6", 10'000, 0, 10, 0, 1'000'000},
    {"random 10/row n=10000 costs 1..10", 10'000, 0, 10, 0, 10},
    {"random 10/row n=100000 costs 1..1e6", 100'000, 0, 10, 0, 1'000'000},
    {"random 10/row n=100000 costs 1..10", 100'000, 0, 10, 0, 10},
    {"geometric 10 nearest n=10000", 10'000, 0, 10, 1, 0},
    {"geometric 10 nearest n=100000", 100'000, 0, 10, 1, 0},
    {"long paths n=10000", 10'000, 0, 10, 2, 0},
    {"long paths n=100000", 100'000, 0, 10, 2, 0},
    {"random 10/row 10000x10100 costs 1..1e6", 10'000, 10'100, 10, 0, 1'000'000},
    {"random 10/row 100000x101000 costs 1..1e6", 100'000, 101'000, 10, 0, 1'000'000},
    {"random 10/row 100000x101000 costs 1..10", 100'000, 101'000, 10, 0, 10},
    {"random 10/row n=1000000 costs 1..1e6", 1'000'000, 0, 10, 0, 1'000'000},
};

double Cpu() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Adds `count` distinct random columns of row r besides those in `row` already.
void RandomColumns(int n, int count, std::mt19937_64& random, std::vector<int>& row) {
  while (static_cast<int>(row.size()) < count) {
    const int c = static_cast<int>(random() % static_cast<std::uint64_t>(n));
    if (std::find(row.begin(), row.end(), c) == row.end()) row.push_back(c);
  }
}

std::vector<TTriple> Make(const TKind& kind) {
  std::mt19937_64 random(20261216);
  const int n = kind.N;
  const int columns = kind.Columns > 0 ? kind.Columns : n;
  std::vector<int> perm(static_cast<std::size_t>(columns));
  std::iota(perm.begin(), perm.end(), 0);
  std::shuffle(perm.begin(), perm.end(), random);
  std::vector<TTriple> pairs;
  pairs.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(kind.PerRow));
  std::vector<int> row;
  if (kind.Draw == 0) {
    for (int r = 0; r < n; ++r) {
      row.assign(1, perm[static_cast<std::size_t>(r)]);
      RandomColumns(columns, kind.PerRow, random, row);
      for (const int c : row) pairs.push_back({r, c, static_cast<std::int32_t>(1 + random() % static_cast<std::uint64_t>(kind.Most))});
    }
  } else if (kind.Draw == 1) {
    // Rows and columns are random points of the unit square; each row's pairs are its
    // nearest columns (found through a grid), cost the distance x 10^6.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> rx(n), ry(n), cx(n), cy(n);
    for (int i = 0; i < n; ++i) rx[i] = unit(random), ry[i] = unit(random);
    for (int i = 0; i < n; ++i) cx[i] = unit(random), cy[i] = unit(random);
    const int g = std::max(1, static_cast<int>(std::sqrt(n / 4.0)));
    std::vector<std::vector<int>> cell(static_cast<std::size_t>(g) * g);
    const auto cellOf = [g](double v) { return std::min(g - 1, static_cast<int>(v * g)); };
    for (int c = 0; c < n; ++c) cell[static_cast<std::size_t>(cellOf(cx[c])) * g + cellOf(cy[c])].push_back(c);
    std::vector<std::pair<double, int>> near;
    for (int r = 0; r < n; ++r) {
      near.clear();
      const int gx = cellOf(rx[r]), gy = cellOf(ry[r]);
      for (int ring = 0; ring <= g; ++ring) {
        for (int x = gx - ring; x <= gx + ring; ++x)
          for (int y = gy - ring; y <= gy + ring; ++y) {
            if (x < 0 || y < 0 || x >= g || y >= g) continue;
            if (std::max(std::abs(x - gx), std::abs(y - gy)) != ring) continue;
            for (const int c : cell[static_cast<std::size_t>(x) * g + y])
              near.push_back({std::hypot(rx[r] - cx[c], ry[r] - cy[c]), c});
          }
        if (static_cast<int>(near.size()) >= kind.PerRow) {
          std::nth_element(near.begin(), near.begin() + (kind.PerRow - 1), near.end());
          if (near[static_cast<std::size_t>(kind.PerRow - 1)].first <= static_cast<double>(ring) / g) break;
        }
      }
      std::partial_sort(near.begin(), near.begin() + std::min<std::size_t>(near.size(), kind.PerRow), near.end());
      near.resize(std::min<std::size_t>(near.size(), kind.PerRow));
      const int own = perm[static_cast<std::size_t>(r)];
      bool hasOwn = false;
      for (const auto& [d, c] : near) hasOwn = hasOwn || c == own;
      if (!hasOwn) near.back() = {std::hypot(rx[r] - cx[own], ry[r] - cy[own]), own};
      for (const auto& [d, c] : near) pairs.push_back({r, c, static_cast<std::int32_t>(1 + std::lround(d * 1e6))});
    }
  } else {
    // Row i may take column i + 1 for 1 or column i for 2, the last row only its own
    // column cheaply; the other pairs cost 10^6 or so. Each row's cheapest is taken by
    // the row before, so the rows push one another along the chain.
    for (int r = 0; r < n; ++r) {
      row.clear();
      if (r + 1 < n) row.push_back(r + 1);
      row.push_back(r);
      RandomColumns(n, kind.PerRow, random, row);
      for (std::size_t k = 0; k < row.size(); ++k) {
        const std::int32_t cost = row[k] == r + 1 ? 1 : row[k] == r ? 2 : static_cast<std::int32_t>(1'000'000 + random() % 1000);
        pairs.push_back({r, row[k], cost});
      }
    }
  }
  return pairs;
}

int Write(const std::string& name, const std::string& textPath, const std::string& binPath) {
  for (const TKind& kind : kKinds) {
    if (name != kind.Name) continue;
    const std::vector<TTriple> pairs = Make(kind);
    std::ofstream text(textPath, std::ios::binary);
    text << "работник;работа;стоимость\n";
    std::string line;
    for (const TTriple& t : pairs) {
      line = Cat("r", std::to_string(t.Row), ";c", std::to_string(t.Column), ";", std::to_string(t.Cost), "\n");
      text << line;
    }
    std::ofstream bin(binPath, std::ios::binary);
    const std::int32_t header[3] = {kind.N, kind.Columns > 0 ? kind.Columns : kind.N, static_cast<std::int32_t>(pairs.size())};
    bin.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int field = 0; field < 3; ++field)
      for (const TTriple& t : pairs) {
        const std::int32_t value = field == 0 ? t.Row : field == 1 ? t.Column : t.Cost;
        bin.write(reinterpret_cast<const char*>(&value), sizeof value);
      }
    return 0;
  }
  std::cerr << "no kind " << name << "\n";
  return 2;
}

int Time(const std::string& path) {
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const double bytes = static_cast<double>(probe.tellg());
  const double t0 = Cpu();
  TReadPairs read = ReadPairsFile(path, path);
  const double t1 = Cpu();
  TSolution solution = SolvePairs(read.Problem);
  const double t2 = Cpu();
  // A solve under a second is timed again, up to five times in all: beside the first solve
  // (what one run of the program pays), the median of them (scipy_pairs.py does the same).
  std::vector<double> solves{t2 - t1};
  while (solves.front() < 1.0 && solves.size() < 5) {
    const double start = Cpu();
    solution = SolvePairs(read.Problem);
    solves.push_back(Cpu() - start);
  }
  std::sort(solves.begin(), solves.end());
  nlohmann::ordered_json out;
  out["rows"] = read.Problem.Rows;
  out["pairs"] = read.Problem.PairCount();
  out["read_cpu_s"] = t1 - t0;
  out["read_mb_per_s"] = bytes / 1e6 / std::max(t1 - t0, 1e-9);
  out["solve_cpu_s"] = t2 - t1;
  out["solve_median_s"] = solves[solves.size() / 2];
  out["total"] = solution.Feasible ? solution.Total : -1;
  out["certified"] = solution.Feasible && CertifiesOptimum(read.Problem, solution);
  out["peak_mb"] = PeakMegabytes();
  std::cout << out.dump() << "\n";
  return 0;
}

// Dense matrices with a share of cells allowed (1 in `every`): the time of each solver,
// the pairs one with its conversion from the matrix.
int Threshold() {
  std::printf("%6s %8s %12s %12s\n", "order", "1 in", "dense ms", "pairs ms");
  for (const int n : {1000, 2000, 4000})
    for (const int every : {2, 3, 5, 8, 10, 20, 50}) {
      std::mt19937_64 random(static_cast<std::uint64_t>(n) * 100 + static_cast<std::uint64_t>(every));
      TProblem p;
      p.Rows = p.Columns = n;
      const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
      p.Entries.resize(cells);
      p.Forbidden.resize(cells);
      std::vector<int> perm(static_cast<std::size_t>(n));
      std::iota(perm.begin(), perm.end(), 0);
      std::shuffle(perm.begin(), perm.end(), random);
      for (std::size_t k = 0; k < cells; ++k) {
        p.Entries[k] = static_cast<std::int32_t>(random() % 1'000'000);
        p.Forbidden[k] = random() % static_cast<std::uint64_t>(every) != 0;
      }
      for (int r = 0; r < n; ++r) p.Forbidden[p.Index(r, perm[static_cast<std::size_t>(r)])] = false;
      double t0 = Cpu();
      const TSolution dense = TShortestPathSolver(p).Solve();
      double t1 = Cpu();
      const TSolution sparse = SolvePairs(PairsOf(p));
      double t2 = Cpu();
      std::printf("%6d %8d %12.1f %12.1f%s\n", n, every, (t1 - t0) * 1e3, (t2 - t1) * 1e3,
                  dense.Total == sparse.Total ? "" : "  DIFFER");
    }
  return 0;
}

// One pass over the pairs as a step scans a row: each row's two least costs less the
// columns' potentials.
int Pass(const std::string& path) {
  const TReadPairs read = ReadPairsFile(path, path);
  const TPairsProblem& p = read.Problem;
  const std::vector<std::int64_t> v(static_cast<std::size_t>(p.Columns), 0);
  std::vector<double> passes;
  std::int64_t sum = 0;  // kept, so that the pass is not optimised away
  for (int run = 0; run < 11; ++run) {
    const double start = Cpu();
    for (int r = 0; r < p.Rows; ++r) {
      std::int64_t u1 = std::numeric_limits<std::int64_t>::max(), u2 = u1;
      for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
        const std::int64_t h = std::int64_t{p.Entry[k]} - v[static_cast<std::size_t>(p.Column[k])];
        if (h < u2) {
          if (h < u1) {
            u2 = u1;
            u1 = h;
          } else {
            u2 = h;
          }
        }
      }
      sum += u1 + u2;
    }
    passes.push_back(Cpu() - start);
  }
  std::sort(passes.begin(), passes.end());
  nlohmann::ordered_json out;
  out["rows"] = p.Rows;
  out["pairs"] = p.PairCount();
  out["pass_ms"] = passes[passes.size() / 2] * 1e3;
  out["check"] = sum;
  std::cout << out.dump() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list") {
    for (const TKind& kind : kKinds) std::cout << kind.Name << "\n";
    return 0;
  }
  if (args.size() == 4 && args[0] == "--write") return Write(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "--time") return Time(args[1]);
  if (args.size() == 1 && args[0] == "--threshold") return Threshold();
  if (args.size() == 2 && args[0] == "--pass") return Pass(args[1]);
  std::cerr << "usage: pairs_bench --list | --write KIND TEXT BIN | --time TEXT | --threshold | --pass TEXT\n";
  return 2;
}
