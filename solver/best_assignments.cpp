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
// settled target was no farther than D, one left was no nearer). The search reads each
// row's cells in increasing order of their root reduced cost, only as far as its distances
// reach (TCheapCells, TSearch): a heap step per cell looked at, where a pass over the whole
// row per target settled would cost O(m).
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
// Lazy order. A child's total is at least the parent's plus d(s_k, j) + least_h for the
// cell (s_k, j) its path leaves by and the least d by which j's holder h moves on (see
// Divide). A listed part computes these bounds for all its children and sorts them; the
// queue holds, per part, only its next child, keyed by its bound, and solved parts keyed by
// their totals. A child is searched only when its key comes first, and its search goes no
// farther than the next key of the queue (or twice its bound): if it must go farther, the
// least distance left is a better bound and the child goes back into the queue with it.
// A part is listed only when its total comes first, so every part left holds nothing
// better; ties go by the order of entry to the queue, the same for the same problem.
//
// Ranges. For a cell (i, j) not chosen, with h the holder of j (a source or the hub) and
// t_i the target of i, the best assignment taking (i, j) differs from the optimum by one
// alternating cycle i -> j, h -> ..., ... -> t_i (other cycles only add d >= 0), whose cost
// above the optimum is the sum of d over its new cells: d(i, j) + dist_h(t_i), dist_h the
// shortest alternating path from h. So the distances from each holder give every
// threshold; the hub holds all its targets at once, so n + 1 holders at most, taken a
// block at a time (TBlockDistances, range_blocks.inc, compiled once for each instruction
// set). A chosen
// cell's tolerance is the best assignment avoiding it, less the optimum: every such
// assignment gives i another target, so it is the least threshold in i's row.
//
// Magnitudes: the potentials of a TSolution lie within +-2^48 (certificate bounds of the
// solvers); a search moves each by at most a path length, below n * 2^34; K searches keep
// every value far inside 64 bits for n <= 20 000 and K <= 10 000.
#include "best_assignments.h"
#include "radix_heap.h"
#include "range_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <new>
#include <queue>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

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
  bool Forbidden() const { return forbidden_; }
  bool Maximum() const { return maximum_; }
  // The entries of a source in target order, when they lie so and none is forbidden (the
  // cost is then the entry times Sign()); null otherwise.
  const std::int32_t* Plain(int source) const {
    return transposed_ || forbidden_ ? nullptr : problem_.Entries.data() + problem_.Index(source, 0);
  }
  TValue Sign() const { return maximum_ ? -1 : 1; }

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

// The cells of each source, and of the hub (row n when m > n), in increasing reduced cost
// as the root state gives it, ties by target: a prefix of each row is kept, the first
// few cells at first, twice as many each time a search needs more (or all those below a
// cost the ranges name, when more), up to MaxKept or half the row; past that the row is
// wide and a search that needs more than its prefix scans it whole. Rest is the least root
// reduced cost of the cells not kept.
// Why the root's order serves every part. A part's state comes from the root's by
// searches, and a search only raises U (and HubU) and lowers V (see Augment: every lift is
// a distance less one no greater). So a part's reduced cost at (i, j) is the root's plus
// (RootU_i - U_i) + (RootV_j - V_j), at least the root's less Delta_i = U_i - RootU_i >= 0:
// the cells of row i in the root's order have part costs of at least their root costs less
// one constant, and a row's cells beyond its prefix cost the part at least Rest - Delta_i.
// On random problems a search needs a few cells a row (the shortest paths use only cheap
// cells): it costs a heap step per cell, not a pass over the whole row.
struct TCheapCell {
  int Target;
  TValue Reduced;  // in the root state
};

template <typename TCosts>
class TCheapCells {
 public:
  // With the `first` cheapest cells of each row kept; Largest() measured when `measure`.
  TCheapCells(const TCosts& costs, const TState& root, std::size_t first = 8, bool measure = false)
      : costs_(costs),
        n_(costs.Sources()),
        m_(costs.Targets()),
        rootU_(root.U),
        rootV_(root.V),
        rootHubU_(root.HubU),
        kept_(static_cast<std::size_t>(Rows())),
        rest_(static_cast<std::size_t>(Rows()), Infinite),
        wide_(static_cast<std::size_t>(Rows()), 0) {
    for (int row = 0; row < Rows(); ++row) {
      const std::size_t allowed = RowCosts(row);
      if (measure)
        for (const TValue d : costs_of_)
          if (d != Infinite) largest_ = std::max(largest_, d);
      Select(row, first, allowed);
    }
  }

  // The sources and the hub, if any.
  int Rows() const { return n_ + (m_ > n_ ? 1 : 0); }
  const std::vector<TCheapCell>& Kept(int row) const { return kept_[static_cast<std::size_t>(row)]; }
  TValue Rest(int row) const { return rest_[static_cast<std::size_t>(row)]; }  // Infinite: all kept
  TValue RootU(int row) const { return row == n_ ? rootHubU_ : rootU_[static_cast<std::size_t>(row)]; }
  const TValue* RootV() const { return rootV_.data(); }

  // Keeps twice as many cells of `row`, and at least every cell of root reduced cost below
  // `below`; false when the row is wide instead.
  bool Extend(int row, TValue below = 0) {
    if (wide_[static_cast<std::size_t>(row)]) return false;
    std::size_t count = 2 * Kept(row).size();
    const bool more = below > Rest(row);
    const std::size_t allowed = more ? RowCosts(row) : 0;
    if (more) count = std::max(count, static_cast<std::size_t>(std::count_if(
                                          costs_of_.begin(), costs_of_.end(), [below](TValue d) { return d < below; })));
    if (count > MaxKept || 2 * count > static_cast<std::size_t>(m_)) {
      wide_[static_cast<std::size_t>(row)] = 1;
      return false;
    }
    if (more && count > 2 * Kept(row).size()) {
      SelectBelow(row, below);  // the cells below `below` are the count cheapest
    } else {
      Select(row, count, more ? allowed : RowCosts(row));
    }
    return true;
  }

