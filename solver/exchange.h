// The search for another optimal assignment, shared by the certificate of a matrix
// (certificate.cpp) and of a table of pairs (pairs.cpp). Not part of the solver's contract.
#pragma once

#include <vector>

#include "problem.h"

namespace solver_detail {

// The search for another optimum, in terms of the lines of the shorter side and the
// partners of the longer one (rows and columns, or the other way round), from 0.
// The cells a line may move to are its slots 0 .. `slots(line)` - 1: `slot(line, k)` is the
// partner of slot k when that cell is allowed and tight, else -1 (a matrix has a slot per
// partner, a table of pairs one per listed pair). `partnerOf[line]` is the chosen
// partner of every line (the shorter side is all chosen); `lineOf[partner]` the chosen line
// of a partner, Unassigned for none; `freeStart(partner)`: a chosen partner whose
// potential is 0, from which a path to an unchosen partner keeps the total.
//
// The graph: from a chosen partner a (line l = lineOf[a]) to every other partner p with
// (l, p) tight. Moving l from a to p keeps the total when the cell is tight; a cycle of
// such moves, or a path from a free start to an unchosen partner, is another optimum.
// A depth-first search finds cycles (an edge back to a partner on its path); every
// partner's next edge only moves forward and each leaves the path once, so it takes
// O(lines + slots) steps. A breadth-first search then looks for the paths.
template <typename TSlots, typename TSlot, typename TFreeStart>
bool FindExchange(int lines, int partners, TSlots&& slots, TSlot&& slot, const std::vector<int>& partnerOf,
                  const std::vector<int>& lineOf, TFreeStart&& freeStart, std::vector<int>& newPartnerOf) {
  enum TVisit : char { Unseen, OnPath, Done };
  std::vector<TVisit> visit(static_cast<std::size_t>(partners), Unseen);
  std::vector<int> next(static_cast<std::size_t>(partners), 0);  // the next slot to try
  std::vector<int> position(static_cast<std::size_t>(partners), 0);
  std::vector<int> taken(static_cast<std::size_t>(partners), 0);  // the edge a partner left by
  std::vector<int> path;
  const auto nextEdge = [&](int from) {
    const int line = lineOf[static_cast<std::size_t>(from)];
    for (int& k = next[static_cast<std::size_t>(from)]; k < slots(line); ++k) {
      const int p = slot(line, k);
      if (p >= 0 && p != from && lineOf[static_cast<std::size_t>(p)] != Unassigned) {
        ++k;
        return p;
      }
    }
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
    for (int k = 0; k < slots(line); ++k) {
      const int p = slot(line, k);
      if (p < 0 || p == a || parent[static_cast<std::size_t>(p)] != -2) continue;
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

}  // namespace solver_detail
