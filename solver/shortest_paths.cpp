// The solver for problems of any shape: shortest augmenting paths over the shorter side.
//
// The method. The shorter side's lines are the sources (the rows, or the columns when the
// problem has more rows than columns), the other side's the targets; n sources, m >= n
// targets, every source is to be matched. The engine keeps a potential u per source and v
// per target with the reduced cost d = c - u - v of 0 or more at every allowed cell and 0
// on every matched one (c the cost below). Each free source is joined to the matching
// along an alternating path of least reduced length, found by Dijkstra's algorithm over
// the targets (Tomizawa 1971; the dense organisation of Jonker and Volgenant 1987, and of
// Crouse 2016 for rectangular problems); the potentials then move by the distances so
// that d stays 0 or more and becomes 0 along the path. With every source matched the
// potentials prove the matching optimal (LP duality): every other assignment costs at
// least the sum of the potentials, which is what the matching costs.
//
// The costs. c is the entry when minimising, and ~entry = -entry - 1 when maximising: the
// greatest total of the entries is the least of these, less n; ~ keeps every c in 32
// bits. Forbidden cells are absent edges: a bit set beside the costs marks them, and no
// step of any search relaxes through them (their key is Beyond, see Relax).
//
// The start. Square problems without forbidden cells start as Jonker and Volgenant's do:
// column reduction (v = each target's least cost, each target matched to the source where
// it is least when that source is still free), reduction transfer (a source matched once
// passes its margin to its target's potential) and two passes of augmenting row reduction
// (a free source takes its cheapest target, displacing its holder, at the cost of the
// target's potential). These leave most sources matched, and for every matched source its
// target is a cheapest one under v, which is all the searches need. Other problems start
// from row reduction (u = each source's least allowed cost, v = 0, a source matched to its
// cheapest target when that is free): then v stays 0 at every free target and 0 or less
// everywhere, which is what TSolution asks of the longer side.
//
// Magnitudes. Every cost lies in [-2^31, 2^31); let R < 2^32 be the spread, n <= 20 000.
// - The start: column reduction puts v in [min c, max c]; reduction transfer and
//   augmenting row reduction lower only a matched target's v, to c - u2 with u2 <= c' - v'
//   at a free target (one exists while a source is free, and free targets keep their first
//   v), so v >= min c - R > -2^33. Row reduction leaves v = 0.
// - A search from source s finds the distance of target j as P_j - u_s - v_j, P_j the
//   least cost of an alternating path from s to j (new cells counted plus, old minus: at
//   most n new and n - 1 old, so |P_j| < 2^31 + (n - 1) R). A settled target's potential
//   becomes v_j - (D - dist_j) = P_j - P_sink + v_sink, and the sink is a free target
//   whose v never changed, so |v| <= 2^33 + 2^32 + 2 (n - 1) R <= (2n + 1) 2^32 < 2^47.3
//   at all times; a matched source's u = c - v is below 2^47.4, a free one's is 0 or its
//   least cost (|u| < 2^31).
// - Hence d = c - u - v < 2^48.4, a distance is below D + d < 2^49, and the keys of the
//   search, 4 * distance + a kind of 0 to 2, lie within +-2^52, far inside 64 bits, below
//   the marks Beyond (2^60) and Aside (2^61): a key formed with an Aside offset is
//   2^61 +- 2^52, above Beyond and below 2^63 (see Relax). Totals are below 20 000 *
//   2^31 < 2^46. So 64-bit arithmetic is exact everywhere, at every order up to 20 000.
//
// Termination. Each search settles one target per step and never settles one twice, so it
// ends after at most m steps, with a free target (a path) or with nothing reachable left
// (no assignment avoids the forbidden cells). Each successful search matches one more
// source for good: at most n searches, O(n^2 m) in the worst case. Augmenting row
// reduction is bounded by a step budget per pass; each of its steps keeps the invariants,
// so stopping it anywhere is safe.
//
// Ties. A search costs one pass over the targets (O(m)) per target it settles, so what
// it costs is how many it settles; Dijkstra's algorithm is exact whichever of the
// targets at the least distance it takes, and that choice is where an input can make a
// search slow: a block of targets tied at some distance whose sources reach nothing new
// there (a dead end), settled in full before the one target beside it that leads on,
// and again by the next search, and the next. The engine takes ties so that no order of
// the lines can do that (Join):
// - A free target at the least distance ends the search at once: its key is the least.
// - Otherwise the search goes depth first through the ties: of the targets at the least
//   distance it takes one the previous step reached at that distance, the last reached
//   first, before any reached earlier. So by the time a search leaves a target's
//   descendants at that distance (the targets its source reached there, theirs, and so
//   on), it has settled them all: every target the search settles at the sink's
//   distance D lies on the path or has settled every descendant at D without finding a
//   free one.
// - Such a target, settled at D and off the path, is passed: until a search settles it
//   again, it is taken after every target not passed at the same distance (the kind in
//   its key), here and among the ones a step reaches. A target settled below D or on the
//   path is not passed.
// The count. In a search, a target settled at D off the path that was not passed becomes
// passed, and a passed one stops being so only by lying on a path or below D. Hence over
// a solve the searches settle at most m + 2 (P + L) + Q targets, P the targets on their
// paths, L those settled below the sink's distance, and Q the passed targets settled
// again at the sink's distance, which happens only when no target not passed is left at
// that distance where the search stands. A block of ties that only leads back into
// itself (every source of it reaching nothing else at that distance) is settled in full
// once and then skipped by every search that finds its free target at that distance:
// the block of zeros beside bridge rows (a row at each end of a bridge, one of them
// reaching the whole block) costs the searches at most m settled targets and 4 more per
// search (P = 2 a search, L = Q = 0), where taking ties in the order of the targets would
// settle the whole block in every search.
//
// Speed. Every scan reads a source's costs contiguously: the problem's own entries where
// the sources are its rows, else a transposed copy (4 bytes a cell), and with forbidden
// cells a bit a cell in the same layout (see BuildCosts). A step of a search is one
// branch-free pass over the targets in 64-bit lanes that relaxes and finds the least key
// together, built for AVX-512 (with masked stores, RelaxAvx512), AVX2 and plain x86-64
// and picked at run time. The search (Join, Relax) is the one of path_search.h, which the
// window's finish runs too; this engine reads its costs through TNarrowRow, four times
// each entry (KindBits = 2: free, matched and passed targets), and takes ties depth first.
#include "shortest_paths.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "path_search.h"

