// The K best assignments (Murty's partitioning) and the ranges of the costs.
//
// The frame. The shorter side's lines are the sources (the rows, or the columns when there
// are more rows than columns), the longer side's the targets: n sources, m >= n targets.
// Every search minimises c = entry (Minimum) or c = -entry (Maximum), in 64 bits. When
// m > n the problem is the square one with m - n dummy sources of cost 0 everywhere: an
// assignment of the problem is the square's with the dummies' targets forgotten, and the
// dummies, all alike, are kept as one "hub" that holds every target no source holds. Its
// potential is HubU; its reduced cost at target j is -HubU - V[j].
//
// Potentials. A state holds U per source, V per target, HubU, and a matching of every
// source (and of the hub to the other targets) with d = c - U - V >= 0 at every allowed
// cell, -HubU - V >= 0 at every target, and d = 0 on every matched cell. Then the matching
// is optimal for the square (the potentials add up to its cost; every other assignment
// costs that plus its cells' d), and so for the problem. A TSolution gives such a state at
// once: U and V are its potentials (negated when maximising), HubU = 0, since a line of the
// longer side without a partner has potential 0 and the others <= 0 (>= 0 when maximising).
//
// One search. Dijkstra's algorithm over the targets in the reduced costs d, which are >= 0:
// settling a target held by a source continues from that source. The first target settled
// that the hub holds, at distance h, brings the hub in: every hub target lies at exactly h
// (the hub reaches each at reduced cost 0, and none was nearer, or it would have been
// settled first), so they are all settled at once and the hub's row is scanned once. With
// the distances D of the sink and dist_j of each settled target, the update u_start += D,
// V_j -= D - dist_j and the holder's U (or HubU) += D - dist_j keeps d >= 0 everywhere and
// makes it 0 along the path (the argument of every shortest-augmenting-path solver: a
// settled target was no farther than D, one left was no nearer). O(m) per target settled.
//
// Murty's partitioning. The assignments of a part (some sources forced to their targets,
// some cells excluded) other than its best one A split into disjoint parts: with the part's
// free sources s_1, s_2, ... in a fixed order, child k forces s_1..s_{k-1} to their targets
// in A and excludes (s_k, A(s_k)). Every assignment of the part other than A lies in exactly
// one child (the first free source where it leaves A), so listing each part's best in
// order of total lists the assignments in order, each once, and two listed ones differ on
// some source: a real cell, never a dummy's. A child's best comes from its parent's state:
// excluding a cell and forcing sources (their targets closed to every search) keeps the
// potentials valid, so freeing s_k and its target t leaves a state with one free source
// and one target no one holds, and one search from s_k to t completes it, its total the
// parent's plus D (the path's reduced length; s_k's old cell had d = 0).
// Lazy order. A child's total is at least the parent's plus the least d it can start with
// (s_k's row without its excluded cells) and at least the parent's plus the least d by
// which t can be taken (t's column, the hub included, without s_k). A popped part computes
// these bounds for all its children and sorts them; the queue holds, per part, only its
// next child, keyed by its bound, and a solved child keyed by its total. A child is solved
// only when its bound comes first, and a solved part is listed only when its total comes
// first: every part left holds nothing better. Ties go by the order of entry to the queue.
//
// Ranges. For a cell (i, j) not chosen, with h the holder of j (a source or the hub) and
// t_i the target of i, the best assignment taking (i, j) differs from the optimum by one
// alternating cycle i -> j, h -> ..., ... -> t_i (other cycles only add d >= 0), whose cost
// above the optimum is the sum of d over its new cells: d(i, j) + dist_h(t_i), dist_h the
// shortest alternating path from h. So one full search from each holder gives every
// threshold; the hub holds all its targets at once, so n + 1 searches at most. A chosen
// cell's tolerance is the best assignment avoiding it, less the optimum: every such
// assignment gives i another target, so it is the least threshold in i's row.
//
// Magnitudes: the potentials of a TSolution lie within +-2^48 (certificate bounds of the
// solvers); a search moves each by at most a path length, below n * 2^34; K searches keep
// every value far inside 64 bits for n <= 20 000 and K <= 10 000.
#include "best_assignments.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <utility>

