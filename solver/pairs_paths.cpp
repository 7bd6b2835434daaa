// The solver for problems given by their allowed cells: shortest augmenting paths over the
// listed pairs only.
//
// The method. As in shortest_paths.cpp: the shorter side's lines are the sources, the
// other side's the targets (n sources, m >= n targets), costs c = entry when minimising
// and ~entry when maximising; a potential v per target, and per matched source its
// target, with the invariant (I): every matched source's target is a cheapest of its
// allowed targets under v (c - v least there). A source's potential is then u = c - v at
// its target, so c - u - v is 0 or more at every allowed cell and 0 on every matched one;
// v starts at 0 and only ever goes down, and a free target's v never changes, which is
// what TSolution asks of the longer side. With every source matched the potentials prove
// the matching optimal (answer.h).
//
// The start: augmenting row reduction (Jonker and Volgenant 1987), in two passes over the
// free sources. A free source i takes its cheapest target j1 under v (reduced cost u1),
// the second cheapest costing u2; v[j1] drops by u2 - u1 so that i is tight at both, and
// j1's holder, if any, becomes free and is taken later in the pass (when u1 < u2) or in
// the next (when u1 == u2, i takes j2 instead so that the pair cannot swap forever). The
// free sources are taken in a queue, first in, first out: a step waits on loads at cells
// and targets all over the table, and in queue order those of the sources a few turns
// ahead are asked for in time (PrefetchQueue); the auction takes its bidders so too.
// Lowering v[j1] only makes j1 dearer for every other source, so (I) holds throughout; a
// source with a single allowed target takes it only when it is free. Each pass takes at most
// RowReductionSteps steps per free source at its start, so stopping is safe anywhere.
// When it leaves more than one source in AuctionShare free on a square problem, an
// auction with epsilon scaling (below) brings v near the optimum, its matches that are
// not exactly at a cheapest target are undone, and two passes of row reduction take up
// the sources so freed. Row reduction alone settles tables whose sources mostly have a
// target of their own (the auction would only disturb them); the auction is what keeps
// the rest short on wide cost ranges.
//
// The phases: while many sources are free (PhaseFloor or more), one search serves them
// all. It is Dijkstra's algorithm as in a search (below) from a virtual source joined to
// every free source s at cost -u_s, u_s being s's least reduced cost; it stops at D, the
// least distance to a free target, and moves the settled targets' v by dist - D. Then
// every cell is 0 or more (the argument of a search, from the virtual source) and the
// tight cells hold a path from a free source to a free target. Every path over tight
// cells from a free source to a free target may then be swapped into the matching, (I)
// holding since each source on it moves to a tight cell, that is, to a cheapest target:
// the phase takes a maximal set of target-disjoint such paths by depth-first search with
// a look ahead for a free target at each source, the sweeps repeated until one finds
// none, the cells scanned forwards and backwards by turns (Pothen and Fan 1990, with
// their fairness). Once a sweep takes few paths (fewer than one in SweepYield of the free
// sources), the phase goes on in layered rounds instead (after Hopcroft and Karp 1973):
// the late sweeps each go over every target a free source reaches to find a path or two,
// a round only over the targets from which a free target is reached (LayeredRounds).
// Each phase matches at least one source; a phase that takes fewer than
// one in PhaseYield of its free sources gives way to the searches, which on the last few
// sources explore less than a phase over the whole graph does. When the many free
// sources share a region of equal reduced costs (costs of a narrow range: many ties)
// a phase explores it once where a search per source would explore it each time.
//
// The searches: for each source still free, Dijkstra's algorithm over the targets with
// the reduced costs, from the free source, through matched targets to their sources
// (Tomizawa 1971). A target's distance is the least of dist(j') + (c_ij - v_j) -
// (c_ij' - v_j') over the matched target j' of i, each term 0 or more by (I). Free targets
// never enter the heap: the least distance to a free target reached so far is kept, and
// the search stops as soon as the heap holds nothing nearer (ties go to the free target).
// With that distance D, every settled target's v moves by dist - D (0 or less), which
// keeps (I) and makes the path tight; the path is then swapped into the matching. A search
// that runs dry without reaching a free target proves that no assignment keeps to the
// listed cells: the source and the sources of the settled targets are allowed only the
// settled targets, one fewer (answer.h, HallSolution).
//
// Magnitudes. Costs lie in [-2^31, 2^31), their spread R < 2^32; n <= 10^6.
// - Row reduction: a step sets v[j1] = c_ij1 - u2 = v[j2] + c_ij1 - c_ij2 >= v[j2] - R, so
//   each step lowers the least v by at most R; the steps number at most
//   2 * RowReductionSteps * n <= 2^23, so |v| < 2^23 * 2^32 = 2^55 after them.
// - A search from s finds the distance of target j as P_j - u0 - v_j with P_j the cost of
//   the alternating path to j (at most n new cells counted plus, n - 1 old minus), u0 the
//   first step's offset; a settled target's v becomes P_j - P_sink + v_sink and the sink
//   is free, v_sink = 0: |v| <= 2 n R < 2^54 for the targets the searches touched, and the
//   others keep their value from row reduction.
// - A phase finds dist_j = P_j - u_s - v_j, s the free source j is reached from, so a
//   settled target's v becomes P_j - u_s - P_sink + u_s' + v_sink, u_s = c - v at some
//   cell of s. Phases are run only while every v is above -PhaseGuard = -2^56: then
//   |u| < 2^31 + 2^56, and after the phase |v| < 2^53 + 2^33 + 3 * 2^56 < 2^58. From
//   there the searches give |v| <= 2 n R + 2^58 < 2^59 to what they settle and distances
//   below 2^52 + 2^32 + 2^60 < 2^61, sums below 2^62. So |v| < 2^59 always; the largest
//   distance marked, Unreached = 2^62, is never reached by a sum formed (a distance plus
//   a reduced cost). Totals are below 10^6 * 2^31 < 2^52. 64-bit arithmetic is exact
//   throughout.
//
// Termination and time. Each successful search matches one more source for good; each
// settles a target at most once and relaxes each pair of the sources it reaches once:
// O(pairs) per search plus the queue's work, each key pushed moving down its 65 buckets
// at most once each (a radix heap), n searches at most. A phase matches one source or
// more in the same for its search, O(pairs) to list the tight cells and O(tight cells)
// per sweep (each target is entered once a sweep, each source's tight cells scanned once
// by the sweep and once in the whole phase by its look for a free target) and per layered
// round (each target given a level once, each tight cell looked at once backwards and
// once by the depth-first searches, a target dropped once it has led nowhere). Row reduction
// and the auction are bounded by their budgets.
// Memory: the problem's arrays are read in place when the sources are its rows; else a copy
// of them by columns (8 bytes a pair). For the phases 4 bytes a tight cell and 16 a
// source, and for layered rounds 4 more a tight cell and 12 a target; per target 12
// bytes, and 13 more once a search or a phase runs; per source 12 (and 8 for a sweep's
// stack), and for the start's queues up to 16 with their vectors' growth, or 1 MB on small
// tables: they keep the sources taken until those are half of them. The answer is made of
// the engine's arrays where it can.
#include "pairs.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "answer.h"
#include "radix_heap.h"

