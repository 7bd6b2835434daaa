// Finishing a stalled calculation by shortest augmenting paths.
//
// The method is the shortest-augmenting-path form of the Hungarian algorithm (Kuhn and
// Munkres, in the O(N^3) organisation of Tomizawa 1971 and Jonker and Volgenant 1987):
// every column without a star is joined to the assignment along a path of least reduced
// cost, found by Dijkstra's algorithm with the potentials as the distance labels.
//
// It starts from what the single-zero rule and the adjustments reached: the matrix, whose
// Values are all 0 or more, and its stars, which stand on zeros. With both potentials at
// 0 the reduced cost Value - columnPotential - rowPotential is then 0 or more everywhere
// and 0 on every star, which is all the method needs. Each search step settles one row
// for good, so a search ends after at most N steps of O(N) each, and each search adds one
// star that stays: at most N searches, O(N^3) in all, whatever the numbers.
//
// At the end the potentials are subtracted from the matrix, so it stays the prepared
// matrix minus a constant per row and per column (the cheapest assignment stays the
// cheapest), every Value stays 0 or more, and every star stands on a zero: the stars are
// an assignment of least total.
//
// Magnitudes: after the preparation every Value is below 2^33 (2^41 with forbidden
// cells, see forbidden.cpp), and since the adjustments only lower the sum of all Values,
// none exceeds N^2 * 2^41 < 2^57 later. A potential moves by at most the length of the
// path found, and those lengths add up to the least total of the matrix the finish starts
// from, which is the least total of the prepared matrix less what the adjustments took
// off every total: at most N * 2^41 < 2^49. A distance is at most a Value plus two
// potentials. All stay below 2^58, so 64-bit arithmetic is exact, with room for the keys
// of the search: twice a distance plus 1, below 2^59, under the marks Beyond (2^60) and
// Aside (2^61), which a doubled Value plus twice a reach and a column potential, between
// -2^50 and 2^60, can neither overflow nor bring below Beyond (see RowKey).
#include <cstring>
#include <limits>
#include <utility>

#include "internal.h"
#include "method.h"

namespace solver_detail {

namespace {

// CrossMark on a zero, else BlankMark, looked up rather than branched on: where the zeros
// fall is unpredictable, and a sweep of mispredicted branches costs more than the rest of
// it (the compiler turns arithmetic on the comparison back into a branch).
constexpr char MarkOfZero[2] = {BlankMark, CrossMark};
char ZeroMark(TValue value) { return MarkOfZero[value == 0]; }

// A step of the search handles the rows in blocks of Block (a whole number of its
// vectors); the per-row arrays run to a whole number of blocks. The rows that are not
// rows of the matrix (0 and those from N + 1 on) take part as if settled.
constexpr int Block = 16;
constexpr int Padded = (MatrixSize + Block - 1) / Block * Block;
constexpr TValue Beyond = TValue{1} << 60;
constexpr TValue Aside = TValue{1} << 61;

}  // namespace

// The finish's bookkeeping, one per calculation that needs it. Arrays of scalars are left
// uninitialised by its allocation: each is written for the order before it is read.
struct TFinishState {
  explicit TFinishState(const TTableauView& tableau)
      : T(tableau), Storage(new TValue[static_cast<std::size_t>(tableau.Order + 1) * Padded + 8]) {
    // The copies start at a multiple of 64 bytes, as the vector loads prefer.
    const auto address = reinterpret_cast<std::uintptr_t>(Storage.get());
    DoubledValues = Storage.get() + ((64 - address % 64) % 64) / sizeof(TValue);
  }

  TTableauView T;
  TValue ColumnPotential[MatrixSize];
  TValue RowPotential[MatrixSize];
  TValue Distance[MatrixSize];     // a settled row's distance from the start of the search
  int VisitedColumns[MatrixSize];  // the start and the columns of the settled rows' stars
  int SettledRows[MatrixSize];

