#include "SysUtils.h"

namespace {

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 32);
  message += '\'';
  message += text;
  message += "' is not a valid integer value";
  throw EConvertError(std::move(message));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (pos < size && text[pos] == ' ') ++pos;

  bool negative = false;
  if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  // The hexadecimal prefixes: "$", "x", "X", "0x", "0X".
  bool hex = false;
  if (pos < size && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    hex = true;
    ++pos;
  } else if (pos + 1 < size && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    hex = true;
    pos += 2;
  }

  if (pos == size) RaiseNotInteger(text);  // nothing, a sign alone or a prefix alone

  // Accumulate in 64 bits; any value above 32 bits is refused on the spot, so the
  // accumulator never exceeds 0xFFFFFFFF * 16 + 15.
  std::uint64_t value = 0;
  if (hex) {
    for (; pos < size; ++pos) {
      const int digit = HexDigit(text[pos]);
      if (digit < 0) RaiseNotInteger(text);
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFull) RaiseNotInteger(text);
    }
    // The 32 bits are a signed number; "-" negates it in 32 bits, so "-$80000000"
    // stays -2147483648.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }

  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  for (; pos < size; ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') RaiseNotInteger(text);
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) RaiseNotInteger(text);
  }
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  return static_cast<std::int32_t>(value);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }
