// How a shortest-path engine's state becomes a TSolution: the conventions its potentials
// keep. Both engines (shortest_paths.cpp over a matrix, pairs_paths.cpp over pairs) match
// the shorter side's lines (the sources) to the other's (the targets) under costs
// c = entry when minimising and c = ~entry = -entry - 1 when maximising, with a potential
// u per source and v per target such that c - u - v is 0 or more at every allowed cell
// and 0 on every matched one, v never above 0 and 0 at every free target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "problem.h"

namespace solver_detail {

// The engine's state in the problem's terms: `targetOf[i]` is source i's target, `u` and
// `v` the potentials, `entry(i)` the entry of source i's matched cell. A source's
// potential is u (u' = -u - 1 when maximising: entry - u' - v' = -(c - u - v) then), a
// target's v (-v when maximising); free targets keep 0, as TSolution asks of lines left
// without a partner.
template <typename TEntryOf>
TSolution AssembleSolution(int rows, int columns, bool transposed, bool maximum, const std::vector<int>& targetOf,
                           const std::vector<std::int64_t>& u, const std::vector<std::int64_t>& v, TEntryOf&& entry) {
  TSolution solution;
  solution.ColumnOfRow.assign(static_cast<std::size_t>(rows), Unassigned);
  solution.RowOfColumn.assign(static_cast<std::size_t>(columns), Unassigned);
  solution.RowPotential.assign(static_cast<std::size_t>(rows), 0);
  solution.ColumnPotential.assign(static_cast<std::size_t>(columns), 0);
  std::vector<std::int64_t>& sourcePotential = transposed ? solution.ColumnPotential : solution.RowPotential;
  std::vector<std::int64_t>& targetPotential = transposed ? solution.RowPotential : solution.ColumnPotential;
  const int sources = static_cast<int>(targetOf.size());
  for (int i = 0; i < sources; ++i) {
    const int j = targetOf[static_cast<std::size_t>(i)];
    const int row = transposed ? j : i;
    const int column = transposed ? i : j;
    solution.ColumnOfRow[static_cast<std::size_t>(row)] = column;
    solution.RowOfColumn[static_cast<std::size_t>(column)] = row;
    solution.Total += entry(i);
    const std::int64_t ui = u[static_cast<std::size_t>(i)];
    sourcePotential[static_cast<std::size_t>(i)] = maximum ? -ui - 1 : ui;
  }
  if (sources > 0)
    for (std::size_t j = 0; j < v.size(); ++j) targetPotential[j] = maximum ? -v[j] : v[j];
  return solution;
}

// A search from `source` that ran dry: it and the sources of the targets it settled are
// the lines; the settled targets, every target those sources are allowed (each was
// reached and so settled before the search ran dry), are the partners, one fewer.
inline TSolution HallSolution(bool transposed, int source, const int* settled, std::size_t count,
                              const std::vector<int>& sourceOfTarget) {
  TSolution solution;
  solution.Feasible = false;
  solution.Hall.OfRows = !transposed;
  solution.Hall.Lines.push_back(source);
  for (std::size_t k = 0; k < count; ++k) {
    const int j = settled[k];
    solution.Hall.Partners.push_back(j);
    solution.Hall.Lines.push_back(sourceOfTarget[static_cast<std::size_t>(j)]);
  }
  std::sort(solution.Hall.Lines.begin(), solution.Hall.Lines.end());
  std::sort(solution.Hall.Partners.begin(), solution.Hall.Partners.end());
  return solution;
}

}  // namespace solver_detail