namespace search = solver_detail::search;

namespace {

using namespace solver_detail::search;

// Augmenting row reduction takes at most this many steps per free source and pass before
// it leaves the rest to the searches.
constexpr int RowReductionSteps = 4;

// Four times the costs at `at`, as W lanes, flipped by `flip` first (-1 to maximise:
// ~entry; 0 to minimise).
template <int W>
inline __attribute__((always_inline)) typename TVector<W>::T Quadrupled(const std::int32_t* at, std::int32_t flip) {
  using TLanes = typename TVector<W>::T;
  typename TVector<W>::Half half;
  std::memcpy(&half, at, sizeof half);
  return __builtin_convertvector(half ^ flip, TLanes) << 2;
}
inline TValue Quadrupled(std::int32_t cost, std::int32_t flip) { return 4 * TValue{cost ^ flip}; }

// Whether target j of a source whose forbidden bits are `bits` is forbidden.
inline bool IsForbidden(const std::uint64_t* bits, int j) { return ((bits[j >> 6] >> (j & 63)) & 1) != 0; }
// The forbidden bits of targets j..j+W-1 (j a multiple of W), one lane each: 1 or 0.
template <int W>
inline __attribute__((always_inline)) typename TVector<W>::T ForbiddenLanes(const std::uint64_t* bits, int j) {
  using TLanes = typename TVector<W>::T;
  return ((TLanes{} + static_cast<TValue>(bits[j >> 6] >> (j & 63))) >> LaneNumbers<W>()) & 1;
}

// A source's costs as the searches read them (path_search.h): its entries, flipped by
// `Flip`, four times over (a key's last two bits are the kind of its target), and with
// forbidden cells (Masked) the source's bits beside them.
template <bool Masked_>
struct TNarrowRow {
  static constexpr bool Masked = Masked_;
  // Long searches over thousands of targets leave whole blocks settled behind them.
  static constexpr bool SkipSettledBlocks = true;
  const std::int32_t* Costs;
  const std::uint64_t* Bits;
  std::int32_t Flip;

