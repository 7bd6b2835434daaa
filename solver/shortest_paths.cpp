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
// bits. Forbidden cells are absent edges: no step of any search relaxes through them
// (their copy holds Absent, whose keys can never be taken, see Relax).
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
//   search, 2 * distance + 1, lie within +-2^51, far inside 64 bits, below the marks
//   Beyond (2^60), Aside and Absent (2^61): a key formed with an Absent cost or an Aside
//   offset is above Beyond and below 2^63 (see Relax). Totals are below 20 000 * 2^31 <
//   2^46. So 64-bit arithmetic is exact everywhere, at every order up to 20 000.
//
// Termination. Each search settles one target per step and never settles one twice, so it
// ends after at most m steps, with a free target (a path) or with nothing reachable left
// (no assignment avoids the forbidden cells). Each successful search matches one more
// source for good: at most n searches, O(n^2 m) in the worst case. Augmenting row
// reduction is bounded by a step budget per pass; each of its steps keeps the invariants,
// so stopping it anywhere is safe.
//
// Speed. Every scan reads a source's costs contiguously: the problem's own entries where
// the sources are its rows, else a transposed copy (4 bytes a cell; 8 with forbidden
// cells, see BuildCosts). A step of a search is one branch-free pass over the targets in
// 64-bit lanes that relaxes and finds the least key together, built for AVX-512 (with
// masked stores, RelaxAvx512), AVX2 and plain x86-64 and picked at run time.
#include "shortest_paths.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

// The vector helpers below are always inlined into the per-target copies of a solve, so
// the calling convention for wide vectors, which GCC warns may differ between targets,
// never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using TValue = std::int64_t;

constexpr TValue Beyond = TValue{1} << 60;  // the key of a target not reached, or settled
constexpr TValue Aside = TValue{1} << 61;   // minus the offset of a settled target
constexpr TValue Absent = TValue{1} << 61;  // the wide copy's doubled cost at a forbidden cell
// The scans go in blocks of Block targets, a whole number of the widest groups of vectors.
constexpr int Block = 16;
// Augmenting row reduction takes at most this many steps per free source and pass before
// it leaves the rest to the searches.
constexpr int RowReductionSteps = 4;

// W 64-bit integers handled as one vector, and W 32-bit ones to widen into it.
typedef TValue TLanes4 __attribute__((vector_size(4 * sizeof(TValue))));
typedef TValue TLanes8 __attribute__((vector_size(8 * sizeof(TValue))));
typedef std::int32_t THalf4 __attribute__((vector_size(4 * sizeof(std::int32_t))));
typedef std::int32_t THalf8 __attribute__((vector_size(8 * sizeof(std::int32_t))));
template <int W>
struct TVector;
template <>
struct TVector<4> {
  using T = TLanes4;
  using Half = THalf4;
};
template <>
struct TVector<8> {
  using T = TLanes8;
  using Half = THalf8;
};

// Twice the costs at `at`, as W lanes, the narrow ones flipped by `flip` first (-1 to
// maximise: ~entry; 0 to minimise); the wide copy holds its costs doubled and flipped.
template <int W, typename TEntry>
inline __attribute__((always_inline)) typename TVector<W>::T Doubled(const TEntry* at, std::int32_t flip) {
  using TLanes = typename TVector<W>::T;
  TLanes lanes;
  if constexpr (sizeof(TEntry) == sizeof(std::int32_t)) {
    typename TVector<W>::Half half;
    std::memcpy(&half, at, sizeof half);
    lanes = __builtin_convertvector(half ^ flip, TLanes);
    return lanes + lanes;
  } else {
    (void)flip;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
  }
}
inline TValue Doubled(std::int32_t cost, std::int32_t flip) { return 2 * TValue{cost ^ flip}; }
inline TValue Doubled(std::int64_t cost, std::int32_t) { return cost; }

template <int W>
inline __attribute__((always_inline)) typename TVector<W>::T Load(const TValue* at) {
  typename TVector<W>::T lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}
