// Small helpers for the texts of hungarian-solve: joining pieces into one string, and a
// count with its noun in the right Russian form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Joins the parts into one text. (Chains of std::string "+" trip a false -Wrestrict
// warning of GCC 12 at -O3.)
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// The form of a Russian noun that goes with `count`: `one` for 1, 21, 31, ... (but not
// 11, 111, ...), `few` for 2-4, 22-24, ... (but not 12-14, 112-114, ...), `many` for the
// rest, 0 included. The caller gives the three forms in the case the sentence needs:
// "ячейка", "ячейки", "ячеек" after a bare count; "строки", "строк", "строк" after
// "после"; "ячейке", "ячейки", "ячеек" after "по".
inline std::string_view PluralForm(std::uint64_t count, std::string_view one, std::string_view few,
                                   std::string_view many) {
  const std::uint64_t lastTwo = count % 100;
  const std::uint64_t last = count % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

// The count and its noun: CountOf(2, "ячейка", "ячейки", "ячеек") is "2 ячейки".
inline std::string CountOf(std::uint64_t count, std::string_view one, std::string_view few,
                           std::string_view many) {
  return Cat(std::to_string(count), " ", PluralForm(count, one, few, many));
}