  template <int W>
  __attribute__((always_inline)) typename TVector<W>::T Lanes(int j) const {
    return Quadrupled<W>(Costs + j, Flip);
  }
  TValue One(int j) const { return Quadrupled(Costs[j], Flip); }
  bool Forbidden(int j) const { return IsForbidden(Bits, j); }
  template <int W>
  __attribute__((always_inline)) typename TVector<W>::T ForbiddenLanes(int j) const {
    return ::ForbiddenLanes<W>(Bits, j);
  }
#if defined(HUNGARIAN_SEARCH_VERSIONS)
  __attribute__((target(HUNGARIAN_AVX512_FEATURES), always_inline)) __m512i Lanes512(int j) const {
    const __m256i costs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Costs + j));
    return _mm512_slli_epi64(_mm512_cvtepi32_epi64(_mm256_xor_si256(costs, _mm256_set1_epi32(Flip))), 2);
  }
  __attribute__((target(HUNGARIAN_AVX512_FEATURES), always_inline)) __mmask8 Allowed8(int j) const {
    return static_cast<__mmask8>(~(Bits[j >> 6] >> (j & 63)));
  }
#endif
};
template <bool Masked>
struct TNarrowCosts {
  static constexpr int KindBits = 2;
  // A step is a pass over thousands of targets: the AVX-512 one stays a call of its own.
  static constexpr bool InlineSteps = false;
  const std::int32_t* Narrow;
  std::size_t Pitch;
  std::int32_t Flip;
  const std::uint64_t* ForbiddenBits;
  std::size_t BitPitch;

  TNarrowRow<Masked> Row(int source) const {
    const auto at = static_cast<std::size_t>(source);
    return TNarrowRow<Masked>{Narrow + at * Pitch, Masked ? ForbiddenBits + at * BitPitch : nullptr, Flip};
  }
};

struct TTwoLeast {
  TValue Key1, Key2;
  int At1, At2;
};

// The two least keys 4 c(source, j) - offset[j] over a source's allowed targets, in the
// order of (key, target): with offset as in Relax, the two cheapest targets under v, a
// free one before a matched one at the same reduced cost. Forbidden cells count as
// Beyond.
template <bool Masked, int W>
inline __attribute__((always_inline)) TTwoLeast TwoLeast(const std::int32_t* __restrict costs,
                                                        const std::uint64_t* __restrict bits, std::int32_t flip,
                                                        const TValue* __restrict offset, int count) {
  constexpr TValue Most = std::numeric_limits<TValue>::max();
  TTwoLeast two{Most, Most, 0, 0};
  const auto take = [&two](TValue key, int at) {
    if (key < two.Key1 || (key == two.Key1 && at < two.At1)) {
      two.Key2 = two.Key1;
      two.At2 = two.At1;
      two.Key1 = key;
      two.At1 = at;
    } else if (key < two.Key2 || (key == two.Key2 && at < two.At2)) {
      two.Key2 = key;
      two.At2 = at;
    }
  };
  int first = 0;
  if constexpr (W > 1) {
    using TLanes = typename TVector<W>::T;
    TLanes key1 = TLanes{} + Most, key2 = key1, at1 = TLanes{}, at2 = TLanes{};
    TLanes at = LaneNumbers<W>();
    first = VectorPart(count);
    for (int j = 0; j < first; j += W) {
      TLanes key = Quadrupled<W>(costs + j, flip) - Load<W>(offset + j);
      if constexpr (Masked) key = ForbiddenLanes<W>(bits, j) != 0 ? TLanes{} + Beyond : key;
      const TLanes below1 = key < key1;
      const TLanes below2 = key < key2;
      key2 = below1 ? key1 : below2 ? key : key2;
      at2 = below1 ? at1 : below2 ? at : at2;
      key1 = below1 ? key : key1;
      at1 = below1 ? at : at1;
      at += W;
    }
    for (int i = 0; i < W; ++i) {
      take(key1[i], static_cast<int>(at1[i]));
      take(key2[i], static_cast<int>(at2[i]));
    }
  }
  for (int j = first; j < count; ++j) {
    TValue key = Quadrupled(costs[j], flip) - offset[j];
    if constexpr (Masked) key = IsForbidden(bits, j) ? Beyond : key;
    take(key, j);
  }
  return two;
}

// Column reduction's pass over one source: where its quadrupled cost is below least[j],
// it becomes least[j] and the source at[j]. Sources come in increasing order, so the
// first source of least cost stays.
template <int W>
inline __attribute__((always_inline)) void LowerLeast(const std::int32_t* __restrict costs, std::int32_t flip,
                                                     TValue source, TValue* __restrict least, TValue* __restrict at,
                                                     int count) {
  int first = 0;
  if constexpr (W > 1) {
    using TLanes = typename TVector<W>::T;
    first = VectorPart(count);
    for (int j = 0; j < first; j += W) {
      const TLanes cost = Quadrupled<W>(costs + j, flip);
      const TLanes current = Load<W>(least + j);
      const TLanes below = cost < current;
      Store<W>(least + j, below ? cost : current);
      Store<W>(at + j, below ? TLanes{} + source : Load<W>(at + j));
    }
  }
  for (int j = first; j < count; ++j) {
    const TValue cost = Quadrupled(costs[j], flip);
    const bool below = cost < least[j];
    least[j] = below ? cost : least[j];
    at[j] = below ? source : at[j];
  }
}

}  // namespace

// The routines of a solve, with forbidden cells (Masked) or without, with vectors of W
// lanes in G groups; always inlined into one function per target (below).
struct TShortestPathKernels {
  static const std::uint64_t* Bits(const TShortestPathSolver& s, int source) {
    return s.ForbiddenBits ? s.ForbiddenBits.get() + static_cast<std::size_t>(source) * s.BitPitch : nullptr;
  }
  static const std::int32_t* Row(const TShortestPathSolver& s, int source) {
    return s.Narrow + static_cast<std::size_t>(source) * s.Pitch;
  }
  static void SetOffset(TShortestPathSolver& s, int j) { search::SetOffset<TNarrowCosts<false>::KindBits>(s.Paths, j); }

  // Assigns source i to target j (j was free or is taken from its holder, who becomes
  // free), keeping the offset of j in step.
  static void Match(TShortestPathSolver& s, int i, int j) {
    const int holder = s.Paths.SourceOfTarget[static_cast<std::size_t>(j)];
    if (holder >= 0) s.Paths.TargetOfSource[static_cast<std::size_t>(holder)] = -1;
    s.Paths.TargetOfSource[static_cast<std::size_t>(i)] = j;
    s.Paths.SourceOfTarget[static_cast<std::size_t>(j)] = i;
    SetOffset(s, j);
  }

  // Row reduction, for rectangular problems and those with forbidden cells: v = 0, u = each
  // source's least allowed cost, and a source takes its cheapest target when that is free
  // (of several cheapest, a free one: the keys of TwoLeast). d = c - u - v >= 0 at every
  // allowed cell, 0 on the matched ones. A source with no allowed cell stays free with
  // u = 0; its search reports it. O(n m).
  template <bool Masked, int W>
  static __attribute__((always_inline)) void ReduceRows(TShortestPathSolver& s) {
    for (int j = 0; j < s.Targets; ++j) s.Paths.Offset[static_cast<std::size_t>(j)] = 0;
    s.FreeSources.clear();
    for (int i = 0; i < s.Sources; ++i) {
      const TTwoLeast two = TwoLeast<Masked, W>(Row(s, i), Bits(s, i), s.Flip, s.Paths.Offset.data(), s.Targets);
      if (two.Key1 >= Beyond) {
        s.FreeSources.push_back(i);
        continue;
      }
      s.Paths.SourcePotential[static_cast<std::size_t>(i)] = two.Key1 >> 2;
      if (s.Paths.SourceOfTarget[static_cast<std::size_t>(two.At1)] < 0)
        Match(s, i, two.At1);
      else
        s.FreeSources.push_back(i);
    }
  }