  // What the search keeps for each row r, at index r. A pending row's key is 2 * (its
  // least distance found so far) + (1 when it holds a star): of the rows at the least
  // distance a starless one has the least key. Distances are below 2^58 (see the top), so
  // the keys are below Beyond, where every key starts and every settled row's stays.
  alignas(64) TValue RowKey[Padded];
  alignas(64) TValue RowFrom[Padded];  // the column the path of that key comes from
  // 2 * RowPotential - (1 when starred) for a pending row: a path through column c has the
  // key 2 * (reach - ColumnPotential[c]) + 2 * Value - RowOffset. For the other rows
  // -Aside, which puts every such key above Beyond, so that they never change.
  alignas(64) TValue RowOffset[Padded];

  // Twice the Values of the columns the searches passed through, Padded per column,
  // packed (TCell also holds the mark) and padded with 0 so that a step reads whole
  // groups. A column is copied when a search first reaches it after ForgetValueCopies:
  // most searches pass through few.
  std::unique_ptr<TValue[]> Storage;
  TValue* DoubledValues;
  bool Copied[MatrixSize];

  // The pending rows in ascending order, for RelaxPending.
  int PendingRows[MatrixSize];
  // What an observer is told about the path joined last.
  TAugmentingPath Path;

  // The matrix changed (or a new finish starts): the copies must be made again.
  void ForgetValueCopies(int bound) {
    for (int c = 0; c < bound; ++c) Copied[c] = false;
  }

