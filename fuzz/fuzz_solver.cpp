// The whole calculation on small matrices built from the fuzzer's bytes, both problem
// types, with and without an observer: the marks it leaves and its total, checked
// against every permutation, its potentials, and the uniqueness of the optimum. The same
// matrix also goes to the solver objects: the window's method on its own tableau must
// leave exactly what Calculate leaves, and the shortest-path solver must reach the same
// total with a proof of its own. The classic method too, on the matrix and on a problem
// cut from it with fewer rows or columns and forbidden cells.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <vector>

#include "FuzzCheck.h"
#include "certificate.h"
#include "classic_method.h"
#include "matrices.h"
#include "method.h"
#include "problem.h"
#include "shortest_paths.h"
#include "window_method.h"

namespace {

constexpr int kMaxFuzzOrder = 7;

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
    return w;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Entries drawn from a range chosen by the input: small ranges give many equal numbers
// and so the stalled states; the full range and the extremes test the exact arithmetic.
std::int32_t Entry(ByteReader& in, int range) {
  switch (range) {
    case 0: return in.Byte() % 3;
    case 1: return in.Byte() % 10;
    case 2: return static_cast<std::int32_t>(in.Byte() % 201) - 100;
    case 3: {
      const std::uint8_t b = in.Byte();
      return b % 3 == 0 ? std::numeric_limits<std::int32_t>::min()
           : b % 3 == 1 ? std::numeric_limits<std::int32_t>::max()
                        : static_cast<std::int32_t>(b) - 128;
    }
    case 4: return static_cast<std::int32_t>(in.Word() % 2000001) * 1000;  // beyond the adjustment cap
    default: return static_cast<std::int32_t>(in.Word());
  }
}

// The calculation as the routines alone run it, one call after the other, with every
// adjustment made: true when they complete the assignment within `most` adjustments,
// false when a call or an adjustment changes nothing (they would repeat it for ever) or
// more would be needed.
bool RunRoutinesOneByOne(TProblemType type, int most) {
  const int n = MatrixBound - 1;
  if (type == TProblemType::Maximum) MaxToMin();
  ReduceMatrix();
  ClearMarks();
  static TCell before[kMaxFuzzOrder + 1][kMaxFuzzOrder + 1];
  const auto keep = [n] {
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r) before[c][r] = WorkMatrix[c][r];
  };
  const auto changed = [n] {
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r)
        if (before[c][r].Value != WorkMatrix[c][r].Value || before[c][r].Mark != WorkMatrix[c][r].Mark) return true;
    return false;
  };
  for (int adjustments = 0;; ++adjustments) {
    while (HasFreeZero() == 1) {
      keep();
      AssignSingleZeros();
      if (!changed()) return false;
    }
    if (IsAssignmentComplete() == 1) return true;
    if (adjustments == most) return false;
    MarkLines();
    keep();
    AdjustMatrix();
    if (!changed()) return false;
    ClearMarks();
  }
}

// Least or greatest total over every permutation, and how many permutations reach it.
struct TBest {
  std::int64_t total = 0;
  int count = 1;
};
TBest BruteForce(int n, TProblemType type) {
  std::array<int, kMaxFuzzOrder> column{};
  std::iota(column.begin(), column.begin() + n, 1);
  TBest best;
  bool first = true;
  do {
    std::int64_t total = 0;
    for (int r = 1; r <= n; ++r) total += CostMatrix[column[static_cast<std::size_t>(r - 1)]][r];
    if (first || (type == TProblemType::Minimum ? total < best.total : total > best.total)) {
      best = {total, 1};
    } else if (total == best.total) {
      ++best.count;
    }
    first = false;
  } while (std::next_permutation(column.begin(), column.begin() + n));
  return best;
}