  // Jonker and Volgenant's start, for square problems without forbidden cells.
  // Column reduction: v_j = the least cost of target j, and j is matched to the first
  // source where it is least unless that source holds a target already (then the target
  // of smaller v keeps it, as Jonker and Volgenant do). Every d = c - v is then >= 0.
  // Reduction transfer: a source matched by exactly one target j1 lowers v_j1 by its
  // margin mu = min over j != j1 of c - v (>= 0), so that u = mu makes d 0 on j1 and >= 0
  // elsewhere, and j1 is dearer for every other source.
  // Augmenting row reduction, two passes over the free sources: a free source takes its
  // cheapest target j1 (reduced by v; a free one among equals); when j1 has a holder and
  // the second cheapest j2 is dearer by delta > 0, v_j1 drops by delta, so that j1 stays
  // the source's cheapest and the holder, now free, tries again at once; with no such
  // margin the source takes j2 instead and the holder waits for the next pass. Each step
  // keeps "every matched source's target is a cheapest one under v", so u = c - v of the
  // match gives d >= 0 everywhere; the step budget only leaves more to the searches.
  // O(n m) per pass and per reduction.
  template <int W>
  static __attribute__((always_inline)) void StartSquare(TShortestPathSolver& s) {
    const int n = s.Sources;
    TValue* least = s.Paths.Key.data();
    TValue* at = s.Paths.Distance.data();
    for (int j = 0; j < n; ++j) {
      least[j] = Beyond;
      at[j] = 0;
    }
    for (int i = 0; i < n; ++i) LowerLeast<W>(Row(s, i), s.Flip, i, least, at, n);
    std::vector<int> matches(static_cast<std::size_t>(n), 0);
    for (int j = n - 1; j >= 0; --j) {
      const int i = static_cast<int>(at[j]);
      s.Paths.TargetPotential[static_cast<std::size_t>(j)] = least[j] >> 2;
      SetOffset(s, j);
      const int held = s.Paths.TargetOfSource[static_cast<std::size_t>(i)];
      if (matches[static_cast<std::size_t>(i)]++ == 0) {
        Match(s, i, j);
      } else if (s.Paths.TargetPotential[static_cast<std::size_t>(j)] < s.Paths.TargetPotential[static_cast<std::size_t>(held)]) {
        s.Paths.SourceOfTarget[static_cast<std::size_t>(held)] = -1;
        SetOffset(s, held);
        Match(s, i, j);
      }
    }
    s.FreeSources.clear();
    for (int i = 0; i < n; ++i) {
      if (matches[static_cast<std::size_t>(i)] == 0) {
        s.FreeSources.push_back(i);
      } else if (matches[static_cast<std::size_t>(i)] == 1 && n >= 2) {
        const int j1 = s.Paths.TargetOfSource[static_cast<std::size_t>(i)];
        const TTwoLeast two = TwoLeast<false, W>(Row(s, i), nullptr, s.Flip, s.Paths.Offset.data(), n);
        const TValue margin = (two.At1 == j1 ? two.Key2 : two.Key1) >> 2;
        s.Paths.TargetPotential[static_cast<std::size_t>(j1)] -= margin;
        SetOffset(s, j1);
      }
    }
    if (n < 2) return;
    for (int pass = 0; pass < 2 && !s.FreeSources.empty(); ++pass) {
      std::vector<int>& free = s.FreeSources;
      const int count = static_cast<int>(free.size());
      const long long budget = static_cast<long long>(RowReductionSteps) * count;
      long long steps = 0;
      int k = 0;
      int left = 0;  // the free sources for the next pass, written over those taken
      while (k < count) {
        const int i = free[static_cast<std::size_t>(k++)];
        ++steps;
        const TTwoLeast two = TwoLeast<false, W>(Row(s, i), nullptr, s.Flip, s.Paths.Offset.data(), n);
        const TValue u1 = two.Key1 >> 2;
        const TValue u2 = two.Key2 >> 2;
        int j = two.At1;
        int holder = s.Paths.SourceOfTarget[static_cast<std::size_t>(j)];
        if (u1 < u2) {
          if (holder >= 0) s.Paths.TargetPotential[static_cast<std::size_t>(j)] -= u2 - u1;
        } else if (holder >= 0) {
          j = two.At2;
          holder = s.Paths.SourceOfTarget[static_cast<std::size_t>(j)];
        }
        Match(s, i, j);
        if (holder < 0) continue;
        if (u1 < u2 && steps < budget)
          free[static_cast<std::size_t>(--k)] = holder;
        else
          free[static_cast<std::size_t>(left++)] = holder;
      }
      free.resize(static_cast<std::size_t>(left));
    }
  }

