// The optimality certificate, the uniqueness test and the Hall set.
#include "certificate.h"

#include <algorithm>

#include "window_method.h"

namespace {

// The search for another optimum, in terms of the lines of the shorter side and the
// partners of the longer one (rows and columns, or the other way round), from 0.
// `tight(line, partner)`: the cell is allowed and tight. `partnerOf[line]` is the chosen
// partner of every line (the shorter side is all chosen); `lineOf[partner]` the chosen line
// of a partner, Unassigned for none; `freeStart(partner)`: a chosen partner whose
// potential is 0, from which a path to an unchosen partner keeps the total.
//
// The graph: from a chosen partner a (line l = lineOf[a]) to every other partner p with
// (l, p) tight. Moving l from a to p keeps the total when the cell is tight; a cycle of
// such moves, or a path from a free start to an unchosen partner, is another optimum.
// A depth-first search finds cycles (an edge back to a partner on its path); every
// partner's next edge only moves forward and each leaves the path once, so it takes
// O(lines * partners) steps. A breadth-first search then looks for the paths.
template <typename TTight, typename TFreeStart>
bool FindExchange(int lines, int partners, TTight&& tight, const std::vector<int>& partnerOf,
                  const std::vector<int>& lineOf, TFreeStart&& freeStart, std::vector<int>& newPartnerOf) {
  enum TVisit : char { Unseen, OnPath, Done };
  std::vector<TVisit> visit(static_cast<std::size_t>(partners), Unseen);
  std::vector<int> next(static_cast<std::size_t>(partners), 0);  // the next partner to try
  std::vector<int> position(static_cast<std::size_t>(partners), 0);
  std::vector<int> taken(static_cast<std::size_t>(partners), 0);  // the edge a partner left by
  std::vector<int> path;
  const auto nextEdge = [&](int from) {
    const int line = lineOf[static_cast<std::size_t>(from)];
    for (int& p = next[static_cast<std::size_t>(from)]; p < partners; ++p)
      if (p != from && lineOf[static_cast<std::size_t>(p)] != Unassigned && tight(line, p)) return p++;
    return -1;
  };
  for (int start = 0; start < partners; ++start) {
    if (lineOf[static_cast<std::size_t>(start)] == Unassigned || visit[static_cast<std::size_t>(start)] != Unseen)
      continue;
    path.assign(1, start);
    position[static_cast<std::size_t>(start)] = 0;
    visit[static_cast<std::size_t>(start)] = OnPath;
    while (!path.empty()) {
      const int a = path.back();
      const int p = nextEdge(a);
      if (p < 0) {
        visit[static_cast<std::size_t>(a)] = Done;  // every partner it reaches was searched to the end
        path.pop_back();
        continue;
      }
      taken[static_cast<std::size_t>(a)] = p;
      if (visit[static_cast<std::size_t>(p)] == OnPath) {
        newPartnerOf = partnerOf;
        for (std::size_t i = static_cast<std::size_t>(position[static_cast<std::size_t>(p)]); i < path.size(); ++i)
          newPartnerOf[static_cast<std::size_t>(lineOf[static_cast<std::size_t>(path[i])])] =
              taken[static_cast<std::size_t>(path[i])];
        return true;
      }
      if (visit[static_cast<std::size_t>(p)] == Unseen) {
        position[static_cast<std::size_t>(p)] = static_cast<int>(path.size());
        path.push_back(p);
        visit[static_cast<std::size_t>(p)] = OnPath;
      }
    }
  }
  if (lines == partners) return false;
  // Paths from the free starts to an unchosen partner, breadth first.
  std::vector<int> parent(static_cast<std::size_t>(partners), -2);
  std::vector<int> queue;
  for (int p = 0; p < partners; ++p)
    if (lineOf[static_cast<std::size_t>(p)] != Unassigned && freeStart(p)) {
      parent[static_cast<std::size_t>(p)] = -1;
      queue.push_back(p);
    }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int a = queue[head];
    const int line = lineOf[static_cast<std::size_t>(a)];
    for (int p = 0; p < partners; ++p) {
      if (p == a || parent[static_cast<std::size_t>(p)] != -2 || !tight(line, p)) continue;
      parent[static_cast<std::size_t>(p)] = a;
      if (lineOf[static_cast<std::size_t>(p)] != Unassigned) {
        queue.push_back(p);
        continue;
      }
      // Each line on the path moves on to the partner after its own.
      newPartnerOf = partnerOf;
      for (int to = p, from = a; from >= 0; to = from, from = parent[static_cast<std::size_t>(from)])
        newPartnerOf[static_cast<std::size_t>(lineOf[static_cast<std::size_t>(from)])] = to;
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindAlternativeAssignment(const TProblem& problem, const TSolution& solution, std::vector<int>& columnOfRow) {
  if (!solution.Feasible) return false;
  const bool byRows = problem.Rows <= problem.Columns;
  const int lines = byRows ? problem.Rows : problem.Columns;
  const int partners = byRows ? problem.Columns : problem.Rows;
  const auto tight = [&](int line, int partner) {
    const int r = byRows ? line : partner;
    const int c = byRows ? partner : line;
    return !problem.IsForbidden(r, c) && TValue{problem.At(r, c)} - solution.RowPotential[static_cast<std::size_t>(r)] -
                                                 solution.ColumnPotential[static_cast<std::size_t>(c)] ==
                                             0;
  };
  const std::vector<TValue>& partnerPotential = byRows ? solution.ColumnPotential : solution.RowPotential;
  const auto freeStart = [&](int partner) { return partnerPotential[static_cast<std::size_t>(partner)] == 0; };
  const std::vector<int>& partnerOf = byRows ? solution.ColumnOfRow : solution.RowOfColumn;
  const std::vector<int>& lineOf = byRows ? solution.RowOfColumn : solution.ColumnOfRow;
  std::vector<int> exchanged;
  if (!FindExchange(lines, partners, tight, partnerOf, lineOf, freeStart, exchanged)) return false;
  if (byRows) {
    columnOfRow = exchanged;
  } else {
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
  if (start == partnerOf.end()) return result;
  std::vector<bool> seenLine(static_cast<std::size_t>(lines), false);
  std::vector<bool> seenPartner(static_cast<std::size_t>(partners), false);
  std::vector<int> queue{static_cast<int>(start - partnerOf.begin())};
  seenLine[static_cast<std::size_t>(queue[0])] = true;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int line = queue[head];
    for (int partner = 0; partner < partners; ++partner) {
      if (seenPartner[static_cast<std::size_t>(partner)] || !allowed(line, partner)) continue;
      seenPartner[static_cast<std::size_t>(partner)] = true;
      const int next = lineOf[static_cast<std::size_t>(partner)];
      if (next != Unassigned && !seenLine[static_cast<std::size_t>(next)]) {
        seenLine[static_cast<std::size_t>(next)] = true;
        queue.push_back(next);
      }
    }
  }
  for (int i = 0; i < lines; ++i)
    if (seenLine[static_cast<std::size_t>(i)]) result.Lines.push_back(i);
  for (int i = 0; i < partners; ++i)
    if (seenPartner[static_cast<std::size_t>(i)]) result.Partners.push_back(i);
  return result;
}

void ComputePotentials(TProblemType type, TPotentials& potentials) {
  if (MatrixBound < 2 || MatrixBound > MatrixSize) return;
  std::vector<TValue> row, column;
  ReadPotentials(WindowTableau(), type, [](int c, int r) { return CostMatrix[c][r]; }, row, column);
  std::copy(row.begin() + 1, row.end(), potentials.Row + 1);
  std::copy(column.begin() + 1, column.end(), potentials.Column + 1);
}

bool FindAlternativeAssignment(int (&columnOfRow)[MatrixSize]) {
  if (MatrixBound < 1 || MatrixBound > MatrixSize) return false;
  const int n = MatrixBound - 1;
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
  const auto tight = [](int r, int c) { return WorkMatrix[c + 1][r + 1].Value == 0; };
  if (!FindExchange(n, n, tight, columnOf, rowOf, [](int) { return false; }, exchanged)) return false;
  for (int r = 1; r <= n; ++r) columnOfRow[r] = exchanged[static_cast<std::size_t>(r - 1)] + 1;
  return true;
}
