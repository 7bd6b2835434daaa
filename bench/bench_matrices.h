// The six kinds of matrix the benchmark solves, from a fixed 64-bit linear congruential
// generator, so that bench/scipy_reference.py can rebuild exactly the same numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "matrices.h"

namespace bench {

inline constexpr int Order = 200;
inline constexpr std::uint64_t Seed = 20240601;

enum class TKind { Digits, Percent, Million, Int32, Equal, Product };

struct TKindName {
  TKind Kind;
  std::string_view Name;
};

inline constexpr std::array<TKindName, 6> Kinds{{
    {TKind::Digits, "random 0..9"},
    {TKind::Percent, "random 0..99"},
    {TKind::Million, "random 0..1000000"},
    {TKind::Int32, "random int32"},
    {TKind::Equal, "all equal"},
    {TKind::Product, "c = i*j"},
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

// Fills `costs` ([column][row], 1-based, as CostMatrix) row by row, left to right.
inline void MakeMatrix(TKind kind, int order, std::int32_t (&costs)[MatrixSize][MatrixSize]) {
  TGenerator generator(Seed);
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
      }
      costs[c][r] = value;
    }
}

}  // namespace bench