  bool Wide(int row) const { return wide_[static_cast<std::size_t>(row)] != 0; }
  std::size_t Bytes() const { return bytes_; }
  // The largest root reduced cost of an allowed cell, the hub's included, when measured;
  // 0 when none.
  TValue Largest() const { return largest_; }

 private:
  static constexpr std::size_t MaxKept = 256;
  static constexpr std::size_t SmallSelect = 64;

  const TCosts& costs_;
  int n_, m_;
  std::vector<TValue> rootU_, rootV_;
  TValue rootHubU_;
  std::vector<std::vector<TCheapCell>> kept_;
  std::vector<TValue> rest_;
  std::vector<char> wide_;
  std::vector<TValue> costs_of_;  // scratch: a row's reduced costs, Infinite where forbidden
  std::vector<TValue> selection_;
  std::size_t bytes_ = 0;
  TValue largest_ = 0;

  // The row's reduced costs in costs_of_, Infinite where forbidden; how many are allowed.
  std::size_t RowCosts(int row) {
    costs_of_.resize(static_cast<std::size_t>(m_));
    TValue* d = costs_of_.data();
    std::size_t allowed = 0;
    if (row == n_) {
      for (int j = 0; j < m_; ++j) d[j] = -rootHubU_ - rootV_[static_cast<std::size_t>(j)];
      allowed = static_cast<std::size_t>(m_);
    } else if (const std::int32_t* entries = costs_.Plain(row)) {
      const TValue u = rootU_[static_cast<std::size_t>(row)];
      const TValue sign = costs_.Sign();
      const TValue* v = rootV_.data();
      for (int j = 0; j < m_; ++j) d[j] = sign * entries[j] - u - v[j];
      allowed = static_cast<std::size_t>(m_);
    } else {
      const TValue u = rootU_[static_cast<std::size_t>(row)];
      for (int j = 0; j < m_; ++j) {
        const TValue c = costs_.Cost(row, j);
        d[j] = c == Absent ? Infinite : c - u - rootV_[static_cast<std::size_t>(j)];
        allowed += c != Absent;
      }
    }
    return allowed;
  }

  // The `count` cheapest cells of the row (costs_of_) in one total order, by cost then
  // target, so that a longer prefix begins with the shorter one. A few of a long row: by
  // insertion into a sorted list of count + 1 (the last gives Rest), in target order so
  // that ties keep it. More: the count-th least cost found by selection over the costs
  // alone, the cells below it and the first ties at it taken in target order, then sorted.
  void Select(int row, std::size_t count, std::size_t allowed) {
    const TValue* d = costs_of_.data();
    count = std::min(count, allowed);
    std::vector<TCheapCell>& kept = kept_[static_cast<std::size_t>(row)];
    bytes_ -= kept.capacity() * sizeof(TCheapCell);
    kept.clear();
    TValue rest = Infinite;
    if (count > 0 && count <= SmallSelect && count * 8 <= static_cast<std::size_t>(m_)) {
      const std::size_t capacity = count + 1;
      std::array<TCheapCell, SmallSelect + 1> list;
      std::size_t size = 0;
      for (int j = 0; j < m_; ++j) {
        const TValue dj = d[j];
        if (dj == Infinite || (size == capacity && dj >= list[capacity - 1].Reduced)) continue;
        std::size_t at = size < capacity ? size++ : capacity - 1;
        for (; at > 0 && list[at - 1].Reduced > dj; --at) list[at] = list[at - 1];
        list[at] = TCheapCell{j, dj};
      }
      kept.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(size, count)));
      if (size > count) rest = list[count].Reduced;
    } else if (count > 0) {
      selection_.assign(d, d + m_);
      std::nth_element(selection_.begin(), selection_.begin() + static_cast<std::ptrdiff_t>(count - 1), selection_.end());
      const TValue kth = selection_[count - 1];
      std::size_t below = 0;
      for (int j = 0; j < m_; ++j) below += d[j] < kth;
      std::size_t ties = count - below;  // cells at kth to take, the first in target order
      for (int j = 0; j < m_; ++j) {
        if (d[j] < kth) {
          kept.push_back(TCheapCell{j, d[j]});
        } else if (d[j] == kth && ties > 0) {
          kept.push_back(TCheapCell{j, d[j]});
          --ties;
        } else if (d[j] != Infinite) {
          rest = std::min(rest, d[j]);
        }
      }
      SortCells(kept);
    }
    File(row, rest);
  }

  // Keeps every cell of the row (costs_of_) below `below`, in the order of Select.
  void SelectBelow(int row, TValue below) {
    const TValue* d = costs_of_.data();
    std::vector<TCheapCell>& kept = kept_[static_cast<std::size_t>(row)];
    bytes_ -= kept.capacity() * sizeof(TCheapCell);
    kept.clear();
    TValue rest = Infinite;  // Infinite stands for the forbidden cells too
    for (int j = 0; j < m_; ++j) {
      if (d[j] < below) {
        kept.push_back(TCheapCell{j, d[j]});
      } else {
        rest = std::min(rest, d[j]);
      }
    }
    SortCells(kept);
    File(row, rest);
  }

  // The order of Select: by cost, then target.
  static void SortCells(std::vector<TCheapCell>& kept) {
    std::sort(kept.begin(), kept.end(), [](const TCheapCell& a, const TCheapCell& b) {
      return a.Reduced != b.Reduced ? a.Reduced < b.Reduced : a.Target < b.Target;
    });
  }

  // The row's cells just kept, counted in the memory held, and the least cost left out.
  void File(int row, TValue rest) {
    std::vector<TCheapCell>& kept = kept_[static_cast<std::size_t>(row)];
    kept.shrink_to_fit();
    bytes_ += kept.capacity() * sizeof(TCheapCell);
    rest_[static_cast<std::size_t>(row)] = rest;
  }
};

