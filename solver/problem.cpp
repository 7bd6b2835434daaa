// The problem's helpers and the check of a solution's proof.
#include "problem.h"

#include <algorithm>

// Scans the marks up to the first one set; an empty Forbidden gives false.
bool TProblem::HasForbidden() const { return std::find(Forbidden.begin(), Forbidden.end(), true) != Forbidden.end(); }

// Checks the matching first, then the potentials against it, and stops at the first failure.
bool CertifiesOptimum(const TProblem& problem, const TSolution& solution) {
  const int rows = problem.Rows;
  const int columns = problem.Columns;
  if (!solution.Feasible) return false;
  // The loops below index these vectors unchecked, so their sizes must be settled first.
  if (solution.ColumnOfRow.size() != static_cast<std::size_t>(rows) ||
      solution.RowOfColumn.size() != static_cast<std::size_t>(columns) ||
      solution.RowPotential.size() != static_cast<std::size_t>(rows) ||
      solution.ColumnPotential.size() != static_cast<std::size_t>(columns))
    return false;
  const bool minimum = problem.Type == TProblemType::Minimum;
  // d = entry - u - v: one sign everywhere allowed, 0 on the chosen cells.
  const auto rightSign = [minimum](TValue d) { return minimum ? d >= 0 : d <= 0; };
  int chosen = 0;
  std::int64_t total = 0;
  for (int r = 0; r < rows; ++r) {
    const int c = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    // The range test must precede the lookup. A column claimed by two rows fails here for one of
    // them, since RowOfColumn names a single row.
    if (c < 0 || c >= columns || solution.RowOfColumn[static_cast<std::size_t>(c)] != r) return false;
    if (problem.IsForbidden(r, c)) return false;
    ++chosen;
    total += problem.At(r, c);
  }
  // Catches a column naming a row that does not name it back, which the pass over the rows cannot
  // see.
  for (int c = 0; c < columns; ++c) {
    const int r = solution.RowOfColumn[static_cast<std::size_t>(c)];
    if (r != Unassigned && (r < 0 || r >= rows || solution.ColumnOfRow[static_cast<std::size_t>(r)] != c))
      return false;
  }
  if (chosen != std::min(rows, columns) || total != solution.Total) return false;
  TValue sum = 0;
  for (int r = 0; r < rows; ++r) {
    const TValue u = solution.RowPotential[static_cast<std::size_t>(r)];
    sum += u;
    // Some rows must stay out here, so u needs the sign opposite to d's: minimising 3 rows by 2
    // columns, u = 3 gives -3 and fails.
    if (rows > columns && !rightSign(-u)) return false;
    if (solution.ColumnOfRow[static_cast<std::size_t>(r)] == Unassigned && u != 0) return false;
    for (int c = 0; c < columns; ++c) {
      if (problem.IsForbidden(r, c)) continue;
      const TValue d = TValue{problem.At(r, c)} - u - solution.ColumnPotential[static_cast<std::size_t>(c)];
      if (!rightSign(d)) return false;
      if (solution.ColumnOfRow[static_cast<std::size_t>(r)] == c && d != 0) return false;
    }
  }
  for (int c = 0; c < columns; ++c) {
    const TValue v = solution.ColumnPotential[static_cast<std::size_t>(c)];
    sum += v;
    if (columns > rows && !rightSign(-v)) return false;
    if (solution.RowOfColumn[static_cast<std::size_t>(c)] == Unassigned && v != 0) return false;
  }
  // Chosen entries equal u + v and unmatched lines add 0: minimising rows (1, 4) and (2, 3), u =
  // (0, 1) and v = (1, 2) sum to 4 = 1 + 3.
  return sum == solution.Total;
}
