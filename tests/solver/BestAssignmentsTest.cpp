// The K best assignments and the cost ranges against every assignment of small problems:
// all shapes up to order 8, forbidden cells, ties, both problem types, 32-bit extremes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "best_assignments.h"
#include "problem.h"
#include "range_kernels.h"
#include "shortest_paths.h"
#include "window_method.h"

namespace {

constexpr std::int32_t Least32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Most32 = std::numeric_limits<std::int32_t>::max();

enum class TDraw { Ties, Digits, Million, Extremes };

// A rows x columns problem, each cell forbidden with probability `forbidden` (of 100).
TProblem RandomProblem(int rows, int columns, TDraw draw, int forbidden, TProblemType type, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  TProblem problem;
  problem.Type = type;
  problem.Rows = rows;
  problem.Columns = columns;
  const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  problem.Entries.resize(cells);
  for (auto& entry : problem.Entries) {
    switch (draw) {
      case TDraw::Ties: entry = static_cast<std::int32_t>(random() % 3); break;
      case TDraw::Digits: entry = static_cast<std::int32_t>(random() % 10); break;
      case TDraw::Million: entry = static_cast<std::int32_t>(random() % 1'000'001) - 500'000; break;
      case TDraw::Extremes:
        entry = random() % 3 == 0 ? Least32 : random() % 2 == 0 ? Most32 : static_cast<std::int32_t>(random() % 5);
        break;
    }
  }
  if (forbidden > 0) {
    problem.Forbidden.resize(cells);
    for (std::size_t k = 0; k < cells; ++k) problem.Forbidden[k] = static_cast<int>(random() % 100) < forbidden;
  }
  return problem;
}

// Every assignment: each line of the shorter side its own line of the other through
// allowed cells, as the column of each row (Unassigned for a row left over), with the
// total of `cost(r, c)`.
struct TAssignment {
  std::vector<int> ColumnOfRow;
  std::int64_t Total;
};
template <typename TCost>
std::vector<TAssignment> Every(const TProblem& p, TCost&& cost) {
  std::vector<TAssignment> all;
  std::vector<int> columnOfRow(static_cast<std::size_t>(p.Rows), Unassigned);
  std::vector<char> used(static_cast<std::size_t>(p.Columns), 0);
  const int assigned = std::min(p.Rows, p.Columns);
  const auto go = [&](auto&& self, int r, int skips, std::int64_t total) -> void {
    if (r == p.Rows) {
      all.push_back(TAssignment{columnOfRow, total});
      return;
    }
    if (skips > 0) self(self, r + 1, skips - 1, total);
    for (int c = 0; c < p.Columns; ++c) {
      if (used[static_cast<std::size_t>(c)] || p.IsForbidden(r, c)) continue;
      used[static_cast<std::size_t>(c)] = 1;
      columnOfRow[static_cast<std::size_t>(r)] = c;
      self(self, r + 1, skips, total + cost(r, c));
      columnOfRow[static_cast<std::size_t>(r)] = Unassigned;
      used[static_cast<std::size_t>(c)] = 0;
    }
  };
  go(go, 0, p.Rows - assigned, 0);
  return all;
}
std::vector<TAssignment> Every(const TProblem& p) {
  return Every(p, [&p](int r, int c) { return std::int64_t{p.At(r, c)}; });
}

bool Better(TProblemType type, std::int64_t a, std::int64_t b) {
  return type == TProblemType::Minimum ? a < b : a > b;
}

std::string Describe(const TProblem& p) {
  std::string text = std::to_string(p.Rows) + "x" + std::to_string(p.Columns) +
                     (p.Type == TProblemType::Maximum ? " max\n" : " min\n");
  for (int r = 0; r < p.Rows; ++r) {
    for (int c = 0; c < p.Columns; ++c) text += (p.IsForbidden(r, c) ? std::string("-") : std::to_string(p.At(r, c))) + " ";
    text += "\n";
  }
  return text;
}

// The listed assignments are valid, distinct, of the totals they state, and their totals
// are the best ones of all, in order.
void ExpectBest(const TProblem& p, const TSolution& solution, int count) {
  const std::vector<TAssignment> all = Every(p);
  std::vector<std::int64_t> totals;
  for (const auto& a : all) totals.push_back(a.Total);
  std::sort(totals.begin(), totals.end(), [&p](std::int64_t a, std::int64_t b) { return Better(p.Type, a, b); });
  const TBestAssignments best = FindBestAssignments(p, solution, count);
  EXPECT_FALSE(best.Truncated);
  const std::size_t expected = std::min(totals.size(), static_cast<std::size_t>(count));
  ASSERT_EQ(best.Assignments.size(), expected) << Describe(p);
  ASSERT_FALSE(best.Assignments.empty());
  EXPECT_EQ(best.Assignments[0].ColumnOfRow, solution.ColumnOfRow) << "the first is the solution given";
  std::set<std::vector<int>> seen;
  for (std::size_t k = 0; k < expected; ++k) {
    const TRankedAssignment& a = best.Assignments[k];
    EXPECT_EQ(a.Total, totals[k]) << "assignment " << k << "\n" << Describe(p);
    const auto same = std::find_if(all.begin(), all.end(), [&a](const TAssignment& b) { return b.ColumnOfRow == a.ColumnOfRow; });
    ASSERT_NE(same, all.end()) << "assignment " << k << " is not valid\n" << Describe(p);
    EXPECT_EQ(same->Total, a.Total) << "assignment " << k;
    EXPECT_TRUE(seen.insert(a.ColumnOfRow).second) << "assignment " << k << " listed twice\n" << Describe(p);
  }
}

struct TShape {
  int Rows, Columns;
};
const TShape Shapes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
                         {1, 4}, {4, 1}, {2, 5}, {5, 2}, {3, 6}, {6, 3}, {4, 7}, {7, 4}, {5, 8}, {8, 5}, {3, 8}};

