/*
 * Checks conversion between text and integers in both directions. A table drives StrToInt: entries
 * with a number compare the result, and entries without one require an EConvertError with the
 * exact message. IntToStr is checked on fixed values, including 64-bit ones, and then its output
 * goes back through StrToInt at and around the 32-bit limits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "SysUtils.h"

namespace {

// One row of the conversion table: the text, and the number it gives or nothing when
// the conversion must refuse it.
struct ConversionCase {
  const char* name;
  std::string text;
  std::optional<std::int32_t> value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase. The quotes make leading and trailing blanks visible.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Decimal text is held to the signed range, while hexadecimal text gives a 32-bit pattern:
// 2147483648 is refused, yet $80000000 is kMin. A minus sign negates that pattern modulo 2^32, so
// -$FFFFFFFF is 1 and -$80000000 stays kMin.
const ConversionCase kConversionCases[] = {
    // Decimal.
    {"Zero", "0", 0},
    {"DoubleZero", "00", 0},
    {"Plain", "42", 42},
    {"Plus", "+42", 42},
    {"Minus", "-42", -42},
    {"MinusZero", "-0", 0},
    {"LeadingZeros", "0007", 7},
    {"NegativeLeadingZeros", "-0007", -7},
    {"LeadingBlanks", "   12", 12},
    {"LeadingBlanksBeforeSign", "  -12", -12},
    {"LargestInt", "2147483647", kMax},
    {"SmallestInt", "-2147483648", kMin},
    {"LargestIntLeadingZeros", "000000002147483647", kMax},
    {"SmallestIntLeadingZeros", "-000000002147483648", kMin},
    // Hexadecimal after each prefix, either case of digits.
    {"DollarHex", "$FF", 255},
    {"DollarHexLower", "$ff", 255},
    {"DollarHexMixed", "$aB", 171},
    {"XHex", "x1f", 31},
    {"UpperXHex", "X1F", 31},
    {"ZeroXHex", "0x10", 16},
    {"ZeroUpperXHex", "0X10", 16},
    {"HexPlusSign", "+$1A", 26},
    {"HexMinusSign", "-0x10", -16},
    {"HexMinusOne", "-$1", -1},
    {"HexLeadingBlanks", "  $10", 16},
    {"HexLeadingZeros", "$000000000FF", 255},
    {"HexZero", "$0", 0},
    {"HexAllBitsIsMinusOne", "$FFFFFFFF", -1},
    {"HexTopBitIsSmallest", "$80000000", kMin},
    {"HexLargestPositive", "$7FFFFFFF", kMax},
    {"HexNegatedSmallestWraps", "-$80000000", kMin},
    {"HexNegatedAllBits", "-$FFFFFFFF", 1},
    // Refused.
    {"Empty", "", std::nullopt},
    {"BlanksOnly", "   ", std::nullopt},
    {"PlusAlone", "+", std::nullopt},
    {"MinusAlone", "-", std::nullopt},
    {"DollarAlone", "$", std::nullopt},
    {"XAlone", "x", std::nullopt},
    {"ZeroXAlone", "0x", std::nullopt},
    {"SignAndPrefixAlone", "-$", std::nullopt},
    {"TrailingBlank", "12 ", std::nullopt},
    {"TrailingLetter", "12a", std::nullopt},
    {"BlankAfterSign", "- 12", std::nullopt},
    {"BlankAfterPrefix", "$ 12", std::nullopt},
    {"TabBefore", "\t12", std::nullopt},
    {"NewlineAfter", "12\n", std::nullopt},
    {"TwoSigns", "--12", std::nullopt},
    {"SignAfterPrefix", "$-1", std::nullopt},
    {"DoublePrefix", "$0x1", std::nullopt},
    {"HexDigitsWithoutPrefix", "FF", std::nullopt},
    {"HexLetterBeyondF", "$FG", std::nullopt},
    {"DecimalPoint", "1.5", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"Star", "*", std::nullopt},
    {"AboveLargest", "2147483648", std::nullopt},
    {"BelowSmallest", "-2147483649", std::nullopt},
    {"FarOutOfRange", "99999999999999999999999", std::nullopt},
    {"HexAbove32Bits", "$100000000", std::nullopt},
    {"HexAbove32BitsNegated", "-$100000000", std::nullopt},
    {"HexManyDigits", "$FFFFFFFFFFFFFFFFFFFF", std::nullopt},
    {"NulInside", std::string("1\0" "2", 3), std::nullopt},
    {"Cyrillic", "один", std::nullopt},
};

class StrToIntTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StrToIntTable, ConvertsOrRefusesWithTheMessage) {
  const ConversionCase& c = GetParam();
  // Tests whether a number is expected, not its value, so entries expecting 0 take this branch
  // too.
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value);
    return;
  }
  try {
    const std::int32_t got = StrToInt(c.text);
    ADD_FAILURE() << "accepted as " << got;
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'" + c.text + "' is not a valid integer value");
    // This compares only up to the first NUL, so for the NulInside text the check of Message above
    // is the one that covers the whole string.
    EXPECT_STREQ(e.what(), e.Message.c_str());
  }
}

// The names become part of the test names, so they must be unique and free of blanks and
// punctuation; the converted text itself would not do.
INSTANTIATE_TEST_SUITE_P(Conversion, StrToIntTable, ::testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrToInt, EmptyTextMessageHasTwoApostrophes) {
  try {
    StrToInt("");
    FAIL() << "accepted";
  } catch (const Exception& e) {  // caught through the base the error box handles
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
}

TEST(IntToStr, DecimalWithMinusOnlyWhenNegative) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(5), "5");
  EXPECT_EQ(IntToStr(-6), "-6");
  EXPECT_EQ(IntToStr(kMin), "-2147483648");
  // The first factor is 64-bit, so the whole product is computed in 64 bits: 40000 * 2147483647 =
  // 85899345880000.
  EXPECT_EQ(IntToStr(std::int64_t{200} * 200 * kMax), "85899345880000");  // a total beyond 32 bits
  // The smallest value has no positive counterpart in 64 bits, so a conversion that simply negates
  // it first would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(IntToStr, RoundTripsThroughStrToInt) {
  for (const std::int32_t v : {kMin, kMin + 1, -1000000, -1, 0, 1, 999999, kMax - 1, kMax}) {
    EXPECT_EQ(StrToInt(IntToStr(v)), v);
  }
}

}  // namespace