namespace {

using TValue = std::int64_t;

constexpr TValue Infinite = std::numeric_limits<TValue>::max();
constexpr TValue Absent = std::numeric_limits<TValue>::max();  // the cost of a forbidden cell
constexpr int Hub = -2;  // the holder of a target that no source holds (the dummies)

// The problem as the searches read it: costs by source and target, minimised. A problem
// given as a table of allowed pairs would give the engine the same members.
class TDenseCosts {
 public:
  explicit TDenseCosts(const TProblem& problem)
      : problem_(problem),
        transposed_(problem.Rows > problem.Columns),
        maximum_(problem.Type == TProblemType::Maximum),
        forbidden_(problem.HasForbidden()) {}

  int Sources() const { return transposed_ ? problem_.Columns : problem_.Rows; }
  int Targets() const { return transposed_ ? problem_.Rows : problem_.Columns; }
  int Row(int source, int target) const { return transposed_ ? target : source; }
  int Column(int source, int target) const { return transposed_ ? source : target; }
  bool Transposed() const { return transposed_; }
  bool Maximum() const { return maximum_; }

  TValue Cost(int source, int target) const {
    const std::size_t at = problem_.Index(Row(source, target), Column(source, target));
    if (forbidden_ && problem_.Forbidden[at]) return Absent;
    const TValue entry = problem_.Entries[at];
    return maximum_ ? -entry : entry;
  }

 private:
  const TProblem& problem_;
  bool transposed_;
  bool maximum_;
  bool forbidden_;
};

struct TState {
  std::vector<TValue> U;       // by source
  std::vector<TValue> V;       // by target
  TValue HubU = 0;
  std::vector<int> TargetOf;   // by source; Unassigned while a search is to join it
  std::vector<int> SourceOf;   // by target: a source, Hub, or Unassigned

  std::size_t Bytes() const {
    return U.capacity() * sizeof(TValue) + V.capacity() * sizeof(TValue) +
           (TargetOf.capacity() + SourceOf.capacity()) * sizeof(int);
  }
};

template <typename TCosts>
TState StateOf(const TCosts& costs, const TSolution& solution) {
  TState state;
  const int n = costs.Sources();
  const int m = costs.Targets();
  const std::vector<TValue>& sourcePotential = costs.Transposed() ? solution.ColumnPotential : solution.RowPotential;
  const std::vector<TValue>& targetPotential = costs.Transposed() ? solution.RowPotential : solution.ColumnPotential;
  const TValue sign = costs.Maximum() ? -1 : 1;
  state.U.resize(static_cast<std::size_t>(n));
  state.V.resize(static_cast<std::size_t>(m));
  state.TargetOf.resize(static_cast<std::size_t>(n));
  state.SourceOf.assign(static_cast<std::size_t>(m), Hub);
  for (int i = 0; i < n; ++i) {
    state.U[static_cast<std::size_t>(i)] = sign * sourcePotential[static_cast<std::size_t>(i)];
    const int j = costs.Transposed() ? solution.RowOfColumn[static_cast<std::size_t>(i)]
                                     : solution.ColumnOfRow[static_cast<std::size_t>(i)];
    state.TargetOf[static_cast<std::size_t>(i)] = j;
    state.SourceOf[static_cast<std::size_t>(j)] = i;
  }
  for (int j = 0; j < m; ++j) state.V[static_cast<std::size_t>(j)] = sign * targetPotential[static_cast<std::size_t>(j)];
  return state;
}

// The scratch of the searches over one problem, and the search itself.
template <typename TCosts>
class TSearch {
 public:
  explicit TSearch(const TCosts& costs)
      : costs_(costs),
        m_(costs.Targets()),
        dist_(static_cast<std::size_t>(m_)),
        from_(static_cast<std::size_t>(m_)),
        done_(static_cast<std::size_t>(m_)),
        closed_(static_cast<std::size_t>(m_), 0),
        scanned_(static_cast<std::size_t>(costs.Sources()), 0) {}

  // Targets closed to the search (the targets of forced sources): 1 closed, 0 open.
  std::vector<char>& Closed() { return closed_; }
  TValue Distance(int target) const { return dist_[static_cast<std::size_t>(target)]; }

