// Finishing a stalled calculation by shortest augmenting paths.
//
// The method is the shortest-augmenting-path form of the Hungarian algorithm (Kuhn and
// Munkres, in the O(N^3) organisation of Tomizawa 1971 and Jonker and Volgenant 1987):
// every column without a star is joined to the assignment along a path of least reduced
// cost, found by Dijkstra's algorithm with the potentials as the distance labels. The
// search is the solver's one (path_search.h), which the shortest-path solver runs too:
// here over the tableau's Values, the columns its sources and the rows its targets. Of
// the rows at the least distance it takes a starless one, else the lowest (the shortest-
// path solver goes depth first through ties instead): the paths the window shows are the
// ones this rule finds.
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
// cells, see TWindowCalculation::Load in window_method.cpp), and since the adjustments
// only lower the sum of all Values, none exceeds N^2 * 2^41 < 2^57 later. A potential
// moves by at most the length of the path found, and those lengths add up to the least total of the matrix the finish starts
// from, which is the least total of the prepared matrix less what the adjustments took
// off every total: at most N * 2^41 < 2^49. A distance is at most a Value plus two
// potentials. All stay below 2^58, so 64-bit arithmetic is exact, with room for the keys
// of the search: twice a distance plus 1 (the kind of the row, KindBits = 1), below 2^59,
// under the marks Beyond (2^60) and Aside (2^61); the part of a key a column gives,
// 2 * (reach - column potential + Value), lies between -2^50 and 2^60, as Relax requires.
#include <algorithm>

#include "internal.h"
#include "method.h"
#include "path_search.h"

namespace solver_detail {

namespace {

using namespace search;

// CrossMark on a zero, else BlankMark, looked up rather than branched on: where the zeros
// fall is unpredictable, and a sweep of mispredicted branches costs more than the rest of
// it (the compiler turns arithmetic on the comparison back into a branch).
constexpr char MarkOfZero[2] = {BlankMark, CrossMark};
char ZeroMark(TValue value) { return MarkOfZero[value == 0]; }

}  // namespace

// The finish's bookkeeping, one per calculation that needs it. The searches see the
// tableau's columns 1..N as sources 0..N-1 and its rows 1..N as targets 0..N-1, and Count
// targets in all: N rounded up to a whole number of blocks, so that every step of a search
// goes in whole vectors. The targets from N on stand for no row: their offset is -Aside for
// good, which keeps them out of every search as if settled.
struct TFinishState {
  explicit TFinishState(const TTableauView& tableau)
      : T(tableau),
        Order(tableau.Order),
        Count((tableau.Order + Block - 1) / Block * Block),
        Storage(new TValue[static_cast<std::size_t>(tableau.Order) * static_cast<std::size_t>(Count) + 8]) {
    Paths.Resize(Order, Count);
    // The copies start at a multiple of 64 bytes, as the vector loads prefer, and so does
    // each column's, Count values (a whole number of blocks of 16) apart.
    const auto address = reinterpret_cast<std::uintptr_t>(Storage.get());
    DoubledValues = Storage.get() + ((64 - address % 64) % 64) / sizeof(TValue);
  }

  TTableauView T;
  int Order;
  int Count;
  TPathState Paths;

  // Twice the Values of the columns the searches passed through, Count per column,
  // packed (TCell also holds the mark) and padded with 0. A column is copied when a search
  // first reaches it after ForgetValueCopies: most searches pass through few.
  std::unique_ptr<TValue[]> Storage;
  TValue* DoubledValues;
  bool Copied[MatrixSize];

  // What an observer is told about the path joined last.
  TAugmentingPath Path;

  // The matrix changed (or a new finish starts): the copies must be made again.
  void ForgetValueCopies() {
    for (int c = 0; c < Order; ++c) Copied[c] = false;
  }

  // Source `source`'s (column source + 1's) doubled Values over the targets.
  const TValue* ColumnValues(int source) {
    TValue* copy = DoubledValues + static_cast<std::ptrdiff_t>(source) * Count;
    if (!Copied[source]) {
      const TCell* cells = T.Column(source + 1) + 1;
      for (int t = 0; t < Order; ++t) copy[t] = 2 * cells[t].Value;
      for (int t = Order; t < Count; ++t) copy[t] = 0;
      Copied[source] = true;
    }
    return copy;
  }

