/*
 * Boils the ratios actual / probable of finished files down to one factor and divides a size limit
 * by it. LearnCalibration gets the ratios, measured over a folder or parsed from text in the form
 * that CalibrationText writes, and ApplyCalibration works on them. No state is shared between the
 * calls. A source that teaches nothing leaves its reason in the error field, to be checked first,
 * because the factor needs at least one ratio.
 */
#include "core/Calibration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/FileIo.h"

namespace tarvelo {

double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence) {
  if (!confidence) return *std::max_element(ratios.begin(), ratios.end());
  return Quantile(ratios, *confidence);
}

std::string CalibrationText(const std::vector<double>& ratios) {
  std::string text = "[Calibration]\r\nFiles=" + std::to_string(ratios.size()) + "\r\nRatios=";
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    char number[64];
    // to_chars ignores the locale, so the decimal point stays a point, as from_chars expects when
    // the text is read back.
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
      // Any other section header ends the section, so a Ratios line below it is ignored.
      inSection = line == "[Calibration]";
    } else if (inSection && line.starts_with("Ratios=")) {
      // A second Ratios line in the section replaces the first instead of adding to it.
      ratios.emplace();
      for (std::string_view list = line.substr(7); !list.empty();) {
        double ratio = 0;
        const auto [next, error] = std::from_chars(list.data(), list.data() + list.size(), ratio);
        // from_chars also accepts "inf" and "nan", hence the tests beyond the error code; it skips
        // no leading blank, so "Ratios= 1.02" is refused.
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
  // With a limit of 700 and a factor of 1.05 the division gives 666.67, so 666: 666 x 1.05 = 699.3
  // fits and 667 x 1.05 = 700.35 does not.
  auto mb = static_cast<std::int64_t>(std::floor(static_cast<double>(limitMb) / factor));
  // The division may land one off either way; the test below is the rule itself.
  while (mb > 0 && static_cast<double>(mb) * factor > static_cast<double>(limitMb)) --mb;
  while (static_cast<double>(mb + 1) * factor <= static_cast<double>(limitMb)) ++mb;
  return mb;
}

AppliedCalibration ApplyCalibration(const std::vector<double>& ratios,
                                    std::optional<double> confidence, std::int64_t limitMb) {
  AppliedCalibration applied;
  applied.files = ratios.size();
  applied.median = Quantile(ratios, 0.5);
  // The greatest ratio is kept even when a confidence picks a smaller one as the factor.
  applied.worst = CalibrationFactor(ratios, std::nullopt);
  applied.confidence = confidence;
  applied.factor = CalibrationFactor(ratios, confidence);
  applied.limitMb = CalibratedLimitMb(limitMb, applied.factor);
  return applied;
}

Learned LearnCalibration(const std::string& source) {
  Learned learned;
  std::error_code failed;
  // A path that cannot be examined counts as no folder, so the read further down supplies the
  // error text.
  if (std::filesystem::is_directory(source, failed)) {
    std::string error;
    const std::vector<std::string> files = CalculationFilesIn(source, error);
    if (!error.empty()) {
      learned.error = error;
      return learned;
    }
    learned.report = FolderReport(files);
    // The report stays in the result beside the error.
    if (!learned.report->overall) {
      learned.error =
          "no calculation file in it records an actual size that can be held against its "
          "estimate (see --accuracy)";
      return learned;
    }
    learned.ratios = Ratios(learned.report->entries);
    return learned;
  }
  std::string bytes;
  if (const int read = ReadWholeFile(source, bytes); read != 0) {
    learned.error = std::generic_category().message(read);
    return learned;
  }
  if (std::optional<std::vector<double>> ratios = ReadCalibrationText(bytes))
    learned.ratios = std::move(*ratios);
  else
    learned.error =
        "no calibration file: no [Calibration] section with Ratios of numbers above zero";
  return learned;
}

}  // namespace tarvelo