  // Searches from `start` (a source, or Hub) in `state`, never taking the cells in
  // `excluded` (source, target) nor entering a closed target. With `sink` a target no
  // one holds, stops when it is settled and returns its distance (Infinite when it cannot
  // be reached); with sink -1 settles every target it can reach and returns Infinite.
  // Afterwards Distance(j) is j's distance for every target settled, Infinite for others.
  TValue Run(const TState& state, int start, int sink, const std::vector<std::pair<int, int>>& excluded) {
    std::fill(dist_.begin(), dist_.end(), Infinite);
    std::fill(done_.begin(), done_.end(), 0);
    settled_.clear();
    for (const int i : scannedList_) scanned_[static_cast<std::size_t>(i)] = 0;
    scannedList_.clear();
    hubReached_ = false;
    hubEntry_ = -1;
    if (start == Hub)
      ReachHub(state, 0);
    else
      Scan(state, start, 0, excluded);
    for (;;) {
      int best = -1;
      TValue least = Infinite;
      for (int j = 0; j < m_; ++j) {
        if (done_[static_cast<std::size_t>(j)]) continue;
        const TValue d = dist_[static_cast<std::size_t>(j)];
        // Of equal distances the sink first, so that the search ends as soon as it can.
        if (d < least || (d == least && d != Infinite && j == sink)) {
          least = d;
          best = j;
        }
      }
      if (best < 0) return Infinite;
      done_[static_cast<std::size_t>(best)] = 1;
      if (best == sink) return least;
      const int holder = state.SourceOf[static_cast<std::size_t>(best)];
      if (holder == Hub) {
        hubEntry_ = best;
        ReachHub(state, least);
        continue;
      }
      settled_.push_back(best);
      if (holder >= 0 && !scanned_[static_cast<std::size_t>(holder)]) Scan(state, holder, least, excluded);
    }
  }

  // After Run reached `sink` at `distance` from source `start`: the potentials brought up to
  // date and the path taken, so that `start` holds a target and `sink` is held.
  void Augment(TState& state, int start, int sink, TValue distance) const {
    state.U[static_cast<std::size_t>(start)] += distance;
    for (const int j : settled_) {
      const TValue lift = distance - dist_[static_cast<std::size_t>(j)];
      state.V[static_cast<std::size_t>(j)] -= lift;
      state.U[static_cast<std::size_t>(state.SourceOf[static_cast<std::size_t>(j)])] += lift;
    }
    if (hubReached_) {
      const TValue lift = distance - hubDistance_;
      state.HubU += lift;
      for (int j = 0; j < m_; ++j)
        if (state.SourceOf[static_cast<std::size_t>(j)] == Hub) state.V[static_cast<std::size_t>(j)] -= lift;
    }
    for (int j = sink;;) {
      const int i = from_[static_cast<std::size_t>(j)];
      if (i == Hub) {  // the hub takes j and lets go of the target the path entered it by
        state.SourceOf[static_cast<std::size_t>(j)] = Hub;
        j = hubEntry_;
        continue;
      }
      const int previous = state.TargetOf[static_cast<std::size_t>(i)];
      state.SourceOf[static_cast<std::size_t>(j)] = i;
      state.TargetOf[static_cast<std::size_t>(i)] = j;
      if (i == start) break;
      j = previous;
    }
  }

 private:
  const TCosts& costs_;
  int m_;
  std::vector<TValue> dist_;
  std::vector<int> from_;
  std::vector<char> done_;
  std::vector<char> closed_;
  std::vector<char> scanned_;
  std::vector<int> scannedList_;
  std::vector<int> settled_;  // targets held by sources, in the order settled
  bool hubReached_ = false;
  TValue hubDistance_ = 0;
  int hubEntry_ = -1;

  void Relax(int j, TValue via, int origin) {
    if (via < dist_[static_cast<std::size_t>(j)]) {
      dist_[static_cast<std::size_t>(j)] = via;
      from_[static_cast<std::size_t>(j)] = origin;
    }
  }

  void Scan(const TState& state, int source, TValue base, const std::vector<std::pair<int, int>>& excluded) {
    scanned_[static_cast<std::size_t>(source)] = 1;
    scannedList_.push_back(source);
    // The part's excluded cells of this source are closed for the scan only.
    for (const auto& [i, j] : excluded)
      if (i == source && !done_[static_cast<std::size_t>(j)]) done_[static_cast<std::size_t>(j)] = 2;
    const TValue u = state.U[static_cast<std::size_t>(source)];
    for (int j = 0; j < m_; ++j) {
      if (done_[static_cast<std::size_t>(j)] || closed_[static_cast<std::size_t>(j)]) continue;
      const TValue c = costs_.Cost(source, j);
      if (c == Absent) continue;
      Relax(j, base + (c - u - state.V[static_cast<std::size_t>(j)]), source);
    }
    for (const auto& [i, j] : excluded)
      if (i == source && done_[static_cast<std::size_t>(j)] == 2) done_[static_cast<std::size_t>(j)] = 0;
  }