  // The potentials back to 0 and the offsets in step with them and with the stars.
  void ClearPotentials() {
    std::fill(Paths.SourcePotential.begin(), Paths.SourcePotential.end(), 0);
    std::fill(Paths.TargetPotential.begin(), Paths.TargetPotential.end(), 0);
    for (int t = 0; t < Order; ++t) SetOffset<1>(Paths, t);
    for (int t = Order; t < Count; ++t) Paths.Offset[static_cast<std::size_t>(t)] = -Aside;
  }
};

void TFinishStateDelete::operator()(TFinishState* state) const { delete state; }

namespace {

// A column's doubled Values as the searches read them: a key's last bit is the kind of its
// row (starless or starred), so the keys are 2 * distance + kind.
struct TDoubledRow {
  static constexpr bool Masked = false;
  // A column is at most 13 blocks long: looking for settled blocks costs more than it saves.
  static constexpr bool SkipSettledBlocks = false;
  const TValue* Values;

  template <int W>
  __attribute__((always_inline)) typename TVector<W>::T Lanes(int j) const {
    return Load<W>(Values + j);
  }
  TValue One(int j) const { return Values[j]; }
#if defined(HUNGARIAN_SEARCH_VERSIONS)
  __attribute__((target(HUNGARIAN_AVX512_FEATURES), always_inline)) __m512i Lanes512(int j) const {
    return _mm512_load_si512(Values + j);
  }
#endif
};
struct TTableauCosts {
  static constexpr int KindBits = 1;
  // A step is short, so a call per step shows: the step is built into the search.
  static constexpr bool InlineSteps = true;
  TFinishState& F;
  TDoubledRow Row(int source) const { return TDoubledRow{F.ColumnValues(source)}; }
};

// Tells the observer's record (when there is one) the search that found a path, in the
// tableau's numbering, before the stars move along it.
struct TPathRecorder {
  TAugmentingPath* Path;
  int Start;