template <int W>
inline __attribute__((always_inline)) void Store(TValue* at, typename TVector<W>::T lanes) {
  std::memcpy(at, &lanes, sizeof lanes);
}
// The lane numbers 0..W-1.
template <int W>
inline __attribute__((always_inline)) typename TVector<W>::T LaneNumbers() {
  typename TVector<W>::T lanes;
  for (int i = 0; i < W; ++i) lanes[i] = i;
  return lanes;
}

// Where the vectors stop: the targets from there on (fewer than a block) go one at a time,
// so that a scan never reads past a source's last cost.
inline int VectorPart(int count) { return count / Block * Block; }

struct TLeast {
  TValue Key;
  int At;
};
struct TTwoLeast {
  TValue Key1, Key2;
  int At1, At2;
};

// The targets first..count-1 relaxed one at a time, after a step's vectors: a target wins
// over `least` only with a smaller key, so the first of the least keys stays taken.
template <typename TEntry>
inline __attribute__((always_inline)) TLeast RelaxOneByOne(const TEntry* __restrict costs, std::int32_t flip,
                                                          int source, TValue base, TValue* __restrict key,
                                                          int* __restrict from, const TValue* __restrict offset,
                                                          int first, int count, TLeast least) {
  for (int j = first; j < count; ++j) {
    const TValue via = base + Doubled(costs[j], flip) - offset[j];
    const bool shorter = via < key[j];
    const TValue lowered = shorter ? via : key[j];
    key[j] = lowered;
    from[j] = shorter ? source : from[j];
    const bool better = lowered < least.Key;
    least.Key = better ? lowered : least.Key;
    least.At = better ? j : least.At;
  }
  return least;
}

