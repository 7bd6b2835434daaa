// A problem given by pairs: its conversions, the choice of engine, and the check of its
// proof and the search for another optimum over the listed cells.
#include "pairs.h"

#include <algorithm>

#include "exchange.h"

TPairsProblem PairsOf(const TProblem& problem) {
  TPairsProblem pairs;
  pairs.Type = problem.Type;
  pairs.Rows = problem.Rows;
  pairs.Columns = problem.Columns;
  if (problem.Rows == 0) return pairs;
  pairs.Start.reserve(static_cast<std::size_t>(problem.Rows) + 1);
  pairs.Start.push_back(0);
  for (int r = 0; r < problem.Rows; ++r) {
    for (int c = 0; c < problem.Columns; ++c) {
      if (problem.IsForbidden(r, c)) continue;
      pairs.Column.push_back(c);
      pairs.Entry.push_back(problem.At(r, c));
    }
    pairs.Start.push_back(static_cast<std::uint32_t>(pairs.Column.size()));
  }
  return pairs;
}

TProblem DenseOf(const TPairsProblem& pairs) {
  TProblem problem;
  problem.Type = pairs.Type;
  problem.Rows = pairs.Rows;
  problem.Columns = pairs.Columns;
  const std::size_t cells = static_cast<std::size_t>(pairs.Rows) * static_cast<std::size_t>(pairs.Columns);
  problem.Entries.assign(cells, 0);
  problem.Forbidden.assign(cells, true);
  for (int r = 0; r < pairs.Rows; ++r)
    for (std::size_t k = pairs.Begin(r); k < pairs.End(r); ++k) {
      const std::size_t at = problem.Index(r, pairs.Column[k]);
      problem.Entries[at] = pairs.Entry[k];
      problem.Forbidden[at] = false;
    }
  return problem;
}

// The dense solver scans a whole row of the matrix per step of a search, 8 bytes a cell
// with forbidden cells; the pairs solver only the listed cells, at a heap's cost per cell
// reached. Measured on random square matrices with one cell in 2 to 50 allowed
// (pairs_bench --threshold, the conversion to pairs included): at order 1 000 the pairs
// solver is the faster from one in five down (40 ms against 46), at orders 2 000 and 4 000
// already from one in two (287 ms against 335, 1 270 against 1 646), and at one in ten some
// three to four times faster.
bool PairsAreFaster(int rows, int columns, std::size_t allowed) {
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  if (cells == 0) return false;
  return allowed * 5 <= cells || (cells >= std::size_t{4'000'000} && allowed * 2 <= cells);
}

bool CertifiesOptimum(const TPairsProblem& problem, const TSolution& solution) {
  const int rows = problem.Rows;
  const int columns = problem.Columns;
  if (!solution.Feasible) return false;
  if (solution.ColumnOfRow.size() != static_cast<std::size_t>(rows) ||
      solution.RowOfColumn.size() != static_cast<std::size_t>(columns) ||
      solution.RowPotential.size() != static_cast<std::size_t>(rows) ||
      solution.ColumnPotential.size() != static_cast<std::size_t>(columns))
    return false;
  if (rows > 0 && problem.Start.size() != static_cast<std::size_t>(rows) + 1) return false;
  const bool minimum = problem.Type == TProblemType::Minimum;
  const auto rightSign = [minimum](TValue d) { return minimum ? d >= 0 : d <= 0; };
  int chosen = 0;
  std::int64_t total = 0;
  TValue sum = 0;
  for (int r = 0; r < rows; ++r) {
    const int chosenColumn = solution.ColumnOfRow[static_cast<std::size_t>(r)];
    const TValue u = solution.RowPotential[static_cast<std::size_t>(r)];
    sum += u;
    if (rows > columns && !rightSign(-u)) return false;
    if (chosenColumn == Unassigned) {
      if (u != 0) return false;
    } else if (chosenColumn < 0 || chosenColumn >= columns ||
               solution.RowOfColumn[static_cast<std::size_t>(chosenColumn)] != r) {
      return false;
    }
    bool listed = false;
    for (std::size_t k = problem.Begin(r); k < problem.End(r); ++k) {
      const int c = problem.Column[k];
      const TValue d = TValue{problem.Entry[k]} - u - solution.ColumnPotential[static_cast<std::size_t>(c)];
      if (!rightSign(d)) return false;
      if (c == chosenColumn) {
        if (d != 0) return false;
        listed = true;
        total += problem.Entry[k];
      }
    }
    if (chosenColumn != Unassigned) {
      if (!listed) return false;  // a cell not listed is not allowed
      ++chosen;
    }
  }
  for (int c = 0; c < columns; ++c) {
    const int r = solution.RowOfColumn[static_cast<std::size_t>(c)];
    if (r != Unassigned && (r < 0 || r >= rows || solution.ColumnOfRow[static_cast<std::size_t>(r)] != c))
      return false;
    const TValue v = solution.ColumnPotential[static_cast<std::size_t>(c)];
    sum += v;
    if (columns > rows && !rightSign(-v)) return false;
    if (r == Unassigned && v != 0) return false;
  }
  return chosen == std::min(rows, columns) && total == solution.Total && sum == solution.Total;
}

