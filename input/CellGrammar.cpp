/*
 * Decides what one matrix cell holds, and whether a cell still arriving can yet become valid. A
 * complete cell is tried as a short decimal, then as a mark if admitted, and last by StrToInt. The
 * two prefix tests work on unfinished text and keep no state, so each call scans its prefix from
 * the start.
 */
#include "CellGrammar.h"

#include <algorithm>
#include <iterator>

#include "SysUtils.h"

namespace {

constexpr std::string_view kForbiddenMarks[] = {"-", "\xE2\x80\x94"};  // "-" and "—"

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsForbiddenMark(std::string_view cell) {
  const std::string_view mark = TrimBlanks(cell);
  return std::find(std::begin(kForbiddenMarks), std::end(kForbiddenMarks), mark) != std::end(kForbiddenMarks);
}

bool MayBecomeForbiddenMark(std::string_view prefix) {
  const std::size_t first = prefix.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  const std::string_view rest = prefix.substr(first);
  for (const std::string_view mark : kForbiddenMarks) {
    // Up to the mark's length a partial match counts, even one byte of the three-byte dash; beyond
    // it only blanks may follow, so "-  " passes and "- 1" does not.
    if (rest.size() <= mark.size() ? mark.starts_with(rest)
                                   : rest.starts_with(mark) && TrimBlanks(rest) == mark)
      return true;
  }
  return false;
}

bool CannotBecomeInteger(std::string_view prefix) {
  const std::size_t size = prefix.size();
  std::size_t pos = 0;
  while (pos < size && prefix[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < size && (prefix[pos] == '+' || prefix[pos] == '-')) negative = prefix[pos++] == '-';
  bool hex = false;
  if (pos < size && (prefix[pos] == '$' || prefix[pos] == 'x' || prefix[pos] == 'X')) {
    hex = true;
    ++pos;
  } else if (pos < size && prefix[pos] == '0') {
    // Also keeps the look at the next character within the prefix.
    if (pos + 1 == size) return false;  // "0" may still become "0x..."
    if (prefix[pos + 1] == 'x' || prefix[pos + 1] == 'X') {
      hex = true;
      pos += 2;
    }
  }
  // A minus allows one more: "-2147483648" fits, "2147483648" does not.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (; pos < size; ++pos) {
    const int digit = DigitValue(prefix[pos], hex);
    if (digit < 0) return true;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    // Checked at each digit, so value stays within 32 bits before the next multiplication and
    // cannot overflow, however long the prefix.
    if (value > limit) return true;
  }
  return false;
}

bool ConvertCell(std::string_view cell, bool forbiddenAdmitted, std::int32_t& value, bool& isForbidden) {
  isForbidden = false;
  if (ShortDecimal(cell, value)) return true;
  // Comes before StrToInt, whose EConvertError would turn a lone "-" into a failure.
  if (forbiddenAdmitted && IsForbiddenMark(cell)) {
    isForbidden = true;
    value = 0;
    return true;
  }
  try {
    value = StrToInt(cell);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}