// One step of a search: the paths through source `source`, whose keys at target j are
// base + 2 c(source, j) - offset[j], lower the targets' keys; returns the least key after
// it and, of the targets that have it, the first. A target's key is 2 * its distance +
// (1 when it is matched), so of the targets at the least distance a free one is taken.
// offset[j] is 2 v_j - (1 when matched) for a target still to settle, and -Aside for a
// settled one, which puts every new key there above Beyond: its key (Beyond) never
// changes and is never taken while a key below Beyond is left. A forbidden cell's Absent
// does the same. So a step relaxes only allowed cells to targets still to settle, and a
// least key of Beyond or more says that nothing more is reachable.
// The targets go W at a time in G groups whose least keys are kept apart (so the
// comparisons of one do not wait on another), and the lanes are merged at the end; a lane
// keeps its first target of least key, and the merge takes the least (key, target). The
// last targets, after the vectors, go one at a time and win only with a smaller key.
template <typename TEntry, int W, int G>
inline __attribute__((always_inline)) TLeast Relax(const TEntry* __restrict costs, std::int32_t flip, int source,
                                                  TValue base, TValue* __restrict key, int* __restrict from,
                                                  const TValue* __restrict offset, const int* __restrict live,
                                                  int count) {
  TLeast least{std::numeric_limits<TValue>::max(), 0};
  int first = 0;  // where the one-at-a-time part starts
  if constexpr (W > 1) {
    static_assert(Block % (W * G) == 0);
    using TLanes = typename TVector<W>::T;
    TLanes bestKey[G], bestAt[G], at[G];
    for (int g = 0; g < G; ++g) {
      bestKey[g] = TLanes{} + std::numeric_limits<TValue>::max();
      bestAt[g] = TLanes{};
      at[g] = LaneNumbers<W>() + g * W;
    }
    first = VectorPart(count);
    for (int k = 0; k < first; k += G * W) {
      if (live[k / Block] == 0) {  // every target of the block settled
        for (int g = 0; g < G; ++g) at[g] += G * W;
        continue;
      }
      for (int g = 0; g < G; ++g) {
        const int j = k + g * W;
        const TLanes via = base + Doubled<W>(costs + j, flip) - Load<W>(offset + j);
        TLanes lowered = Load<W>(key + j);
        const TLanes shorter = via < lowered;
        lowered = shorter ? via : lowered;
        Store<W>(key + j, lowered);
        using THalf = typename TVector<W>::Half;
        THalf origin;
        std::memcpy(&origin, from + j, sizeof origin);
        origin = __builtin_convertvector(shorter, THalf) ? THalf{} + source : origin;
        std::memcpy(from + j, &origin, sizeof origin);
        const TLanes better = lowered < bestKey[g];
        bestKey[g] = better ? lowered : bestKey[g];
        bestAt[g] = better ? at[g] : bestAt[g];
        at[g] += G * W;
      }
    }
    // The lanes merged as one number each, key * 2^16 + target, where the key lies within
    // +-2^46 (as it does unless the costs are huge); else lane by lane.
    constexpr TValue Clamp = TValue{1} << 46;
    TLanes lanes = TLanes{} + std::numeric_limits<TValue>::max();
    for (int g = 0; g < G; ++g) {
      const TLanes small = (bestKey[g] < Clamp) & (bestKey[g] > -Clamp);
      const TLanes packed = ((small ? bestKey[g] : TLanes{} + Clamp) << 16) | bestAt[g];
      lanes = packed < lanes ? packed : lanes;
    }
    TValue merged = lanes[0];
    for (int i = 1; i < W; ++i) merged = lanes[i] < merged ? lanes[i] : merged;
    if ((merged >> 16) < Clamp) {
      least = TLeast{merged >> 16, static_cast<int>(merged & 0xFFFF)};
    } else {
      for (int g = 0; g < G; ++g)
        for (int i = 0; i < W; ++i)
          if (bestKey[g][i] < least.Key || (bestKey[g][i] == least.Key && bestAt[g][i] < least.At))
            least = TLeast{bestKey[g][i], static_cast<int>(bestAt[g][i])};
    }
  }
  return RelaxOneByOne(costs, flip, source, base, key, from, offset, first, count, least);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define Avx512Features "avx512f,avx512vl,avx512bw,avx512dq"
// GCC 12 takes the deliberately undefined first operand inside some AVX-512 intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#if !defined(__clang__)  // GCC's warning only: clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Relax written out in AVX-512 instructions, which the vector types above cannot say: the
// keys and origins are stored only in the lanes whose key dropped (masked stores), so a
// late step of a long search, which lowers few keys, writes almost nothing. Not inlined:
// a call per step from the AVX-512 version of the search. Decides exactly as Relax.
template <typename TEntry>
__attribute__((target(Avx512Features), noinline)) TLeast RelaxAvx512(const TEntry* __restrict costs,
                                                                      std::int32_t flip, int source, TValue base,
                                                                      TValue* __restrict key, int* __restrict from,
                                                                      const TValue* __restrict offset,
                                                                      const int* __restrict live, int count) {
  const __m512i bases = _mm512_set1_epi64(base);
  const __m256i flips = _mm256_set1_epi32(flip);
  const __m256i sources = _mm256_set1_epi32(source);
  const __m512i step = _mm512_set1_epi64(16);
  __m512i bestKey[2], bestAt[2], at[2];
  for (int g = 0; g < 2; ++g) {
    bestKey[g] = _mm512_set1_epi64(std::numeric_limits<TValue>::max());
    bestAt[g] = _mm512_setzero_si512();
    at[g] = _mm512_setr_epi64(8 * g, 8 * g + 1, 8 * g + 2, 8 * g + 3, 8 * g + 4, 8 * g + 5, 8 * g + 6, 8 * g + 7);
  }
  const int first = VectorPart(count);
  static_assert(Block == 16);
  for (int k = 0; k < first; k += 16) {
    if (live[k / Block] == 0) {  // every target of the block settled
      for (int g = 0; g < 2; ++g) at[g] = _mm512_add_epi64(at[g], step);
      continue;
    }
    for (int g = 0; g < 2; ++g) {
      const int j = k + 8 * g;
      __m512i doubled;
      if constexpr (sizeof(TEntry) == sizeof(std::int32_t)) {
        const __m512i cost = _mm512_cvtepi32_epi64(
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs + j)), flips));
        doubled = _mm512_add_epi64(cost, cost);
      } else {
        doubled = _mm512_loadu_si512(costs + j);
      }
      const __m512i via = _mm512_sub_epi64(_mm512_add_epi64(bases, doubled), _mm512_loadu_si512(offset + j));
      const __m512i old = _mm512_loadu_si512(key + j);
      const __mmask8 shorter = _mm512_cmplt_epi64_mask(via, old);
      _mm512_mask_storeu_epi64(key + j, shorter, via);
      _mm256_mask_storeu_epi32(from + j, shorter, sources);
      const __m512i lowered = _mm512_min_epi64(via, old);
      const __mmask8 better = _mm512_cmplt_epi64_mask(lowered, bestKey[g]);
      bestKey[g] = _mm512_mask_mov_epi64(bestKey[g], better, lowered);
      bestAt[g] = _mm512_mask_mov_epi64(bestAt[g], better, at[g]);
      at[g] = _mm512_add_epi64(at[g], step);
    }
  }
  alignas(64) TValue keys[16];
  alignas(64) TValue ats[16];
  for (int g = 0; g < 2; ++g) {
    _mm512_store_si512(keys + 8 * g, bestKey[g]);
    _mm512_store_si512(ats + 8 * g, bestAt[g]);
  }
  TLeast least{std::numeric_limits<TValue>::max(), 0};
  for (int i = 0; i < 16; ++i)
    if (keys[i] < least.Key || (keys[i] == least.Key && ats[i] < least.At))
      least = TLeast{keys[i], static_cast<int>(ats[i])};
  return RelaxOneByOne(costs, flip, source, base, key, from, offset, first, count, least);
}
#pragma GCC diagnostic pop
#endif

