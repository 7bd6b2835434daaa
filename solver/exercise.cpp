#include "exercise.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Every smallest cover of the zeros, followed to the end. By König's theorem a smallest
// cover has as many lines as a largest set of independent zeros; each chosen zero needs a
// line of its own (no two share one), so a smallest cover holds exactly one line through
// each chosen zero: its row or its column. The smallest covers are therefore those of the
// 2^v such choices that cover every zero. Each cover makes one adjustment (the least
// uncovered number, taken from the uncovered cells and added where two lines cross), and
// every adjustment raises the sum of the potentials by that number times N - v > 0, so
// every branch ends; the matrices met are remembered, for branches meet again.
class TCoverCount {
 public:
  explicit TCoverCount(int budget) : Budget(budget) {}

  std::pair<int, int> Count(const TSquareMatrix& m) {
    if (!Complete) return {0, 0};
    if (const auto known = Known.find(m.Values); known != Known.end()) return known->second;
    if (++Seen > Budget) {
      Complete = false;
      return {0, 0};
    }
    const int n = m.Order;
    const auto size = static_cast<std::size_t>(n);
    const std::vector<int> zeros = LargestIndependentZeros(m);
    std::vector<std::pair<int, int>> chosen;
    for (int r = 0; r < n; ++r)
      if (zeros[static_cast<std::size_t>(r)] >= 0) chosen.emplace_back(r, zeros[static_cast<std::size_t>(r)]);
    std::pair<int, int> result{0, 0};
    if (static_cast<int>(chosen.size()) < n) {
      result = {INT_MAX, 0};
      std::vector<bool> rowLine(size), columnLine(size);
      for (unsigned mask = 0; mask < (1U << chosen.size()) && Complete; ++mask) {
        std::fill(rowLine.begin(), rowLine.end(), false);
        std::fill(columnLine.begin(), columnLine.end(), false);
        for (std::size_t i = 0; i < chosen.size(); ++i) {
          if ((mask >> i) & 1U) {
            columnLine[static_cast<std::size_t>(chosen[i].second)] = true;
          } else {
            rowLine[static_cast<std::size_t>(chosen[i].first)] = true;
          }
        }
        const auto cover = [&](int r, int c) {
          return (rowLine[static_cast<std::size_t>(r)] ? 1 : 0) + (columnLine[static_cast<std::size_t>(c)] ? 1 : 0);
        };
        bool covers = true;
        TValue least = -1;
        for (int r = 0; r < n && covers; ++r)
          for (int c = 0; c < n && covers; ++c) {
            if (m.IsForbidden(r, c)) continue;
            if (m.At(r, c) == 0 && cover(r, c) == 0) covers = false;
            if (cover(r, c) == 0 && (least < 0 || m.At(r, c) < least)) least = m.At(r, c);
          }
        // Fewer lines than N leave an allowed cell uncovered when the problem has an
        // assignment (Hall's condition for the uncovered rows), and it is not a zero.
        if (!covers || least <= 0) continue;
        TSquareMatrix next = m;
        for (int r = 0; r < n; ++r)
          for (int c = 0; c < n; ++c) {
            if (m.IsForbidden(r, c)) continue;
            if (cover(r, c) == 0) next.At(r, c) -= least;
            if (cover(r, c) == 2) next.At(r, c) += least;
          }
        const std::pair<int, int> after = Count(next);
        result.first = std::min(result.first, after.first + 1);
        result.second = std::max(result.second, after.second + 1);
      }
      if (result.first == INT_MAX) result = {0, 0};  // no assignment: nothing to count
    }
    if (Complete) Known.emplace(m.Values, result);
    return result;
  }

  bool Complete = true;
  int Visited() const { return std::min(Seen, Budget); }

 private:
  int Budget;
  int Seen = 0;
  std::map<std::vector<TValue>, std::pair<int, int>> Known;
};

// The iterations of a classic solution whose zeros have more than one smallest cover. The
// smallest covers of a bipartite graph range between two: the marking's, grown from the
// rows without a chosen zero (lines through the rows it does not reach and the columns it
// does), and its mirror grown from the columns without one (lines through the columns it
// does not reach and the rows it does). The smallest cover is unique exactly when the two
// are the same. When it is unique in every iteration, every student draws the same lines.
int AmbiguousIterations(const TClassicSolution& s) {
  int ambiguous = 0;
  for (const TClassicIteration& step : s.Iterations) {
    const TSquareMatrix& m = step.Matrix;
    const int n = m.Order;
    if (n == 0 || step.Lines == n) continue;
    const auto size = static_cast<std::size_t>(n);
    std::vector<int> rowOfColumn(size, -1);
    for (int r = 0; r < n; ++r)
      if (step.ZeroOfRow[static_cast<std::size_t>(r)] >= 0)
        rowOfColumn[static_cast<std::size_t>(step.ZeroOfRow[static_cast<std::size_t>(r)])] = r;
    std::vector<bool> rowReached(size, false), columnReached(size, false);
    std::vector<int> pending;
    for (int c = 0; c < n; ++c)
      if (rowOfColumn[static_cast<std::size_t>(c)] < 0) {
        columnReached[static_cast<std::size_t>(c)] = true;
        pending.push_back(c);
      }
    while (!pending.empty()) {
      const int c = pending.back();
      pending.pop_back();
      for (int r = 0; r < n; ++r) {
        if (!m.IsZero(r, c) || rowReached[static_cast<std::size_t>(r)]) continue;
        rowReached[static_cast<std::size_t>(r)] = true;
        const int next = step.ZeroOfRow[static_cast<std::size_t>(r)];
        if (next >= 0 && !columnReached[static_cast<std::size_t>(next)]) {
          columnReached[static_cast<std::size_t>(next)] = true;
          pending.push_back(next);
        }
      }
    }
    bool same = true;
    for (int i = 0; i < n && same; ++i)
      same = step.RowLine(i) == rowReached[static_cast<std::size_t>(i)] &&
             step.ColumnLine(i) == !columnReached[static_cast<std::size_t>(i)];
    ambiguous += same ? 0 : 1;
  }
  return ambiguous;
}

}  // namespace