  void operator()(const TPathState& s, int settled, int sink, TValue reach) const {
    if (Path == nullptr) return;
    TAugmentingPath& path = *Path;
    path.Reached = settled;
    for (int k = 0; k < settled; ++k) {
      const int t = s.Settled[static_cast<std::size_t>(k)];
      path.ReachedRow[k] = t + 1;
      path.ReachedFrom[k] = s.From[static_cast<std::size_t>(t)] + 1;
      path.ReachedStar[k] = s.SourceOfTarget[static_cast<std::size_t>(t)] + 1;
      path.ReachedDistance[k] = s.Distance[static_cast<std::size_t>(t)];
    }
    // The path walked from the sink back, each column to the row it reaches; told from the
    // joined column on.
    int length = 0;
    for (int t = sink;;) {
      const int c = s.From[static_cast<std::size_t>(t)];
      path.Column[length] = c + 1;
      path.Row[length] = t + 1;
      ++length;
      if (c == Start) break;
      t = s.TargetOfSource[static_cast<std::size_t>(c)];
    }
    std::reverse(path.Column, path.Column + length);
    std::reverse(path.Row, path.Row + length);
    path.Length = length;
    path.Shift = reach;
  }
};

// Joins column `source` + 1 to the assignment along a cheapest alternating path: the
// solver's one search (path_search.h) over the doubled Values, taking of the rows at the
// least distance a starless one, else the lowest. `path`, when given, is told the search.
template <int W, int G>
inline __attribute__((always_inline)) void JoinColumnBy(TFinishState& f, int source, TAugmentingPath* path) {
  TTableauCosts costs{f};
  Join<false, W, G>(f.Paths, costs, source, TPathRecorder{path, source});
}

// A version of the search for each target, and the widest the processor has: the package
// runs on any x86-64. The AVX-512 one is flattened, which builds its step (an inline
// function for AVX-512 only) into it.
#if defined(HUNGARIAN_SEARCH_VERSIONS)
__attribute__((target(HUNGARIAN_AVX512_FEATURES), flatten)) void JoinColumnAvx512(TFinishState& f, int source,
                                                                                  TAugmentingPath* path) {
  JoinColumnBy<8, 2>(f, source, path);
}
__attribute__((target("avx2"))) void JoinColumnAvx2(TFinishState& f, int source, TAugmentingPath* path) {
  JoinColumnBy<4, 2>(f, source, path);
}
#endif
void JoinColumnPlain(TFinishState& f, int source, TAugmentingPath* path) { JoinColumnBy<1, 1>(f, source, path); }

using TJoinColumn = void (*)(TFinishState& f, int source, TAugmentingPath* path);

// The version of the search for `version`, which the processor runs.
TJoinColumn JoinColumnFor(TScanVersion version) {
  switch (Resolved(version)) {
#if defined(HUNGARIAN_SEARCH_VERSIONS)
    case TScanVersion::Avx512: return JoinColumnAvx512;
    case TScanVersion::Avx2: return JoinColumnAvx2;
#endif
    default: return JoinColumnPlain;
  }
}

// A column's Values in rows 1..order (cells[0..order-1]) less its potential and each
// row's: a sweep that vectorises.
HUNGARIAN_WIDE_CLONES void SubtractPotentials(TCell* __restrict cells, TValue columnPotential,
                                              const TValue* __restrict rowPotential, int order) {
  for (int r = 0; r < order; ++r) cells[r].Value -= columnPotential + rowPotential[r];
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

// The searches' matching as stars (-1, no partner, becomes 0).
void CopyStars(const TPathState& s, int order, TStars& stars) {
  for (int i = 0; i < order; ++i) {
    stars.StarRowOfColumn[i + 1] = s.TargetOfSource[static_cast<std::size_t>(i)] + 1;
    stars.StarColumnOfRow[i + 1] = s.SourceOfTarget[static_cast<std::size_t>(i)] + 1;
  }
}

// Takes the potentials into the matrix and sets them back to 0, and writes the marks of
// `stars` as WriteFinalMarks does, in the same sweep: reduced costs and therefore every
// later decision stay exactly what they were.
void ApplyPotentials(TFinishState& f, const TStars& stars) {
  const TValue* u = f.Paths.SourcePotential.data();
  const TValue* v = f.Paths.TargetPotential.data();
  for (int c = 1; c <= f.Order; ++c) {
    SubtractPotentials(f.T.Column(c) + 1, u[c - 1], v, f.Order);
    MarkColumn(f.T.Column(c), stars.StarRowOfColumn[c], f.Order + 1);
  }
  f.ClearPotentials();
  BlankLineMarks(f.T);
}

}  // namespace

bool TWindowLoop::UseSearchVersion(TScanVersion version) {
  if (!Runs(version)) return false;
  version_ = version;
  return true;
}

// Unwatched, the potentials go into the matrix once at the end. Watched, they go in after
// every path, so that the observer sees the matrix each path leaves; the Values are the
// same integers either way, and so is every decision of the searches.
void TWindowLoop::Finish(TStars& stars, TCalculationObserver* observer) {
  const int order = tableau_.Order;
  if (!finisher_) finisher_.reset(new TFinishState(tableau_));
  TFinishState& f = *finisher_;
  TPathState& s = f.Paths;
  for (int i = 0; i < order; ++i) {
    s.TargetOfSource[static_cast<std::size_t>(i)] = stars.StarRowOfColumn[i + 1] - 1;
    s.SourceOfTarget[static_cast<std::size_t>(i)] = stars.StarColumnOfRow[i + 1] - 1;
  }
  std::fill(s.SourceOfTarget.begin() + order, s.SourceOfTarget.end(), -1);
  std::fill(s.Passed.begin(), s.Passed.end(), 0);
  f.ClearPotentials();
  f.ForgetValueCopies();
  const TJoinColumn joinColumn = JoinColumnFor(version_);
  if (observer != nullptr) {
    WriteFinalMarks(tableau_, stars);
    observer->FreeZerosStarred();
  }
  bool shifted = false;
  for (int i = 0; i < order; ++i)
    if (s.TargetOfSource[static_cast<std::size_t>(i)] < 0) {
      shifted = true;
      if (observer == nullptr) {
        joinColumn(f, i, nullptr);
        continue;
      }
      joinColumn(f, i, &f.Path);
      CopyStars(s, order, stars);
      ApplyPotentials(f, stars);
      f.ForgetValueCopies();
      observer->PathAugmented(f.Path);
    }
  if (observer != nullptr) return;  // the marks stand: written before each hook
  if (!shifted) {
    WriteFinalMarks(tableau_, stars);
    return;
  }
  CopyStars(s, order, stars);
  ApplyPotentials(f, stars);
}

void WriteFinalMarks(const TTableauView& tableau, const TStars& stars) {
  const int bound = tableau.Order + 1;
  BlankLineMarks(tableau);
  for (int c = 1; c < bound; ++c) MarkColumn(tableau.Column(c), stars.StarRowOfColumn[c], bound);
}

}  // namespace solver_detail
