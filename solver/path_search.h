// The one shortest-augmenting-path search of the solver: a free source joined to the
// matching along an alternating path of least reduced length, by Dijkstra's algorithm
// over the targets, one vectorised pass over the targets per target settled. The
// shortest-path solver (shortest_paths.cpp) runs it over 32-bit entries, and the window's
// finish (augmenting.cpp) over its tableau's Values; each brings its own start, its own
// reader of a source's costs and its own bounds, which keep every key of a search within
// the ranges stated at Relax.
//
// The state is a TPathState: potentials u per source and v per target, with the reduced
// cost d = c - u - v of 0 or more at every allowed cell and 0 on every matched one, the
// matching, and the search's arrays.
//
// A reader of a source's costs (TRow below stands for one) has
//   static constexpr bool Masked;             // whether some cells are forbidden
//   static constexpr bool SkipSettledBlocks;  // whether a step looks for blocks of
//                                             // targets all settled, to pass them by
//   template <int W> Lanes<W>(j)              // (c << KindBits) at targets j..j+W-1
//   One(j)                                    // the same at target j alone
//   Lanes512(j)                               // Lanes<8>(j) as an AVX-512 register
//   and, when Masked: Forbidden(j), ForbiddenLanes<W>(j) (1 or 0 a lane) and
//   Allowed8(j) (a bit a lane, 1 where allowed), for j a multiple of 8 in the last two;
// and what gives the readers (TCosts) has KindBits (1 or 2: the bits of a key below the
// distance), InlineSteps (whether the AVX-512 step is built into the search, for short
// rows, or called, for long ones) and Row(source).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "path_state.h"
#include "shortest_paths.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HUNGARIAN_SEARCH_VERSIONS 1
// What the AVX-512 version of a search takes: the 256-bit forms of the masked operations
// too (VL, BW, DQ: every processor with AVX-512 since 2017 has them).
#define HUNGARIAN_AVX512_FEATURES "avx512f,avx512vl,avx512bw,avx512dq"
#endif

// The vector helpers below are always inlined into the per-target copies of a search, so
// the calling convention for wide vectors, which GCC warns may differ between targets,
// never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace solver_detail::search {

using TValue = std::int64_t;

constexpr TValue Beyond = TValue{1} << 60;  // the key of a target not reached, or settled
constexpr TValue Aside = TValue{1} << 61;   // minus the offset of a settled target
constexpr int Block = SearchBlock;
// The kind of a target, the last bits of its key: how a target at the least distance is
// preferred. Passed targets occur only where ties are taken depth first.
constexpr TValue FreeTarget = 0;
constexpr TValue MatchedTarget = 1;
constexpr TValue PassedTarget = 2;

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
// so that a step never reads past a source's last cost.
inline int VectorPart(int count) { return count / Block * Block; }

struct TLeast {
  TValue Key;
  int At;
};