bool FindAlternativeAssignment(const TPairsProblem& problem, const TSolution& solution, std::vector<int>& columnOfRow) {
  if (!solution.Feasible) return false;
  const bool byRows = problem.Rows <= problem.Columns;
  const int lines = byRows ? problem.Rows : problem.Columns;
  const int partners = byRows ? problem.Columns : problem.Rows;
  // The lines' listed cells: the rows' as they stand, or the columns' gathered.
  std::vector<std::uint32_t> start;
  std::vector<int> partner;
  std::vector<std::int32_t> entry;
  if (!byRows) {
    start.assign(static_cast<std::size_t>(problem.Columns) + 1, 0);
    for (const int c : problem.Column) ++start[static_cast<std::size_t>(c) + 1];
    for (std::size_t c = 0; c < static_cast<std::size_t>(problem.Columns); ++c) start[c + 1] += start[c];
    partner.resize(problem.PairCount());
    entry.resize(problem.PairCount());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (int r = 0; r < problem.Rows; ++r)
      for (std::size_t k = problem.Begin(r); k < problem.End(r); ++k) {
        const std::uint32_t at = next[static_cast<std::size_t>(problem.Column[k])]++;
        partner[at] = r;
        entry[at] = problem.Entry[k];
      }
  }
  const std::uint32_t* lineStart = byRows ? problem.Start.data() : start.data();
  const int* lineCell = byRows ? problem.Column.data() : partner.data();
  const std::int32_t* lineEntry = byRows ? problem.Entry.data() : entry.data();
  const std::vector<TValue>& linePotential = byRows ? solution.RowPotential : solution.ColumnPotential;
  const std::vector<TValue>& partnerPotential = byRows ? solution.ColumnPotential : solution.RowPotential;
  const auto slots = [&](int line) {
    return static_cast<int>(lineStart[line + 1] - lineStart[line]);
  };
  const auto slot = [&](int line, int k) {
    const std::size_t at = lineStart[line] + static_cast<std::size_t>(k);
    const int p = lineCell[at];
    const TValue d = TValue{lineEntry[at]} - linePotential[static_cast<std::size_t>(line)] -
                     partnerPotential[static_cast<std::size_t>(p)];
    return d == 0 ? p : -1;
  };
  const auto freeStart = [&](int p) { return partnerPotential[static_cast<std::size_t>(p)] == 0; };
  const std::vector<int>& partnerOf = byRows ? solution.ColumnOfRow : solution.RowOfColumn;
  const std::vector<int>& lineOf = byRows ? solution.RowOfColumn : solution.ColumnOfRow;
  std::vector<int> exchanged;
  if (!solver_detail::FindExchange(lines, partners, slots, slot, partnerOf, lineOf, freeStart, exchanged)) return false;
  if (byRows) {
    columnOfRow = exchanged;
  } else {
    columnOfRow.assign(static_cast<std::size_t>(problem.Rows), Unassigned);
    for (int c = 0; c < problem.Columns; ++c) columnOfRow[static_cast<std::size_t>(exchanged[static_cast<std::size_t>(c)])] = c;
  }
  return true;
}