namespace {

using TValue = std::int64_t;

constexpr TValue Unreached = TValue{1} << 62;
// Augmenting row reduction takes at most this many steps per free source and pass.
constexpr std::size_t RowReductionSteps = 4;
// The auction's bids in all (which bounds how far v can fall), its first epsilon as a
// share of the spread of the costs, and how epsilon falls from phase to phase.
constexpr std::size_t AuctionBids = std::size_t{1} << 25;
constexpr TValue AuctionStart = 16;
constexpr TValue AuctionFactor = 6;
// The auction runs when row reduction leaves more than one source in this many free.
constexpr std::size_t AuctionShare = 1000;
// How many turns ahead row reduction and the auction ask for a source's place among the
// cells, for its cells, and for v and the holders at its targets; and from how many
// sources taken their queues drop them (see PrefetchQueue).
constexpr std::size_t QueueAhead[3] = {24, 16, 8};
constexpr std::size_t QueueCompact = std::size_t{1} << 16;
// Phases run while this many sources or more are free, each matching at least one in
// PhaseYield of them, and every v is above -PhaseGuard (see Magnitudes).
constexpr std::size_t PhaseFloor = 8;
constexpr std::size_t PhaseYield = 4;
// A phase's sweeps give way to layered rounds once one takes fewer than one in this many
// of the free sources.
constexpr std::size_t SweepYield = 4;
constexpr TValue PhaseGuard = TValue{1} << 56;

// The sources' allowed targets in compressed rows, with their costs: the problem's own
// arrays or the copy by columns.
struct TGraph {
  int Sources = 0;
  int Targets = 0;
  const std::uint32_t* Start = nullptr;
  const int* Target = nullptr;
  const std::int32_t* Entry = nullptr;
  std::int32_t Flip = 0;  // -1 when maximising: c = entry ^ -1 = ~entry

  std::vector<std::uint32_t> OwnStart;
  std::vector<int> OwnTarget;
  std::vector<std::int32_t> OwnEntry;

  TValue Cost(std::size_t k) const { return Entry[k] ^ Flip; }
};

void BuildGraph(const TPairsProblem& p, bool transposed, TGraph& g) {
  g.Flip = p.Type == TProblemType::Maximum ? -1 : 0;
  if (!transposed) {
    g.Sources = p.Rows;
    g.Targets = p.Columns;
    g.Start = p.Start.data();
    g.Target = p.Column.data();
    g.Entry = p.Entry.data();
    return;
  }
  g.Sources = p.Columns;
  g.Targets = p.Rows;
  g.OwnStart.assign(static_cast<std::size_t>(p.Columns) + 1, 0);
  for (const int c : p.Column) ++g.OwnStart[static_cast<std::size_t>(c) + 1];
  for (std::size_t c = 0; c < static_cast<std::size_t>(p.Columns); ++c) g.OwnStart[c + 1] += g.OwnStart[c];
  g.OwnTarget.resize(p.PairCount());
  g.OwnEntry.resize(p.PairCount());
  std::vector<std::uint32_t> next(g.OwnStart.begin(), g.OwnStart.end() - 1);
  for (int r = 0; r < p.Rows; ++r)
    for (std::size_t k = p.Begin(r); k < p.End(r); ++k) {
      const std::uint32_t at = next[static_cast<std::size_t>(p.Column[k])]++;
      g.OwnTarget[at] = r;
      g.OwnEntry[at] = p.Entry[k];
    }
  g.Start = g.OwnStart.data();
  g.Target = g.OwnTarget.data();
  g.Entry = g.OwnEntry.data();
}

class TPairsEngine {
 public:
  explicit TPairsEngine(const TGraph& graph)
      : g_(graph),
        v_(static_cast<std::size_t>(graph.Targets), 0),
        targetOf_(static_cast<std::size_t>(graph.Sources), -1),
        matchCost_(static_cast<std::size_t>(graph.Sources), 0),
        sourceOf_(static_cast<std::size_t>(graph.Targets), -1) {}

