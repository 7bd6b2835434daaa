// The runtime's text and number conversions and its exception classes. No Qt here:
// the window, the command-line tool and the fuzzers share this one piece of code.
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Base of the exceptions that the application's default handling shows in its error box.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

// Raised by StrToInt: "'<text>' is not a valid integer value".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Text to a 32-bit signed integer. Accepts leading blanks (code 32 only), an optional
// "+" or "-", then decimal digits within the 32-bit signed range, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X" whose value fits in 32 bits, taken as a signed
// number (and negated after "-"). Leading zeros are allowed; nothing may follow.
// Anything else raises EConvertError.
std::int32_t StrToInt(std::string_view text);

// The decimal text of a number, with a leading "-" when it is negative.
std::string IntToStr(std::int64_t value);