  const TValue* ColumnValues(int column, int bound) {
    TValue* copy = DoubledValues + static_cast<std::ptrdiff_t>(column) * Padded;
    if (!Copied[column]) {
      const TCell* cells = T.Column(column);
      copy[0] = 0;
      for (int r = 1; r < bound; ++r) copy[r] = 2 * cells[r].Value;
      for (int r = bound; r < Padded; ++r) copy[r] = 0;
      Copied[column] = true;
    }
    return copy;
  }
};

void TFinishStateDelete::operator()(TFinishState* state) const { delete state; }

namespace {

// The least key of a step and the row that has it.
struct TLeast {
  TValue Key;
  TValue Row;
};

// RowIndices.At[r] is r: where a step's argmin takes its rows from.
constexpr struct alignas(64) TRowIndices {
  TValue At[Padded];
  constexpr TRowIndices() : At() {
    for (int r = 0; r < Padded; ++r) At[r] = r;
  }
} RowIndices;

// W 64-bit integers handled as one vector; every operation is one instruction where the
// target's registers are as wide.
template <int W>
struct TVector;
typedef TValue TLanes4 __attribute__((vector_size(4 * sizeof(TValue))));
typedef TValue TLanes8 __attribute__((vector_size(8 * sizeof(TValue))));
template <>
struct TVector<4> {
  using T = TLanes4;
};
template <>
struct TVector<8> {
  using T = TLanes8;
};

// One step of the search: the paths through `column`, whose keys are `base` + doubled
// Value - offset, lower the rows' keys; rows 0..count-1 are visited, count a multiple of
// Block. Returns the least key and, of the rows that have it, the lowest.
// The rows go W at a time as one vector of W 64-bit integers (W = 8 for AVX-512, 4 for
// AVX2; a vector wider than the target's registers would be turned into slow code), in
// G groups whose argmins are kept apart, so that the comparisons of one do not wait for
// another. A lane keeps its first row of least key; the lanes are merged at the end.
// The step is one pass without branches. Always inlined, so that it is built for the
// target of each version of JoinColumn.
template <int W, int G>
inline __attribute__((always_inline)) TLeast RelaxThrough(const TValue* __restrict values, TValue column,
                                                          TValue base, TValue* __restrict key,
                                                          TValue* __restrict from,
                                                          const TValue* __restrict offset, int count) {
  static_assert(Block % (W * G) == 0 && W > 1);
  using TLanes = typename TVector<W>::T;
  TLanes bestKey[G], bestRow[G], rows[G];
  for (int g = 0; g < G; ++g) {
    bestKey[g] = TLanes{} + std::numeric_limits<TValue>::max();
    bestRow[g] = TLanes{};
    std::memcpy(&rows[g], RowIndices.At + g * W, sizeof rows[g]);
  }
  for (int k = 0; k < count; k += G * W)
    for (int g = 0; g < G; ++g) {
      const int at = k + g * W;
      TLanes value, shift, least, origin;
      std::memcpy(&value, values + at, sizeof value);
      std::memcpy(&shift, offset + at, sizeof shift);
      std::memcpy(&least, key + at, sizeof least);
      std::memcpy(&origin, from + at, sizeof origin);
      const TLanes viaColumn = base + value - shift;
      const TLanes shorter = viaColumn < least;
      least = (viaColumn & shorter) | (least & ~shorter);
      origin = (column & shorter) | (origin & ~shorter);
      std::memcpy(key + at, &least, sizeof least);
      std::memcpy(from + at, &origin, sizeof origin);
      const TLanes better = least < bestKey[g];
      bestKey[g] = (least & better) | (bestKey[g] & ~better);
      bestRow[g] = (rows[g] & better) | (bestRow[g] & ~better);
      rows[g] += G * W;
    }
  // The lanes merged as one number each, key * 256 + row, where the least key is below
  // 2^54 (as it is unless the Values are huge); else lane by lane.
  static_assert(Padded <= 256);
  constexpr TValue Clamp = TValue{1} << 54;
  TLanes lanes = TLanes{} + std::numeric_limits<TValue>::max();
  for (int g = 0; g < G; ++g) {
    const TLanes small = bestKey[g] < Clamp;
    const TLanes packed = (((bestKey[g] & small) | (Clamp & ~small)) << 8) | bestRow[g];
    const TLanes lower = packed < lanes;
    lanes = (packed & lower) | (lanes & ~lower);
  }
  TValue merged = lanes[0];
  for (int i = 1; i < W; ++i) merged = lanes[i] < merged ? lanes[i] : merged;
  if ((merged >> 8) < Clamp) return TLeast{merged >> 8, merged & 255};
  TLeast result{bestKey[0][0], bestRow[0][0]};
  for (int g = 0; g < G; ++g)
    for (int i = 0; i < W; ++i)
      if (bestKey[g][i] < result.Key || (bestKey[g][i] == result.Key && bestRow[g][i] < result.Row))
        result = TLeast{bestKey[g][i], bestRow[g][i]};
  return result;
}

// The same step a row at a time, for processors without 64-bit vector comparisons: it
// visits only the pending rows, pending[0..count-1] in ascending order.
inline TLeast RelaxPending(const TValue* __restrict values, TValue column, TValue base, TValue* __restrict key,
                           TValue* __restrict from, const TValue* __restrict offset, const int* __restrict pending,
                           int count) {
  TLeast result{std::numeric_limits<TValue>::max(), 0};
  for (int i = 0; i < count; ++i) {
    const int r = pending[i];
    const TValue viaColumn = base + values[r] - offset[r];
    const bool shorter = viaColumn < key[r];
    const TValue least = shorter ? viaColumn : key[r];
    key[r] = least;
    from[r] = shorter ? column : from[r];
    const bool better = least < result.Key;
    result.Key = better ? least : result.Key;
    result.Row = better ? r : result.Row;
  }
  return result;
}

// Joins column `start` to the assignment along a cheapest alternating path: Dijkstra's
// algorithm over the rows, where settling a starred row continues the search from its
// star's column, until a starless row is settled. Among rows at the same least distance
// a starless one is taken at once, which ends the search early on matrices with many
// equal costs; among equals otherwise the lowest row. Distances are kept relative to the
// start, and the potentials brought up to date once at the end, so a step costs one pass
// over the rows. A path through a settled row's column is no shorter than the distance
// of that row (reduced costs are 0 or more), and a settled row is set aside, so a
// row's key and origin stay as they were when it was settled.
template <int W, int G>
inline __attribute__((always_inline)) void JoinColumnBy(TFinishState& f, int start, TStars& stars, int bound,
                                                        TAugmentingPath* path) {
  const int count = (bound + Block - 1) / Block * Block;
  for (int r = 0; r < count; ++r) {
    f.RowKey[r] = Beyond;
    f.RowOffset[r] = -Aside;
  }
  for (int r = 1; r < bound; ++r) f.RowOffset[r] = 2 * f.RowPotential[r] - (stars.StarColumnOfRow[r] != 0 ? 1 : 0);
  int pending = 0;
  if constexpr (W == 1)
    for (int r = 1; r < bound; ++r) f.PendingRows[pending++] = r;
  int visited = 0;
  int settled = 0;
  f.VisitedColumns[visited++] = start;
  TValue reach = 0;  // the distance of the row settled last
  int column = start;
  for (;;) {
    const TValue* values = f.ColumnValues(column, bound);
    const TValue base = 2 * (reach - f.ColumnPotential[column]);
    TLeast least;
    if constexpr (W == 1)
      least = RelaxPending(values, column, base, f.RowKey, f.RowFrom, f.RowOffset, f.PendingRows, pending);
    else
      least = RelaxThrough<W, G>(values, column, base, f.RowKey, f.RowFrom, f.RowOffset, count);
    const int row = static_cast<int>(least.Row);
    if constexpr (W == 1) {
      int i = 0;
      while (f.PendingRows[i] != row) ++i;
      for (--pending; i < pending; ++i) f.PendingRows[i] = f.PendingRows[i + 1];
    }
    reach = least.Key >> 1;
    f.Distance[row] = reach;
    f.RowKey[row] = Beyond;
    f.RowOffset[row] = -Aside;
    f.SettledRows[settled++] = row;
    if ((least.Key & 1) == 0) break;  // starless
    column = stars.StarColumnOfRow[row];
    f.VisitedColumns[visited++] = column;
  }
  const int sink = f.SettledRows[settled - 1];
  // New potentials keep every reduced cost at 0 or more and bring the path to 0.
  f.ColumnPotential[start] += reach;
  for (int v = 1; v < visited; ++v) {
    const int c = f.VisitedColumns[v];
    f.ColumnPotential[c] += reach - f.Distance[stars.StarRowOfColumn[c]];
  }
  for (int s = 0; s < settled; ++s) {
    const int r = f.SettledRows[s];
    f.RowPotential[r] -= reach - f.Distance[r];
  }
  if (path != nullptr) {
    path->Reached = settled;
    for (int s = 0; s < settled; ++s) {
      const int r = f.SettledRows[s];
      path->ReachedRow[s] = r;
      path->ReachedFrom[s] = static_cast<int>(f.RowFrom[r]);
      path->ReachedStar[s] = stars.StarColumnOfRow[r];
      path->ReachedDistance[s] = f.Distance[r];
    }
  }
  // Move the stars along the path: each column on it takes the row it reached.
  int row = sink;
  int length = 0;
  for (;;) {
    const int c = static_cast<int>(f.RowFrom[row]);
    const int previous = stars.StarRowOfColumn[c];
    stars.StarRowOfColumn[c] = row;
    stars.StarColumnOfRow[row] = c;
    if (path != nullptr) {
      path->Column[length] = c;
      path->Row[length] = row;
    }
    ++length;
    if (c == start) break;
    row = previous;
  }
  if (path != nullptr) {
    // Walked from the sink back; told from the joined column on.
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
      std::swap(path->Column[i], path->Column[j]);
      std::swap(path->Row[i], path->Row[j]);
    }
    path->Length = length;
    path->Shift = reach;
  }
}

// A version of the search for each target, and the widest the processor has, picked when
// the first finish starts: the package runs on any x86-64. Without AVX2 the search goes a
// row at a time over the pending rows only (RelaxPending).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx512f"))) void JoinColumnAvx512(TFinishState& f, int start, TStars& stars, int bound,
                                                         TAugmentingPath* path) {
  JoinColumnBy<8, 2>(f, start, stars, bound, path);
}
__attribute__((target("avx2"))) void JoinColumnAvx2(TFinishState& f, int start, TStars& stars, int bound,
                                                     TAugmentingPath* path) {
  JoinColumnBy<4, 2>(f, start, stars, bound, path);
}
#endif
void JoinColumnPlain(TFinishState& f, int start, TStars& stars, int bound, TAugmentingPath* path) {
  JoinColumnBy<1, 1>(f, start, stars, bound, path);
}