TCoverCounts AdjustmentsOverEveryCover(const TSquareMatrix& reduced, int budget) {
  TCoverCount count(budget);
  const auto [least, most] = count.Count(reduced);
  return TCoverCounts{.Least = least, .Most = most, .Complete = count.Complete, .Visited = count.Visited()};
}

std::optional<TExercise> GenerateExercise(const TExerciseRequest& request, std::mt19937_64& random, int budget) {
  const int rows = request.Rows;
  const int columns = request.Columns;
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  const auto span = static_cast<std::uint64_t>(request.Highest - request.Lowest + 1);
  const auto entry = [&] { return static_cast<std::int32_t>(request.Lowest + static_cast<TValue>(random() % span)); };
  TProblem p;
  p.Type = request.Type;
  p.Rows = rows;
  p.Columns = columns;
  p.Entries.assign(cells, 0);
  // The cells that hold a number; a change touches one of them.
  std::vector<std::size_t> allowed(cells);
  // Forbidden cells drawn among those off one random assignment, so that one is left.
  const auto forbid = [&] {
    allowed.resize(cells);
    std::iota(allowed.begin(), allowed.end(), std::size_t{0});
    if (request.Forbidden == 0) return;
    p.Forbidden.assign(cells, false);
    std::vector<int> longer(static_cast<std::size_t>(std::max(rows, columns)));
    std::iota(longer.begin(), longer.end(), 0);
    std::shuffle(longer.begin(), longer.end(), random);
    std::vector<bool> kept(cells, false);
    for (int i = 0; i < std::min(rows, columns); ++i) {
      const int r = rows <= columns ? i : longer[static_cast<std::size_t>(i)];
      const int c = rows <= columns ? longer[static_cast<std::size_t>(i)] : i;
      kept[p.Index(r, c)] = true;
    }
    std::vector<std::size_t> open;
    for (std::size_t at = 0; at < cells; ++at)
      if (!kept[at]) open.push_back(at);
    std::shuffle(open.begin(), open.end(), random);
    for (int i = 0; i < request.Forbidden; ++i) {
      p.Forbidden[open[static_cast<std::size_t>(i)]] = true;
      p.Entries[open[static_cast<std::size_t>(i)]] = 0;
    }
    std::erase_if(allowed, [&p](std::size_t at) { return p.Forbidden[at]; });
  };
  // How far the matrix is from the exercise asked: twice the adjustments missing or too
  // many, one more while the optimum on the problem's own cells is not unique, and one for
  // each iteration whose zeros have more than one smallest cover. At 0 the lines are the
  // same whoever draws them; at 1 or more with the count and the optimum right, the covers
  // are followed, for they may still agree.
  TClassicSolution solution;
  bool right = false;  // the count and the optimum as asked
  const auto distance = [&] {
    solution = SolveClassic(p);
    const int off = 2 * std::abs(solution.Adjustments() - request.Adjustments) +
                    (CountOptimalAssignments(solution, 1) == 1 ? 0 : 1);
    right = off == 0;
    return off + AmbiguousIterations(solution);
  };
  // Restarts now and then, so that a search stuck far from the exercise begins again.
  constexpr int restartAfter = 400;
  std::optional<TExercise> first;  // the first exercise found whose covers disagree
  int current = 0;
  int sinceRestart = restartAfter;
  for (int tried = 0; tried < budget; ++tried) {
    std::size_t at = 0;
    std::int32_t kept = 0;
    const bool restart = sinceRestart++ == restartAfter;
    if (restart) {
      sinceRestart = 1;
      forbid();
      for (const std::size_t cell : allowed) p.Entries[cell] = entry();
    } else {
      at = allowed[static_cast<std::size_t>(random() % allowed.size())];
      kept = p.Entries[at];
      p.Entries[at] = entry();
    }
    const int changed = distance();
    if (!restart && changed > current) {
      p.Entries[at] = kept;
      continue;
    }
    const bool better = restart || changed < current;
    current = changed;
    // The covers are followed where none is left to choose, and where the count and the
    // optimum first come right on the way down.
    if (!right || (changed > 0 && (!better || (request.Strict && first)))) continue;
    const TCoverCounts covers = AdjustmentsOverEveryCover(solution.Reduced, std::min(ExerciseCoverBudget, budget - tried));
    tried += covers.Visited;
    if (covers.Same()) return TExercise{p, std::move(solution), covers};
    if (!request.Strict && !first) {
      first = TExercise{p, solution, covers};
      // One found: a tenth of the budget more for one whose covers agree.
      budget = std::min(budget, tried + budget / 10);
    }
  }
  return first;
}
