// The window's method as an object: one calculation of a problem on a tableau of its own,
// exactly as "Расчёт" calculates, for the report, the trace and hungarian-solve. Nothing
// here touches WorkMatrix, CostMatrix or MatrixBound, so any number of these objects can
// exist beside the window's calculation and beside each other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "internal.h"
#include "matrices.h"
#include "method.h"
#include "problem.h"

// The largest number of rows, and of columns, the window's method takes: its bit sets and
// its finish's search are built for MaxOrder (a search merges a row index into 8 bits).
inline constexpr int MaxWindowOrder = MaxOrder;

class TWindowCalculation {
 public:
  // Requires problem.Rows and problem.Columns in 0..MaxWindowOrder; the problem outlives
  // the object. A problem with fewer rows than columns (or columns than rows) is padded
  // to the square of order max(Rows, Columns) with filler rows (columns) of zeros, the
  // way hungarian-solve has always padded it: a constant line changes every total alike.
  // Forbidden cells are loaded with ForbiddenEntry() (see window_method.cpp).
  explicit TWindowCalculation(const TProblem& problem);
  ~TWindowCalculation();
  TWindowCalculation(const TWindowCalculation&) = delete;
  TWindowCalculation& operator=(const TWindowCalculation&) = delete;

  // Runs the calculation, telling `observer` each step (its Tableau() is this object's);
  // the first call only, later calls return the same answer. The solution speaks of the
  // real rows and columns: a line paired with a filler is Unassigned, and the potentials
  // are those of TSolution (problem.h), read off the final tableau. When no assignment
  // avoids the forbidden cells the solution is infeasible with its Hall set.
  const TSolution& Run(TCalculationObserver* observer = nullptr);

  // The calculation's tableau: before Run the problem as loaded (column first, from 1, as
  // WorkMatrix), after it the final reduced matrix with its marks. Its order is the padded
  // order.
  TTableauView Tableau() const { return tableau_; }
  int Order() const { return tableau_.Order; }
  int Iterations() const { return iterations_; }
  // The number a forbidden cell was loaded with (0 when there is none).
  TValue ForbiddenEntry() const { return forbiddenEntry_; }
  // Whether the cell at column c, row r of the tableau (from 1) is forbidden, or filler.
  bool IsForbidden(int column, int row) const;
  bool IsFiller(int column, int row) const { return row > problem_.Rows || column > problem_.Columns; }
  // The star row of each column of the padded tableau after Run (index 0 unused).
  const std::vector<int>& StarRowOfColumn() const { return starRowOfColumn_; }

 private:
  const TProblem& problem_;
  std::vector<TCell> cells_;
  TTableauView tableau_;
  TValue forbiddenEntry_ = 0;
  std::vector<int> starRowOfColumn_;
  int iterations_ = 0;
  bool ran_ = false;
  TSolution solution_;

  void Load();
  void ReadSolution();
};

// How many times this process has run the window's calculation loop (Calculate, a solver
// object, a watched record alike): a count for tests that a command solves each problem
// once.
std::int64_t WindowLoopRuns();

// The potentials a final tableau proves, for the numbers it started from: with W the
// final Value at column c, row r and `entry(c, r)` the number loaded there, Row[r] +
// Column[c] == entry - W (Minimum) or entry + W (Maximum) everywhere. Fixed up to one
// constant moved from the columns to the rows, chosen so that the least column potential
// is 0 (Minimum) or the greatest is 0 (Maximum); a calculation that made no adjustment
// then gives the row minima and the column minima of the reduction (Minimum), or the row
// maxima and minus the column reduction (Maximum). Both vectors are indexed from 1, with
// index 0 unused.
template <typename TEntry>
void ReadPotentials(const TTableauView& tableau, TProblemType type, TEntry&& entry, std::vector<TValue>& row,
                    std::vector<TValue>& column) {
  const int n = tableau.Order;
  row.assign(static_cast<std::size_t>(n) + 1, 0);
  column.assign(static_cast<std::size_t>(n) + 1, 0);
  if (n < 1) return;
  const auto sum = [&](int c, int r) {
    const TValue reduced = tableau.At(c, r).Value;
    return type == TProblemType::Minimum ? TValue{entry(c, r)} - reduced : TValue{entry(c, r)} + reduced;
  };
  const TValue corner = sum(1, 1);
  TValue shift = corner;
  for (int c = 1; c <= n; ++c) {
    column[static_cast<std::size_t>(c)] = sum(c, 1);
    const TValue v = column[static_cast<std::size_t>(c)];
    if (type == TProblemType::Minimum ? v < shift : v > shift) shift = v;
  }
  for (int c = 1; c <= n; ++c) column[static_cast<std::size_t>(c)] -= shift;
  for (int r = 1; r <= n; ++r) row[static_cast<std::size_t>(r)] = sum(1, r) - corner + shift;
}

// The solver's reduction (MaxToMin fused in when `maximum`, then rows, then columns) on a
// tableau: rowReference[r] receives each row's least Value (minimising) or largest entry
// (maximising), columnLeast[c] what each column then lost (indices 1..N).
inline void ReduceTableau(const TTableauView& tableau, bool maximum, TValue* rowReference, TValue* columnLeast) {
  solver_detail::Reduce(tableau, maximum, rowReference, nullptr, nullptr, columnLeast);
}
