// Problems built around ties, where the order in which a solver takes targets at equal
// distance decides how much it settles: a block of zeros, bridge rows beside it and rows
// that reach the block, with ones (or forbidden cells) everywhere else. large_bench and
// paths_adversary both draw from it.
//
// With n rows and D = n * BlockPercent / 100, K = (n - D) / 2: rows and columns 0..D-1
// are all zeros (the block); for k < K, bridge row D + k has zeros in columns D + k and
// D + K + k, and row D + K + k a zero in column D + k and, when Reach, in every column of
// the block. A row left over (n - D odd) is all ones. Then Extra columns of ones; a row
// of -1 everywhere first or last (Cheap); rows and columns reversed (Mirror); all
// entries negated to be maximised (Maximum); transposed (Tall).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "problem.h"

namespace bench {

enum class TCheapRow { None, First, Last };

struct TTies {
  int Order = 1000;
  int Extra = 1;
  int BlockPercent = 50;
  bool Reach = true;
  bool Forbid = false;  // the cells that would hold 1 forbidden, but for the extra columns
  TCheapRow Cheap = TCheapRow::None;
  bool Mirror = false;
  bool Maximum = false;
  bool Tall = false;
};

inline std::string Describe(const TTies& t) {
  std::string text = "ties " + std::to_string(t.Order) + " block " + std::to_string(t.BlockPercent) + "% extra " +
                     std::to_string(t.Extra);
  if (!t.Reach) text += " no-reach";
  if (t.Forbid) text += " forbidden";
  if (t.Cheap == TCheapRow::First) text += " cheap-first";
  if (t.Cheap == TCheapRow::Last) text += " cheap-last";
  if (t.Mirror) text += " mirrored";
  if (t.Maximum) text += " maximum";
  if (t.Tall) text += " tall";
  return text;
}

inline TProblem MakeTies(const TTies& t) {
  const int n = t.Order;
  const int d = std::clamp(n * t.BlockPercent / 100, 0, n);
  const int k = (n - d) / 2;
  const int columns = n + std::max(0, t.Extra);
  // 0 zero, 1 one, 2 forbidden (or one), 3 the cheap row's -1.
  std::vector<std::vector<std::int8_t>> cells(static_cast<std::size_t>(n),
                                              std::vector<std::int8_t>(static_cast<std::size_t>(columns), 2));
  for (int r = 0; r < n; ++r)
    for (int c = n; c < columns; ++c) cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 1;
  for (int r = 0; r < d; ++r)
    for (int c = 0; c < d; ++c) cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 0;
  for (int i = 0; i < k; ++i) {
    auto& bridge = cells[static_cast<std::size_t>(d + i)];
    bridge[static_cast<std::size_t>(d + i)] = bridge[static_cast<std::size_t>(d + k + i)] = 0;
    auto& reach = cells[static_cast<std::size_t>(d + k + i)];
    reach[static_cast<std::size_t>(d + i)] = 0;
    if (t.Reach)
      for (int c = 0; c < d; ++c) reach[static_cast<std::size_t>(c)] = 0;
  }
  for (int r = d + 2 * k; r < n; ++r) std::fill(cells[static_cast<std::size_t>(r)].begin(), cells[static_cast<std::size_t>(r)].end(), 1);
  if (t.Cheap != TCheapRow::None) {
    const std::vector<std::int8_t> cheap(static_cast<std::size_t>(columns), 3);
    cells.insert(t.Cheap == TCheapRow::First ? cells.begin() : cells.end(), cheap);
  }
  if (t.Mirror) {
    std::reverse(cells.begin(), cells.end());
    for (auto& row : cells) std::reverse(row.begin(), row.end());
  }
  TProblem p;
  p.Type = t.Maximum ? TProblemType::Maximum : TProblemType::Minimum;
  const int rows = static_cast<int>(cells.size());
  p.Rows = t.Tall ? columns : rows;
  p.Columns = t.Tall ? rows : columns;
  p.Entries.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  if (t.Forbid) p.Forbidden.resize(p.Entries.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int cell = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const std::int32_t value = cell == 0 ? 0 : cell == 3 ? -1 : 1;
      const std::size_t at = t.Tall ? p.Index(c, r) : p.Index(r, c);
      p.Entries[at] = t.Maximum ? -value : value;
      if (t.Forbid && cell == 2) p.Forbidden[at] = true;
    }
  return p;
}

}  // namespace bench