// The scratch of the searches over one problem, and the search itself: Dijkstra's with a
// heap over the cheap cells. Scanning a source relaxes its kept cells and queues the rest
// of its row at the least distance it could give (the distance of the source plus Rest
// less Delta, see TCheapCells); when that entry comes first, the row's next cells are kept
// and relaxed, or the wide row is scanned whole. So every cell that could lie on a path
// shorter than the search's last distance is looked at, and no other but a row's prefix.
// Queued entries are (key, what): what is a target, or Targets + row for the rest of a row.
template <typename TCosts>
class TSearch {
 public:
  TSearch(const TCosts& costs, TCheapCells<TCosts>& cells)
      : costs_(costs),
        cells_(cells),
        n_(costs.Sources()),
        m_(costs.Targets()),
        dist_(static_cast<std::size_t>(m_)),
        key_(static_cast<std::size_t>(m_)),
        gate_(static_cast<std::size_t>(m_)),
        from_(static_cast<std::size_t>(m_)),
        closed_(static_cast<std::size_t>(m_), 0),
        scanned_(static_cast<std::size_t>(n_), 0),
        base_(static_cast<std::size_t>(cells.Rows())),
        cursor_(static_cast<std::size_t>(cells.Rows())) {}

  // Targets closed to the search (the targets of forced sources): 1 closed, 0 open.
  std::vector<char>& Closed() { return closed_; }
  TValue Distance(int target) const { return dist_[static_cast<std::size_t>(target)]; }
  bool Stopped() const { return stopped_; }
  TValue Reach() const { return reach_; }