  // False when some source cannot be matched; FailedSource and Settled tell why.
  bool Run() {
    std::vector<int> free;
    free.reserve(static_cast<std::size_t>(g_.Sources));
    for (int i = g_.Sources - 1; i >= 0; --i) free.push_back(i);
    for (int pass = 0; pass < 2 && !free.empty(); ++pass) RowReduction(free);
    if (g_.Sources == g_.Targets && free.size() * AuctionShare > static_cast<std::size_t>(g_.Sources)) {
      Auction(free);
      std::reverse(free.begin(), free.end());
      for (int pass = 0; pass < 2 && !free.empty(); ++pass) RowReduction(free);
    }
    while (free.size() >= PhaseFloor && lowest_ > -PhaseGuard) {
      const std::size_t before = free.size();
      if (!Phase(free) || (before - free.size()) * PhaseYield < before) break;
    }
    std::sort(free.begin(), free.end());
    for (const int s : free)
      if (!Search(s)) {
        failedSource_ = s;
        return false;
      }
    return true;
  }

  // Frees what only the searches use, once they are over and the Hall set, if any, taken.
  void ReleaseSearches() {
    std::vector<TValue>().swap(dist_);
    std::vector<std::uint32_t>().swap(pred_);
    std::vector<unsigned char>().swap(state_);
    std::vector<int>().swap(settled_);
    std::vector<int>().swap(reached_);
    heap_ = TRadixHeap{std::numeric_limits<TValue>::min()};
    std::vector<std::uint32_t>().swap(tightStart_);
    std::vector<int>().swap(tightTarget_);
    std::vector<TValue>().swap(tightU_);
    std::vector<std::uint32_t>().swap(look_);
    std::vector<int>().swap(level_);
  }

  std::vector<TValue> SourcePotentials() const {
    std::vector<TValue> u(static_cast<std::size_t>(g_.Sources));
    for (std::size_t i = 0; i < u.size(); ++i)
      u[i] = TValue{matchCost_[i]} - v_[static_cast<std::size_t>(targetOf_[i])];
    return u;
  }

  const std::vector<int>& SourceOf() const { return sourceOf_; }
  // The matching and v, handed over for the answer once the engine is done.
  std::vector<int> TakeTargetOf() { return std::move(targetOf_); }
  std::vector<int> TakeSourceOf() { return std::move(sourceOf_); }
  std::vector<TValue> TakeTargetPotentials() { return std::move(v_); }
  const std::vector<std::int32_t>& MatchCost() const { return matchCost_; }
  int FailedSource() const { return failedSource_; }
  const std::vector<int>& Settled() const { return settled_; }

 private:
  const TGraph& g_;
  std::vector<TValue> v_;
  std::vector<int> targetOf_;
  std::vector<std::int32_t> matchCost_;  // the cost c of a matched source's cell
  std::vector<int> sourceOf_;
  // The search's state per target: distance, the pair it was reached by, and whether it
  // is reached (1) or settled (2) in the current search; made at the first search (the
  // start alone often matches every source).
  std::vector<TValue> dist_;
  std::vector<std::uint32_t> pred_;
  std::vector<unsigned char> state_;
  std::vector<int> settled_;
  std::vector<int> reached_;
  // The searches' queue (no key pushed is below the last one taken, as in Dijkstra's);
  // distances may lie below 0, so it starts from the least value.
  TRadixHeap heap_{std::numeric_limits<TValue>::min()};
  int failedSource_ = -1;
  TValue lowest_ = 0;  // the least v after a phase
  // A phase's sweeps: the tight cells, source by source their targets (tightTarget_ from
  // tightStart_[i] on), with each source's u under which they are tight; per source the
  // cell its look for a free target goes on from; the targets entered in the sweep
  // (state_ 1), the stack of sources with the cell each is at, and the direction.
  static constexpr std::uint32_t NoCell = ~std::uint32_t{0};
  std::vector<std::uint32_t> tightStart_;
  std::vector<int> tightTarget_;
  std::vector<TValue> tightU_;
  std::vector<std::uint32_t> look_;
  struct TFrame {
    int Source;
    std::uint32_t Cell;
  };
  std::vector<TFrame> stack_;
  bool backward_ = false;
  // The layered rounds: the tight cells by targets (their sources from
  // tightByTarget_[j] on) and each target's level, -1 for none.
  std::vector<std::uint32_t> tightByTarget_;
  std::vector<int> tightSource_;
  std::vector<int> level_;

