// How the reader's messages quote the text they blame: whole up to a limit, cut at a
// UTF-8 character beyond it, with control characters and bytes that are not UTF-8
// escaped, so a message is one line of printable text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Offending texts are quoted whole up to this length, and cut short beyond it, so a
// 20 000-cell line does not flood the terminal.
inline constexpr std::size_t kQuoteLimit = 60;

// The offending text kept in EMatrixReadError::Text: raw, cut where the quote is cut.
std::string Shorten(std::string_view text);
