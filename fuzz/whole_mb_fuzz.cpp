// The rounding to whole megabytes on any double (the input's first 8 bytes): a number below
// ten digits gives its whole part, or one more from .995 upwards; NaN, infinities and larger
// numbers stop with their failures and nothing else.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "core/Estimate.h"
#include "storage/Failure.h"

using tarvelo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double x = 0;
  std::memcpy(&x, data, std::min(size, sizeof x));
  try {
    const std::int32_t mb = tarvelo::WholeMb(x);
    const double magnitude = std::fabs(x);
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    Check(mb == whole || mb == whole + 1, "not the whole part nor one more");
    // Far enough from .995 that the 18-digit view cannot fall on the other side.
    if (fraction < 0.994) Check(mb == whole, "rounded up below .995");
    if (fraction > 0.996) Check(mb == whole + 1, "not rounded up above .995");
  } catch (const tarvelo::FloatOverflow&) {
    Check(!(std::fabs(x) < 2147483647.0), "overflow inside the 32-bit range");
  } catch (const tarvelo::InvalidFloatOperation&) {
    Check(std::isnan(x), "invalid operation on a number");
  }
  return 0;
}