  // Searches from `start` (a source, or Hub) in `state`, never taking the cells in
  // `excluded` (source, target) nor entering a closed target. With `sink` a target no
  // one holds, stops when it is settled and returns its distance (Infinite when it cannot
  // be reached); with sink -1 settles every target it can reach and returns Infinite.
  // Afterwards Distance(j) is j's distance for every target settled, Infinite for others.
  // A search to a sink gives up when every target left lies farther than `limit`:
  // it returns Infinite with Stopped() true and Reach() that least distance, a bound below
  // the sink's.
  TValue Run(const TState& state, int start, int sink, const std::vector<std::pair<int, int>>& excluded,
             TValue limit = Infinite) {
    stopped_ = false;
    queue_.Clear();
    // Open targets not yet settled: a search to settle them all ends when none is left,
    // before the rows' rests still queued are looked at.
    left_ = m_;
    for (int j = 0; j < m_; ++j) {
      dist_[static_cast<std::size_t>(j)] = Infinite;
      key_[static_cast<std::size_t>(j)] = Unreached;
      gate_[static_cast<std::size_t>(j)] = closed_[static_cast<std::size_t>(j)] ? Shut : 0;
      left_ -= closed_[static_cast<std::size_t>(j)];
    }
    settled_.clear();
    for (const int i : scannedList_) scanned_[static_cast<std::size_t>(i)] = 0;
    scannedList_.clear();
    hubReached_ = false;
    hubEntry_ = -1;
    if (start == Hub)
      ReachHub(state, 0);
    else
      Scan(state, start, 0, excluded);
    while (!queue_.Empty() && left_ > 0) {
      const auto [least, what] = queue_.Pop();
      if (least > limit) {
        stopped_ = true;
        reach_ = least;
        return Infinite;
      }
      if (what >= m_) {
        More(state, what - m_, excluded);
        continue;
      }
      // Of equal distances the sink first, so that the search ends as soon as it can.
      const int best = sink >= 0 && key_[static_cast<std::size_t>(sink)] == least ? sink : what;
      if (key_[static_cast<std::size_t>(best)] != least || dist_[static_cast<std::size_t>(best)] != Infinite) continue;
      Settle(best, least);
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
    return Infinite;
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
  // Keys at Unreached or beyond are never taken; Shut takes a key there. Distances stay
  // below 2^52 (see the magnitudes above), so a key with Shut stays below 2^62 + 2^52.
  static constexpr TValue Unreached = TValue{1} << 61;
  static constexpr TValue Shut = TValue{1} << 62;

  const TCosts& costs_;
  TCheapCells<TCosts>& cells_;
  int n_, m_;
  int left_ = 0;
  std::vector<TValue> dist_;
  std::vector<TValue> key_;
  std::vector<TValue> gate_;
  std::vector<int> from_;
  std::vector<char> closed_;
  std::vector<char> scanned_;
  static constexpr std::size_t Group = 4;  // kept cells relaxed at a time

  std::vector<TValue> base_;  // by row scanned: its distance
  std::vector<std::size_t> cursor_;  // by row scanned: its first kept cell not relaxed
  std::vector<int> scannedList_;
  std::vector<int> settled_;  // targets held by sources, in the order settled
  std::vector<int> shutForScan_;
  // Keys only grow during a search (every entry queued is at least the last one taken). A
  // target lowered is queued again; its older entries are passed over.
  TRadixHeap queue_;
  bool hubReached_ = false;
  TValue hubDistance_ = 0;
  int hubEntry_ = -1;
  bool stopped_ = false;
  TValue reach_ = 0;

  void Settle(int j, TValue distance) {
    --left_;
    dist_[static_cast<std::size_t>(j)] = distance;
    gate_[static_cast<std::size_t>(j)] = Shut;
  }

  void Relax(int j, TValue via, int from) {
    TValue& key = key_[static_cast<std::size_t>(j)];
    if (via + gate_[static_cast<std::size_t>(j)] >= key) return;
    key = via;
    from_[static_cast<std::size_t>(j)] = from;
    queue_.Push(via, j);
  }

  // The state's potential of a row (a source, or the hub as row n) and the holder it stands for.
  TValue PotentialOf(const TState& state, int row) const {
    return row == n_ ? state.HubU : state.U[static_cast<std::size_t>(row)];
  }

  // Relaxes the row's kept cells from `first` on, and queues the rest of the row.
  // Relaxes a few of the row's kept cells from `first` on, and queues the rest of the row
  // at the least distance its cells could give: the next kept cell's root cost, or Rest,
  // less Delta, and no less than the row's distance (every cell costs 0 or more). So a
  // row's cells are relaxed only as far as the search reaches.
  void Relax(const TState& state, int row, std::size_t first) {
    const TValue base = base_[static_cast<std::size_t>(row)];
    const TValue lift = cells_.RootU(row) - PotentialOf(state, row);  // -Delta, at most 0
    const TValue at = base + lift;
    const TValue* rootV = cells_.RootV();
    const TValue* v = state.V.data();
    const int from = row == n_ ? Hub : row;
    const std::vector<TCheapCell>& kept = cells_.Kept(row);
    const std::size_t end = std::min(kept.size(), first + Group);
    for (std::size_t k = first; k < end; ++k) {
      const int j = kept[k].Target;
      Relax(j, at + kept[k].Reduced + rootV[j] - v[j], from);
    }
    cursor_[static_cast<std::size_t>(row)] = end;
    const TValue next = end < kept.size() ? kept[end].Reduced : cells_.Rest(row);
    if (next != Infinite) queue_.Push(std::max(base, at + next), m_ + row);
  }

  void Scan(const TState& state, int source, TValue base, const std::vector<std::pair<int, int>>& excluded) {
    scanned_[static_cast<std::size_t>(source)] = 1;
    scannedList_.push_back(source);
    base_[static_cast<std::size_t>(source)] = base;
    WithExcluded(source, excluded, [&] { Relax(state, source, 0); });
  }

  // The part's excluded cells of this source are shut while `f` runs.
  template <typename F>
  void WithExcluded(int source, const std::vector<std::pair<int, int>>& excluded, F&& f) {
    shutForScan_.clear();
    for (const auto& [i, j] : excluded)
      if (i == source && gate_[static_cast<std::size_t>(j)] == 0) {
        gate_[static_cast<std::size_t>(j)] = Shut;
        shutForScan_.push_back(j);
      }
    f();
    for (const int j : shutForScan_) gate_[static_cast<std::size_t>(j)] = 0;
  }

  // The rest of a row came first: its next cells, or the whole of a wide row.
  void More(const TState& state, int row, const std::vector<std::pair<int, int>>& excluded) {
    WithExcluded(row == n_ ? -1 : row, excluded, [&] {
      const std::size_t had = cells_.Kept(row).size();
      if (cursor_[static_cast<std::size_t>(row)] < had) {
        Relax(state, row, cursor_[static_cast<std::size_t>(row)]);
        return;
      }
      if (cells_.Extend(row)) {
        Relax(state, row, had);
        return;
      }
      const TValue at = base_[static_cast<std::size_t>(row)] - PotentialOf(state, row);
      const TValue* v = state.V.data();
      if (row == n_) {
        for (int j = 0; j < m_; ++j) Relax(j, at - v[j], Hub);
      } else if (const std::int32_t* entries = costs_.Plain(row)) {
        const TValue sign = costs_.Sign();
        for (int j = 0; j < m_; ++j) Relax(j, at + sign * entries[j] - v[j], row);
      } else {
        for (int j = 0; j < m_; ++j) {
          const TValue c = costs_.Cost(row, j);
          if (c != Absent) Relax(j, at + c - v[j], row);
        }
      }
    });
  }

  // Every target of the hub lies at the distance of the first one settled.
  void ReachHub(const TState& state, TValue distance) {
    hubReached_ = true;
    hubDistance_ = distance;
    for (int j = 0; j < m_; ++j)
      if (state.SourceOf[static_cast<std::size_t>(j)] == Hub && dist_[static_cast<std::size_t>(j)] == Infinite) Settle(j, distance);
    base_[static_cast<std::size_t>(n_)] = distance;
    Relax(state, n_, 0);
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
  int Pending = 0;  // children in the queue or being solved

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
  bool Again = false;  // a child whose search gave up before, with Key its better bound
  bool operator>(const TEntry& other) const {
    return Key != other.Key ? Key > other.Key : Order > other.Order;
  }
};

template <typename TCosts>
class TMurty {
 public:
  TMurty(const TCosts& costs, const TState& root, std::size_t memory)
      : costs_(costs), cells_(costs, root), search_(costs, cells_), memory_(memory) {}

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
      if (used_ + cells_.Bytes() > memory_) {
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
      SolveChild(entry);
    }
    return result;
  }

 private:
  const TCosts& costs_;
  TCheapCells<TCosts> cells_;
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

  // The bounds of a listed part's children, sorted, and the first of them queued. Child k's
  // path leaves s_k by a cell (s_k, j), j not its old target t, and j's holder h (j is held:
  // only t is not) must move on by a cell of its own other than (h, j), or the hub does,
  // at 0 or more. So D >= d(s_k, j) + least_h over the open j, least_h the least d of h's
  // row off its own target; infinite when no such path exists, and the child is empty.
  void Divide(int index) {
    TPart& part = parts_[static_cast<std::size_t>(index)];
    const TState& state = part.State;
    const int n = costs_.Sources();
    const int m = costs_.Targets();
    std::vector<char> freeSource(static_cast<std::size_t>(n), 0);
    for (const int i : part.Free) freeSource[static_cast<std::size_t>(i)] = 1;
    std::vector<char> shut(static_cast<std::size_t>(m), 0);  // 1: closed to the part; 2: excluded for a row
    for (int i = 0; i < n; ++i)
      if (!freeSource[static_cast<std::size_t>(i)]) shut[static_cast<std::size_t>(state.TargetOf[static_cast<std::size_t>(i)])] = 1;
    const TValue* rootV = cells_.RootV();
    // The least of g(j, d) over the targets j the part lets source i take but its own, d
    // the part's reduced cost there, for a g no less than d: the row's cells in their root
    // order until one's lower bound reaches the least found (see TCheapCells), then the
    // rest of the row only when its bound lies below that.
    const auto leastOver = [&](int i, auto&& g) {
      const int own = state.TargetOf[static_cast<std::size_t>(i)];
      for (const auto& [source, j] : part.Excluded)
        if (source == i && shut[static_cast<std::size_t>(j)] == 0) shut[static_cast<std::size_t>(j)] = 2;
      const int ownShut = shut[static_cast<std::size_t>(own)];
      shut[static_cast<std::size_t>(own)] = 2;
      const TValue u = state.U[static_cast<std::size_t>(i)];
      const TValue delta = u - cells_.RootU(i);
      TValue least = Infinite;
      bool whole = true;
      for (const TCheapCell& cell : cells_.Kept(i)) {
        if (cell.Reduced - delta >= least) {
          whole = false;
          break;
        }
        const int j = cell.Target;
        if (shut[static_cast<std::size_t>(j)] == 0)
          least = std::min(least, g(j, cell.Reduced - delta + rootV[j] - state.V[static_cast<std::size_t>(j)]));
      }
      if (whole && cells_.Rest(i) != Infinite && cells_.Rest(i) - delta < least) {
        if (const std::int32_t* row = costs_.Plain(i)) {
          const TValue sign = costs_.Sign();
          for (int j = 0; j < m; ++j)
            if (shut[static_cast<std::size_t>(j)] == 0) least = std::min(least, g(j, sign * row[j] - u - state.V[static_cast<std::size_t>(j)]));
        } else {
          for (int j = 0; j < m; ++j) {
            if (shut[static_cast<std::size_t>(j)] != 0) continue;
            const TValue c = costs_.Cost(i, j);
            if (c != Absent) least = std::min(least, g(j, c - u - state.V[static_cast<std::size_t>(j)]));
          }
        }
      }
      shut[static_cast<std::size_t>(own)] = static_cast<char>(ownShut);
      for (const auto& [source, j] : part.Excluded)
        if (source == i && shut[static_cast<std::size_t>(j)] == 2) shut[static_cast<std::size_t>(j)] = 0;
      return least;
    };
    std::vector<TValue> least(static_cast<std::size_t>(n), Infinite);
    for (const int i : part.Free) least[static_cast<std::size_t>(i)] = leastOver(i, [](int, TValue d) { return d; });
    for (std::size_t k = 0; k < part.Free.size(); ++k) {
      const TValue bound = leastOver(part.Free[k], [&](int j, TValue d) {
        const int holder = state.SourceOf[static_cast<std::size_t>(j)];
        const TValue next = holder == Hub ? 0 : least[static_cast<std::size_t>(holder)];
        return next == Infinite ? Infinite : d + next;
      });
      if (bound != Infinite) part.Children.emplace_back(bound, static_cast<int>(k));
    }
    std::sort(part.Children.begin(), part.Children.end());
    used_ += part.Children.capacity() * sizeof(std::pair<TValue, int>);
    QueueNextChild(index);
    ReleaseWhenDone(index);
  }

  void QueueNextChild(int index) {
    TPart& part = parts_[static_cast<std::size_t>(index)];
    if (part.NextChild == part.Children.size()) return;
    const auto& [bound, k] = part.Children[part.NextChild];
    queue_.push(TEntry{part.Total + bound, order_++, index, static_cast<int>(part.NextChild)});
    ++part.NextChild;
    ++part.Pending;
  }

  // A part whose children are all solved or queued no longer needs its state.
  void ReleaseWhenDone(int index) {
    TPart& part = parts_[static_cast<std::size_t>(index)];
    if (part.NextChild < part.Children.size() || part.Pending > 0) return;
    used_ -= std::min(used_, part.Bytes());
    part.Release();
  }

  // A child of a part: forced the sources before it in Free, its own cell excluded, solved
  // by one search from its source to its former target over the parent's state. The
  // search goes no farther than the next entry of the queue (or twice the child's bound, if
  // more): a child that would come later gets its better bound back into the queue, and is
  // searched again, farther, only if that bound comes first. So a child whose total lies
  // beyond the assignments listed costs a short search, not a whole one.
  void SolveChild(const TEntry& entry) {
    const int index = entry.Part;
    --parts_[static_cast<std::size_t>(index)].Pending;
    if (!entry.Again) QueueNextChild(index);
    TPart& part = parts_[static_cast<std::size_t>(index)];
    const std::size_t k = static_cast<std::size_t>(part.Children[static_cast<std::size_t>(entry.Child)].second);
    const int s = part.Free[k];
    TState& state = part.State;
    const int t = state.TargetOf[static_cast<std::size_t>(s)];
    std::vector<int> free(part.Free.begin() + static_cast<std::ptrdiff_t>(k), part.Free.end());
    std::vector<char> freeSource(static_cast<std::size_t>(costs_.Sources()), 0);
    for (const int i : free) freeSource[static_cast<std::size_t>(i)] = 1;
    // Excluded cells of sources now forced no longer matter.
    std::vector<std::pair<int, int>> excluded;
    for (const auto& cell : part.Excluded)
      if (freeSource[static_cast<std::size_t>(cell.first)]) excluded.push_back(cell);
    excluded.emplace_back(s, t);
    std::vector<char>& closed = search_.Closed();
    std::fill(closed.begin(), closed.end(), 0);
    for (int i = 0; i < costs_.Sources(); ++i)
      if (!freeSource[static_cast<std::size_t>(i)]) closed[static_cast<std::size_t>(state.TargetOf[static_cast<std::size_t>(i)])] = 1;
    const TValue bound = entry.Key - part.Total;
    TValue limit = queue_.empty() ? Infinite : queue_.top().Key - part.Total;
    if (limit != Infinite && bound < Infinite / 4) limit = std::max(limit, 2 * bound);
    // The search reads the parent's state with s and t set free, and leaves it as it was.
    state.TargetOf[static_cast<std::size_t>(s)] = Unassigned;
    state.SourceOf[static_cast<std::size_t>(t)] = Unassigned;
    const TValue distance = search_.Run(state, s, t, excluded, limit);
    state.TargetOf[static_cast<std::size_t>(s)] = t;
    state.SourceOf[static_cast<std::size_t>(t)] = s;
    if (distance == Infinite) {
      if (search_.Stopped()) {
        queue_.push(TEntry{part.Total + search_.Reach(), order_++, index, entry.Child, true});
        ++part.Pending;
      }
      ReleaseWhenDone(index);
      return;
    }
    TPart next;
    next.State = state;
    next.State.TargetOf[static_cast<std::size_t>(s)] = Unassigned;
    next.State.SourceOf[static_cast<std::size_t>(t)] = Unassigned;
    search_.Augment(next.State, s, t, distance);
    next.Total = part.Total + distance;
    next.Free = std::move(free);
    next.Excluded = std::move(excluded);
    ReleaseWhenDone(index);
    const TValue total = next.Total;
    const int added = Add(std::move(next));
    queue_.push(TEntry{total, order_++, added, -1});
  }
};

// Ranges: the distances between every two holders, for a block of holders at a time,
// by Bellman and Ford's relaxation over the cheap cells, each step done for every holder
// of the block at once (one vector operation per few holders). F[x][w] is the distance from
// the block's holder w to node x (a source, or the hub as node n). Starting from 0 at each
// holder, the sweeps lower F[y] to F[x] + d along every kept cell (x, j) whose target j
// node y holds, for each x lowered since it last did so, until none is lowered: then F is
// the least distance over paths through kept cells, and the rows still to look at each
// went through their cells in order (a heap search per holder would take each holder
// apart, and pay a heap step for every cell). Whether a cell left out could do better: a
// cell of row x left out costs at least Rest_x, so it lowers no F[y][w] <= Dmax_w, the
// farthest distance of lane w, when F[x][w] + Rest_x >= Dmax_w. A row where this fails
// for some lane keeps more cells (at once all those below the largest Dmax_w - F[x][w]; or,
// wide, gives all its cells) and is swept again; when none fails, F is exact. On random
// problems a few cells a row suffice and a few sweeps settle a block. The nodes are swept
// in order of the least value lowered since they last swept (Dijkstra's order, were
// there one lane), and a sweep carries only the groups of lanes lowered since: a random
// problem of order 1 000 sweeps each node some 8 times a block of 256 lanes, carrying about
// 20 of the 32 groups each time.
constexpr TValue Far = TValue{1} << 60;  // not reached: above every distance, and far from overflow

// The lanes come in groups of GroupLanes, one vector of the widest kind (or two of the
// next) each: a node notes which of its groups were lowered since it last swept its cells,
// and a sweep carries only those (the values of the others are already where its cells lead).
// A block holds 1 KB of lanes a node: 256 lanes of 32 bits, or 128 of 64.
constexpr int GroupLanes = solver_detail::RangeGroupLanes;
using TGroups = solver_detail::TRangeGroups;  // a bit a group
template <typename TLane>
constexpr int BlockLanes = 1024 / static_cast<int>(sizeof(TLane));
template <typename TLane>
constexpr int BlockGroups = BlockLanes<TLane> / GroupLanes;
static_assert(BlockGroups<std::int32_t> <= 32 && BlockLanes<std::int32_t> % GroupLanes == 0);
template <typename TLane>
constexpr TGroups AllGroups = BlockGroups<TLane> == 32 ? ~TGroups{0} : (TGroups{1} << BlockGroups<TLane>) - 1;

// The kernels, LowerGroups in each instruction set's namespace below: to[w] = min(to[w],
// from[w] + d) over the lanes of the groups given; the least of the values lowered (the
// largest TLane when none was), and in `lowered` the groups where one was. Written out for
// each set's vectors, a group a vector (two for 64-bit lanes with AVX2), storing only the
// lanes lowered; inlined into the sweeps of that set, and called alone by the tests.

// What the blocks of one call work on (RunBlocks in range_blocks.inc).
struct TRangeJob {
  const TProblem& Problem;
  const TDenseCosts& Costs;
  const TState& State;
  TCheapCells<TDenseCosts>& Cells;
  const std::vector<int>& Holders;     // by lane, block after block: the holder (the hub as n)
  const std::vector<int>& HubTargets;  // the targets the hub holds
  TCostRanges& Ranges;
  std::vector<TValue>& Least;  // by source: the least of its thresholds
};

// The blocks for each instruction set: the plain kernels, then each x86 set's, compiled with
// its target (GCC's pragma, or clang's attribute pushed on every function).
namespace range_plain {
template <typename TLane>
[[gnu::always_inline]] inline TLane LowerGroups(TLane* __restrict to, const TLane* __restrict from, TLane d, TGroups groups,
                                                TGroups& lowered) {
  TLane least = std::numeric_limits<TLane>::max();
  lowered = 0;
  for (; groups != 0; groups &= groups - 1) {
    const int g = std::countr_zero(groups);
    for (int w = g * GroupLanes; w < (g + 1) * GroupLanes; ++w) {
      const TLane via = static_cast<TLane>(from[w] + d);
      if (via >= to[w]) continue;
      to[w] = via;
      least = std::min(least, via);
      lowered |= TGroups{1} << g;
    }
  }
  return least;
}
#include "range_blocks.inc"
}  // namespace range_plain

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
static_assert(GroupLanes == 8);
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace range_avx2 {
// The least of eight 32-bit lanes (the AVX-512 kernels take it too, on their halves).
[[gnu::always_inline]] inline std::int32_t LeastLane(__m256i v) {
  __m128i m = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0xB1));
  return _mm_cvtsi128_si32(m);
}
[[gnu::always_inline]] inline TValue LowerGroups(TValue* __restrict to, const TValue* __restrict from, TValue d,
                                                       TGroups groups, TGroups& lowered) {
  const __m256i dv = _mm256_set1_epi64x(d);
  __m256i least = _mm256_set1_epi64x(Infinite);
  TGroups out = 0;
  for (; groups != 0; groups &= groups - 1) {
    const int g = std::countr_zero(groups);
    for (int half = 0; half < 2; ++half) {
      TValue* t = to + g * GroupLanes + 4 * half;
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
      const __m256i via =
          _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + g * GroupLanes + 4 * half)), dv);
      const __m256i lower = _mm256_cmpgt_epi64(old, via);
      if (_mm256_testz_si256(lower, lower)) continue;
      _mm256_maskstore_epi64(reinterpret_cast<long long*>(t), lower, via);
      least = _mm256_blendv_epi8(least, via, _mm256_and_si256(lower, _mm256_cmpgt_epi64(least, via)));
      out |= TGroups{1} << g;
    }
  }
  lowered = out;
  if (out == 0) return Infinite;
  alignas(32) TValue lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), least);
  return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
}
[[gnu::always_inline]] inline std::int32_t LowerGroups(std::int32_t* __restrict to, const std::int32_t* __restrict from,
                                                             std::int32_t d, TGroups groups, TGroups& lowered) {
  constexpr std::int32_t None = std::numeric_limits<std::int32_t>::max();
  const __m256i dv = _mm256_set1_epi32(d);
  const __m256i none = _mm256_set1_epi32(None);
  __m256i least = none;
  TGroups out = 0;
  for (; groups != 0; groups &= groups - 1) {
    const int g = std::countr_zero(groups);
    std::int32_t* t = to + g * GroupLanes;
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t));
    const __m256i via = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + g * GroupLanes)), dv);
    const __m256i lower = _mm256_cmpgt_epi32(old, via);
    if (_mm256_testz_si256(lower, lower)) continue;
    _mm256_maskstore_epi32(reinterpret_cast<int*>(t), lower, via);
    least = _mm256_min_epi32(least, _mm256_blendv_epi8(none, via, lower));
    out |= TGroups{1} << g;
  }
  lowered = out;
  if (out == 0) return None;
  return LeastLane(least);
}
#include "range_blocks.inc"
}  // namespace range_avx2
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl")
#endif
namespace range_avx512 {
[[gnu::always_inline]] inline TValue LowerGroups(TValue* __restrict to, const TValue* __restrict from,
                                                                     TValue d, TGroups groups, TGroups& lowered) {
  static_assert(sizeof(TGroups) == 4);
  const __m512i dv = _mm512_set1_epi64(d);
  __m512i least = _mm512_set1_epi64(Infinite);
  // The mask lowered of each group, a byte each: the groups lowered are read from them at
  // the end, with no branch on each group's.
  alignas(32) std::uint8_t masks[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(masks), _mm256_setzero_si256());
  for (; groups != 0; groups &= groups - 1) {
    const int g = std::countr_zero(groups);
    TValue* t = to + g * GroupLanes;
    const __m512i via = _mm512_add_epi64(_mm512_loadu_si512(from + g * GroupLanes), dv);
    const __mmask8 lower = _mm512_cmplt_epi64_mask(via, _mm512_loadu_si512(t));
    _mm512_mask_storeu_epi64(t, lower, via);
    least = _mm512_mask_min_epi64(least, lower, least, via);
    masks[g] = lower;
  }
  const __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks));
  const TGroups out =
      ~static_cast<TGroups>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
  lowered = out;
  if (out == 0) return Infinite;
  alignas(64) TValue lanes[GroupLanes];
  _mm512_store_si512(lanes, least);
  return *std::min_element(lanes, lanes + GroupLanes);
}
// Two groups of 32-bit lanes a vector, for each pair with a group given, the lanes of a
// group not given masked off: the groups given and lowered change from cell to cell, so
// nothing branches on them but the loop over the pairs; the masks lowered are kept a pair
// a 16-bit word, and the groups lowered read from them at the end, a byte a group.
[[gnu::always_inline]] inline std::int32_t LowerGroups(std::int32_t* __restrict to, const std::int32_t* __restrict from,
                                                       std::int32_t d, TGroups groups, TGroups& lowered) {
  static_assert(sizeof(TGroups) == 4);
  constexpr std::int32_t None = std::numeric_limits<std::int32_t>::max();
  constexpr std::uint16_t PairLanes[4] = {0x0000u, 0x00FFu, 0xFF00u, 0xFFFFu};
  const __m512i dv = _mm512_set1_epi32(d);
  __m512i least = _mm512_set1_epi32(None);
  alignas(32) std::uint16_t masks[16];
  _mm256_store_si256(reinterpret_cast<__m256i*>(masks), _mm256_setzero_si256());
  for (TGroups pairs = (groups | groups >> 1) & 0x55555555u; pairs != 0; pairs &= pairs - 1) {
    const int g = std::countr_zero(pairs);  // the pair's first group
    const auto lanes = static_cast<__mmask16>(PairLanes[(groups >> g) & 3u]);
    std::int32_t* t = to + g * GroupLanes;
    const __m512i via = _mm512_add_epi32(_mm512_loadu_si512(from + g * GroupLanes), dv);
    const __mmask16 lower = _mm512_mask_cmplt_epi32_mask(lanes, via, _mm512_loadu_si512(t));
    _mm512_mask_storeu_epi32(t, lower, via);
    least = _mm512_mask_min_epi32(least, lower, least, via);
    masks[g / 2] = lower;
  }
  const __m256i words = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks));
  const TGroups out =
      ~static_cast<TGroups>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(words, _mm256_setzero_si256())));
  lowered = out;
  if (out == 0) return None;
  alignas(64) std::int32_t lanes[2 * GroupLanes];
  _mm512_store_si512(lanes, least);
  return range_avx2::LeastLane(_mm256_min_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(lanes)),
                                                _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes + GroupLanes))));
}
#include "range_blocks.inc"
}  // namespace range_avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

}  // namespace