// The potentials prove `total` optimal by themselves: entry - u - v has one sign everywhere
// (0 or more for Minimum, 0 or less for Maximum), is 0 on every star, and the potentials
// add up to the total.
void CheckPotentials(int n, TProblemType type, std::int64_t total) {
  TPotentials potentials;
  ComputePotentials(type, potentials);
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) sum += potentials.Row[i] + potentials.Column[i];
  FUZZ_CHECK(sum == total, "the potentials add up to %lld, the total is %lld", static_cast<long long>(sum),
             static_cast<long long>(total));
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r) {
      const std::int64_t slack = CostMatrix[c][r] - potentials.Row[r] - potentials.Column[c];
      const std::int64_t signedSlack = type == TProblemType::Minimum ? slack : -slack;
      FUZZ_CHECK(signedSlack >= 0, "entry - u - v = %lld at column %d, row %d", static_cast<long long>(slack), c, r);
      FUZZ_CHECK(WorkMatrix[c][r].Mark != StarMark || slack == 0, "star on slack %lld at column %d, row %d",
                 static_cast<long long>(slack), c, r);
    }
  }
}

// Another assignment is reported exactly when several permutations reach the optimum, and
// it is a permutation other than the stars with the optimal total.
void CheckAlternative(int n, std::int64_t total, int optima) {
  int columnOfRow[MatrixSize] = {};
  const bool found = FindAlternativeAssignment(columnOfRow);
  FUZZ_CHECK(found == (optima > 1), "alternative %s, %d permutations reach the optimum", found ? "found" : "not found",
             optima);
  if (!found) return;
  std::array<int, kMaxFuzzOrder + 1> used{};
  std::int64_t sum = 0;
  bool differs = false;
  for (int r = 1; r <= n; ++r) {
    const int c = columnOfRow[r];
    FUZZ_CHECK(c >= 1 && c <= n && used[static_cast<std::size_t>(c)]++ == 0, "row %d in column %d", r, c);
    sum += CostMatrix[c][r];
    differs = differs || WorkMatrix[c][r].Mark != StarMark;
  }
  FUZZ_CHECK(differs, "the alternative is the stars");
  FUZZ_CHECK(sum == total, "the alternative adds up to %lld, the optimum is %lld", static_cast<long long>(sum),
             static_cast<long long>(total));
}

