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

// The value of a complete cell: false when it is neither a number nor (with `forbidden`
// admitted) a forbidden mark, which then reads as 0 with `isForbidden` set. Plain
// decimal cells take a short path; everything else goes through StrToInt.
bool ConvertCell(std::string_view cell, bool forbiddenAdmitted, std::int32_t& value, bool& isForbidden);