using TJoinColumn = void (*)(TFinishState& f, int start, TStars& stars, int bound, TAugmentingPath* path);

// The version of the search for `version`, or nullptr when the processor cannot run it.
TJoinColumn JoinColumnFor(TSearchVersion version) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  const bool avx512 = __builtin_cpu_supports("avx512f");
  const bool avx2 = __builtin_cpu_supports("avx2");
  switch (version) {
    case TSearchVersion::Widest: return avx512 ? JoinColumnAvx512 : avx2 ? JoinColumnAvx2 : JoinColumnPlain;
    case TSearchVersion::Avx512: return avx512 ? JoinColumnAvx512 : nullptr;
    case TSearchVersion::Avx2: return avx2 ? JoinColumnAvx2 : nullptr;
    case TSearchVersion::Plain: return JoinColumnPlain;
  }
  return nullptr;
#else
  return version == TSearchVersion::Widest || version == TSearchVersion::Plain ? JoinColumnPlain : nullptr;
#endif
}

// A column's Values less its potential and each row's: a sweep that vectorises.
HUNGARIAN_WIDE_CLONES void SubtractPotentials(TCell* __restrict cells, TValue columnPotential,
                                              const TValue* __restrict rowPotential, int bound) {
  for (int r = 1; r < bound; ++r) cells[r].Value -= columnPotential + rowPotential[r];
}

