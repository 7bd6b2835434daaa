// What a cell of the matrix may hold: a number as StrToInt reads it (the window's own
// conversion, so "$FF" is 255 here as well), or, where admitted, a forbidden mark.
#pragma once

#include <cstdint>
#include <string_view>

std::string_view TrimBlanks(std::string_view text);

// "-" (a hyphen-minus) or "—" (an em dash), blanks around it allowed.
bool IsForbiddenMark(std::string_view cell);

// Whether more text after `prefix` could still make a forbidden mark of it.
bool MayBecomeForbiddenMark(std::string_view prefix);

// Whether no text that begins with `prefix` converts by StrToInt: StrToInt's grammar
// (blanks, a sign, a hexadecimal prefix, digits within 32 bits) followed as far as
// `prefix` goes. A character out of place, or digits already beyond 32 bits, settle it.
bool CannotBecomeInteger(std::string_view prefix);

// A sign and one to ten decimal digits, nothing else: the cells of almost every file,
// read on a short path. False for anything else, which ConvertCell then reads.
inline bool ShortDecimal(std::string_view cell, std::int32_t& value) {
  const char* p = cell.data();
  const char* end = p + cell.size();
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  if (p == end || end - p > 10) return false;
  std::uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  value = negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
  return true;
}

// The value of a complete cell: false when it is neither a number nor (with `forbidden`
// admitted) a forbidden mark, which then reads as 0 with `isForbidden` set. Plain
// decimal cells take a short path; everything else goes through StrToInt.
bool ConvertCell(std::string_view cell, bool forbiddenAdmitted, std::int32_t& value, bool& isForbidden);
