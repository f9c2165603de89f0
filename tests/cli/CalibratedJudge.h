#pragma once
// What a calibrated fit holds against its limit, worked out apart from the program: the ratio
// that it applies to the learned ratios, and the next step of the probable total, found by
// plain Calculate runs at single rates.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace tarvelo::cli::test {

// The worst ratio plus the mean gap between neighbouring ratios, of at least one ratio.
inline double AppliedRatio(const std::vector<double>& ratios) {
  const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
  const double gap =
      ratios.size() > 1 ? (*highest - *lowest) / static_cast<double>(ratios.size() - 1) : 0;
  return *highest + gap;
}

// The probable total at the first rate above `rate` where it differs from the one at `rate`, or
// that one when no greater whole rate changes it. totalAt gives the total at a rate.
inline std::int64_t NextStep(const std::function<std::int64_t(std::int64_t)>& totalAt,
                             std::int64_t rate) {
  constexpr std::int64_t kGreatest = std::numeric_limits<std::int32_t>::max();
  const std::int64_t total = totalAt(rate);
  // Steps that double until the total differs, then halves back to its first rate.
  std::int64_t same = rate, step = 1;
  while (same < kGreatest && totalAt(std::min(same + step, kGreatest)) == total) {
    same = std::min(same + step, kGreatest);
    step *= 2;
  }
  if (same == kGreatest) return total;
  std::int64_t differs = std::min(same + step, kGreatest);
  while (differs - same > 1) {
    const std::int64_t middle = same + (differs - same) / 2;
    (totalAt(middle) == total ? same : differs) = middle;
  }
  return totalAt(differs);
}

}  // namespace tarvelo::cli::test