// Which builds of the search the processor runs.
inline bool RunsAvx512() {
#if defined(HUNGARIAN_SEARCH_VERSIONS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
#else
  return false;
#endif
}
inline bool RunsAvx2() {
#if defined(HUNGARIAN_SEARCH_VERSIONS)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
inline bool Runs(TScanVersion version) {
  switch (version) {
    case TScanVersion::Avx512: return RunsAvx512();
    case TScanVersion::Avx2: return RunsAvx2();
    case TScanVersion::Widest:
    case TScanVersion::Plain: return true;
  }
  return false;
}
// Widest as the build it stands for on this processor; the others as they are.
inline TScanVersion Resolved(TScanVersion version) {
  if (version != TScanVersion::Widest) return version;
  return RunsAvx512() ? TScanVersion::Avx512 : RunsAvx2() ? TScanVersion::Avx2 : TScanVersion::Plain;
}

// The targets first..count-1 relaxed one at a time, after a step's vectors (or all of
// them, for the plain build): a target wins over `least` only with a smaller key, so the
// first of the least keys stays taken; with DepthFirst, a target whose key drops below
// `limit` is added to found.
template <bool DepthFirst, class TRow>
inline __attribute__((always_inline)) TLeast RelaxOneByOne(const TRow& row, int source, TValue base, TValue limit,
                                                          TValue* __restrict key, int* __restrict from,
                                                          const TValue* __restrict offset, int first, int count,
                                                          TLeast least, TValue* __restrict found, int& founds) {
  for (int j = first; j < count; ++j) {
    TValue via = base + row.One(j) - offset[j];
    if constexpr (TRow::Masked) via = row.Forbidden(j) ? Beyond : via;
    const bool shorter = via < key[j];
    const TValue lowered = shorter ? via : key[j];
    key[j] = lowered;
    from[j] = shorter ? source : from[j];
    if constexpr (DepthFirst)
      if (shorter && via < limit) found[founds++] = j;
    const bool better = lowered < least.Key;
    least.Key = better ? lowered : least.Key;
    least.At = better ? j : least.At;
  }
  return least;
}

// One step of a search: the paths through source `source`, whose keys at target j are
// base + (c(source, j) << KindBits) - offset[j], lower the targets' keys; returns the
// least key after it and, of the targets that have it, the first, and with DepthFirst
// adds to found (in increasing order) the targets whose key dropped below `limit`. A
// target's key is (its distance << KindBits) + its kind, so of the targets at the least
// distance a free one is taken, and a passed one last. offset[j] is (v_j << KindBits) -
// its kind for a target still to settle, and -Aside for a settled one, which puts every
// new key there above Beyond: its key (Beyond) never changes and is never taken while a
// key below Beyond is left. A forbidden cell's key is Beyond, which lowers nothing. So a
// step relaxes only allowed cells to targets still to settle, and a least key of Beyond
// or more says that nothing more is reachable. Each caller's bounds (at the head of its
// file) keep base + (c << KindBits) strictly within +-2^60 and every key of a target still
// to settle below Beyond, so a key formed with an Aside offset lies strictly between
// Beyond and 2^61 + 2^60: it never lowers a key, and no sum overflows.
// The targets go W at a time in G groups whose least keys are kept apart (so the
// comparisons of one do not wait on another), and the lanes are merged at the end; a lane
// keeps its first target of least key, and the merge takes the least (key, target). The
// last targets, after the vectors, go one at a time and win only with a smaller key.
// The targets brought below limit are rare (each at most once a search): the vectors
// only note that some were, and a second look at the keys and origins lists them.
template <bool DepthFirst, int W, int G, class TRow>
inline __attribute__((always_inline)) TLeast Relax(const TRow& row, int source, TValue base, TValue limit,
                                                  TValue* __restrict key, int* __restrict from,
                                                  const TValue* __restrict offset, const int* __restrict live,
                                                  int count, TValue* __restrict found, int& founds) {
  TLeast least{std::numeric_limits<TValue>::max(), 0};
  int first = 0;  // where the one-at-a-time part starts
  if constexpr (W > 1) {
    static_assert(Block % (W * G) == 0);
    using TLanes = typename TVector<W>::T;
    TLanes bestKey[G], bestAt[G], at[G];
    TLanes reached = TLanes{};
    for (int g = 0; g < G; ++g) {
      bestKey[g] = TLanes{} + std::numeric_limits<TValue>::max();
      bestAt[g] = TLanes{};
      at[g] = LaneNumbers<W>() + g * W;
    }
    first = VectorPart(count);
    for (int k = 0; k < first; k += G * W) {
      if (TRow::SkipSettledBlocks && live[k / Block] == 0) {  // every target of the block settled
        for (int g = 0; g < G; ++g) at[g] += G * W;
        continue;
      }
      for (int g = 0; g < G; ++g) {
        const int j = k + g * W;
        TLanes via = base + row.template Lanes<W>(j) - Load<W>(offset + j);
        if constexpr (TRow::Masked) via = row.template ForbiddenLanes<W>(j) != 0 ? TLanes{} + Beyond : via;
        TLanes lowered = Load<W>(key + j);
        const TLanes shorter = via < lowered;
        lowered = shorter ? via : lowered;
        Store<W>(key + j, lowered);
        if constexpr (DepthFirst) reached |= shorter & (via < limit);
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
    if constexpr (DepthFirst) {
      bool any = false;
      for (int i = 0; i < W; ++i) any = any || reached[i] != 0;
      if (any)  // a key lowered by this source (each source is taken once a search)
        for (int j = 0; j < first; ++j)
          if (key[j] < limit && from[j] == source) found[founds++] = j;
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
  return RelaxOneByOne<DepthFirst>(row, source, base, limit, key, from, offset, first, count, least, found, founds);
}

#if defined(HUNGARIAN_SEARCH_VERSIONS)
// GCC 12 takes the deliberately undefined first operand inside some AVX-512 intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#if !defined(__clang__)  // GCC's warning only: clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
// Relax written out in AVX-512 instructions, which the vector types above cannot say: the
// keys and origins are stored only in the lanes whose key dropped (masked stores), so a
// late step of a long search, which lowers few keys, writes almost nothing; a forbidden
// cell's lane is left out of the masks, and the targets brought below limit are
// compressed straight into found. Not inlined: a call per step from the AVX-512 version
// of a search. Decides exactly as Relax.
template <bool DepthFirst, class TRow>
__attribute__((target(HUNGARIAN_AVX512_FEATURES))) inline TLeast RelaxAvx512(
    const TRow& row, int source, TValue base, TValue limit, TValue* __restrict key, int* __restrict from,
    const TValue* __restrict offset, const int* __restrict live, int count, TValue* __restrict found,
    int& founds) {
  const __m512i bases = _mm512_set1_epi64(base);
  const __m512i limits = _mm512_set1_epi64(limit);
  const __m256i sources = _mm256_set1_epi32(source);
  const __m512i step = _mm512_set1_epi64(16);
  __m512i bestKey[2], bestAt[2], at[2];
  for (int g = 0; g < 2; ++g) {
    bestKey[g] = _mm512_set1_epi64(std::numeric_limits<TValue>::max());
    bestAt[g] = _mm512_setzero_si512();
    at[g] = _mm512_setr_epi64(8 * g, 8 * g + 1, 8 * g + 2, 8 * g + 3, 8 * g + 4, 8 * g + 5, 8 * g + 6, 8 * g + 7);
  }
  int count32 = founds;
  const int first = VectorPart(count);
  static_assert(Block == 16);
  for (int k = 0; k < first; k += 16) {
    if (TRow::SkipSettledBlocks && live[k / Block] == 0) {  // every target of the block settled
      for (int g = 0; g < 2; ++g) at[g] = _mm512_add_epi64(at[g], step);
      continue;
    }
    for (int g = 0; g < 2; ++g) {
      const int j = k + 8 * g;
      const __m512i via = _mm512_sub_epi64(_mm512_add_epi64(bases, row.Lanes512(j)), _mm512_loadu_si512(offset + j));
      const __m512i old = _mm512_loadu_si512(key + j);
      __mmask8 shorter;
      if constexpr (TRow::Masked)
        shorter = _mm512_mask_cmplt_epi64_mask(row.Allowed8(j), via, old);
      else
        shorter = _mm512_cmplt_epi64_mask(via, old);
      _mm512_mask_storeu_epi64(key + j, shorter, via);
      _mm256_mask_storeu_epi32(from + j, shorter, sources);
      if constexpr (DepthFirst) {
        const __mmask8 reached = _mm512_mask_cmplt_epi64_mask(shorter, via, limits);
        if (reached != 0) {
          _mm512_mask_compressstoreu_epi64(found + count32, reached, at[g]);
          count32 += __builtin_popcount(reached);
        }
      }
      const __m512i lowered = _mm512_mask_mov_epi64(old, shorter, via);
      const __mmask8 better = _mm512_cmplt_epi64_mask(lowered, bestKey[g]);
      bestKey[g] = _mm512_mask_mov_epi64(bestKey[g], better, lowered);
      bestAt[g] = _mm512_mask_mov_epi64(bestAt[g], better, at[g]);
      at[g] = _mm512_add_epi64(at[g], step);
    }
  }
  founds = count32;
  // The lanes merged as in Relax: as one number each, key * 2^16 + target, where the key
  // lies within +-2^46; else lane by lane.
  constexpr TValue Clamp = TValue{1} << 46;
  const __m512i clamps = _mm512_set1_epi64(Clamp);
  __m512i lanes = _mm512_set1_epi64(std::numeric_limits<TValue>::max());
  for (int g = 0; g < 2; ++g) {
    const __mmask8 small = _mm512_cmplt_epi64_mask(bestKey[g], clamps) &
                           _mm512_cmpgt_epi64_mask(bestKey[g], _mm512_set1_epi64(-Clamp));
    const __m512i packed = _mm512_or_si512(_mm512_slli_epi64(_mm512_mask_mov_epi64(clamps, small, bestKey[g]), 16),
                                           bestAt[g]);
    lanes = _mm512_min_epi64(lanes, packed);
  }
  const TValue merged = _mm512_reduce_min_epi64(lanes);
  TLeast least{std::numeric_limits<TValue>::max(), 0};
  if ((merged >> 16) < Clamp) {
    least = TLeast{merged >> 16, static_cast<int>(merged & 0xFFFF)};
  } else {
    alignas(64) TValue keys[16];
    alignas(64) TValue ats[16];
    for (int g = 0; g < 2; ++g) {
      _mm512_store_si512(keys + 8 * g, bestKey[g]);
      _mm512_store_si512(ats + 8 * g, bestAt[g]);
    }
    for (int i = 0; i < 16; ++i)
      if (keys[i] < least.Key || (keys[i] == least.Key && ats[i] < least.At))
        least = TLeast{keys[i], static_cast<int>(ats[i])};
  }
  return RelaxOneByOne<DepthFirst>(row, source, base, limit, key, from, offset, first, count, least, found, founds);
}
// RelaxAvx512 as a call of its own.
template <bool DepthFirst, class TRow>
__attribute__((target(HUNGARIAN_AVX512_FEATURES), noinline, flatten)) TLeast RelaxAvx512Apart(
    const TRow& row, int source, TValue base, TValue limit, TValue* __restrict key, int* __restrict from,
    const TValue* __restrict offset, const int* __restrict live, int count, TValue* __restrict found,
    int& founds) {
  return RelaxAvx512<DepthFirst>(row, source, base, limit, key, from, offset, live, count, found, founds);
}
#pragma GCC diagnostic pop
#endif

// The kind of target j in a key: free, matched, or matched and passed.
inline TValue Kind(const TPathState& s, int j) {
  return s.SourceOfTarget[static_cast<std::size_t>(j)] < 0 ? FreeTarget
         : s.Passed[static_cast<std::size_t>(j)] != 0     ? PassedTarget
                                                           : MatchedTarget;
}
// Brings target j's offset in step with its potential and kind.
template <int KindBits>
inline void SetOffset(TPathState& s, int j) {
  s.Offset[static_cast<std::size_t>(j)] =
      (TValue{1} << KindBits) * s.TargetPotential[static_cast<std::size_t>(j)] - Kind(s, j);
}

// A watcher that is told nothing.
struct TUnwatched {
  void operator()(const TPathState&, int, int, TValue) const {}
};

// Joins free source s0 to the matching along a cheapest alternating path: Dijkstra's
// algorithm over the targets, where settling a matched target continues the search
// from its source, until a free target is settled. Distances are relative to the start
// and the potentials are brought up to date once at the end, so that a step costs one
// pass (Relax). A path through a settled target's source is no shorter than that
// target's distance (reduced costs are >= 0 beyond the first cell), so a settled
// target's distance and origin are final, whichever of the targets at the least
// distance is taken. Returns false, with the settled targets in
// Settled[0..FailedSettled), when no free target is reachable.
// Of the targets at the least distance: a free one ends the search at once. Else, with
// DepthFirst (see shortest_paths.cpp on ties), the last ones the previous step reached at
// that distance (Stack), depth first, those not passed before those passed; else the
// first of least key (a new distance, or the targets reached at it before it was the
// least). Without DepthFirst, always the first of least key: the lowest target.
// `watch` is told (state, settled count, sink, the sink's distance D) when the path is
// found, before anything moves: Settled, Distance and From describe the search, the
// matching is still the one it started from.
// The new potentials: u_s0 += D, each settled target's v drops and its source's u rises
// by D - its distance; d stays >= 0 (a settled target was no farther than D, a target
// left was no nearer) and becomes 0 along the path. With DepthFirst, a target settled at
// D off the path is passed from then on; every other settled one is not.
template <bool DepthFirst, int W, int G, class TCosts, class TWatch>
inline __attribute__((always_inline)) bool Join(TPathState& s, TCosts& costs, int s0, const TWatch& watch) {
  constexpr int KindBits = TCosts::KindBits;
  constexpr TValue Unit = TValue{1} << KindBits;
  const int count = s.Targets;
  TValue* key = s.Key.data();
  int* from = s.From.data();
  TValue* offset = s.Offset.data();
  TValue* u = s.SourcePotential.data();
  TValue* v = s.TargetPotential.data();
  TValue* found = s.Found.data();
  int* stack = s.Stack.data();
  for (int j = 0; j < count; ++j) key[j] = Beyond;
  int* live = s.Live.data();
  for (int b = 0; b < count / Block; ++b) live[b] = Block;
  int settled = 0;
  int depth = 0;  // targets on the stack
  int source = s0;
  TValue reach = 0;
  TValue limit = std::numeric_limits<TValue>::min();  // the start's step stacks nothing
  int sink = -1;
  for (;;) {
    const auto row = costs.Row(source);
    const TValue base = Unit * (reach - u[source]);
    int founds = 0;
    TLeast least;
#if defined(HUNGARIAN_SEARCH_VERSIONS)
    if constexpr (W == 8 && TCosts::InlineSteps)
      least = RelaxAvx512<DepthFirst>(row, source, base, limit, key, from, offset, live, count, found, founds);
    else if constexpr (W == 8)
      least = RelaxAvx512Apart<DepthFirst>(row, source, base, limit, key, from, offset, live, count, found, founds);
    else
#endif
      least = Relax<DepthFirst, W, G>(row, source, base, limit, key, from, offset, live, count, found, founds);
    bool stacked = false;
    if constexpr (DepthFirst) {
      // The passed ones first, so that the others come off the stack before them.
      for (const TValue kind : {PassedTarget, MatchedTarget})
        for (int k = 0; k < founds; ++k) {
          const auto j = static_cast<int>(found[k]);
          if ((key[j] & (Unit - 1)) == kind) stack[depth++] = j;
        }
      stacked = depth > 0 && least.Key != Unit * reach + FreeTarget;
    }
    int j;
    if (stacked) {
      j = stack[--depth];
    } else {
      if (least.Key >= Beyond) {
        s.FailedSettled = settled;
        s.Settles += settled;
        return false;
      }
      j = least.At;
      reach = least.Key >> KindBits;
    }
    s.Distance[static_cast<std::size_t>(j)] = reach;
    key[j] = Beyond;
    offset[j] = -Aside;
    --live[j / Block];
    s.Settled[static_cast<std::size_t>(settled++)] = j;
    if (s.SourceOfTarget[static_cast<std::size_t>(j)] < 0) {
      sink = j;
      break;
    }
    source = s.SourceOfTarget[static_cast<std::size_t>(j)];
    if constexpr (DepthFirst) limit = Unit * reach + Unit;
  }
  s.Settles += settled;
  watch(s, settled, sink, reach);
  u[s0] += reach;
  for (int k = 0; k < settled; ++k) {
    const int j = s.Settled[static_cast<std::size_t>(k)];
    const TValue lift = reach - s.Distance[static_cast<std::size_t>(j)];
    v[j] -= lift;
    if (j != sink) u[s.SourceOfTarget[static_cast<std::size_t>(j)]] += lift;
    if constexpr (DepthFirst) s.Passed[static_cast<std::size_t>(j)] = lift == 0 ? 1 : 0;
  }
  for (int j = sink;;) {
    const int i = from[j];
    const int previous = s.TargetOfSource[static_cast<std::size_t>(i)];
    s.SourceOfTarget[static_cast<std::size_t>(j)] = i;
    s.TargetOfSource[static_cast<std::size_t>(i)] = j;
    if constexpr (DepthFirst) s.Passed[static_cast<std::size_t>(j)] = 0;
    if (i == s0) break;
    j = previous;
  }
  for (int k = 0; k < settled; ++k) SetOffset<KindBits>(s, s.Settled[static_cast<std::size_t>(k)]);
  return true;
}

}  // namespace solver_detail::search