TSolution Solved(const TProblem& p) { return TShortestPathSolver(p).Solve(); }

// The ranges by each kernel the processor runs, on 64-bit lanes and on the narrowest that
// fit, which must all agree; ComputeCostRanges's.
TCostRanges RangesByEveryKernel(const TProblem& p, const TSolution& solution) {
  const TCostRanges ranges = ComputeCostRanges(p, solution);
  for (const solver_detail::TRangeKernel& kernel : solver_detail::RangeKernels())
    for (const bool narrow : {true, false}) {
      const TCostRanges other = solver_detail::ComputeCostRangesWith(p, solution, kernel, narrow);
      EXPECT_EQ(other.Tolerance, ranges.Tolerance) << "kernel " << kernel.Name << (narrow ? "" : ", 64-bit lanes");
      EXPECT_EQ(other.Threshold, ranges.Threshold) << "kernel " << kernel.Name << (narrow ? "" : ", 64-bit lanes");
    }
  return ranges;
}

TEST(BestAssignments, AgreeWithEveryAssignment) {
  std::uint64_t seed = 1;
  for (const TShape shape : Shapes)
    for (const TDraw draw : {TDraw::Ties, TDraw::Digits, TDraw::Million, TDraw::Extremes})
      for (const int forbidden : {0, 25, 50})
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          const TProblem p = RandomProblem(shape.Rows, shape.Columns, draw, forbidden, type, seed++);
          const TSolution solution = Solved(p);
          if (!solution.Feasible) continue;
          SCOPED_TRACE(Describe(p));
          const int order = std::max(shape.Rows, shape.Columns);
          // All of them (K beyond their number) on the smaller problems, the first 60 on the larger.
          ExpectBest(p, solution, order <= 6 ? MaxBestCount : 60);
          ExpectBest(p, solution, 1);
        }
}

// The window's method reaches its optimum by other stars and other potentials; the list
// starts from them just the same.
TEST(BestAssignments, StartFromTheWindowsSolution) {
  std::uint64_t seed = 500;
  for (const TShape shape : Shapes)
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TProblem p = RandomProblem(shape.Rows, shape.Columns, TDraw::Ties, 20, type, seed++);
      TWindowCalculation calculation(p);
      const TSolution& solution = calculation.Run();
      if (!solution.Feasible) continue;
      SCOPED_TRACE(Describe(p));
      ExpectBest(p, solution, 200);
    }
}