  void ReachHub(const TState& state, TValue distance) {
    hubReached_ = true;
    hubDistance_ = distance;
    for (int j = 0; j < m_; ++j)
      if (state.SourceOf[static_cast<std::size_t>(j)] == Hub) {
        done_[static_cast<std::size_t>(j)] = 1;
        dist_[static_cast<std::size_t>(j)] = distance;
      }
    for (int j = 0; j < m_; ++j) {
      if (done_[static_cast<std::size_t>(j)] || closed_[static_cast<std::size_t>(j)]) continue;
      Relax(j, distance + (-state.HubU - state.V[static_cast<std::size_t>(j)]), Hub);
    }
  }
};

// A part of Murty's partitioning, solved: its best assignment with its state, the sources
// it leaves free in the order its children take them, the cells it excludes, and, once
// listed, its children's bounds in increasing order.
struct TPart {
  TState State;
  TValue Total = 0;  // of c
  std::vector<int> Free;
  std::vector<std::pair<int, int>> Excluded;
  std::vector<std::pair<TValue, int>> Children;  // (bound above Total, index into Free)
  std::size_t NextChild = 0;

  std::size_t Bytes() const {
    return sizeof(TPart) + State.Bytes() + Free.capacity() * sizeof(int) +
           Excluded.capacity() * sizeof(std::pair<int, int>) + Children.capacity() * sizeof(std::pair<TValue, int>);
  }
  void Release() {
    State = TState{};
    Free = {};
    Excluded = {};
    Children = {};
  }
};

struct TEntry {
  TValue Key;
  std::uint64_t Order;
  int Part;
  int Child;  // -1: the part itself, solved; else the index into its Children to solve
  bool operator>(const TEntry& other) const {
    return Key != other.Key ? Key > other.Key : Order > other.Order;
  }
};

template <typename TCosts>
class TMurty {
 public:
  TMurty(const TCosts& costs, std::size_t memory) : costs_(costs), search_(costs), memory_(memory) {}

  TBestAssignments Run(const TState& root, TValue total, int count) {
    TBestAssignments result;
    TPart first;
    first.State = root;
    first.Total = total;
    first.Free.resize(static_cast<std::size_t>(costs_.Sources()));
    for (int i = 0; i < costs_.Sources(); ++i) first.Free[static_cast<std::size_t>(i)] = i;
    Add(std::move(first));
    queue_.push(TEntry{total, order_++, 0, -1});
    while (!queue_.empty() && static_cast<int>(result.Assignments.size()) < count) {
      if (used_ > memory_) {
        result.Truncated = true;
        break;
      }
      const TEntry entry = queue_.top();
      queue_.pop();
      if (entry.Child < 0) {
        result.Assignments.push_back(Listed(parts_[static_cast<std::size_t>(entry.Part)]));
        if (static_cast<int>(result.Assignments.size()) < count) Divide(entry.Part);
        continue;
      }
      SolveChild(entry.Part, entry.Child);
    }
    return result;
  }

 private:
  const TCosts& costs_;
  TSearch<TCosts> search_;
  std::size_t memory_;
  std::size_t used_ = 0;
  std::vector<TPart> parts_;
  std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> queue_;
  std::uint64_t order_ = 0;

  int Add(TPart part) {
    used_ += part.Bytes();
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
  }

  TRankedAssignment Listed(const TPart& part) const {
    TRankedAssignment listed;
    listed.Total = costs_.Maximum() ? -part.Total : part.Total;
    const int rows = costs_.Transposed() ? costs_.Targets() : costs_.Sources();
    listed.ColumnOfRow.assign(static_cast<std::size_t>(rows), Unassigned);
    for (int i = 0; i < costs_.Sources(); ++i) {
      const int j = part.State.TargetOf[static_cast<std::size_t>(i)];
      listed.ColumnOfRow[static_cast<std::size_t>(costs_.Row(i, j))] = costs_.Column(i, j);
    }
    return listed;
  }

