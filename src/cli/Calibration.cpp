#include "cli/Calibration.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/Accuracy.h"

namespace tarvelo::cli {

double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence) {
  if (!confidence) return *std::max_element(ratios.begin(), ratios.end());
  return Quantile(ratios, *confidence);
}

std::string CalibrationText(const std::vector<double>& ratios) {
  std::string text = "[Calibration]\r\nFiles=" + std::to_string(ratios.size()) + "\r\nRatios=";
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    char number[64];
    const auto written =
        std::to_chars(number, number + sizeof number, ratios[i], std::chars_format::fixed, 6);
    text += (i == 0 ? "" : " ") + std::string(number, written.ptr);
  }
  return text + "\r\n";
}

std::optional<std::vector<double>> ReadCalibrationText(std::string_view bytes) {
  bool inSection = false;
  std::optional<std::vector<double>> ratios;
  for (std::size_t begin = 0; begin < bytes.size();) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(begin, end - begin);
    begin = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[')) {
      inSection = line == "[Calibration]";
    } else if (inSection && line.starts_with("Ratios=")) {
      ratios.emplace();
      for (std::string_view list = line.substr(7); !list.empty();) {
        double ratio = 0;
        const auto [next, error] = std::from_chars(list.data(), list.data() + list.size(), ratio);
        if (error != std::errc() || !(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
        list.remove_prefix(static_cast<std::size_t>(next - list.data()));
        if (!list.empty() && list.front() != ' ') return std::nullopt;
        while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
        ratios->push_back(ratio);
      }
    }
  }
  if (!ratios || ratios->empty()) return std::nullopt;
  return ratios;
}

std::int64_t CalibratedLimitMb(std::int64_t limitMb, double factor) {
  auto mb = static_cast<std::int64_t>(std::floor(static_cast<double>(limitMb) / factor));
  // The division may land one off either way; the test below is the rule itself.
  while (mb > 0 && static_cast<double>(mb) * factor > static_cast<double>(limitMb)) --mb;
  while (static_cast<double>(mb + 1) * factor <= static_cast<double>(limitMb)) ++mb;
  return mb;
}

}  // namespace tarvelo::cli