// The two least keys 2 c(source, j) - offset[j] over a source's targets, in the order of
// (key, target): with offset as in Relax, the two cheapest targets under v, a free one
// before a matched one at the same reduced cost.
template <typename TEntry, int W>
inline __attribute__((always_inline)) TTwoLeast TwoLeast(const TEntry* __restrict costs, std::int32_t flip,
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
      const TLanes key = Doubled<W>(costs + j, flip) - Load<W>(offset + j);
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
  for (int j = first; j < count; ++j) take(Doubled(costs[j], flip) - offset[j], j);
  return two;
}

// Column reduction's pass over one source: where its doubled cost is below least[j], it
// becomes least[j] and the source at[j]. Sources come in increasing order, so the first
// source of least cost stays.
template <typename TEntry, int W>
inline __attribute__((always_inline)) void LowerLeast(const TEntry* __restrict costs, std::int32_t flip,
                                                     TValue source, TValue* __restrict least,
                                                     TValue* __restrict at, int count) {
  int first = 0;
  if constexpr (W > 1) {
    using TLanes = typename TVector<W>::T;
    first = VectorPart(count);
    for (int j = 0; j < first; j += W) {
      const TLanes cost = Doubled<W>(costs + j, flip);
      const TLanes current = Load<W>(least + j);
      const TLanes below = cost < current;
      Store<W>(least + j, below ? cost : current);
      Store<W>(at + j, below ? TLanes{} + source : Load<W>(at + j));
    }
  }
  for (int j = first; j < count; ++j) {
    const TValue cost = Doubled(costs[j], flip);
    const bool below = cost < least[j];
    least[j] = below ? cost : least[j];
    at[j] = below ? source : at[j];
  }
}

}  // namespace

// The routines of a solve, over the copy of type TEntry, with vectors of W lanes in G
// groups; always inlined into one function per target (below).
struct TShortestPathKernels {
  template <typename TEntry>
  static const TEntry* Costs(const TShortestPathSolver& solver);