  // The bounds of a listed part's children, sorted, and the first of them queued.
  void Divide(int index) {
    TPart& part = parts_[static_cast<std::size_t>(index)];
    const TState& state = part.State;
    const int n = costs_.Sources();
    const int m = costs_.Targets();
    std::vector<char> freeSource(static_cast<std::size_t>(n), 0);
    for (const int i : part.Free) freeSource[static_cast<std::size_t>(i)] = 1;
    const auto excluded = [&part](int i, int j) {
      return std::find(part.Excluded.begin(), part.Excluded.end(), std::make_pair(i, j)) != part.Excluded.end();
    };
    const auto reduced = [&](int i, int j) -> TValue {
      const TValue c = costs_.Cost(i, j);
      if (c == Absent || excluded(i, j)) return Infinite;
      return c - state.U[static_cast<std::size_t>(i)] - state.V[static_cast<std::size_t>(j)];
    };
    std::vector<char> closed(static_cast<std::size_t>(m), 0);
    for (int i = 0; i < n; ++i)
      if (!freeSource[static_cast<std::size_t>(i)]) closed[static_cast<std::size_t>(state.TargetOf[static_cast<std::size_t>(i)])] = 1;
    const TValue hubAt = n < m ? 0 : Infinite;  // whether the hub may take a target
    for (std::size_t k = 0; k < part.Free.size(); ++k) {
      const int s = part.Free[k];
      const int t = state.TargetOf[static_cast<std::size_t>(s)];
      TValue rowLeast = Infinite;
      for (int j = 0; j < m; ++j)
        if (j != t && !closed[static_cast<std::size_t>(j)]) rowLeast = std::min(rowLeast, reduced(s, j));
      TValue columnLeast = hubAt == Infinite ? Infinite : -state.HubU - state.V[static_cast<std::size_t>(t)];
      for (const int i : part.Free)
        if (i != s) columnLeast = std::min(columnLeast, reduced(i, t));
      if (rowLeast == Infinite || columnLeast == Infinite) continue;  // the child holds no assignment
      part.Children.emplace_back(std::max(rowLeast, columnLeast), static_cast<int>(k));
    }
    std::sort(part.Children.begin(), part.Children.end());
    used_ += part.Children.capacity() * sizeof(std::pair<TValue, int>);
    QueueNextChild(index);
  }

  void QueueNextChild(int index) {
    TPart& part = parts_[static_cast<std::size_t>(index)];
    if (part.NextChild == part.Children.size()) {
      used_ -= std::min(used_, part.Bytes());
      part.Release();
      return;
    }
    const auto& [bound, k] = part.Children[part.NextChild];
    queue_.push(TEntry{part.Total + bound, order_++, index, static_cast<int>(part.NextChild)});
    ++part.NextChild;
  }

  // Child `child` of part `index`: forced the sources before it in Free, its own cell
  // excluded, solved by one search from its source to its former target.
  void SolveChild(int index, int child) {
    TPart next;
    {
      const TPart& part = parts_[static_cast<std::size_t>(index)];
      const std::size_t k = static_cast<std::size_t>(part.Children[static_cast<std::size_t>(child)].second);
      const int s = part.Free[k];
      next.State = part.State;
      next.Free.assign(part.Free.begin() + static_cast<std::ptrdiff_t>(k), part.Free.end());
      next.Excluded = part.Excluded;
      const int t = next.State.TargetOf[static_cast<std::size_t>(s)];
      next.Excluded.emplace_back(s, t);
      // Excluded cells of sources now forced no longer matter.
      std::vector<char> freeSource(static_cast<std::size_t>(costs_.Sources()), 0);
      for (const int i : next.Free) freeSource[static_cast<std::size_t>(i)] = 1;
      std::erase_if(next.Excluded, [&](const std::pair<int, int>& cell) { return !freeSource[static_cast<std::size_t>(cell.first)]; });
      std::vector<char>& closed = search_.Closed();
      std::fill(closed.begin(), closed.end(), 0);
      for (int i = 0; i < costs_.Sources(); ++i)
        if (!freeSource[static_cast<std::size_t>(i)]) closed[static_cast<std::size_t>(next.State.TargetOf[static_cast<std::size_t>(i)])] = 1;
      next.State.TargetOf[static_cast<std::size_t>(s)] = Unassigned;
      next.State.SourceOf[static_cast<std::size_t>(t)] = Unassigned;
      const TValue distance = search_.Run(next.State, s, t, next.Excluded);
      if (distance != Infinite) {
        search_.Augment(next.State, s, t, distance);
        next.Total = part.Total + distance;
      }
      QueueNextChild(index);  // may release `part`
      if (distance == Infinite) return;
    }
    const TValue total = next.Total;
    const int added = Add(std::move(next));
    queue_.push(TEntry{total, order_++, added, -1});
  }
};

}  // namespace