  // A whole solve: the start, then a search for every source left free. The matched
  // sources' u is set from their match first (the start keeps only v for them).
  template <bool Masked, int W, int G>
  static __attribute__((always_inline)) bool Run(TShortestPathSolver& s) {
    if (s.Sources == s.Targets && !Masked) {
      StartSquare<W>(s);
      for (int i = 0; i < s.Sources; ++i) {
        const int j = s.Paths.TargetOfSource[static_cast<std::size_t>(i)];
        s.Paths.SourcePotential[static_cast<std::size_t>(i)] =
            j < 0 ? 0 : (Row(s, i)[j] ^ s.Flip) - s.Paths.TargetPotential[static_cast<std::size_t>(j)];
      }
    } else {
      ReduceRows<Masked, W>(s);
    }
    TNarrowCosts<Masked> costs{s.Narrow, s.Pitch, s.Flip, s.ForbiddenBits.get(), s.BitPitch};
    for (const int i : s.FreeSources)
      if (!search::Join<true, W, G>(s.Paths, costs, i, search::TUnwatched{})) {
        s.FailedSource = i;
        return false;
      }
    return true;
  }
};

namespace {

// A version of the whole solve for each target and kind of problem; the package runs on
// any x86-64.
using TRun = bool (*)(TShortestPathSolver&);
#if defined(HUNGARIAN_SEARCH_VERSIONS)
__attribute__((target(HUNGARIAN_AVX512_FEATURES))) bool RunDenseAvx512(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<false, 8, 2>(s);
}
__attribute__((target(HUNGARIAN_AVX512_FEATURES))) bool RunMaskedAvx512(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<true, 8, 2>(s);
}
__attribute__((target("avx2"))) bool RunDenseAvx2(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<false, 4, 2>(s);
}
__attribute__((target("avx2"))) bool RunMaskedAvx2(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<true, 4, 2>(s);
}
#endif
bool RunDensePlain(TShortestPathSolver& s) { return TShortestPathKernels::Run<false, 1, 1>(s); }
bool RunMaskedPlain(TShortestPathSolver& s) { return TShortestPathKernels::Run<true, 1, 1>(s); }

TRun RunFor(TScanVersion version, bool masked) {
  version = Resolved(version);
#if defined(HUNGARIAN_SEARCH_VERSIONS)
  if (version == TScanVersion::Avx512) return masked ? RunMaskedAvx512 : RunDenseAvx512;
  if (version == TScanVersion::Avx2) return masked ? RunMaskedAvx2 : RunDenseAvx2;
#endif
  return masked ? RunMaskedPlain : RunDensePlain;
}

}  // namespace

bool TShortestPathSolver::Runs(TScanVersion version) { return solver_detail::search::Runs(version); }