// Problems with no assignment but the one, and with none of either side.
TEST(BestAssignments, FewerThanAsked) {
  TProblem empty;
  TBestAssignments best = FindBestAssignments(empty, Solved(empty), 5);
  ASSERT_EQ(best.Assignments.size(), 1u);
  EXPECT_EQ(best.Assignments[0].Total, 0);

  TProblem only = RandomProblem(3, 3, TDraw::Digits, 0, TProblemType::Minimum, 7);
  only.Forbidden.assign(9, true);
  for (int i = 0; i < 3; ++i) only.Forbidden[only.Index(i, (i + 1) % 3)] = false;
  best = FindBestAssignments(only, Solved(only), 10);
  ASSERT_EQ(best.Assignments.size(), 1u);
  EXPECT_EQ(best.Assignments[0].ColumnOfRow, (std::vector<int>{1, 2, 0}));
}

// A memory budget too small for the bookkeeping stops the list early and says so.
TEST(BestAssignments, MemoryBudgetStopsEarly) {
  const TProblem p = RandomProblem(8, 8, TDraw::Digits, 0, TProblemType::Minimum, 3);
  const TBestAssignments best = FindBestAssignments(p, Solved(p), 1000, 4096);
  EXPECT_TRUE(best.Truncated);
  EXPECT_LT(best.Assignments.size(), 1000u);
  EXPECT_GE(best.Assignments.size(), 1u);
}

// ---- Larger problems, against whole solves ----
// At orders where the searches keep only a prefix of each row's cells and must fetch more
// of it, or scan a row whole, the answers are checked against problems changed and solved
// again from scratch.

// The problem with row `row` held to `column`: every other cell of that row and column forbidden.
TProblem Forced(TProblem p, int row, int column) {
  if (p.Forbidden.empty()) p.Forbidden.assign(p.Entries.size(), false);
  for (int c = 0; c < p.Columns; ++c)
    if (c != column) p.Forbidden[p.Index(row, c)] = true;
  for (int r = 0; r < p.Rows; ++r)
    if (r != row) p.Forbidden[p.Index(r, column)] = true;
  return p;
}
TProblem Without(TProblem p, int row, int column) {
  if (p.Forbidden.empty()) p.Forbidden.assign(p.Entries.size(), false);
  p.Forbidden[p.Index(row, column)] = true;
  return p;
}
TProblem Transposed(const TProblem& p) {
  TProblem t;
  t.Type = p.Type;
  t.Rows = p.Columns;
  t.Columns = p.Rows;
  t.Entries.resize(p.Entries.size());
  if (!p.Forbidden.empty()) t.Forbidden.resize(p.Entries.size());
  for (int r = 0; r < p.Rows; ++r)
    for (int c = 0; c < p.Columns; ++c) {
      t.Entries[t.Index(c, r)] = p.At(r, c);
      if (!p.Forbidden.empty()) t.Forbidden[t.Index(c, r)] = p.IsForbidden(r, c);
    }
  return t;
}

// The totals of the `count` best assignments by Murty's partitioning with every part
// solved from scratch; over the rows of a problem with no more rows than columns.
std::vector<std::int64_t> BestTotalsBySolving(const TProblem& problem, int count) {
  struct TNode {
    TProblem Problem;
    TSolution Solution;
    int FirstFree;
  };
  const auto worse = [&problem](const TNode& a, const TNode& b) { return Better(problem.Type, b.Solution.Total, a.Solution.Total); };
  std::vector<TNode> queue;
  queue.push_back(TNode{problem, Solved(problem), 0});
  std::vector<std::int64_t> totals;
  while (!queue.empty() && static_cast<int>(totals.size()) < count) {
    std::pop_heap(queue.begin(), queue.end(), worse);
    TNode node = std::move(queue.back());
    queue.pop_back();
    totals.push_back(node.Solution.Total);
    TProblem part = node.Problem;
    for (int r = node.FirstFree; r < problem.Rows; ++r) {
      const int c = node.Solution.ColumnOfRow[static_cast<std::size_t>(r)];
      TProblem child = Without(part, r, c);
      TSolution solution = Solved(child);
      if (solution.Feasible) {
        queue.push_back(TNode{std::move(child), std::move(solution), r});
        std::push_heap(queue.begin(), queue.end(), worse);
      }
      part = Forced(part, r, c);
    }
  }
  return totals;
}

