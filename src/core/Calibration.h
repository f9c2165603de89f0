#pragma once
// What a fit learns from finished files: the ratios actual / probable of calculation files that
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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Accuracy.h"

namespace tarvelo {

// The ratio that a fit applies, of at least one ratio above zero: the greatest, or with a
// confidence (a share, 0 to 1, of the cases to cover) the one there (Quantile).
double CalibrationFactor(const std::vector<double>& ratios, std::optional<double> confidence);

// The text of a calibration file for the ratios, lines ending in CR LF as in calculation files.
std::string CalibrationText(const std::vector<double>& ratios);

// The ratios of a calibration file's text; nothing when it is none (no "[Calibration]" section,
// a ratio that is no number above zero, or none at all).
std::optional<std::vector<double>> ReadCalibrationText(std::string_view bytes);

// The greatest whole Mb E with E x factor <= limitMb: the probable total that a fit may reach
// so that the total the calibration expects stays within the limit.
std::int64_t CalibratedLimitMb(std::int64_t limitMb, double factor);

// What a fit learned from finished files and applied.
struct AppliedCalibration {
  std::size_t files = 0;
  double median = 0, worst = 0;      // of the ratios actual / probable
  std::optional<double> confidence;  // the share of the cases covered, when not all
  double factor = 0;                 // the ratio applied: the worst, or the one at confidence
  std::int64_t limitMb = 0;          // the probable total allowed: factor x it within the limit
};

// The calibration of at least one ratio, applied to a fit whose limit is limitMb.
AppliedCalibration ApplyCalibration(const std::vector<double>& ratios,
                                    std::optional<double> confidence, std::int64_t limitMb);

// What a source taught: the ratios, and for a folder the report of its files, those left out
// with the reason; or why it taught nothing.
struct Learned {
  std::vector<double> ratios;            // none when error
  std::optional<AccuracyReport> report;  // a folder's; nothing for a calibration file
  std::optional<std::string> error;      // system text
};

// Learns from SOURCE: a folder's calculation files (*.Tvl, any letter case), each calculated as
// Open and Calculate would and held against its ActualFileSize, or a calibration file.
Learned LearnCalibration(const std::string& source);

}  // namespace tarvelo
