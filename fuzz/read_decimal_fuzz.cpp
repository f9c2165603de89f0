// The lenient reading of the play time on any bytes: never NaN, never a crash, and the value
// depends only on the number at the start of the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Estimate.h"

using tarvelo::ReadDecimal;
using tarvelo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const long double value = ReadDecimal(text);
  Check(!std::isnan(value), "NaN from a text");

  // "x" can continue no number, so what follows the number cannot change its value.
  Check(ReadDecimal(text + "x") == value, "a letter after the number changed it");

  // A sign before a number that starts with a digit turns the value over.
  if (!text.empty() && text[0] >= '0' && text[0] <= '9')
    Check(ReadDecimal("-" + text) == -value, "a minus sign did not negate the value");

  // Up to 18 digits alone are exact.
  if (!text.empty() && text.size() <= 18 &&
      text.find_first_not_of("0123456789") == std::string::npos)
    Check(value == static_cast<long double>(std::stoull(text)), "digits not read exactly");
  return 0;
}