TEST(BestAssignments, LargerOrdersAgreeWithWholeSolves) {
  std::uint64_t seed = 4000;
  // 72 targets: the searches' first cells of a row are picked by insertion (a few of a long row).
  for (const TShape shape : {TShape{30, 30}, TShape{24, 50}, TShape{50, 24}, TShape{40, 40}, TShape{64, 72}})
    for (const TDraw draw : {TDraw::Digits, TDraw::Million})
      for (const int forbidden : {0, 30})
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          const TProblem p = RandomProblem(shape.Rows, shape.Columns, draw, forbidden, type, seed++);
          const TSolution solution = Solved(p);
          if (!solution.Feasible) continue;
          SCOPED_TRACE(std::to_string(p.Rows) + "x" + std::to_string(p.Columns) + " seed " + std::to_string(seed - 1));
          constexpr int Count = 40;
          const TBestAssignments best = FindBestAssignments(p, solution, Count);
          const std::vector<std::int64_t> expected = BestTotalsBySolving(p.Rows <= p.Columns ? p : Transposed(p), Count);
          ASSERT_EQ(best.Assignments.size(), expected.size());
          std::set<std::vector<int>> seen;
          for (std::size_t k = 0; k < expected.size(); ++k) {
            const TRankedAssignment& a = best.Assignments[k];
            EXPECT_EQ(a.Total, expected[k]) << "assignment " << k;
            std::int64_t total = 0;
            std::set<int> columns;
            for (int r = 0; r < p.Rows; ++r) {
              const int c = a.ColumnOfRow[static_cast<std::size_t>(r)];
              if (c == Unassigned) continue;
              EXPECT_FALSE(p.IsForbidden(r, c)) << "assignment " << k;
              EXPECT_TRUE(columns.insert(c).second) << "assignment " << k;
              total += p.At(r, c);
            }
            EXPECT_EQ(columns.size(), static_cast<std::size_t>(std::min(p.Rows, p.Columns))) << "assignment " << k;
            EXPECT_EQ(total, a.Total) << "assignment " << k;
            EXPECT_TRUE(seen.insert(a.ColumnOfRow).second) << "assignment " << k << " listed twice";
          }
        }
}

// Each range against the problem solved again: with the chosen cell forbidden (the
// tolerance) and with an unchosen cell forced (the threshold).
// The problem with its first `count` rows each held to one column by forbidding the rest of
// that row and column: lines no other assignment can move.
TProblem WithLinesHeld(TProblem p, int count) {
  for (int r = 0; r < count; ++r) p = Forced(p, r, (3 * r + 1) % p.Columns);
  return p;
}

// The tolerance of row r and the threshold of cell (r, c) by their definition, the problem
// solved again with the row's chosen cell forbidden or with (r, c) forced: how much worse
// than the optimum its best assignment is; None when there is none, and on chosen and
// forbidden cells.
std::int64_t WorseBy(const TProblem& p, const TSolution& solution, const TProblem& changed) {
  const TSolution s = Solved(changed);
  if (!s.Feasible) return TCostRanges::None;
  return p.Type == TProblemType::Minimum ? s.Total - solution.Total : solution.Total - s.Total;
}
std::int64_t ToleranceByDefinition(const TProblem& p, const TSolution& solution, int r) {
  const int chosen = solution.ColumnOfRow[static_cast<std::size_t>(r)];
  return chosen == Unassigned ? TCostRanges::None : WorseBy(p, solution, Without(p, r, chosen));
}
std::int64_t ThresholdByDefinition(const TProblem& p, const TSolution& solution, int r, int c) {
  const int chosen = solution.ColumnOfRow[static_cast<std::size_t>(r)];
  return c == chosen || p.IsForbidden(r, c) ? TCostRanges::None : WorseBy(p, solution, Forced(p, r, c));
}

