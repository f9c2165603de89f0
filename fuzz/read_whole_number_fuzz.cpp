// The strict reading of the rates on any bytes, against a plain reading of the same rules:
// leading blanks, then a signed decimal or an unsigned hexadecimal number ("$", "x", "X",
// "0x", "0X"), nothing after it, within the 32-bit range. Anything else fails with the
// message that names the whole text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Estimate.h"
#include "storage/Failure.h"

namespace {

using tarvelo::fuzz::Check;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> Expected(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X"))
    prefix = 2;
  else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
    prefix = 1;
  if (prefix != 0) {
    const std::string_view digits = text.substr(prefix);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
      if (HexDigit(c) < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(HexDigit(c));
      if (value > 0x7FFFFFFF) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0x80000000ULL) return std::nullopt;
  }
  if (!negative && value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = Expected(text);
  try {
    const std::int32_t value = tarvelo::ReadWholeNumber(text);
    Check(expected && *expected == value, "accepted a text the rules refuse, or misread it");
  } catch (const tarvelo::ConversionError& failure) {
    Check(!expected, "refused a whole number");
    // The message holds the whole text; what() shows it up to a NUL.
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    Check(failure.what() == message.substr(0, message.find('\0')),
          "the message does not name the text");
  }
  return 0;
}
