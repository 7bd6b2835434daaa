// The reduction: rows, then columns, with MaxToMin fused in when maximising.
//
// Maximising, the least Value of row r after MaxToMin is m - (the row's largest entry),
// m the largest of all, so the row reduction leaves (the row's largest entry) - v: m
// cancels out. Each column is then finished while it is at hand: it loses its row's least
// Value, then its own. The loops over a column are kept apart and simple so that they
// vectorise; they are also built for AVX2 and AVX-512, picked at load time
// (HUNGARIAN_WIDE_CLONES).
#include <bit>
#include <limits>

#include "internal.h"
#include "method.h"

namespace solver_detail {

namespace {

HUNGARIAN_WIDE_CLONES void FoldLeast(const TCell* __restrict cells, TValue* __restrict least, int bound) {
  for (int r = 1; r < bound; ++r) least[r] = cells[r].Value < least[r] ? cells[r].Value : least[r];
}
HUNGARIAN_WIDE_CLONES void FoldLargest(const TCell* __restrict cells, TValue* __restrict largest, int bound) {
  for (int r = 1; r < bound; ++r) largest[r] = cells[r].Value > largest[r] ? cells[r].Value : largest[r];
}

// The column's least Value once each row's least has been taken off (minimising:
// v - least; maximising: largest - v), without writing it: ReduceColumnWord writes.
HUNGARIAN_WIDE_CLONES TValue LeastAfterRows(const TCell* __restrict cells, const TValue* __restrict rowReference,
                                            int bound, bool maximum) {
  TValue least = std::numeric_limits<TValue>::max();
  if (maximum) {
    for (int r = 1; r < bound; ++r) {
      const TValue value = rowReference[r] - cells[r].Value;
      least = value < least ? value : least;
    }
  } else {
    for (int r = 1; r < bound; ++r) {
      const TValue value = cells[r].Value - rowReference[r];
      least = value < least ? value : least;
    }
  }
  return least;
}

// Rows from..to-1 of the column, all within one word of 64, reduced: less their rows'
// least Values as LeastAfterRows takes them, then less the column's `least`. Returns that
// word of the column's zeros.
HUNGARIAN_WIDE_CLONES std::uint64_t ReduceColumnWord(TCell* __restrict cells, const TValue* __restrict rowReference,
                                                     TValue least, bool maximum, int from, int to) {
  std::uint64_t word = 0;
  if (maximum) {
    for (int r = from; r < to; ++r) {
      const TValue value = rowReference[r] - cells[r].Value - least;
      cells[r].Value = value;
      word |= static_cast<std::uint64_t>(value == 0) << (r & 63);
    }
  } else {
    for (int r = from; r < to; ++r) {
      const TValue value = cells[r].Value - rowReference[r] - least;
      cells[r].Value = value;
      word |= static_cast<std::uint64_t>(value == 0) << (r & 63);
    }
  }
  return word;
}

}  // namespace

void Reduce(const TTableauView& tableau, bool maximum, TValue* rowReference, TBits* columnZeros,
            int* zerosInColumn, TValue* columnLeast) {
  const int bound = tableau.Order + 1;
  if (bound <= 1) return;
  for (int r = 1; r < bound; ++r) rowReference[r] = tableau.At(1, r).Value;
  for (int c = 2; c < bound; ++c) {
    if (maximum)
      FoldLargest(tableau.Column(c), rowReference, bound);
    else
      FoldLeast(tableau.Column(c), rowReference, bound);
  }
  const int used = (bound + 63) >> 6;
  for (int c = 1; c < bound; ++c) {
    TCell* cells = tableau.Column(c);
    const TValue least = LeastAfterRows(cells, rowReference, bound, maximum);
    if (columnLeast != nullptr) columnLeast[c] = least;
    // The column's zeros, a word of 64 rows at a time.
    int zeros = 0;
    for (int w = 0; w < used; ++w) {
      const int from = w == 0 ? 1 : w * 64;
      const int to = w * 64 + 64 < bound ? w * 64 + 64 : bound;
      const std::uint64_t word = ReduceColumnWord(cells, rowReference, least, maximum, from, to);
      if (columnZeros != nullptr) columnZeros[c][w] = word;
      zeros += std::popcount(word);
    }
    if (zerosInColumn != nullptr) zerosInColumn[c] = zeros;
  }
}

}  // namespace solver_detail
