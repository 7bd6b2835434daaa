// The kinds of matrix the benchmark solves, from a fixed 64-bit linear congruential
// generator, so that bench/scipy_reference.py can rebuild exactly the same numbers.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "matrices.h"

namespace bench {

inline constexpr int Order = 200;
inline constexpr std::uint64_t Seed = 20240601;

enum class TKind {
  Digits, Percent, Million, Int32, Equal, Product,
  Largest, OneToThree, Binary, ProductMod7, Distances,
};

struct TKindName {
  TKind Kind;
  std::string_view Name;
};

inline constexpr std::array<TKindName, 11> Kinds{{
    {TKind::Digits, "random 0..9"},
    {TKind::Percent, "random 0..99"},
    {TKind::Million, "random 0..1000000"},
    {TKind::Int32, "random int32"},
    {TKind::Equal, "all equal"},
    {TKind::Product, "c = i*j"},
    {TKind::Largest, "all 2147483647"},
    {TKind::OneToThree, "random 1..3"},
    {TKind::Binary, "random 0..1"},
    {TKind::ProductMod7, "c = i*j mod 7"},
    {TKind::Distances, "distances x 10^9"},
}};

// The high 32 bits of a 64-bit LCG with Knuth's MMIX constants.
class TGenerator {
 public:
  explicit TGenerator(std::uint64_t seed) : State(seed) {}
  std::uint32_t Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(State >> 32);
  }

 private:
  std::uint64_t State;
};

// The largest r with r * r <= s, exactly (the double square root can be one off).
inline std::uint64_t IntegerSquareRoot(std::uint64_t s) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(s)));
  while (r > 0 && r * r > s) --r;
  while ((r + 1) * (r + 1) <= s) ++r;
  return r;
}

// Row r and column c stand for points of the unit square with coordinates in steps of
// 10^-6 (the rows' points drawn first, then the columns'); the cost is their distance
// times 10^9, rounded down: at most 1 414 213 562, inside the 32-bit range. Integer
// arithmetic throughout, so that any other program computes the same numbers.
inline void MakeDistances(TGenerator& generator, int order, std::int32_t (&costs)[MatrixSize][MatrixSize]) {
  std::int64_t x[2][MatrixSize];
  std::int64_t y[2][MatrixSize];
  for (int side = 0; side < 2; ++side)
    for (int i = 1; i <= order; ++i) {
      x[side][i] = generator.Next() % 1000000;
      y[side][i] = generator.Next() % 1000000;
    }
  for (int r = 1; r <= order; ++r)
    for (int c = 1; c <= order; ++c) {
      const std::int64_t dx = x[0][r] - x[1][c];
      const std::int64_t dy = y[0][r] - y[1][c];
      const auto squared = static_cast<std::uint64_t>(dx * dx + dy * dy) * 1000000;
      costs[c][r] = static_cast<std::int32_t>(IntegerSquareRoot(squared));
    }
}

// Fills `costs` ([column][row], 1-based, as CostMatrix) row by row, left to right; the
// benchmark's matrices come from `Seed`, other seeds give other samples of the same kind.
inline void MakeMatrix(TKind kind, int order, std::int32_t (&costs)[MatrixSize][MatrixSize],
                       std::uint64_t seed = Seed) {
  TGenerator generator(seed);
  if (kind == TKind::Distances) {
    MakeDistances(generator, order, costs);
    return;
  }
  for (int r = 1; r <= order; ++r)
    for (int c = 1; c <= order; ++c) {
      std::int32_t value = 0;
      switch (kind) {
        case TKind::Digits: value = static_cast<std::int32_t>(generator.Next() % 10); break;
        case TKind::Percent: value = static_cast<std::int32_t>(generator.Next() % 100); break;
        case TKind::Million: value = static_cast<std::int32_t>(generator.Next() % 1000001); break;
        case TKind::Int32: value = static_cast<std::int32_t>(generator.Next()); break;
        case TKind::Equal: value = 7; break;
        case TKind::Product: value = c * r; break;
        case TKind::Largest: value = 2147483647; break;
        case TKind::OneToThree: value = static_cast<std::int32_t>(1 + generator.Next() % 3); break;
        case TKind::Binary: value = static_cast<std::int32_t>(generator.Next() % 2); break;
        case TKind::ProductMod7: value = c * r % 7; break;
        case TKind::Distances: break;
      }
      costs[c][r] = value;
    }
}

}  // namespace bench
