// The optimality certificate, the uniqueness test and the Hall set.
#include "certificate.h"

#include <algorithm>

#include "exchange.h"
#include "window_method.h"

using solver_detail::FindExchange;


// Works on the shorter side as "lines" and the longer as "partners", so one search serves both
// shapes. It looks for an exchange along tight cells and turns the result back into columns by row
// at the end.
bool FindAlternativeAssignment(const TProblem& problem, const TSolution& solution, std::vector<int>& columnOfRow) {
  if (!solution.Feasible) return false;
  const bool byRows = problem.Rows <= problem.Columns;
  const int lines = byRows ? problem.Rows : problem.Columns;
  const int partners = byRows ? problem.Columns : problem.Rows;
  // The forbidden test comes first, so a number stored at a forbidden cell never makes it tight.
  // The entry is widened to TValue before the subtraction. An entry of 7 with potentials 4 and 3
  // is tight, since 7 - 4 - 3 = 0.
  const auto tight = [&](int line, int partner) {
    const int r = byRows ? line : partner;
    const int c = byRows ? partner : line;
    return !problem.IsForbidden(r, c) && TValue{problem.At(r, c)} - solution.RowPotential[static_cast<std::size_t>(r)] -
                                                 solution.ColumnPotential[static_cast<std::size_t>(c)] ==
                                             0;
  };
  const std::vector<TValue>& partnerPotential = byRows ? solution.ColumnPotential : solution.RowPotential;
  // Only a partner with potential 0 may be given up: an optimal assignment can leave no other
  // partner unmatched.
  const auto freeStart = [&](int partner) { return partnerPotential[static_cast<std::size_t>(partner)] == 0; };
  const std::vector<int>& partnerOf = byRows ? solution.ColumnOfRow : solution.RowOfColumn;
  const std::vector<int>& lineOf = byRows ? solution.RowOfColumn : solution.ColumnOfRow;
  std::vector<int> exchanged;
  // Each partner is its own slot, so a line offers as many slots as there are partners, with -1
  // for those not tight.
  const auto slot = [&](int line, int k) { return tight(line, k) ? k : -1; };
  // The search fills a local vector, which leaves the caller's columnOfRow untouched when there is
  // no exchange.
  if (!FindExchange(lines, partners, [partners](int) { return partners; }, slot, partnerOf, lineOf, freeStart, exchanged))
    return false;
  if (byRows) {
    columnOfRow = exchanged;
  } else {
    // Here the lines are columns, so `exchanged` holds the row of each column and has to be
    // inverted. With 3 rows and 2 columns, {2, 0} becomes {1, Unassigned, 0}.
    columnOfRow.assign(static_cast<std::size_t>(problem.Rows), Unassigned);
    for (int c = 0; c < problem.Columns; ++c) columnOfRow[static_cast<std::size_t>(exchanged[static_cast<std::size_t>(c)])] = c;
  }
  return true;
}