TEST(CostRanges, LargerOrdersAgreeWithWholeSolves) {
  std::uint64_t seed = 5000;
  for (const TShape shape : {TShape{30, 30}, TShape{20, 45}, TShape{45, 20}, TShape{40, 40}})
    for (const TDraw draw : {TDraw::Digits, TDraw::Million})
      for (const int forbidden : {0, 30, -1})
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          // forbidden -1: none forbidden but around four lines held
          const TProblem p = forbidden < 0 ? WithLinesHeld(RandomProblem(shape.Rows, shape.Columns, draw, 0, type, seed++), 4)
                                           : RandomProblem(shape.Rows, shape.Columns, draw, forbidden, type, seed++);
          const TSolution solution = Solved(p);
          if (!solution.Feasible) continue;
          SCOPED_TRACE(std::to_string(p.Rows) + "x" + std::to_string(p.Columns) + " seed " + std::to_string(seed - 1));
          const TCostRanges ranges = RangesByEveryKernel(p, solution);
          for (int r = 0; r < p.Rows; ++r) {
            EXPECT_EQ(ranges.Tolerance[static_cast<std::size_t>(r)], ToleranceByDefinition(p, solution, r))
                << "row " << r;
            for (int c = 0; c < p.Columns; ++c) {
              EXPECT_EQ(ranges.Threshold[p.Index(r, c)], ThresholdByDefinition(p, solution, r, c))
                  << "row " << r << ", column " << c;
            }
          }
        }
}

// More sources than one block of the distances takes (256 on 32-bit lanes, 128 on 64-bit
// ones), so that blocks after the first and blocks narrower than a vector group are reached; ties (entries 0 to 2) keep many cells
// of a row at one cost, and forbidden cells, held lines and lines split in two (the rows
// of the first half reach the columns of the second, not back) leave nodes that some
// holders never reach. A sample of the rows and cells against the problem solved again.
TEST(CostRanges, SeveralBlocksAgreeWithWholeSolves) {
  enum class TLayout { Open, Forbidden, Held, Split };
  std::uint64_t seed = 6000;
  for (const TShape shape : {TShape{270, 270}, TShape{261, 300}, TShape{300, 261}})
    for (const TDraw draw : {TDraw::Ties, TDraw::Million})
      for (const TLayout layout : {TLayout::Open, TLayout::Forbidden, TLayout::Held, TLayout::Split})
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          TProblem p = RandomProblem(shape.Rows, shape.Columns, draw, layout == TLayout::Forbidden ? 30 : 0, type, seed++);
          if (layout == TLayout::Held) p = WithLinesHeld(p, 6);
          if (layout == TLayout::Split) {
            p.Forbidden.assign(p.Entries.size(), false);
            for (int r = p.Rows / 2; r < p.Rows; ++r)
              for (int c = 0; c < p.Columns / 2; ++c) p.Forbidden[p.Index(r, c)] = true;
          }
          const TSolution solution = Solved(p);
          if (!solution.Feasible) continue;
          SCOPED_TRACE(std::to_string(p.Rows) + "x" + std::to_string(p.Columns) + " seed " + std::to_string(seed - 1));
          const TCostRanges ranges = RangesByEveryKernel(p, solution);
          std::mt19937_64 pick(seed);
          for (int k = 0; k < 8; ++k) {
            const int r = static_cast<int>(pick() % static_cast<std::uint64_t>(p.Rows));
            EXPECT_EQ(ranges.Tolerance[static_cast<std::size_t>(r)], ToleranceByDefinition(p, solution, r))
                << "row " << r;
          }
          for (int k = 0; k < 16; ++k) {
            const int r = static_cast<int>(pick() % static_cast<std::uint64_t>(p.Rows));
            const int c = static_cast<int>(pick() % static_cast<std::uint64_t>(p.Columns));
            EXPECT_EQ(ranges.Threshold[p.Index(r, c)], ThresholdByDefinition(p, solution, r, c))
                << "row " << r << ", column " << c;
          }
        }
}