// The marks of a finished calculation in one column: StarMark on its star (if it has one),
// CrossMark on its other zeros, BlankMark elsewhere.
void MarkColumn(TCell* cells, int starRow, int bound) {
  for (int r = 1; r < bound; ++r) cells[r].Mark = ZeroMark(cells[r].Value);
  if (starRow != 0) cells[starRow].Mark = StarMark;
}

void BlankLineMarks(const TTableauView& tableau) {
  for (int i = 0; i <= tableau.Order; ++i) {
    tableau.At(0, i).Mark = BlankMark;
    tableau.At(i, 0).Mark = BlankMark;
  }
}

// Takes the potentials into the matrix and sets them back to 0, and writes the marks of
// `stars` as WriteFinalMarks does, in the same sweep: reduced costs and therefore every
// later decision stay exactly what they were.
void ApplyPotentials(TFinishState& f, const TStars& stars, int bound) {
  for (int c = 1; c < bound; ++c) {
    SubtractPotentials(f.T.Column(c), f.ColumnPotential[c], f.RowPotential, bound);
    MarkColumn(f.T.Column(c), stars.StarRowOfColumn[c], bound);
  }
  for (int i = 0; i < bound; ++i) {
    f.ColumnPotential[i] = 0;
    f.RowPotential[i] = 0;
  }
  BlankLineMarks(f.T);
}

}  // namespace

bool TWindowLoop::UseSearchVersion(TSearchVersion version) {
  if (JoinColumnFor(version) == nullptr) return false;
  version_ = version;
  return true;
}

// Unwatched, the potentials go into the matrix once at the end. Watched, they go in after
// every path, so that the observer sees the matrix each path leaves; the Values are the
// same integers either way, and so is every decision of the searches.
void TWindowLoop::Finish(TStars& stars, TCalculationObserver* observer) {
  const int bound = tableau_.Order + 1;
  if (!finisher_) finisher_.reset(new TFinishState(tableau_));
  TFinishState& f = *finisher_;
  for (int i = 0; i < bound; ++i) {
    f.ColumnPotential[i] = 0;
    f.RowPotential[i] = 0;
  }
  f.ForgetValueCopies(bound);
  const TJoinColumn joinColumn = JoinColumnFor(version_);
  if (observer != nullptr) {
    WriteFinalMarks(tableau_, stars);
    observer->FreeZerosStarred();
  }
  bool shifted = false;
  for (int c = 1; c < bound; ++c)
    if (stars.StarRowOfColumn[c] == 0) {
      shifted = true;
      if (observer == nullptr) {
        joinColumn(f, c, stars, bound, nullptr);
        continue;
      }
      joinColumn(f, c, stars, bound, &f.Path);
      ApplyPotentials(f, stars, bound);
      f.ForgetValueCopies(bound);
      observer->PathAugmented(f.Path);
    }
  if (observer != nullptr) return;  // the marks stand: written before each hook
  if (shifted)
    ApplyPotentials(f, stars, bound);
  else
    WriteFinalMarks(tableau_, stars);
}

void WriteFinalMarks(const TTableauView& tableau, const TStars& stars) {
  const int bound = tableau.Order + 1;
  BlankLineMarks(tableau);
  for (int c = 1; c < bound; ++c) MarkColumn(tableau.Column(c), stars.StarRowOfColumn[c], bound);
}

}  // namespace solver_detail