// The blocks of one instruction set, on 32-bit lanes and on 64-bit ones.
struct solver_detail::TRangeSweeps {
  void (*Blocks32)(const TRangeJob& job, std::int32_t far);
  void (*Blocks64)(const TRangeJob& job, TValue far);
};

namespace {

constexpr solver_detail::TRangeSweeps PlainSweeps{range_plain::Blocks32, range_plain::Blocks64};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
constexpr solver_detail::TRangeSweeps Avx2Sweeps{range_avx2::Blocks32, range_avx2::Blocks64};
constexpr solver_detail::TRangeSweeps Avx512Sweeps{range_avx512::Blocks32, range_avx512::Blocks64};
#endif

const solver_detail::TRangeKernel& WidestKernel() {
  static const solver_detail::TRangeKernel widest = solver_detail::RangeKernels().back();
  return widest;
}

}  // namespace

// A table of 512 KB or more begins on a large page's bound and fills whole large pages, so
// that the system may back all of it with them.
namespace {
constexpr std::size_t LargePage = std::size_t{1} << 21;
constexpr std::size_t LargeFrom = LargePage / 4;
}  // namespace

void* solver_detail::AllocateLarge(std::size_t bytes) {
  if (bytes < LargeFrom) return ::operator new(bytes);
  const std::size_t whole = (bytes + LargePage - 1) / LargePage * LargePage;
  void* memory = ::operator new(whole, std::align_val_t{LargePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  (void)madvise(memory, whole, MADV_HUGEPAGE);
#endif
  return memory;
}

// The unsized forms of delete: clang leaves the sized ones out unless asked for them.
void solver_detail::FreeLarge(void* memory, std::size_t bytes) noexcept {
  if (bytes < LargeFrom) {
    ::operator delete(memory);
    return;
  }
  ::operator delete(memory, std::align_val_t{LargePage});
}

TBestAssignments FindBestAssignments(const TProblem& problem, const TSolution& solution, int count,
                                     std::size_t memory) {
  const TDenseCosts costs(problem);
  const TValue total = costs.Maximum() ? -solution.Total : solution.Total;
  const TState root = StateOf(costs, solution);
  TMurty<TDenseCosts> murty(costs, root, memory);
  return murty.Run(root, total, std::max(count, 1));
}

TCostRanges ComputeCostRanges(const TProblem& problem, const TSolution& solution) {
  return solver_detail::ComputeCostRangesWith(problem, solution, WidestKernel());
}

std::vector<solver_detail::TRangeKernel> solver_detail::RangeKernels() {
  std::vector<TRangeKernel> kernels{
      {"plain", range_plain::LowerGroups<std::int64_t>, range_plain::LowerGroups<std::int32_t>, &PlainSweeps}};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx2"))
    kernels.push_back({"avx2", range_avx2::LowerGroups, range_avx2::LowerGroups, &Avx2Sweeps});
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"))
    kernels.push_back({"avx512", range_avx512::LowerGroups, range_avx512::LowerGroups, &Avx512Sweeps});
#endif
  return kernels;
}

// The distances come on 32-bit lanes when they fit: twice the lanes a block in its memory,
// so half the blocks, each sweep carrying more holders at one vector operation per cell.
// Every distance is the length of a path of at most nodes - 1 cells, each of reduced cost
// at most the largest one of the problem, L; so with nodes * L below 2^31 - 1 every
// distance lies below 2^31 - 1 - L, the value of a node not reached, and a value lowered
// plus a cell's L never overflows. Otherwise 64-bit lanes.
TCostRanges solver_detail::ComputeCostRangesWith(const TProblem& problem, const TSolution& solution,
                                                 const TRangeKernel& kernel, bool narrow) {
  const TDenseCosts costs(problem);
  const int n = costs.Sources();
  const int m = costs.Targets();
  TCostRanges ranges;
  ranges.Tolerance.assign(static_cast<std::size_t>(problem.Rows), TCostRanges::None);
  ranges.Threshold.assign(static_cast<std::size_t>(problem.Rows) * static_cast<std::size_t>(problem.Columns),
                          TCostRanges::None);
  if (n == 0) return ranges;
  const TState state = StateOf(costs, solution);
  // A few more cells a row than the searches of the K best keep at first: a row that a
  // round finds short keeps every cell below the farthest reach of a lane, more than its
  // paths take, and sweeps them in every block after. On random problems 12 cells leave
  // one row in eight to be extended at order 1 000 and one in four at 5 000, where 8 left
  // nearly all; the sweeps lower 8 % fewer lanes at order 1 000, as many at 5 000.
  TCheapCells<TDenseCosts> cells(costs, state, 12, true);
  const int nodes = cells.Rows();
  std::vector<TValue> least(static_cast<std::size_t>(n), Infinite);  // the least threshold by source
  // The holders in the order of their first target, so that a block's targets lie close
  // together in each row; the hub's targets, and so the hub.
  std::vector<int> holders;
  std::vector<int> hubTargets;
  for (int j = 0; j < m; ++j) {
    const int holder = state.SourceOf[static_cast<std::size_t>(j)];
    if (holder == Hub) {
      if (hubTargets.empty()) holders.push_back(n);
      hubTargets.push_back(j);
    } else {
      holders.push_back(holder);
    }
  }
  const TRangeJob job{problem, costs, state, cells, holders, hubTargets, ranges, least};
  // L: the largest reduced cost of a cell, the hub's included (all its cells are open).
  const TValue largest = cells.Largest();
  constexpr TValue Most32 = std::numeric_limits<std::int32_t>::max();
  if (narrow && largest < Most32 / nodes) {
    kernel.Sweeps->Blocks32(job, static_cast<std::int32_t>(Most32 - largest));
  } else {
    kernel.Sweeps->Blocks64(job, Far);
  }
  for (int i = 0; i < n; ++i) {
    const TValue amount = least[static_cast<std::size_t>(i)];
    if (amount == Infinite) continue;
    ranges.Tolerance[static_cast<std::size_t>(costs.Row(i, state.TargetOf[static_cast<std::size_t>(i)]))] = amount;
  }
  return ranges;
}
