// The window's method on a tableau of its own: the load (padding and forbidden cells), one
// run of the loop, and the answer read off the final tableau.
#include "window_method.h"

#include <algorithm>

#include "certificate.h"

TWindowCalculation::TWindowCalculation(const TProblem& problem) : problem_(problem) { Load(); }

TWindowCalculation::~TWindowCalculation() = default;

bool TWindowCalculation::IsForbidden(int column, int row) const {
  return !IsFiller(column, row) && problem_.IsForbidden(row - 1, column - 1);
}

// The method itself knows no forbidden cell. Each one is loaded with a number so far
// beyond the allowed entries that an assignment through it always costs more than any
// assignment that avoids them all. Let lo and hi be the least and greatest allowed
// entries of the padded square (filler zeros included), R = hi - lo (below 2^32, as the
// entries are 32-bit), N the order. Minimum: forbidden cells get F = hi + (N-1)R + 1. An
// assignment with k >= 1 forbidden cells costs at least kF + (N-k)lo, and one with k - 1
// at most (k-1)F + (N-k+1)hi; the difference is F - hi - (N-k)R >= (k-1)R + 1 > 0. So each
// forbidden cell more costs more, whatever the rest: the optimum avoids them all when that
// can be done, and otherwise takes as few as possible, its allowed stars forming a largest
// matching on the allowed cells. Maximum: the mirror image, F = lo - (N-1)R - 1, and each
// forbidden cell more gives less.
//
// Magnitudes: |F| < 2^31 + 199 * 2^32 < 2^40 for N <= MaxWindowOrder. After MaxToMin and
// the reduction every Value lies in 0..NR+1 < 2^40, against 2^33 from 32-bit entries
// alone; the finish's bounds (augmenting.cpp) hold for Values up to 2^41.
void TWindowCalculation::Load() {
  const int n = std::max(problem_.Rows, problem_.Columns);
  const std::size_t stride = static_cast<std::size_t>(n) + 1;
  cells_.assign(stride * stride, TCell{0, BlankMark});
  tableau_ = TTableauView{cells_.data(), static_cast<int>(stride), n};
  bool anyForbidden = false;
  bool anyAllowed = false;
  TValue lo = 0;
  TValue hi = 0;
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) {
      if (IsForbidden(c, r)) {
        anyForbidden = true;
        continue;
      }
      const TValue entry = IsFiller(c, r) ? 0 : problem_.At(r - 1, c - 1);
      tableau_.At(c, r).Value = entry;
      lo = anyAllowed ? std::min(lo, entry) : entry;
      hi = anyAllowed ? std::max(hi, entry) : entry;
      anyAllowed = true;
    }
  if (!anyForbidden) return;
  const TValue spread = (hi - lo) * (n - 1) + 1;  // (N-1)R + 1
  forbiddenEntry_ = problem_.Type == TProblemType::Minimum ? hi + spread : lo - spread;
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r)
      if (IsForbidden(c, r)) tableau_.At(c, r).Value = forbiddenEntry_;
}

const TSolution& TWindowCalculation::Run(TCalculationObserver* observer) {
  if (ran_) return solution_;
  ran_ = true;
  solver_detail::TWindowLoop loop(tableau_);
  const solver_detail::TStars& stars = loop.Run(problem_.Type, observer);
  iterations_ = loop.Iterations();
  if (observer != nullptr) observer->Completed(iterations_);
  starRowOfColumn_.assign(stars.StarRowOfColumn, stars.StarRowOfColumn + tableau_.Order + 1);
  ReadSolution();
  return solution_;
}

// The stars of the real cells are the assignment; a star on a forbidden cell means no
// assignment avoids them, and the allowed stars are then a largest matching on the allowed
// cells. The padded square's potentials become the problem's: the filler lines, all alike
// and all zero, hold the extreme potential K of the longer side's lines (the greatest when
// minimising, the least when maximising: a filler line's cells are all tight or on the one
// side of it), so moving K from the longer side to the shorter gives the longer side's
// lines potentials of one sign and 0 on those the fillers took, the total unchanged.
void TWindowCalculation::ReadSolution() {
  const int rows = problem_.Rows;
  const int columns = problem_.Columns;
  TSolution& s = solution_;
  s.ColumnOfRow.assign(static_cast<std::size_t>(rows), Unassigned);
  s.RowOfColumn.assign(static_cast<std::size_t>(columns), Unassigned);
  bool feasible = true;
  s.Total = 0;
  for (int c = 1; c <= tableau_.Order; ++c) {
    const int r = starRowOfColumn_[static_cast<std::size_t>(c)];
    if (IsFiller(c, r)) continue;
    if (IsForbidden(c, r)) {
      feasible = false;
      continue;
    }
    s.ColumnOfRow[static_cast<std::size_t>(r - 1)] = c - 1;
    s.RowOfColumn[static_cast<std::size_t>(c - 1)] = r - 1;
    s.Total += problem_.At(r - 1, c - 1);
  }
  s.Feasible = feasible;
  if (!feasible) {
    s.Hall = FindHallSet(problem_, s.ColumnOfRow);
    s.Total = 0;
    return;
  }
  std::vector<TValue> rowPotential, columnPotential;
  ReadPotentials(
      tableau_, problem_.Type,
      [this](int c, int r) -> TValue {
        return IsForbidden(c, r) ? forbiddenEntry_ : IsFiller(c, r) ? 0 : problem_.At(r - 1, c - 1);
      },
      rowPotential, columnPotential);
  const bool minimum = problem_.Type == TProblemType::Minimum;
  TValue k = 0;
  if (rows < columns) {
    k = columnPotential[1];
    for (int c = 1; c <= columns; ++c) k = minimum ? std::max(k, columnPotential[static_cast<std::size_t>(c)])
                                                   : std::min(k, columnPotential[static_cast<std::size_t>(c)]);
  } else if (columns < rows) {
    k = rowPotential[1];
    for (int r = 1; r <= rows; ++r) k = minimum ? std::max(k, rowPotential[static_cast<std::size_t>(r)])
                                               : std::min(k, rowPotential[static_cast<std::size_t>(r)]);
    k = -k;
  }
  s.RowPotential.resize(static_cast<std::size_t>(rows));
  s.ColumnPotential.resize(static_cast<std::size_t>(columns));
  for (int r = 1; r <= rows; ++r) s.RowPotential[static_cast<std::size_t>(r - 1)] = rowPotential[static_cast<std::size_t>(r)] + k;
  for (int c = 1; c <= columns; ++c)
    s.ColumnPotential[static_cast<std::size_t>(c - 1)] = columnPotential[static_cast<std::size_t>(c)] - k;
}
