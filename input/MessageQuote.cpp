#include "MessageQuote.h"

#include <algorithm>

#include "CliText.h"
#include "MatrixReader.h"

namespace {

// The length of the well-formed UTF-8 character at text[pos], or 0 when the byte there
// does not start one (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short).
std::size_t Utf8CharAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(k) & 0xC0) != 0x80) return 0;
  const unsigned second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// Where a quote of `text` ends: all of it up to kQuoteLimit bytes, else as much as fits
// in kQuoteLimit bytes without splitting a character.
std::size_t QuoteEnd(std::string_view text) {
  if (text.size() <= kQuoteLimit) return text.size();
  std::size_t pos = 0;
  for (;;) {
    const std::size_t length = std::max<std::size_t>(Utf8CharAt(text, pos), 1);
    if (pos + length > kQuoteLimit) return pos;
    pos += length;
  }
}

void AppendEscaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case 0: out += "\\0"; return;
    default: {
      constexpr char kHex[] = "0123456789ABCDEF";
      const char escaped[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      out.append(escaped, 4);
    }
  }
}

}  // namespace

std::string Shorten(std::string_view text) {
  const std::size_t end = QuoteEnd(text);
  return end == text.size() ? std::string(text) : Cat(text.substr(0, end), "...");
}

std::string QuoteForMessage(std::string_view text) {
  const std::size_t end = QuoteEnd(text);
  std::string quoted;
  quoted.reserve(end + 3);
  for (std::size_t pos = 0; pos < end;) {
    const std::size_t length = Utf8CharAt(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    // C1 controls (U+0080 to U+009F) act on terminals as the C0 ones do.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0;
    if (length == 1 && byte >= 0x20 && byte != 0x7F) {
      quoted += text[pos];
    } else if (length > 1 && !c1) {
      quoted.append(text.substr(pos, length));
    } else {
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k)
        AppendEscaped(quoted, static_cast<unsigned char>(text[pos + k]));
    }
    pos += std::max<std::size_t>(length, 1);
  }
  if (end < text.size()) quoted += "...";
  return quoted;
}

EMatrixReadError::EMatrixReadError(std::string file, int line, std::string text, const std::string& detail)
    : std::runtime_error(Cat(line > 0 ? Cat(file, ":", std::to_string(line)) : file, ": ", detail)),
      File(std::move(file)),
      Line(line),
      Text(std::move(text)) {}