// One cycle of order cells, each costing `step` but the diagonal's (0): the diagonal is the
// optimum and the cycle the one other assignment, so every threshold and tolerance is
// order * step, and the distances of the ranges run up to (order - 1) * step. The steps lie
// at the largest that 32-bit lanes take (nodes * step below 2^31 - 1), one past it, and far
// past it (64-bit lanes), over two blocks of holders.
TEST(CostRanges, DistancesAtTheLimitOfNarrowLanes) {
  constexpr int Order = 300;
  constexpr std::int64_t Limit = (std::int64_t{Most32} / Order) - 1;
  for (const std::int64_t step : {Limit, Limit + 1, 4 * Limit})
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      SCOPED_TRACE("step " + std::to_string(step) + (type == TProblemType::Maximum ? ", max" : ", min"));
      TProblem p;
      p.Type = type;
      p.Rows = p.Columns = Order;
      p.Entries.assign(static_cast<std::size_t>(Order) * Order, 0);
      p.Forbidden.assign(p.Entries.size(), true);
      for (int r = 0; r < Order; ++r) {
        p.Forbidden[p.Index(r, r)] = false;
        const int next = (r + 1) % Order;
        p.Forbidden[p.Index(r, next)] = false;
        p.Entries[p.Index(r, next)] = static_cast<std::int32_t>(type == TProblemType::Minimum ? step : -step);
      }
      const TSolution solution = Solved(p);
      ASSERT_TRUE(solution.Feasible);
      const TCostRanges ranges = RangesByEveryKernel(p, solution);
      for (int r = 0; r < Order; ++r) {
        EXPECT_EQ(ranges.Tolerance[static_cast<std::size_t>(r)], Order * step) << "row " << r;
        EXPECT_EQ(ranges.Threshold[p.Index(r, (r + 1) % Order)], Order * step) << "row " << r;
        EXPECT_EQ(ranges.Threshold[p.Index(r, (r + 2) % Order)], TCostRanges::None) << "row " << r;
      }
    }
}

// ---- Ranges ----

// Each kernel of the ranges' relaxation the processor runs, on both widths of lanes,
// against the rule written plainly: on one lane lowered at each place of every group
// (first and last lanes, the halves of a group, the top group's bit), with its group
// carried, left out, or carried with all others; and on random lanes of small and of large
// magnitude, unreached ones (the lanes of the last, partial block of holders stay far),
// ties of from + d and to, and random sets of groups.
template <typename TLane>
void ExpectKernelsLowerAsThePlainRule(solver_detail::TRangeLower<TLane> solver_detail::TRangeKernel::*lower) {
  using solver_detail::TRangeGroups;
  constexpr int GroupLanes = solver_detail::RangeGroupLanes;
  constexpr int Groups = 32;  // every bit of a TRangeGroups
  constexpr int Lanes = Groups * GroupLanes;
  constexpr TLane Large = sizeof(TLane) == 8 ? TLane{1} << 50 : TLane{1} << 28;
  constexpr TLane Far = std::numeric_limits<TLane>::max() - 2 * Large;  // not reached
  struct TCase {
    std::string What;
    std::vector<TLane> To, From;
    TLane D;
    TRangeGroups Groups;
  };
  std::vector<TCase> cases;
  std::vector<TLane> from(Lanes);
  for (int w = 0; w < Lanes; ++w) from[static_cast<std::size_t>(w)] = static_cast<TLane>(1000 * w - 7);
  for (int w = 0; w < Lanes; ++w) {
    const TLane d = 17;
    std::vector<TLane> to(Lanes);
    for (int x = 0; x < Lanes; ++x) to[static_cast<std::size_t>(x)] = static_cast<TLane>(from[static_cast<std::size_t>(x)] + d);  // ties
    to[static_cast<std::size_t>(w)] += 1;
    const TRangeGroups own = TRangeGroups{1} << (w / GroupLanes);
    for (const TRangeGroups groups : {own, static_cast<TRangeGroups>(~own), ~TRangeGroups{0}})
      cases.push_back(TCase{"lane " + std::to_string(w) + ", groups " + std::to_string(groups), to, from, d, groups});
  }
  std::mt19937_64 random(77);
  for (int k = 0; k < 400; ++k) {
    const std::int64_t scale = k % 2 == 0 ? 1000 : Large;
    const auto value = [&] { return static_cast<TLane>(static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * scale)) - scale); };
    const int width = k % 5 == 0 ? static_cast<int>(random() % Lanes) + 1 : Lanes;  // lanes past it stay far
    TCase c{"random " + std::to_string(k), std::vector<TLane>(Lanes, Far), std::vector<TLane>(Lanes, Far),
            static_cast<TLane>(k % 7 == 0 ? 0 : (value() + scale) / 2), 0};
    for (int w = 0; w < width; ++w) {
      TLane& f = c.From[static_cast<std::size_t>(w)];
      TLane& t = c.To[static_cast<std::size_t>(w)];
      if (random() % 4 != 0) f = value();
      if (random() % 3 != 0)
        t = random() % 4 == 0 && f < Far ? static_cast<TLane>(f + c.D + static_cast<TLane>(random() % 3) - 1) : value();
    }
    c.Groups = k % 11 == 0 ? ~TRangeGroups{0} : k % 13 == 0 ? 0 : static_cast<TRangeGroups>(random());
    cases.push_back(std::move(c));
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TLane> expected = c.To;
    TLane least = std::numeric_limits<TLane>::max();
    TRangeGroups lowered = 0;
    for (int w = 0; w < Lanes; ++w) {
      const std::size_t x = static_cast<std::size_t>(w);
      if ((c.Groups >> (w / GroupLanes) & 1) == 0 || c.From[x] + c.D >= expected[x]) continue;
      expected[x] = static_cast<TLane>(c.From[x] + c.D);
      least = std::min(least, expected[x]);
      lowered |= TRangeGroups{1} << (w / GroupLanes);
    }
    for (const solver_detail::TRangeKernel& kernel : solver_detail::RangeKernels()) {
      std::vector<TLane> to = c.To;
      TRangeGroups groups = ~lowered;
      EXPECT_EQ((kernel.*lower)(to.data(), c.From.data(), c.D, c.Groups, groups), least) << kernel.Name;
      EXPECT_EQ(groups, lowered) << kernel.Name;
      EXPECT_EQ(to, expected) << kernel.Name;
    }
  }
}

TEST(CostRanges, EveryKernelLowersAsThePlainRule) {
  {
    SCOPED_TRACE("64-bit lanes");
    ExpectKernelsLowerAsThePlainRule(&solver_detail::TRangeKernel::Lower64);
  }
  SCOPED_TRACE("32-bit lanes");
  ExpectKernelsLowerAsThePlainRule(&solver_detail::TRangeKernel::Lower32);
}

// Each range against its definition: the problem changed at one cell by the amount, and
// by one more (or one less), and every assignment looked at.
void ExpectRanges(const TProblem& p, const TSolution& solution) {
  const TCostRanges ranges = RangesByEveryKernel(p, solution);
  ASSERT_EQ(ranges.Tolerance.size(), static_cast<std::size_t>(p.Rows));
  ASSERT_EQ(ranges.Threshold.size(), static_cast<std::size_t>(p.Rows) * static_cast<std::size_t>(p.Columns));
  const std::int64_t worse = p.Type == TProblemType::Minimum ? 1 : -1;  // the sign of a worsening
  // The best total with the entry at (row, column) worsened by `amount`, over all
  // assignments and over those that take the cell.
  const auto best = [&](int row, int column, std::int64_t amount, bool taking) {
    const auto all = Every(p, [&](int r, int c) {
      return std::int64_t{p.At(r, c)} + (r == row && c == column ? worse * amount : 0);
    });
    std::optional<std::int64_t> result;
    for (const auto& a : all) {
      if (taking && a.ColumnOfRow[static_cast<std::size_t>(row)] != column) continue;
      if (!result || Better(p.Type, a.Total, *result)) result = a.Total;
    }
    return result;
  };
  const auto totalOf = [&](const std::vector<int>& columnOfRow, int row, int column, std::int64_t amount) {
    std::int64_t total = 0;
    for (int r = 0; r < p.Rows; ++r) {
      const int c = columnOfRow[static_cast<std::size_t>(r)];
      if (c != Unassigned) total += p.At(r, c) + (r == row && c == column ? worse * amount : 0);
    }
    return total;
  };
  for (int r = 0; r < p.Rows; ++r) {
    const int chosen = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    const std::int64_t tolerance = ranges.Tolerance[static_cast<std::size_t>(r)];
    if (chosen == Unassigned) {
      EXPECT_EQ(tolerance, TCostRanges::None) << "row " << r << " has no cell";
    } else if (tolerance == TCostRanges::None) {
      // No assignment avoids the cell: every one takes it.
      for (const auto& a : Every(p)) EXPECT_EQ(a.ColumnOfRow[static_cast<std::size_t>(r)], chosen) << "row " << r;
    } else {
      EXPECT_GE(tolerance, 0);
      EXPECT_EQ(totalOf(solution.ColumnOfRow, r, chosen, tolerance), *best(r, chosen, tolerance, false))
          << "row " << r << ": still optimal after worsening by " << tolerance;
      EXPECT_TRUE(Better(p.Type, *best(r, chosen, tolerance + 1, false),
                         totalOf(solution.ColumnOfRow, r, chosen, tolerance + 1)))
          << "row " << r << ": no longer optimal after worsening by " << tolerance + 1;
    }
    for (int c = 0; c < p.Columns; ++c) {
      const std::int64_t threshold = ranges.Threshold[p.Index(r, c)];
      if (c == chosen || p.IsForbidden(r, c)) {
        EXPECT_EQ(threshold, TCostRanges::None) << "row " << r << ", column " << c;
        continue;
      }
      if (threshold == TCostRanges::None) {
        EXPECT_FALSE(best(r, c, 0, true).has_value()) << "row " << r << ", column " << c << " can be taken";
        continue;
      }
      EXPECT_GE(threshold, 0);
      EXPECT_EQ(best(r, c, -threshold, true), best(r, c, -threshold, false))
          << "row " << r << ", column " << c << ": taken by an optimum after improving by " << threshold;
      EXPECT_TRUE(Better(p.Type, *best(r, c, 1 - threshold, false), *best(r, c, 1 - threshold, true)))
          << "row " << r << ", column " << c << ": not taken after improving by " << threshold - 1;
    }
  }
}

