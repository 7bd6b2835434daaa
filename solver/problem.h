// An assignment problem as a value, and its answer as a value: what the solver objects
// (window_method.h, shortest_paths.h) take and give. Rows and columns count from 0 here;
// the window's matrices (matrices.h) count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "matrices.h"
#include "method.h"

// The most rows, and the most columns, a problem may have: hungarian-solve's limit. The
// window keeps to MaxOrder (matrices.h).
inline constexpr int MaxProblemOrder = 20'000;

// Rows x Columns entries, some cells perhaps forbidden (an assignment may not take them).
// The problem asks for the least (Minimum) or greatest (Maximum) total over the ways of
// choosing one cell in each row and each column, as many cells as the smaller of Rows and
// Columns: with fewer rows than columns every row gets a column and some columns none,
// and the other way round.
struct TProblem {
  TProblemType Type = TProblemType::Minimum;
  int Rows = 0;
  int Columns = 0;
  std::vector<std::int32_t> Entries;  // row by row: Entries[r * Columns + c]
  std::vector<bool> Forbidden;        // empty (none forbidden), or laid out as Entries

  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) + static_cast<std::size_t>(column);
  }
  std::int32_t At(int row, int column) const { return Entries[Index(row, column)]; }
  bool IsForbidden(int row, int column) const { return !Forbidden.empty() && Forbidden[Index(row, column)]; }
  bool HasForbidden() const;
};

// A set of lines allowed fewer partners than they are, so that no assignment avoids the
// forbidden cells (Hall's condition fails for them): `Lines` are rows and `Partners`
// columns when `OfRows` (the problem has no more rows than columns), the other way round
// otherwise. Numbers from 0, increasing; Partners holds every partner any of Lines is
// allowed, and there are fewer of them than Lines.
struct THallSet {
  bool OfRows = true;
  std::vector<int> Lines;
  std::vector<int> Partners;
};

inline constexpr int Unassigned = -1;

struct TSolution {
  // Whether some assignment avoids every forbidden cell. When not, Hall says why, and
  // nothing else below is set.
  bool Feasible = true;
  THallSet Hall;
  // The optimal total of the entries at the chosen cells, exact in 64 bits.
  std::int64_t Total = 0;
  // The chosen column of each row and row of each column, Unassigned where there is none.
  std::vector<int> ColumnOfRow;
  std::vector<int> RowOfColumn;
  // The proof of optimality: with d = entry - RowPotential[r] - ColumnPotential[c],
  // d >= 0 at every allowed cell (Minimum) or d <= 0 (Maximum), d == 0 at every chosen
  // cell; a line left without a partner has potential 0, and the potentials of the lines
  // of the longer side are all <= 0 (Minimum) or >= 0 (Maximum). Then the potentials add
  // up to Total, and no assignment does better (the dual of the problem).
  std::vector<TValue> RowPotential;
  std::vector<TValue> ColumnPotential;
};

// Whether `solution` proves itself for `problem`: a valid assignment of as many cells as
// the shorter side, avoiding forbidden cells, of total Total, with potentials as TSolution
// states. For tests and for a caller's own check; O(Rows * Columns).
bool CertifiesOptimum(const TProblem& problem, const TSolution& solution);