  void Match(int i, int j, std::int32_t cost) {
    targetOf_[static_cast<std::size_t>(i)] = j;
    sourceOf_[static_cast<std::size_t>(j)] = i;
    matchCost_[static_cast<std::size_t>(i)] = cost;
  }

  // Asks for the v of source i's targets, for a scan of the sources in order.
  void PrefetchPotentials(int i) const {
    for (std::size_t k = g_.Start[i]; k < g_.Start[i + 1]; ++k)
      __builtin_prefetch(&v_[static_cast<std::size_t>(g_.Target[k])]);
  }

  // Asks for the v of source i's targets and their holders: a step waits on those
  // loads, at targets all over the table, and then on the holder of the target it takes.
  void PrefetchTargets(int i) const {
    for (std::size_t k = g_.Start[i]; k < g_.Start[i + 1]; ++k) {
      const auto j = static_cast<std::size_t>(g_.Target[k]);
      __builtin_prefetch(&v_[j]);
      __builtin_prefetch(&sourceOf_[j]);
    }
  }

  // Sources taken first in, first out from queue[head] on, each step at cells and
  // targets all over the table: the loads of the sources a few turns ahead asked for in
  // three steps, each on what the last brought (where a source's cells stand, then the
  // cells, then v and the holder at their targets), so that a step finds them come.
  // Drops the sources taken once they are half of the queue.
  void PrefetchQueue(std::vector<int>& queue, std::size_t& head) const {
    if (head >= QueueCompact && 2 * head >= queue.size()) {
      queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    if (head + QueueAhead[0] < queue.size()) __builtin_prefetch(&g_.Start[queue[head + QueueAhead[0]]]);
    if (head + QueueAhead[1] < queue.size()) {
      const int b = queue[head + QueueAhead[1]];
      const std::size_t begin = g_.Start[b];
      const std::size_t end = g_.Start[b + 1];
      if (begin < end) {
        __builtin_prefetch(&g_.Target[begin]);
        __builtin_prefetch(&g_.Target[end - 1]);
        __builtin_prefetch(&g_.Entry[begin]);
        __builtin_prefetch(&g_.Entry[end - 1]);
      }
    }
    if (head + QueueAhead[2] < queue.size()) PrefetchTargets(queue[head + QueueAhead[2]]);
  }

  // A pass of row reduction over the free sources, taken from the back; the holders put
  // out go to the front. Those it leaves free are handed back in the order they were put
  // aside.
  void RowReduction(std::vector<int>& free) {
    std::vector<int> later;
    std::size_t budget = RowReductionSteps * free.size();
    // In the order taken, the holders put out behind the rest.
    std::reverse(free.begin(), free.end());
    std::size_t head = 0;
    while (head < free.size()) {
      if (budget == 0) {
        later.insert(later.end(), free.begin() + static_cast<std::ptrdiff_t>(head), free.end());
        break;
      }
      --budget;
      PrefetchQueue(free, head);
      const int i = free[head++];
      Step(i, free, free.size() - head < QueueAhead[2], later);
    }
    free.swap(later);
    std::reverse(free.begin(), free.end());
  }

  // A step of row reduction for free source i: it takes its cheapest target under v,
  // putting out the holder, if any, into `free` (taken in this pass, its loads asked for
  // at once when `soon`) or `later`; a source it cannot place goes to `later`.
  void Step(int i, std::vector<int>& free, bool soon, std::vector<int>& later) {
    std::size_t k1 = 0, k2 = 0;
    TValue u1 = 0, u2 = 0;
    if (!Cheapest(i, k1, k2, u1, u2)) {
      later.push_back(i);
      return;
    }
    std::size_t k = k1;
    int j = g_.Target[k];
    int holder = sourceOf_[static_cast<std::size_t>(j)];
    if (k2 == g_.Start[i + 1]) {
      // A single allowed target: taken only when free.
      if (holder >= 0) {
        later.push_back(i);
        return;
      }
    } else if (u1 < u2) {
      v_[static_cast<std::size_t>(j)] -= u2 - u1;
    } else if (holder >= 0) {
      k = k2;
      j = g_.Target[k];
      holder = sourceOf_[static_cast<std::size_t>(j)];
    }
    if (holder >= 0) {
      targetOf_[static_cast<std::size_t>(holder)] = -1;
      if (u1 < u2) {
        if (soon) PrefetchTargets(holder);
        free.push_back(holder);
      } else {
        later.push_back(holder);
      }
    }
    Match(i, j, static_cast<std::int32_t>(g_.Cost(k)));
  }

  // The cheapest target of source i under v (at k1, reduced cost u1) and the second
  // cheapest's reduced cost u2 (Unreached when i has one target); false when i has none.
  bool Cheapest(int i, std::size_t& k1, TValue& u1, TValue& u2) const {
    std::size_t k2 = 0;  // not asked for: its stores vanish once this is inlined
    return Cheapest(i, k1, k2, u1, u2);
  }

  // The same, with the second cheapest at k2 (the end of i's cells when it has one only).
  bool Cheapest(int i, std::size_t& k1, std::size_t& k2, TValue& u1, TValue& u2) const {
    const std::size_t begin = g_.Start[i];
    const std::size_t end = g_.Start[i + 1];
    if (begin == end) return false;
    u1 = Unreached;
    u2 = Unreached;
    k1 = end;
    k2 = end;
    for (std::size_t k = begin; k < end; ++k) {
      const TValue h = g_.Cost(k) - v_[static_cast<std::size_t>(g_.Target[k])];
      if (h < u2) {
        if (h < u1) {
          u2 = u1;
          k2 = k1;
          u1 = h;
          k1 = k;
        } else {
          u2 = h;
          k2 = k;
        }
      }
    }
    return true;
  }

  // Square problems: an auction with epsilon scaling brings v near the optimum first, so
  // that few sources are left for the searches and their paths stay short.
  void Auction(std::vector<int>& free) {
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    std::int32_t most = std::numeric_limits<std::int32_t>::min();
    const std::size_t pairs = g_.Start[g_.Sources];
    for (std::size_t k = 0; k < pairs; ++k) {
      const std::int32_t c = static_cast<std::int32_t>(g_.Cost(k));
      least = std::min(least, c);
      most = std::max(most, c);
    }
    if (pairs == 0) return;
    std::size_t budget = std::min(AuctionBids, 8 * pairs + 64 * static_cast<std::size_t>(g_.Sources));
    TValue epsilon = std::max<TValue>(1, (TValue{most} - least) / AuctionStart);
    std::vector<int> queue;
    for (;;) {
      // The sources that are free or more than epsilon from their cheapest bid again.
      queue.clear();
      for (int i = 0; i < g_.Sources; ++i) {
        if (const int ahead = i + static_cast<int>(QueueAhead[2]); ahead < g_.Sources) PrefetchPotentials(ahead);
        const int j = targetOf_[static_cast<std::size_t>(i)];
        if (j < 0) {
          queue.push_back(i);
          continue;
        }
        std::size_t k1 = 0;
        TValue u1 = 0, u2 = 0;
        Cheapest(i, k1, u1, u2);
        if (TValue{matchCost_[static_cast<std::size_t>(i)]} - v_[static_cast<std::size_t>(j)] > u1 + epsilon) {
          Unmatch(i);
          queue.push_back(i);
        }
      }
      // The bidders are taken first in, first out, their loads asked for ahead.
      std::size_t head = 0;
      while (head < queue.size() && budget > 0) {
        PrefetchQueue(queue, head);
        const int i = queue[head++];
        std::size_t k1 = 0;
        TValue u1 = 0, u2 = 0;
        if (!Cheapest(i, k1, u1, u2)) continue;
        --budget;
        const int j = g_.Target[k1];
        const std::size_t sj = static_cast<std::size_t>(j);
        // The bid: j's v drops until i is epsilon short of preferring its second.
        v_[sj] -= (u2 == Unreached ? 0 : u2 - u1) + epsilon;
        const int holder = sourceOf_[sj];
        if (holder >= 0) {
          targetOf_[static_cast<std::size_t>(holder)] = -1;
          queue.push_back(holder);
        }
        Match(i, j, static_cast<std::int32_t>(g_.Cost(k1)));
      }
      if (epsilon == 1 || budget == 0) break;
      epsilon = std::max<TValue>(1, epsilon / AuctionFactor);
    }
    // What the searches need: every matched source at a cheapest target exactly.
    free.clear();
    for (int i = 0; i < g_.Sources; ++i) {
      if (const int ahead = i + static_cast<int>(QueueAhead[2]); ahead < g_.Sources) PrefetchPotentials(ahead);
      const int j = targetOf_[static_cast<std::size_t>(i)];
      if (j >= 0) {
        std::size_t k1 = 0;
        TValue u1 = 0, u2 = 0;
        Cheapest(i, k1, u1, u2);
        if (TValue{matchCost_[static_cast<std::size_t>(i)]} - v_[static_cast<std::size_t>(j)] == u1) continue;
        Unmatch(i);
      }
      free.push_back(i);
    }
  }

  void Unmatch(int i) {
    const int j = targetOf_[static_cast<std::size_t>(i)];
    targetOf_[static_cast<std::size_t>(i)] = -1;
    sourceOf_[static_cast<std::size_t>(j)] = -1;
  }

  // Relaxes source i's cells from the distance `base` less i's own reduced cost.
  void Relax(int i, TValue base, TValue& bestFree, int& sink) {
    for (std::size_t k = g_.Start[i]; k < g_.Start[i + 1]; ++k) {
      const int j = g_.Target[k];
      const std::size_t sj = static_cast<std::size_t>(j);
      if (state_[sj] == 2) continue;
      const TValue cost = g_.Cost(k);
      const TValue d = base + cost - v_[sj];
      if (state_[sj] == 0) {
        state_[sj] = 1;
        reached_.push_back(j);
      } else if (d >= dist_[sj]) {
        continue;
      }
      dist_[sj] = d;
      pred_[sj] = static_cast<std::uint32_t>(k);
      if (sourceOf_[sj] < 0) {
        if (d < bestFree) {
          bestFree = d;
          sink = j;
        }
      } else {
        heap_.Push(d, j);
      }
    }
  }

  // Dijkstra's algorithm from the cells relaxed so far, up to the least distance to a
  // free target (bestFree, the target `sink`); each settled target's v then moves by
  // dist - bestFree. The settled targets stand in settled_; none moves when no free target
  // is reached.
  void Settle(TValue& bestFree, int& sink) {
    while (!heap_.Empty()) {
      const TValue key = heap_.Least();
      if (key >= bestFree) break;
      const int target = heap_.Pop().second;
      const std::size_t sj = static_cast<std::size_t>(target);
      if (state_[sj] == 2 || key != dist_[sj]) continue;  // an outdated entry
      state_[sj] = 2;
      settled_.push_back(target);
      const int i = sourceOf_[sj];
      Relax(i, key - (TValue{matchCost_[static_cast<std::size_t>(i)]} - v_[sj]), bestFree, sink);
    }
    if (bestFree == Unreached) return;
    for (const int j : settled_) v_[static_cast<std::size_t>(j)] += dist_[static_cast<std::size_t>(j)] - bestFree;
  }

  void ClearReached() {
    for (const int j : reached_) {
      state_[static_cast<std::size_t>(j)] = 0;
      dist_[static_cast<std::size_t>(j)] = Unreached;
    }
  }

  // Before a search: the per-target arrays made at the first search (row reduction alone
  // often matches every line), and the heap and lists of the last search emptied.
  void BeginSearch() {
    if (state_.empty() && g_.Targets > 0) {
      dist_.assign(static_cast<std::size_t>(g_.Targets), Unreached);
      pred_.assign(static_cast<std::size_t>(g_.Targets), 0);
      state_.assign(static_cast<std::size_t>(g_.Targets), 0);
    }
    heap_.Clear(std::numeric_limits<TValue>::min());
    settled_.clear();
    reached_.clear();
  }

  bool Search(int s) {
    BeginSearch();
    TValue bestFree = Unreached;
    int sink = -1;
    Relax(s, 0, bestFree, sink);
    Settle(bestFree, sink);
    if (sink < 0) {
      // Every target reachable was settled: the Hall set stands in settled_.
      return false;
    }
    for (int j = sink;;) {
      const std::uint32_t k = pred_[static_cast<std::size_t>(j)];
      // The source whose pairs hold k.
      const int i = static_cast<int>(std::upper_bound(g_.Start, g_.Start + g_.Sources + 1, k) - g_.Start) - 1;
      const int next = targetOf_[static_cast<std::size_t>(i)];
      Match(i, j, static_cast<std::int32_t>(g_.Cost(k)));
      if (i == s) break;
      j = next;
    }
    ClearReached();
    return true;
  }

  // One search from every free source at once, its distances moved into v, and then the
  // sweeps over the tight cells. False when no free target is reached.
  bool Phase(std::vector<int>& free) {
    BeginSearch();
    TValue bestFree = Unreached;
    int sink = -1;
    for (const int s : free) {
      std::size_t k1 = 0;
      TValue u1 = 0, u2 = 0;
      if (Cheapest(s, k1, u1, u2)) Relax(s, -u1, bestFree, sink);
    }
    Settle(bestFree, sink);
    ClearReached();
    if (sink < 0) return false;
    for (const int j : settled_) lowest_ = std::min(lowest_, v_[static_cast<std::size_t>(j)]);
    MarkTight();
    std::vector<int> later;
    for (;;) {
      reached_.clear();
      later.clear();
      for (const int s : free)
        if (!Augment(s)) later.push_back(s);
      for (const int j : reached_) state_[static_cast<std::size_t>(j)] = 0;
      backward_ = !backward_;
      const std::size_t found = free.size() - later.size();
      const std::size_t before = free.size();
      free.swap(later);
      if (found == 0) break;
      if (found * SweepYield < before) {
        LayeredRounds(free);
        break;
      }
    }
    return true;
  }

  // The rest of a phase once the sweeps take few paths each, in rounds after Hopcroft and
  // Karp's: a breadth-first search backwards from the free targets over the tight cells
  // gives each target it reaches its number of steps to a free target; then depth-first
  // searches from the free sources down those levels, a target that led nowhere or was
  // taken dropped for the round. A sweep goes over every target a free source reaches,
  // most of them leading to no free target, to find a path or two; a round goes over the
  // targets that lead to a free target alone. The levels are not cut at the nearest free
  // source (as Hopcroft and Karp's are): the longer paths come in the same round, and the
  // rounds are the fewer (measured on costs 1..10 at 100 000: two to six a phase against
  // up to twenty). The rounds end when one takes no path, which when the search
  // backwards met a free source cannot be: no path over tight cells is left.
  void LayeredRounds(std::vector<int>& free) {
    const auto targets = static_cast<std::size_t>(g_.Targets);
    // The tight cells by targets: the sources tight at each.
    tightByTarget_.assign(targets + 1, 0);
    const std::uint32_t cells = tightStart_[static_cast<std::size_t>(g_.Sources)];
    for (std::uint32_t k = 0; k < cells; ++k) ++tightByTarget_[static_cast<std::size_t>(tightTarget_[k]) + 1];
    for (std::size_t j = 0; j < targets; ++j) tightByTarget_[j + 1] += tightByTarget_[j];
    tightSource_.resize(cells);
    {
      std::vector<std::uint32_t> next(tightByTarget_.begin(), tightByTarget_.end() - 1);
      for (int i = 0; i < g_.Sources; ++i)
        for (std::uint32_t k = tightStart_[static_cast<std::size_t>(i)]; k < tightStart_[static_cast<std::size_t>(i) + 1]; ++k)
          tightSource_[next[static_cast<std::size_t>(tightTarget_[k])]++] = i;
    }
    if (level_.size() != targets) level_.assign(targets, -1);
    std::vector<int> freeTargets;
    for (std::size_t j = 0; j < targets; ++j)
      if (sourceOf_[j] < 0 && tightByTarget_[j] < tightByTarget_[j + 1]) freeTargets.push_back(static_cast<int>(j));
    std::vector<int> later;
    for (;;) {
      // Levels, backwards from the free targets.
      std::erase_if(freeTargets, [this](int j) { return sourceOf_[static_cast<std::size_t>(j)] >= 0; });
      reached_.clear();
      for (const int j : freeTargets) {
        level_[static_cast<std::size_t>(j)] = 0;
        reached_.push_back(j);
      }
      bool met = false;  // a free source tight at a target with a level
      for (std::size_t at = 0; at < reached_.size(); ++at) {
        const auto j = static_cast<std::size_t>(reached_[at]);
        const int l = level_[j];
        for (std::uint32_t k = tightByTarget_[j]; k < tightByTarget_[j + 1]; ++k) {
          const int t = targetOf_[static_cast<std::size_t>(tightSource_[k])];
          if (t < 0) {
            met = true;
          } else if (level_[static_cast<std::size_t>(t)] < 0) {
            level_[static_cast<std::size_t>(t)] = l + 1;
            reached_.push_back(t);
          }
        }
      }
      std::size_t found = 0;
      if (met) {
        later.clear();
        for (const int s : free)
          if (LayeredAugment(s)) ++found;
          else later.push_back(s);
        free.swap(later);
      }
      for (const int j : reached_) level_[static_cast<std::size_t>(j)] = -1;
      if (found == 0) break;
    }
    std::vector<std::uint32_t>().swap(tightByTarget_);
    std::vector<int>().swap(tightSource_);
  }

  // A path from free source s down the levels to a free target, swapped into the
  // matching; its targets, and those that led nowhere, dropped for the round.
  bool LayeredAugment(int s) {
    stack_.clear();
    stack_.push_back({s, tightStart_[static_cast<std::size_t>(s)]});
    while (!stack_.empty()) {
      TFrame& top = stack_.back();
      const auto si = static_cast<std::size_t>(top.Source);
      // A free source goes to any target with a level, a matched one a level lower than
      // the target it was entered by.
      const int want = stack_.size() == 1 ? -1 : level_[static_cast<std::size_t>(tightTarget_[stack_[stack_.size() - 2].Cell])] - 1;
      const std::uint32_t end = tightStart_[si + 1];
      std::uint32_t k = top.Cell;
      for (; k < end; ++k) {
        const int l = level_[static_cast<std::size_t>(tightTarget_[k])];
        if (l >= 0 && (want < 0 || l == want)) break;
      }
      top.Cell = k;
      if (k == end) {
        stack_.pop_back();
        if (stack_.empty()) return false;
        level_[static_cast<std::size_t>(tightTarget_[stack_.back().Cell])] = -1;
        ++stack_.back().Cell;
        continue;
      }
      const int j = tightTarget_[k];
      const int holder = sourceOf_[static_cast<std::size_t>(j)];
      if (holder < 0) {
        for (const TFrame& f : stack_) {
          level_[static_cast<std::size_t>(tightTarget_[f.Cell])] = -1;
          MatchTight(f.Source, f.Cell);
        }
        return true;
      }
      stack_.push_back({holder, tightStart_[static_cast<std::size_t>(holder)]});
    }
    return false;
  }

  // The tight cells under v: c - v equal to the source's least, which for a matched
  // source is at its target. Kept as lists of targets: the sweeps enter a source at a
  // time in no order, and a short list of its own is what they read.
  void MarkTight() {
    const auto sources = static_cast<std::size_t>(g_.Sources);
    tightStart_.resize(sources + 1);
    tightU_.resize(sources);
    tightTarget_.clear();
    for (int i = 0; i < g_.Sources; ++i) {
      const auto si = static_cast<std::size_t>(i);
      tightStart_[si] = static_cast<std::uint32_t>(tightTarget_.size());
      TValue u = 0;
      const int j = targetOf_[si];
      if (j >= 0) {
        u = TValue{matchCost_[si]} - v_[static_cast<std::size_t>(j)];
      } else {
        std::size_t k1 = 0;
        TValue u2 = 0;
        if (!Cheapest(i, k1, u, u2)) continue;
      }
      tightU_[si] = u;
      for (std::size_t k = g_.Start[i]; k < g_.Start[i + 1]; ++k)
        if (g_.Cost(k) - v_[static_cast<std::size_t>(g_.Target[k])] == u) tightTarget_.push_back(g_.Target[k]);
    }
    tightStart_[sources] = static_cast<std::uint32_t>(tightTarget_.size());
    look_.assign(tightStart_.begin(), tightStart_.end() - 1);
  }

  // Source i's first tight cell in the sweep's direction, and the one after cell k; NoCell
  // past the last.
  std::uint32_t FirstTight(int i) const {
    const std::uint32_t begin = tightStart_[static_cast<std::size_t>(i)];
    const std::uint32_t end = tightStart_[static_cast<std::size_t>(i) + 1];
    if (begin == end) return NoCell;
    return backward_ ? end - 1 : begin;
  }
  std::uint32_t AfterTight(int i, std::uint32_t k) const {
    if (backward_) return k == tightStart_[static_cast<std::size_t>(i)] ? NoCell : k - 1;
    return k + 1 == tightStart_[static_cast<std::size_t>(i) + 1] ? NoCell : k + 1;
  }

  void MatchTight(int i, std::uint32_t k) {
    const int j = tightTarget_[k];
    Match(i, j, static_cast<std::int32_t>(tightU_[static_cast<std::size_t>(i)] + v_[static_cast<std::size_t>(j)]));
  }

  // A path over tight cells from free source s to a free target, by depth first search
  // through the targets not entered yet in this sweep (each entered once: one that led
  // nowhere leads nowhere for the rest of the sweep but through targets entered since),
  // swapped into the matching. A source entered first looks for a free target among its
  // tight cells: from where its last look stopped, since within a phase the tight cells
  // stay and a matched target stays matched.
  bool Augment(int s) {
    stack_.clear();
    stack_.push_back({s, FirstTight(s)});
    bool entered = true;
    while (!stack_.empty()) {
      TFrame& top = stack_.back();
      const int i = top.Source;
      if (entered) {
        const std::uint32_t end = tightStart_[static_cast<std::size_t>(i) + 1];
        std::uint32_t k = look_[static_cast<std::size_t>(i)];
        while (k < end && sourceOf_[static_cast<std::size_t>(tightTarget_[k])] >= 0) ++k;
        look_[static_cast<std::size_t>(i)] = k;
        if (k < end) {
          state_[static_cast<std::size_t>(tightTarget_[k])] = 1;
          reached_.push_back(tightTarget_[k]);
          top.Cell = k;
          for (const TFrame& f : stack_) MatchTight(f.Source, f.Cell);
          return true;
        }
      }
      int holder = -1;
      for (; top.Cell != NoCell; top.Cell = AfterTight(i, top.Cell)) {
        const std::size_t sj = static_cast<std::size_t>(tightTarget_[top.Cell]);
        if (state_[sj] != 0) continue;
        state_[sj] = 1;
        reached_.push_back(tightTarget_[top.Cell]);
        holder = sourceOf_[sj];
        break;
      }
      entered = holder >= 0;
      if (entered) stack_.push_back({holder, FirstTight(holder)});
      else stack_.pop_back();
    }
    return false;
  }
};

}  // namespace

TSolution SolvePairs(const TPairsProblem& problem) {
  const bool transposed = problem.Rows > problem.Columns;
  TGraph graph;
  BuildGraph(problem, transposed, graph);
  TPairsEngine engine(graph);
  if (!engine.Run()) {
    const std::vector<int>& settled = engine.Settled();
    return solver_detail::HallSolution(transposed, engine.FailedSource(), settled.data(), settled.size(),
                                       engine.SourceOf());
  }
  // The answer is made in the room the searches and the copy by columns leave, and out of
  // the engine's own arrays where they already say what the answer does: a fresh page
  // costs more than the loop that fills it.
  engine.ReleaseSearches();
  std::vector<std::uint32_t>().swap(graph.OwnStart);
  std::vector<int>().swap(graph.OwnTarget);
  std::vector<std::int32_t>().swap(graph.OwnEntry);
  const bool maximum = problem.Type == TProblemType::Maximum;
  const std::int32_t flip = graph.Flip;
  TSolution solution;
  std::vector<TValue> u = engine.SourcePotentials();
  for (const std::int32_t c : engine.MatchCost()) solution.Total += std::int64_t{c ^ flip};
  std::vector<TValue> v = engine.TakeTargetPotentials();
  if (maximum) {
    // Potentials of c = ~entry = -entry - 1: -u - 1 and -v make the entry's own.
    for (TValue& x : u) x = -x - 1;
    for (TValue& x : v) x = -x;
  }
  // A free target's -1 is Unassigned.
  std::vector<int> targetOf = engine.TakeTargetOf();
  std::vector<int> sourceOf = engine.TakeSourceOf();
  solution.ColumnOfRow = std::move(transposed ? sourceOf : targetOf);
  solution.RowOfColumn = std::move(transposed ? targetOf : sourceOf);
  solution.RowPotential = std::move(transposed ? v : u);
  solution.ColumnPotential = std::move(transposed ? u : v);
  return solution;
}