struct CountingObserver : TCalculationObserver {
  int prepared = 0;
  int completed = 0;
  int lastIteration = 0;
  void Prepared() override { ++prepared; }
  void ZerosAssigned(int iteration) override {
    FUZZ_CHECK(iteration >= lastIteration, "iteration %d after %d", iteration, lastIteration);
    lastIteration = iteration;
  }
  void StallResolved(TStall kind, int) override { budget = kind == TStall::WorkBudget; }
  bool budget = false;
  void Completed(int iterations) override {
    ++completed;
    FUZZ_CHECK(iterations >= lastIteration, "%d iterations, the last one seen %d", iterations, lastIteration);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const std::uint8_t head = in.Byte();
  const int n = head % (kMaxFuzzOrder + 1);
  const TProblemType type = (head & 0x08) != 0 ? TProblemType::Maximum : TProblemType::Minimum;
  const int range = (head >> 4) % 6;

  static std::int32_t entered[kMaxFuzzOrder + 1][kMaxFuzzOrder + 1];
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) entered[c][r] = Entry(in, range);
  const auto load = [n] { LoadMatrix(n, [](int c, int r) { return entered[c][r]; }); };
  load();
  // FUZZ_PRINT_MATRIX=1 build-fuzz/fuzz/fuzz_solver <input> shows the matrix an input
  // stands for, in the rows form hungarian-solve reads, before the calculation runs.
  static const bool print = std::getenv("FUZZ_PRINT_MATRIX") != nullptr;
  if (print) {
    std::fprintf(stderr, "%s, order %d:\n", type == TProblemType::Maximum ? "--max" : "--min", n);
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) std::fprintf(stderr, "%d%c", CostMatrix[c][r], c == n ? '\n' : ' ');
  }
  // Watched (as --trace runs it) and unwatched (as the window runs it), the calculation
  // ends in the same matrix with the same marks.
  load();
  CountingObserver observer;
  const std::int64_t watchedTotal = Calculate(type, &observer);
  FUZZ_CHECK(observer.prepared == 1 && observer.completed == 1, "hooks");
  std::array<std::array<TCell, kMaxFuzzOrder + 1>, kMaxFuzzOrder + 1> watched{};
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) watched[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = WorkMatrix[c][r];
  load();
  const std::int64_t total = Calculate(type);
  FUZZ_CHECK(total == watchedTotal, "total %lld unwatched, %lld watched", static_cast<long long>(total),
             static_cast<long long>(watchedTotal));
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r) {
      const TCell& w = watched[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      FUZZ_CHECK(w.Value == WorkMatrix[c][r].Value && w.Mark == WorkMatrix[c][r].Mark,
                 "column %d, row %d: %lld%c unwatched, %lld%c watched", c, r,
                 static_cast<long long>(WorkMatrix[c][r].Value), WorkMatrix[c][r].Mark,
                 static_cast<long long>(w.Value), w.Mark);
    }
  }

  std::array<int, kMaxFuzzOrder + 1> starsInRow{}, starsInColumn{};
  std::int64_t starred = 0;
  for (int c = 1; c <= n; ++c) {
    for (int r = 1; r <= n; ++r) {
      const TCell& cell = WorkMatrix[c][r];
      FUZZ_CHECK(cell.Value >= 0, "Value %lld at column %d, row %d", static_cast<long long>(cell.Value), c, r);
      if (cell.Mark == StarMark) {
        FUZZ_CHECK(cell.Value == 0, "star on %lld at column %d, row %d", static_cast<long long>(cell.Value), c, r);
        ++starsInRow[static_cast<std::size_t>(r)];
        ++starsInColumn[static_cast<std::size_t>(c)];
        starred += CostMatrix[c][r];
      } else if (cell.Value == 0) {
        FUZZ_CHECK(cell.Mark == CrossMark, "zero at column %d, row %d neither starred nor crossed", c, r);
      }
    }
  }
  for (int i = 1; i <= n; ++i) {
    FUZZ_CHECK(starsInRow[static_cast<std::size_t>(i)] == 1, "row %d has %d stars", i, starsInRow[static_cast<std::size_t>(i)]);
    FUZZ_CHECK(starsInColumn[static_cast<std::size_t>(i)] == 1, "column %d has %d stars", i,
               starsInColumn[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i <= n; ++i) {
    const char rowMark = WorkMatrix[0][i].Mark, columnMark = WorkMatrix[i][0].Mark;
    FUZZ_CHECK((rowMark == BlankMark || rowMark == 0) && (columnMark == BlankMark || columnMark == 0),
               "line mark left at %d", i);
  }
  FUZZ_CHECK(total == starred, "total %lld, the stars add up to %lld", static_cast<long long>(total),
             static_cast<long long>(starred));
  const TBest best = BruteForce(n, type);
  FUZZ_CHECK(total == best.total, "total %lld, the best over all permutations %lld (order %d, %s)",
             static_cast<long long>(total), static_cast<long long>(best.total), n,
             type == TProblemType::Maximum ? "max" : "min");
  CheckPotentials(n, type, total);
  CheckAlternative(n, total, best.count);

  TProblem problem;
  problem.Type = type;
  problem.Rows = problem.Columns = n;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) problem.Entries.push_back(entered[c][r]);
  TWindowCalculation object(problem);
  const TSolution& fromObject = object.Run();
  FUZZ_CHECK(fromObject.Total == total, "the object's total %lld, Calculate's %lld",
             static_cast<long long>(fromObject.Total), static_cast<long long>(total));
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      const TCell& mine = object.Tableau().At(c, r);
      FUZZ_CHECK(mine.Value == WorkMatrix[c][r].Value && mine.Mark == WorkMatrix[c][r].Mark,
                 "column %d, row %d: %lld%c on the object, %lld%c calculated", c, r,
                 static_cast<long long>(mine.Value), mine.Mark, static_cast<long long>(WorkMatrix[c][r].Value),
                 WorkMatrix[c][r].Mark);
    }
  const TSolution byPaths = TShortestPathSolver(problem).Solve();
  FUZZ_CHECK(byPaths.Total == total, "the shortest paths' total %lld, the optimum %lld",
             static_cast<long long>(byPaths.Total), static_cast<long long>(total));
  FUZZ_CHECK(CertifiesOptimum(problem, byPaths) && CertifiesOptimum(problem, fromObject),
             "a solution without its proof (order %d)", n);
  std::vector<int> other;
  FUZZ_CHECK(FindAlternativeAssignment(problem, byPaths, other) == (best.count > 1),
             "another optimum found %d, %d optima", static_cast<int>(!other.empty()), best.count);

  // The classic method: the same total, proved on its own, and its count of the optima.
  const TClassicSolution classic = SolveClassic(problem);
  FUZZ_CHECK(classic.Total == total && CertifiesOptimum(problem, ClassicAnswer(classic)),
             "the classic method's total %lld without its proof, the optimum %lld",
             static_cast<long long>(classic.Total), static_cast<long long>(total));
  FUZZ_CHECK(CountOptimalAssignments(classic, 100) == std::min(best.count, 101), "%lld optima counted, %d",
             static_cast<long long>(CountOptimalAssignments(classic, 100)), best.count);
  // A problem cut from the matrix, with fewer rows or columns and forbidden cells, by the
  // classic method and by shortest paths: the same verdict and total, each proved.
  TProblem cut;
  cut.Type = type;
  cut.Rows = n == 0 ? 0 : 1 + in.Byte() % n;
  cut.Columns = n == 0 ? 0 : 1 + in.Byte() % n;
  const std::uint8_t density = in.Byte() % 4;
  for (int r = 1; r <= cut.Rows; ++r)
    for (int c = 1; c <= cut.Columns; ++c) {
      cut.Entries.push_back(entered[c][r]);
      cut.Forbidden.push_back(in.Byte() % 4 < density);
    }
  const TClassicSolution classicCut = SolveClassic(cut);
  const TSolution pathsCut = TShortestPathSolver(cut).Solve();
  FUZZ_CHECK(classicCut.Feasible == pathsCut.Feasible, "%d x %d: feasible %d by the classic method, %d by paths",
             cut.Rows, cut.Columns, static_cast<int>(classicCut.Feasible), static_cast<int>(pathsCut.Feasible));
  FUZZ_CHECK(!classicCut.Feasible ||
                 (classicCut.Total == pathsCut.Total && CertifiesOptimum(cut, ClassicAnswer(classicCut))),
             "%d x %d: the classic method's total %lld, by paths %lld", cut.Rows, cut.Columns,
             static_cast<long long>(classicCut.Total), static_cast<long long>(pathsCut.Total));

  // Where the routines alone complete, the calculation (cycles taken at once, chains in
  // one pass) ends exactly where they do, unless it ran out of its work budget.
  if (!observer.budget) {
    load();
    if (RunRoutinesOneByOne(type, 5'000)) {
      for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) {
          const TCell& w = watched[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
          FUZZ_CHECK(w.Value == WorkMatrix[c][r].Value && w.Mark == WorkMatrix[c][r].Mark,
                     "column %d, row %d: %lld%c by the routines alone, %lld%c calculated", c, r,
                     static_cast<long long>(WorkMatrix[c][r].Value), WorkMatrix[c][r].Mark,
                     static_cast<long long>(w.Value), w.Mark);
        }
    }
  }
  return 0;
}