TEST(CostRanges, AgreeWithTheirDefinition) {
  const TShape shapes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {1, 3}, {3, 1},
                           {2, 4}, {4, 2}, {3, 5}, {5, 3}, {4, 6}, {6, 4}, {2, 6}};
  std::uint64_t seed = 1000;
  for (const TShape shape : shapes)
    for (const TDraw draw : {TDraw::Ties, TDraw::Digits, TDraw::Million, TDraw::Extremes})
      for (const int forbidden : {0, 30})
        for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
          const TProblem p = RandomProblem(shape.Rows, shape.Columns, draw, forbidden, type, seed++);
          const TSolution solution = Solved(p);
          if (!solution.Feasible) continue;
          SCOPED_TRACE(Describe(p));
          ExpectRanges(p, solution);
        }
}

// Order 7 and 8, fewer of them: each range looks at every assignment several times.
TEST(CostRanges, LargerOrdersAgreeWithTheirDefinition) {
  std::uint64_t seed = 2000;
  for (const TShape shape : {TShape{7, 7}, TShape{8, 8}, TShape{6, 8}, TShape{8, 7}})
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TProblem p = RandomProblem(shape.Rows, shape.Columns, TDraw::Digits, 40, type, seed++);
      const TSolution solution = Solved(p);
      if (!solution.Feasible) continue;
      SCOPED_TRACE(Describe(p));
      ExpectRanges(p, solution);
    }
}

// The window's potentials, another certificate of the same optimum, give the same ranges.
TEST(CostRanges, TheSameFromTheWindowsSolution) {
  std::uint64_t seed = 3000;
  for (const TShape shape : Shapes)
    for (const TProblemType type : {TProblemType::Minimum, TProblemType::Maximum}) {
      const TProblem p = RandomProblem(shape.Rows, shape.Columns, TDraw::Digits, 15, type, seed++);
      TWindowCalculation calculation(p);
      const TSolution& solution = calculation.Run();
      if (!solution.Feasible) continue;
      SCOPED_TRACE(Describe(p));
      if (std::max(p.Rows, p.Columns) <= 6) ExpectRanges(p, solution);
      // Ranges depend on the assignment, not on the potentials that prove it.
      TSolution other = Solved(p);
      if (other.ColumnOfRow == solution.ColumnOfRow) {
        const TCostRanges a = ComputeCostRanges(p, solution);
        const TCostRanges b = ComputeCostRanges(p, other);
        EXPECT_EQ(a.Tolerance, b.Tolerance);
        EXPECT_EQ(a.Threshold, b.Threshold);
      }
    }
}

}  // namespace
