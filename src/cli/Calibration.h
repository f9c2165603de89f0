#pragma once
// What --fit learns from finished files: the ratios actual / probable of calculation files that
// recorded their actual size, and the factor that it then applies to the probable total.
//
// The ratios come from a folder of calculation files, read as the accuracy report reads them,
// or from a calibration file that the report wrote:
//
//   [Calibration]
//   Files=3
//   Ratios=1.021000 0.993400 1.048000
//
// Nothing is kept between runs: the user names the source each time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::cli {

// The ratio that --fit applies, of at least one ratio above zero: the greatest, or with a
// confidence (a share, 0 to 1, of the cases to cover) the one there (Quantile).
double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence);

// The text of a calibration file for the ratios, lines ending in CR LF as in calculation files.
std::string CalibrationText(const std::vector<double>& ratios);

// The ratios of a calibration file's text; nothing when it is none (no "[Calibration]" section,
// a ratio that is no number above zero, or none at all).
std::optional<std::vector<double>> ReadCalibrationText(std::string_view bytes);

// The greatest whole Mb E with E x factor <= limitMb: the probable total that --fit may reach
// so that the total the calibration expects stays within the limit.
std::int64_t CalibratedLimitMb(std::int64_t limitMb, double factor);

}  // namespace tarvelo::cli