namespace {

// The marks of `forbidden` from mark `first` on, `width` of them (1 to 64), as the bits of
// a word from the lowest up. A word at a time where the standard library keeps the marks
// so (libstdc++: mark k in bit k % 64 of word k / 64 of 64-bit words), else a mark at a
// time.
std::uint64_t ForbiddenWord(const std::vector<bool>& forbidden, std::size_t first, int width) {
#if defined(__GLIBCXX__)
  static_assert(sizeof(std::_Bit_type) == sizeof(std::uint64_t));
  const std::_Bit_type* words = forbidden.begin()._M_p;
  const std::size_t at = first / 64;
  const int shift = static_cast<int>(first % 64);
  std::uint64_t word = words[at] >> shift;
  if (shift != 0 && shift + width > 64) word |= static_cast<std::uint64_t>(words[at + 1]) << (64 - shift);
  return width == 64 ? word : word & ((std::uint64_t{1} << width) - 1);
#else
  std::uint64_t word = 0;
  for (int k = 0; k < width; ++k) word |= static_cast<std::uint64_t>(forbidden[first + static_cast<std::size_t>(k)]) << k;
  return word;
#endif
}

// Whether any cell is forbidden, a word of marks at a time.
bool AnyForbidden(const std::vector<bool>& forbidden) {
  for (std::size_t k = 0; k < forbidden.size(); k += 64)
    if (ForbiddenWord(forbidden, k, static_cast<int>(std::min<std::size_t>(64, forbidden.size() - k))) != 0)
      return true;
  return false;
}

}  // namespace

TShortestPathSolver::TShortestPathSolver(const TProblem& problem, TScanVersion version)
    : Problem(problem), Version(Runs(version) ? version : TScanVersion::Widest) {
  Transposed = problem.Rows > problem.Columns;
  Maximum = problem.Type == TProblemType::Maximum;
  Sparse = AnyForbidden(problem.Forbidden);
  Sources = std::min(problem.Rows, problem.Columns);
  Targets = std::max(problem.Rows, problem.Columns);
  if (Sources == 0) return;
  BuildCosts();
  Paths.Resize(Sources, Targets);
  FreeSources.reserve(static_cast<std::size_t>(Sources));
}

// The costs as the scans read them: each source's over the targets, contiguous. A problem
// with no more rows than columns is read where it stands (fresh memory is costly to touch:
// a copy of 20 000 x 20 000 cells takes seconds to fault in). Tall problems are transposed
// in tiles, so that both the reads and the writes stay within a few pages at a time.
// Forbidden cells are marked in a bit set of the same layout (an eighth of a byte a cell),
// read from the problem's marks 64 at a time.
void TShortestPathSolver::BuildCosts() {
  const std::size_t cells = static_cast<std::size_t>(Sources) * static_cast<std::size_t>(Targets);
  const std::int32_t* entries = Problem.Entries.data();
  Pitch = static_cast<std::size_t>(Targets);
  Flip = Maximum ? -1 : 0;
  if (!Transposed) {
    Narrow = entries;
  } else {
    NarrowCopy.reset(new std::int32_t[cells]);
    std::int32_t* out = NarrowCopy.get();
    constexpr int Tile = 64;
    const std::size_t columns = static_cast<std::size_t>(Problem.Columns);
    for (int i0 = 0; i0 < Sources; i0 += Tile)
      for (int j0 = 0; j0 < Targets; j0 += Tile)
        for (int j = j0; j < std::min(j0 + Tile, Targets); ++j)
          for (int i = i0; i < std::min(i0 + Tile, Sources); ++i)
            out[static_cast<std::size_t>(i) * Pitch + static_cast<std::size_t>(j)] =
                entries[static_cast<std::size_t>(j) * columns + static_cast<std::size_t>(i)];
    Narrow = out;
  }
  if (!Sparse) return;
  BitPitch = (static_cast<std::size_t>(Targets) + 63) / 64;
  ForbiddenBits.reset(new std::uint64_t[static_cast<std::size_t>(Sources) * BitPitch]());
  std::uint64_t* bits = ForbiddenBits.get();
  const std::size_t columns = static_cast<std::size_t>(Problem.Columns);
  for (int r = 0; r < Problem.Rows; ++r)
    for (std::size_t c0 = 0; c0 < columns; c0 += 64) {
      const int width = static_cast<int>(std::min<std::size_t>(64, columns - c0));
      std::uint64_t word = ForbiddenWord(Problem.Forbidden, static_cast<std::size_t>(r) * columns + c0, width);
      if (!Transposed) {
        bits[static_cast<std::size_t>(r) * BitPitch + c0 / 64] = word;
        continue;
      }
      for (; word != 0; word &= word - 1) {  // a set bit at a time: column c0 + k is source, row r target
        const auto source = c0 + static_cast<std::size_t>(__builtin_ctzll(word));
        bits[source * BitPitch + static_cast<std::size_t>(r >> 6)] |= std::uint64_t{1} << (r & 63);
      }
    }
}