TBestAssignments FindBestAssignments(const TProblem& problem, const TSolution& solution, int count,
                                     std::size_t memory) {
  const TDenseCosts costs(problem);
  const TValue total = costs.Maximum() ? -solution.Total : solution.Total;
  TMurty<TDenseCosts> murty(costs, memory);
  return murty.Run(StateOf(costs, solution), total, std::max(count, 1));
}

// The distances of every target from one holder, as TSearch gives them, over only the
// cells whose reduced cost is at most Cap. A path of length L <= Cap uses no cell dearer
// than L, so every distance found that is at most Cap is exact; a search that leaves a
// target farther than Cap, or none reached, proves nothing there and the caller searches
// again over every cell. Cap is twice the farthest distance of the first few full
// searches: on most problems every search then stays within it, and each costs a heap
// search over a few cells per line instead of a pass over the whole matrix per target.
template <typename TCosts>
class TShortSearch {
 public:
  TShortSearch(const TCosts& costs, const TState& state, TValue cap)
      : state_(state), cap_(cap), n_(costs.Sources()), m_(costs.Targets()), dist_(static_cast<std::size_t>(m_)),
        scanned_(static_cast<std::size_t>(n_), 0) {
    start_.push_back(0);
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < m_; ++j) {
        const TValue c = costs.Cost(i, j);
        if (c == Absent) continue;
        const TValue d = c - state.U[static_cast<std::size_t>(i)] - state.V[static_cast<std::size_t>(j)];
        if (d <= cap) arcs_.push_back(TArc{j, d});
      }
      start_.push_back(arcs_.size());
    }
    for (int j = 0; j < m_ && m_ > n_; ++j) {
      const TValue d = -state.HubU - state.V[static_cast<std::size_t>(j)];
      if (d <= cap) arcs_.push_back(TArc{j, d});
    }
    start_.push_back(arcs_.size());
  }

  // Searches from `start` (a source or Hub); true when every distance is exact.
  bool Run(int start) {
    std::fill(dist_.begin(), dist_.end(), Infinite);
    std::fill(scanned_.begin(), scanned_.end(), 0);
    hubReached_ = false;
    heap_ = {};
    if (start == Hub)
      ReachHub(0);
    else
      Scan(start, 0);
    int settled = 0;
    while (!heap_.empty()) {
      const auto [d, j] = heap_.top();
      heap_.pop();
      if (d != dist_[static_cast<std::size_t>(j)]) continue;  // a later, shorter path took it
      if (d > cap_) return false;
      const int holder = state_.SourceOf[static_cast<std::size_t>(j)];
      if (holder == Hub) {
        if (!hubReached_) ReachHub(d);
        continue;
      }
      ++settled;
      dist_[static_cast<std::size_t>(j)] = d;
      if (!scanned_[static_cast<std::size_t>(holder)]) Scan(holder, d);
    }
    return settled == n_;
  }
  TValue Distance(int target) const { return dist_[static_cast<std::size_t>(target)]; }

 private:
  struct TArc {
    int Target;
    TValue Reduced;
  };
  const TState& state_;
  TValue cap_;
  int n_, m_;
  std::vector<std::size_t> start_;
  std::vector<TArc> arcs_;
  std::vector<TValue> dist_;
  std::vector<char> scanned_;
  bool hubReached_ = false;
  std::priority_queue<std::pair<TValue, int>, std::vector<std::pair<TValue, int>>, std::greater<>> heap_;

  void Relax(std::size_t from, TValue base) {
    for (std::size_t k = start_[from]; k < start_[from + 1]; ++k) {
      const TArc& arc = arcs_[k];
      const TValue via = base + arc.Reduced;
      if (via < dist_[static_cast<std::size_t>(arc.Target)]) {
        dist_[static_cast<std::size_t>(arc.Target)] = via;
        heap_.emplace(via, arc.Target);
      }
    }
  }
  void Scan(int source, TValue base) {
    scanned_[static_cast<std::size_t>(source)] = 1;
    Relax(static_cast<std::size_t>(source), base);
  }
  // Every target of the hub lies at the distance of the first one settled.
  void ReachHub(TValue distance) {
    hubReached_ = true;
    for (int j = 0; j < m_; ++j)
      if (state_.SourceOf[static_cast<std::size_t>(j)] == Hub) dist_[static_cast<std::size_t>(j)] = distance;
    Relax(static_cast<std::size_t>(n_), distance);
  }
};