  // Assigns source i to target j (j was free or is taken from its holder, who becomes
  // free), keeping the offset of j in step.
  static void Match(TShortestPathSolver& s, int i, int j) {
    const int holder = s.SourceOfTarget[static_cast<std::size_t>(j)];
    if (holder >= 0) s.TargetOfSource[static_cast<std::size_t>(holder)] = -1;
    s.TargetOfSource[static_cast<std::size_t>(i)] = j;
    s.SourceOfTarget[static_cast<std::size_t>(j)] = i;
    s.Offset[static_cast<std::size_t>(j)] = 2 * s.TargetPotential[static_cast<std::size_t>(j)] - 1;
  }

  // Row reduction, for rectangular problems and those with forbidden cells: v = 0, u = each
  // source's least allowed cost, and a source takes its cheapest target when that is free
  // (of several cheapest, a free one: the keys of TwoLeast). d = c - u - v >= 0 at every
  // allowed cell, 0 on the matched ones. A source with no allowed cell stays free with
  // u = 0; its search reports it. O(n m).
  template <typename TEntry, int W>
  static __attribute__((always_inline)) void ReduceRows(TShortestPathSolver& s) {
    const TEntry* costs = Costs<TEntry>(s);
    for (int j = 0; j < s.Targets; ++j) s.Offset[static_cast<std::size_t>(j)] = 0;
    s.FreeSources.clear();
    for (int i = 0; i < s.Sources; ++i) {
      const TTwoLeast two = TwoLeast<TEntry, W>(costs + static_cast<std::size_t>(i) * s.Pitch, s.Flip, s.Offset.data(),
                                                 s.Targets);
      if (two.Key1 >= Beyond) {
        s.FreeSources.push_back(i);
        continue;
      }
      s.SourcePotential[static_cast<std::size_t>(i)] = two.Key1 >> 1;
      if (s.SourceOfTarget[static_cast<std::size_t>(two.At1)] < 0)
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
  template <typename TEntry, int W>
  static __attribute__((always_inline)) void StartSquare(TShortestPathSolver& s) {
    const TEntry* costs = Costs<TEntry>(s);
    const int n = s.Sources;
    const std::size_t pitch = s.Pitch;
    TValue* least = s.Key.data();
    TValue* at = s.Distance.data();
    for (int j = 0; j < n; ++j) {
      least[j] = Beyond;
      at[j] = 0;
    }
    for (int i = 0; i < n; ++i) LowerLeast<TEntry, W>(costs + static_cast<std::size_t>(i) * pitch, s.Flip, i, least, at, n);
    std::vector<int> matches(static_cast<std::size_t>(n), 0);
    for (int j = n - 1; j >= 0; --j) {
      const int i = static_cast<int>(at[j]);
      s.TargetPotential[static_cast<std::size_t>(j)] = least[j] >> 1;
      s.Offset[static_cast<std::size_t>(j)] = 2 * s.TargetPotential[static_cast<std::size_t>(j)];
      const int held = s.TargetOfSource[static_cast<std::size_t>(i)];
      if (matches[static_cast<std::size_t>(i)]++ == 0) {
        Match(s, i, j);
      } else if (s.TargetPotential[static_cast<std::size_t>(j)] < s.TargetPotential[static_cast<std::size_t>(held)]) {
        s.SourceOfTarget[static_cast<std::size_t>(held)] = -1;
        s.Offset[static_cast<std::size_t>(held)] = 2 * s.TargetPotential[static_cast<std::size_t>(held)];
        Match(s, i, j);
      }
    }
    s.FreeSources.clear();
    for (int i = 0; i < n; ++i) {
      if (matches[static_cast<std::size_t>(i)] == 0) {
        s.FreeSources.push_back(i);
      } else if (matches[static_cast<std::size_t>(i)] == 1 && n >= 2) {
        const int j1 = s.TargetOfSource[static_cast<std::size_t>(i)];
        const TTwoLeast two = TwoLeast<TEntry, W>(costs + static_cast<std::size_t>(i) * pitch, s.Flip, s.Offset.data(), n);
        const TValue margin = (two.At1 == j1 ? two.Key2 : two.Key1) >> 1;
        s.TargetPotential[static_cast<std::size_t>(j1)] -= margin;
        s.Offset[static_cast<std::size_t>(j1)] = 2 * s.TargetPotential[static_cast<std::size_t>(j1)] - 1;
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
        const TTwoLeast two = TwoLeast<TEntry, W>(costs + static_cast<std::size_t>(i) * pitch, s.Flip, s.Offset.data(), n);
        const TValue u1 = two.Key1 >> 1;
        const TValue u2 = two.Key2 >> 1;
        int j = two.At1;
        int holder = s.SourceOfTarget[static_cast<std::size_t>(j)];
        if (u1 < u2) {
          if (holder >= 0) s.TargetPotential[static_cast<std::size_t>(j)] -= u2 - u1;
        } else if (holder >= 0) {
          j = two.At2;
          holder = s.SourceOfTarget[static_cast<std::size_t>(j)];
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

  // Joins free source s0 to the matching along a cheapest alternating path: Dijkstra's
  // algorithm over the targets, where settling a matched target continues the search
  // from its source, until a free target is settled. Distances are relative to the start
  // and the potentials are brought up to date once at the end, so that a step costs one
  // pass (Relax). A path through a settled target's source is no shorter than that
  // target's distance (reduced costs are >= 0 beyond the first cell), so a settled
  // target's distance and origin are final. Returns false, with the settled targets in
  // Settled[0..FailedSettled), when no free target is reachable.
  // The new potentials: u_s0 += D (the sink's distance), each settled target's v drops and
  // its source's u rises by D - its distance; d stays >= 0 (a settled target was no
  // farther than D, a target left was no nearer) and becomes 0 along the path.
  template <typename TEntry, int W, int G>
  static __attribute__((always_inline)) bool Join(TShortestPathSolver& s, int s0) {
    const TEntry* costs = Costs<TEntry>(s);
    const std::size_t pitch = s.Pitch;
    const int count = s.Targets;
    TValue* key = s.Key.data();
    int* from = s.From.data();
    TValue* offset = s.Offset.data();
    TValue* u = s.SourcePotential.data();
    TValue* v = s.TargetPotential.data();
    for (int j = 0; j < count; ++j) key[j] = Beyond;
    int* live = s.Live.data();
    for (int b = 0; b < count / Block; ++b) live[b] = Block;
    int settled = 0;
    int source = s0;
    TValue reach = 0;
    int sink = -1;
    for (;;) {
      const TEntry* row = costs + static_cast<std::size_t>(source) * pitch;
      const TValue base = 2 * (reach - u[source]);
      TLeast least;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
      if constexpr (W == 8)
        least = RelaxAvx512(row, s.Flip, source, base, key, from, offset, live, count);
      else
#endif
        least = Relax<TEntry, W, G>(row, s.Flip, source, base, key, from, offset, live, count);
      if (least.Key >= Beyond) {
        s.FailedSource = s0;
        s.FailedSettled = settled;
        return false;
      }
      const int j = least.At;
      reach = least.Key >> 1;
      s.Distance[static_cast<std::size_t>(j)] = reach;
      key[j] = Beyond;
      offset[j] = -Aside;
      --live[j / Block];
      s.Settled[static_cast<std::size_t>(settled++)] = j;
      if ((least.Key & 1) == 0) {
        sink = j;
        break;
      }
      source = s.SourceOfTarget[static_cast<std::size_t>(j)];
    }
    u[s0] += reach;
    for (int k = 0; k < settled; ++k) {
      const int j = s.Settled[static_cast<std::size_t>(k)];
      const TValue lift = reach - s.Distance[static_cast<std::size_t>(j)];
      v[j] -= lift;
      if (j != sink) u[s.SourceOfTarget[static_cast<std::size_t>(j)]] += lift;
    }
    for (int j = sink;;) {
      const int i = from[j];
      const int previous = s.TargetOfSource[static_cast<std::size_t>(i)];
      s.SourceOfTarget[static_cast<std::size_t>(j)] = i;
      s.TargetOfSource[static_cast<std::size_t>(i)] = j;
      if (i == s0) break;
      j = previous;
    }
    for (int k = 0; k < settled; ++k) {
      const int j = s.Settled[static_cast<std::size_t>(k)];
      offset[j] = 2 * v[j] - 1;
    }
    return true;
  }

  // A whole solve: the start, then a search for every source left free. The matched
  // sources' u is set from their match first (the start keeps only v for them).
  template <typename TEntry, int W, int G>
  static __attribute__((always_inline)) bool Run(TShortestPathSolver& s) {
    const TEntry* costs = Costs<TEntry>(s);
    if (s.Sources == s.Targets && !s.Sparse) {
      StartSquare<TEntry, W>(s);
      for (int i = 0; i < s.Sources; ++i) {
        const int j = s.TargetOfSource[static_cast<std::size_t>(i)];
        s.SourcePotential[static_cast<std::size_t>(i)] =
            j < 0 ? 0
                  : Doubled(costs[static_cast<std::size_t>(i) * s.Pitch + static_cast<std::size_t>(j)], s.Flip) / 2 -
                        s.TargetPotential[static_cast<std::size_t>(j)];
      }
    } else {
      ReduceRows<TEntry, W>(s);
    }
    for (const int i : s.FreeSources)
      if (!Join<TEntry, W, G>(s, i)) return false;
    return true;
  }
};

template <>
const std::int32_t* TShortestPathKernels::Costs<std::int32_t>(const TShortestPathSolver& solver) {
  return solver.Narrow;
}
template <>
const std::int64_t* TShortestPathKernels::Costs<std::int64_t>(const TShortestPathSolver& solver) {
  return solver.WideCosts.get();
}

namespace {

// A version of the whole solve for each target and copy; the package runs on any x86-64.
// The AVX-512 version also takes the 256-bit forms of its masked operations (VL, BW, DQ:
// every processor with AVX-512 since 2017 has them).
using TRun = bool (*)(TShortestPathSolver&);
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target(Avx512Features))) bool RunNarrowAvx512(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<std::int32_t, 8, 2>(s);
}
__attribute__((target(Avx512Features))) bool RunWideAvx512(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<std::int64_t, 8, 2>(s);
}
__attribute__((target("avx2"))) bool RunNarrowAvx2(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<std::int32_t, 4, 2>(s);
}
__attribute__((target("avx2"))) bool RunWideAvx2(TShortestPathSolver& s) {
  return TShortestPathKernels::Run<std::int64_t, 4, 2>(s);
}
#endif
bool RunNarrowPlain(TShortestPathSolver& s) { return TShortestPathKernels::Run<std::int32_t, 1, 1>(s); }
bool RunWidePlain(TShortestPathSolver& s) { return TShortestPathKernels::Run<std::int64_t, 1, 1>(s); }

bool Avx512() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
#else
  return false;
#endif
}
bool Avx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

TRun RunFor(TScanVersion version, bool wide) {
  if (version == TScanVersion::Widest) version = Avx512() ? TScanVersion::Avx512 : Avx2() ? TScanVersion::Avx2 : TScanVersion::Plain;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (version == TScanVersion::Avx512) return wide ? RunWideAvx512 : RunNarrowAvx512;
  if (version == TScanVersion::Avx2) return wide ? RunWideAvx2 : RunNarrowAvx2;
#endif
  return wide ? RunWidePlain : RunNarrowPlain;
}

}  // namespace

bool TShortestPathSolver::Runs(TScanVersion version) {
  switch (version) {
    case TScanVersion::Avx512: return Avx512();
    case TScanVersion::Avx2: return Avx2();
    case TScanVersion::Widest:
    case TScanVersion::Plain: return true;
  }
  return false;
}

TShortestPathSolver::TShortestPathSolver(const TProblem& problem, TScanVersion version)
    : Problem(problem), Version(Runs(version) ? version : TScanVersion::Widest) {
  Transposed = problem.Rows > problem.Columns;
  Maximum = problem.Type == TProblemType::Maximum;
  Sparse = problem.HasForbidden();
  Sources = std::min(problem.Rows, problem.Columns);
  Targets = std::max(problem.Rows, problem.Columns);
  if (Sources == 0) return;
  BuildCosts();
  const auto targets = static_cast<std::size_t>(Targets);
  SourcePotential.resize(static_cast<std::size_t>(Sources));
  TargetPotential.resize(targets);
  TargetOfSource.resize(static_cast<std::size_t>(Sources));
  SourceOfTarget.resize(targets);
  Key.resize(targets);
  From.resize(targets);
  Offset.resize(targets);
  Distance.resize(targets);
  Settled.resize(targets);
  Live.resize(targets / Block + 1);
  FreeSources.reserve(static_cast<std::size_t>(Sources));
}

// The costs as the scans read them: each source's over the targets, contiguous. A problem
// with no more rows than columns and no forbidden cell is read where it stands (fresh
// memory is costly to touch: a copy of 20 000 x 20 000 cells takes seconds to fault in).
// Tall problems are transposed in tiles, so that both the reads and the writes stay within
// a few pages at a time; forbidden cells need the wide copy, whose Absent no entry reaches.
void TShortestPathSolver::BuildCosts() {
  const std::size_t cells = static_cast<std::size_t>(Sources) * static_cast<std::size_t>(Targets);
  const std::int32_t* entries = Problem.Entries.data();
  Pitch = static_cast<std::size_t>(Targets);
  if (!Sparse) {
    Flip = Maximum ? -1 : 0;
    if (!Transposed) {
      Narrow = entries;
      return;
    }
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
    return;
  }
  Flip = 0;
  const std::int32_t flip = Maximum ? -1 : 0;
  WideCosts.reset(new std::int64_t[cells]);
  std::int64_t* out = WideCosts.get();
  for (int i = 0; i < Sources; ++i) {
    std::int64_t* row = out + static_cast<std::size_t>(i) * Pitch;
    for (int j = 0; j < Targets; ++j) {
      const std::size_t index = Transposed ? Problem.Index(j, i) : Problem.Index(i, j);
      row[j] = Problem.Forbidden[index] ? Absent : 2 * TValue{entries[index] ^ flip};
    }
  }
}

TSolution TShortestPathSolver::Solve() {
  FailedSource = -1;
  FailedSettled = 0;
  if (Sources > 0) {
    std::fill(SourcePotential.begin(), SourcePotential.end(), 0);
    std::fill(TargetPotential.begin(), TargetPotential.end(), 0);
    std::fill(TargetOfSource.begin(), TargetOfSource.end(), -1);
    std::fill(SourceOfTarget.begin(), SourceOfTarget.end(), -1);
    std::fill(Offset.begin(), Offset.end(), 0);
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
    const int j = TargetOfSource[static_cast<std::size_t>(i)];
    const int row = Transposed ? j : i;
    const int column = Transposed ? i : j;
    solution.ColumnOfRow[static_cast<std::size_t>(row)] = column;
    solution.RowOfColumn[static_cast<std::size_t>(column)] = row;
    solution.Total += Problem.At(row, column);
    const TValue u = SourcePotential[static_cast<std::size_t>(i)];
    sourcePotential[static_cast<std::size_t>(i)] = Maximum ? -u - 1 : u;
  }
  for (int j = 0; j < Targets && Sources > 0; ++j) {
    const TValue v = TargetPotential[static_cast<std::size_t>(j)];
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
  for (int k = 0; k < FailedSettled; ++k) {
    const int j = Settled[static_cast<std::size_t>(k)];
    solution.Hall.Partners.push_back(j);
    solution.Hall.Lines.push_back(SourceOfTarget[static_cast<std::size_t>(j)]);
  }
  std::sort(solution.Hall.Lines.begin(), solution.Hall.Lines.end());
  std::sort(solution.Hall.Partners.begin(), solution.Hall.Partners.end());
  return solution;
}