// Take a line s of the shorter side without a partner, and search from it: a line reaches
// every partner it is allowed, a partner the line it is matched to. Every partner reached
// is matched (otherwise the path to it would give a larger matching), so the partners
// reached and the lines other than s reached pair off: one line more than partners, and
// the partners are all that the lines reached are allowed.
THallSet FindHallSet(const TProblem& problem, const std::vector<int>& columnOfRow) {
  THallSet result;
  result.OfRows = problem.Rows <= problem.Columns;
  const bool ofRows = result.OfRows;
  const int lines = ofRows ? problem.Rows : problem.Columns;
  const int partners = ofRows ? problem.Columns : problem.Rows;
  // The matching is restated in both directions by line and partner, so the search below need not
  // know which side is the shorter.
  std::vector<int> partnerOf(static_cast<std::size_t>(lines), Unassigned);
  std::vector<int> lineOf(static_cast<std::size_t>(partners), Unassigned);
  for (int r = 0; r < problem.Rows; ++r) {
    const int c = columnOfRow[static_cast<std::size_t>(r)];
    if (c == Unassigned) continue;
    partnerOf[static_cast<std::size_t>(ofRows ? r : c)] = ofRows ? c : r;
    lineOf[static_cast<std::size_t>(ofRows ? c : r)] = ofRows ? r : c;
  }
  const auto allowed = [&](int line, int partner) {
    return ofRows ? !problem.IsForbidden(line, partner) : !problem.IsForbidden(partner, line);
  };
  const auto start = std::find(partnerOf.begin(), partnerOf.end(), Unassigned);
  // With every line matched there is nothing to show: Lines and Partners stay empty and only
  // OfRows is set.
  if (start == partnerOf.end()) return result;
  std::vector<bool> seenLine(static_cast<std::size_t>(lines), false);
  std::vector<bool> seenPartner(static_cast<std::size_t>(partners), false);
  std::vector<int> queue{static_cast<int>(start - partnerOf.begin())};
  seenLine[static_cast<std::size_t>(queue[0])] = true;
  // If rows 0 and 1 of a 2 by 2 problem are both allowed column 0 alone and row 0 holds it, the
  // search starts at row 1, reaches column 0, then row 0, and ends with Lines {0, 1} and Partners
  // {0}.
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int line = queue[head];
    for (int partner = 0; partner < partners; ++partner) {
      if (seenPartner[static_cast<std::size_t>(partner)] || !allowed(line, partner)) continue;
      seenPartner[static_cast<std::size_t>(partner)] = true;
      const int next = lineOf[static_cast<std::size_t>(partner)];
      // For a largest matching `next` is always a line; the test keeps Unassigned from being used
      // as an index.
      if (next != Unassigned && !seenLine[static_cast<std::size_t>(next)]) {
        seenLine[static_cast<std::size_t>(next)] = true;
        queue.push_back(next);
      }
    }
  }
  // Reading the flags in index order gives both lists in ascending order, whatever order the
  // search took.
  for (int i = 0; i < lines; ++i)
    if (seenLine[static_cast<std::size_t>(i)]) result.Lines.push_back(i);
  for (int i = 0; i < partners; ++i)
    if (seenPartner[static_cast<std::size_t>(i)]) result.Partners.push_back(i);
  return result;
}

void ComputePotentials(TProblemType type, TPotentials& potentials) {
  // MatrixBound is one more than the order N, so a bound of 1 means an empty matrix with no
  // potentials to write.
  if (MatrixBound < 2 || MatrixBound > MatrixSize) return;
  std::vector<TValue> row, column;
  // The matrices are indexed column first, hence the order of the lambda's parameters.
  ReadPotentials(WindowTableau(), type, [](int c, int r) { return CostMatrix[c][r]; }, row, column);
  // The window's rows and columns count from 1, so element 0 is skipped on both sides of the copy.
  std::copy(row.begin() + 1, row.end(), potentials.Row + 1);
  std::copy(column.begin() + 1, column.end(), potentials.Column + 1);
}

bool FindAlternativeAssignment(int (&columnOfRow)[MatrixSize]) {
  if (MatrixBound < 1 || MatrixBound > MatrixSize) return false;
  const int n = MatrixBound - 1;
  // The search counts from 0 and the window from 1: a star at WorkMatrix[3][1] gives columnOf[0] =
  // 2 and rowOf[2] = 0.
  std::vector<int> columnOf(static_cast<std::size_t>(n), Unassigned);
  std::vector<int> rowOf(static_cast<std::size_t>(n), Unassigned);
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r)
      if (WorkMatrix[c][r].Mark == StarMark) {
        columnOf[static_cast<std::size_t>(r - 1)] = c - 1;
        rowOf[static_cast<std::size_t>(c - 1)] = r - 1;
      }
  // The search needs every row's star; a tableau without them has no other optimum to show.
  if (std::find(columnOf.begin(), columnOf.end(), Unassigned) != columnOf.end()) return false;
  std::vector<int> exchanged;
  // The final tableau already holds reduced values, so a zero Value takes the place of the
  // tightness test on potentials.
  const auto slot = [](int r, int c) { return WorkMatrix[c + 1][r + 1].Value == 0 ? c : -1; };
  // The tableau is square and every column holds a star, so no column is free to end a path and
  // only cycles can give another optimum. No column is therefore offered as a free start.
  if (!FindExchange(n, n, [n](int) { return n; }, slot, columnOf, rowOf, [](int) { return false; }, exchanged))
    return false;
  // Shifts rows and columns back to count from 1; columnOfRow[0] is not written.
  for (int r = 1; r <= n; ++r) columnOfRow[r] = exchanged[static_cast<std::size_t>(r - 1)] + 1;
  return true;
}