TSolution TShortestPathSolver::Solve() {
  FailedSource = -1;
  Paths.FailedSettled = 0;
  Paths.Settles = 0;
  if (Sources > 0) {
    std::fill(Paths.SourcePotential.begin(), Paths.SourcePotential.end(), 0);
    std::fill(Paths.TargetPotential.begin(), Paths.TargetPotential.end(), 0);
    std::fill(Paths.TargetOfSource.begin(), Paths.TargetOfSource.end(), -1);
    std::fill(Paths.SourceOfTarget.begin(), Paths.SourceOfTarget.end(), -1);
    std::fill(Paths.Offset.begin(), Paths.Offset.end(), 0);
    std::fill(Paths.Passed.begin(), Paths.Passed.end(), 0);
    if (!RunFor(Version, Sparse)(*this)) return HallAnswer();
  }
  return Answer();
}

// The matching and potentials in the problem's terms: a source's potential is u (u' =
// -u - 1 when maximising: entry - u' - v' = -(c - u - v) then, with c = -entry - 1), a
// target's v (-v when maximising). Free targets kept v = 0, as TSolution asks.
TSolution TShortestPathSolver::Answer() const {
  TSolution solution;
  solution.ColumnOfRow.assign(static_cast<std::size_t>(Problem.Rows), Unassigned);
  solution.RowOfColumn.assign(static_cast<std::size_t>(Problem.Columns), Unassigned);
  solution.RowPotential.assign(static_cast<std::size_t>(Problem.Rows), 0);
  solution.ColumnPotential.assign(static_cast<std::size_t>(Problem.Columns), 0);
  std::vector<TValue>& sourcePotential = Transposed ? solution.ColumnPotential : solution.RowPotential;
  std::vector<TValue>& targetPotential = Transposed ? solution.RowPotential : solution.ColumnPotential;
  for (int i = 0; i < Sources; ++i) {
    const int j = Paths.TargetOfSource[static_cast<std::size_t>(i)];
    const int row = Transposed ? j : i;
    const int column = Transposed ? i : j;
    solution.ColumnOfRow[static_cast<std::size_t>(row)] = column;
    solution.RowOfColumn[static_cast<std::size_t>(column)] = row;
    solution.Total += Problem.At(row, column);
    const TValue u = Paths.SourcePotential[static_cast<std::size_t>(i)];
    sourcePotential[static_cast<std::size_t>(i)] = Maximum ? -u - 1 : u;
  }
  for (int j = 0; j < Targets && Sources > 0; ++j) {
    const TValue v = Paths.TargetPotential[static_cast<std::size_t>(j)];
    targetPotential[static_cast<std::size_t>(j)] = Maximum ? -v : v;
  }
  return solution;
}

// The failed search's source and the sources of the targets it settled are the lines;
// the settled targets, every target those sources are allowed (each was reached and so
// settled before the search ran dry), are the partners, one fewer.
TSolution TShortestPathSolver::HallAnswer() const {
  TSolution solution;
  solution.Feasible = false;
  solution.Hall.OfRows = !Transposed;
  solution.Hall.Lines.push_back(FailedSource);
  for (int k = 0; k < Paths.FailedSettled; ++k) {
    const int j = Paths.Settled[static_cast<std::size_t>(k)];
    solution.Hall.Partners.push_back(j);
    solution.Hall.Lines.push_back(Paths.SourceOfTarget[static_cast<std::size_t>(j)]);
  }
  std::sort(solution.Hall.Lines.begin(), solution.Hall.Lines.end());
  std::sort(solution.Hall.Partners.begin(), solution.Hall.Partners.end());
  return solution;
}
