// StrToInt against a second, simply written reading of the same rule, and IntToStr
// against the C library's formatting.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "SysUtils.h"

namespace {

// The rule read off step by step on a copy of the text: strip blanks, strip the sign,
// strip the prefix, check every digit, drop leading zeros, and only then compute.
std::optional<std::int32_t> Reference(std::string text) {
  // Only spaces are skipped, and only in front: a tab, or a blank after the number, stays in the
  // text and fails the digit check below.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  text.erase(0, first);
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.erase(0, 1);
  }
  int base = 10;
  // The sign is already gone, so "-$10" reads as -16. With position 0, rfind tests the start of
  // the text alone.
  if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) {
    base = 16;
    text.erase(0, 2);
  } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    base = 16;
    text.erase(0, 1);
  }
  // A sign or prefix with nothing after it, as in "-" or "0x", ends here; past this point size() -
  // 1 cannot wrap.
  if (text.empty()) return std::nullopt;
  const std::string digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  // This must come before stoull, which would itself take a second sign or prefix and stop quietly
  // at a stray character.
  if (text.find_first_not_of(digits) != std::string::npos) return std::nullopt;
  // A text of zeros keeps its last one: "000" becomes "0".
  text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size() - 1
                                                                : text.find_first_not_of('0'));
  // Ten digits hold every 32-bit value in either base and fit 64 bits, so stoull cannot throw;
  // leading zeros must be gone first, or "00000000001" would be refused.
  if (text.size() > 10) return std::nullopt;
  const std::uint64_t magnitude = std::stoull(text, nullptr, base);
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    // Hexadecimal digits give a bit pattern: FFFFFFFF is 4294967295 - 4294967296 = -1, and with a
    // minus sign 1.
    const std::int64_t asSigned =
        magnitude >= 0x80000000ull ? static_cast<std::int64_t>(magnitude) - 0x100000000ll
                                   : static_cast<std::int64_t>(magnitude);
    std::int64_t value = negative ? -asSigned : asSigned;
    if (value > INT32_MAX) value -= 0x100000000ll;  // only -(-2^31) gets here
    return static_cast<std::int32_t>(value);
  }
  // Negating in 64 bits lets "-2147483648" through while "2147483648" is refused.
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Reference(text);
  try {
    const std::int32_t got = StrToInt(text);
    FUZZ_CHECK(expected.has_value(), "accepted \"%s\" as %" PRId32 ", the rule refuses it",
               text.c_str(), got);
    FUZZ_CHECK(got == *expected, "\"%s\" gave %" PRId32 ", the rule gives %" PRId32,
               text.c_str(), got, *expected);
    const std::string decimal = IntToStr(got);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%" PRId32, got);
    FUZZ_CHECK(decimal == printed, "IntToStr(%" PRId32 ") gave %s", got, decimal.c_str());
    FUZZ_CHECK(StrToInt(decimal) == got, "%s does not read back", decimal.c_str());
  } catch (const EConvertError& e) {
    FUZZ_CHECK(!expected.has_value(), "refused \"%s\", the rule gives %" PRId32, text.c_str(),
               expected.value_or(0));
    // The message must quote the whole input, blanks included; Reference cut up only its own copy.
    FUZZ_CHECK(e.Message == "'" + text + "' is not a valid integer value", "message: %s",
               e.Message.c_str());
  }
  if (size >= 8) {
    std::int64_t wide = 0;
    // The first byte ends up highest, and the shift is done unsigned so that the top bit can be
    // filled: eight bytes of 255 give -1.
    for (int i = 0; i < 8; ++i) wide = static_cast<std::int64_t>(static_cast<std::uint64_t>(wide) << 8 | data[i]);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%" PRId64, wide);
    FUZZ_CHECK(IntToStr(wide) == printed, "IntToStr(%s)", printed);
  }
  return 0;
}
