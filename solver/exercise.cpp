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
  // With a target of 0 or more, the count stops (Complete false, Disagree true) at the
  // first cover that takes other than `target` adjustments in all: a quick answer to
  // whether every cover takes that many.
  explicit TCoverCount(int budget, int target = -1) : Budget(budget), Target(target) {}

  std::pair<int, int> Count(const TSquareMatrix& m, int depth = 0) {
    if (!Complete) return {0, 0};
    if (const auto known = Known.find(m.Values); known != Known.end()) {
      if (Target >= 0 && (known->second.first != Target - depth || known->second.second != Target - depth)) Stop();
      return known->second;
    }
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
    // With a target, a cover that ends before it or goes on past it is enough.
    if (Target >= 0 && (static_cast<int>(chosen.size()) < n) != (depth < Target)) {
      Stop();
      return result;
    }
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
        const std::pair<int, int> after = Count(next, depth + 1);
        result.first = std::min(result.first, after.first + 1);
        result.second = std::max(result.second, after.second + 1);
      }
      if (result.first == INT_MAX) result = {0, 0};  // no assignment: nothing to count
    }
    if (Complete) Known.emplace(m.Values, result);
    return result;
  }

  bool Complete = true;
  bool Disagree = false;  // a cover took other than the target
  int Visited() const { return std::min(Seen, Budget); }

 private:
  void Stop() {
    Complete = false;
    Disagree = true;
  }
  int Budget;
  int Target;
  int Seen = 0;
  std::map<std::vector<TValue>, std::pair<int, int>> Known;
};

// How far the smallest covers of a classic solution's zeros are from being unique: over
// every iteration that adjusts, the chosen zeros whose line may be drawn either way. The
// smallest covers of a bipartite graph range between two: the marking's, grown from the
// rows without a chosen zero (lines through the rows it does not reach and the columns it
// does), and its mirror grown from the columns without one (lines through the columns it
// does not reach and the rows it does). A chosen zero reached by the one takes the same
// line in both; none is reached by both (that would be a path to one more independent
// zero). The zeros reached by neither may take a row or a column line; where there are
// none, the smallest cover is unique, and with none in any iteration every student draws
// the same lines.
//
// Such exercises take at most N - 2 adjustments: without a loose zero every column
// without a line and with a chosen zero is reached by the mirror, so the new zero of an
// adjustment (in a marked row and a column without a line) completes a path from a row
// without a chosen zero to a column without one, and the next iteration has one more
// independent zero. More adjustments need loose zeros whose every choice of line still
// leads to the same count; the search counts them to steer towards few of them.
int LooseZeros(const TClassicSolution& s) {
  int loose = 0;
  for (const TClassicIteration& step : s.Iterations) {
    const TSquareMatrix& m = step.Matrix;
    const int n = m.Order;
    if (n == 0 || step.Lines == n) continue;
    const auto size = static_cast<std::size_t>(n);
    std::vector<int> rowOfColumn(size, -1);
    for (int r = 0; r < n; ++r)
      if (step.ZeroOfRow[static_cast<std::size_t>(r)] >= 0)
        rowOfColumn[static_cast<std::size_t>(step.ZeroOfRow[static_cast<std::size_t>(r)])] = r;
    std::vector<bool> columnReached(size, false);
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
        if (!m.IsZero(r, c)) continue;
        const int next = step.ZeroOfRow[static_cast<std::size_t>(r)];
        if (next >= 0 && !columnReached[static_cast<std::size_t>(next)]) {
          columnReached[static_cast<std::size_t>(next)] = true;
          pending.push_back(next);
        }
      }
    }
    for (int r = 0; r < n; ++r) {
      const int c = step.ZeroOfRow[static_cast<std::size_t>(r)];
      if (c >= 0 && !step.MarkedRows[static_cast<std::size_t>(r)] && !columnReached[static_cast<std::size_t>(c)]) ++loose;
    }
  }
  return loose;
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
  // many, one more while the optimum on the problem's own cells is not unique, and, when
  // the covers are to agree, the loose zeros of every iteration (LooseZeros). At 0 every
  // student draws the same lines. With the count and the optimum right the covers are
  // followed, for they may agree with loose zeros as well.
  TClassicSolution solution;
  bool right = false;  // the count and the optimum as asked
  // The ordinary search looks for the count and the optimum first; once it has one whose
  // covers disagree, it looks for one whose covers agree, as the strict search does.
  std::optional<TExercise> first;
  const auto distance = [&] {
    solution = SolveClassic(p);
    const int off = 2 * std::abs(solution.Adjustments() - request.Adjustments) +
                    (CountOptimalAssignments(solution, 1) == 1 ? 0 : 1);
    right = off == 0;
    return off + (request.Strict || first ? LooseZeros(solution) : 0);
  };
  // A local search: one cell at a time, to a new random number or a step of 1 to 3 from
  // its own, kept unless the matrix moves away from the exercise. When it has not come
  // closer for `patience` matrices, it goes back to the closest matrix of this start and
  // draws `kick` cells anew, `kicks` times; then it starts again from random numbers.
  constexpr int patience = 1000;
  constexpr int kick = 3;
  constexpr int kicks = 30;
  constexpr int nudgePercent = 30;
  int current = 0;
  int stale = patience;
  int kicked = kicks;
  std::vector<std::int32_t> closest;
  int closestDistance = INT_MAX;
  for (int tried = 0; tried < budget; ++tried) {
    std::size_t at = 0;
    std::int32_t kept = 0;
    const bool restart = stale >= patience;
    if (restart) {
      stale = 0;
      if (kicked < kicks) {
        ++kicked;
        p.Entries = closest;
        for (int i = 0; i < kick; ++i) p.Entries[allowed[static_cast<std::size_t>(random() % allowed.size())]] = entry();
      } else {
        kicked = 0;
        closestDistance = INT_MAX;
        forbid();
        for (const std::size_t cell : allowed) p.Entries[cell] = entry();
      }
    } else {
      at = allowed[static_cast<std::size_t>(random() % allowed.size())];
      kept = p.Entries[at];
      if (static_cast<int>(random() % 100) < nudgePercent) {
        const auto step = static_cast<std::int32_t>(1 + random() % 3);
        p.Entries[at] = static_cast<std::int32_t>(
            std::clamp<TValue>((random() & 1U) != 0 ? kept + step : kept - step, request.Lowest, request.Highest));
      } else {
        p.Entries[at] = entry();
      }
    }
    const int changed = distance();
    if (!restart && changed > current) {
      p.Entries[at] = kept;
      ++stale;
      continue;
    }
    stale = restart || changed < current ? 0 : stale + 1;
    current = changed;
    if (changed < closestDistance) {
      closestDistance = changed;
      closest = p.Entries;
      kicked = 0;
    }
    if (!right) continue;
    // Every matrix with the count and the optimum right: do all covers take K? Most that
    // do not are told apart after a few matrices.
    TCoverCount agree(std::min(ExerciseCoverBudget, budget - tried), request.Adjustments);
    const auto [least, most] = agree.Count(solution.Reduced);
    tried += agree.Visited();
    if (agree.Complete)  // every cover followed to the end, each taking K
      return TExercise{p, std::move(solution),
                       TCoverCounts{.Least = least, .Most = most, .Complete = true, .Visited = agree.Visited()}};
    if (request.Strict || first) continue;
    const TCoverCounts covers = AdjustmentsOverEveryCover(solution.Reduced, std::min(ExerciseCoverBudget, budget - tried));
    tried += covers.Visited;
    first = TExercise{p, solution, covers};
    // One found: a tenth of the budget more for one whose covers agree, by the distance
    // that counts the loose zeros from here on.
    budget = std::min(budget, tried + budget / 10);
    current = distance();
    closestDistance = current;
    closest = p.Entries;
    kicked = 0;
    stale = 0;
  }
  return first;
}