TCostRanges ComputeCostRanges(const TProblem& problem, const TSolution& solution) {
  const TDenseCosts costs(problem);
  const int n = costs.Sources();
  const int m = costs.Targets();
  TCostRanges ranges;
  ranges.Tolerance.assign(static_cast<std::size_t>(problem.Rows), TCostRanges::None);
  ranges.Threshold.assign(static_cast<std::size_t>(problem.Rows) * static_cast<std::size_t>(problem.Columns),
                          TCostRanges::None);
  if (n == 0) return ranges;
  const TState state = StateOf(costs, solution);
  TSearch<TDenseCosts> search(costs);
  std::vector<TValue> least(static_cast<std::size_t>(n), Infinite);  // the least threshold by source
  const std::vector<std::pair<int, int>> none;
  std::vector<TValue> distance(static_cast<std::size_t>(m));  // from the holder searched last
  // The thresholds of the cells of target j, from the distances of a search from j's holder.
  const auto thresholds = [&](int j) {
    for (int i = 0; i < n; ++i) {
      const int t = state.TargetOf[static_cast<std::size_t>(i)];
      if (t == j) continue;
      const TValue c = costs.Cost(i, j);
      const TValue back = distance[static_cast<std::size_t>(t)];
      if (c == Absent || back == Infinite) continue;
      const TValue amount = c - state.U[static_cast<std::size_t>(i)] - state.V[static_cast<std::size_t>(j)] + back;
      ranges.Threshold[problem.Index(costs.Row(i, j), costs.Column(i, j))] = amount;
      least[static_cast<std::size_t>(i)] = std::min(least[static_cast<std::size_t>(i)], amount);
    }
  };
  // The first few searches over every cell set the cap of the short ones.
  constexpr int FullFirst = 3;
  TValue farthest = 0;
  std::optional<TShortSearch<TDenseCosts>> shortSearch;
  const auto searchFrom = [&](int holder, int number) {
    if (number >= FullFirst && !shortSearch) shortSearch.emplace(costs, state, farthest > Infinite / 4 ? Infinite / 4 : 2 * farthest + 1);
    if (shortSearch && shortSearch->Run(holder)) {
      for (int j = 0; j < m; ++j) distance[static_cast<std::size_t>(j)] = shortSearch->Distance(j);
      return;
    }
    search.Run(state, holder, -1, none);
    const TValue before = farthest;
    for (int j = 0; j < m; ++j) {
      distance[static_cast<std::size_t>(j)] = search.Distance(j);
      if (distance[static_cast<std::size_t>(j)] != Infinite) farthest = std::max(farthest, distance[static_cast<std::size_t>(j)]);
    }
    // A cap the problem's distances outgrew is raised for the searches to come.
    if (farthest > before) shortSearch.reset();
  };
  for (int h = 0; h < n; ++h) {
    searchFrom(h, h);
    thresholds(state.TargetOf[static_cast<std::size_t>(h)]);
  }
  if (m > n) {
    searchFrom(Hub, n);
    for (int j = 0; j < m; ++j)
      if (state.SourceOf[static_cast<std::size_t>(j)] == Hub) thresholds(j);
  }
  for (int i = 0; i < n; ++i) {
    const TValue amount = least[static_cast<std::size_t>(i)];
    if (amount == Infinite) continue;
    ranges.Tolerance[static_cast<std::size_t>(costs.Row(i, state.TargetOf[static_cast<std::size_t>(i)]))] = amount;
  }
  return ranges;
}
