#pragma once
// Calibration on the command line: what --calibration reads and a fit applies, how the fit's
// output shows what was applied, and the file that --write-calibration keeps. The learning
// itself is the core's (core/Calibration.h), shared with the window.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fit/Calibration.h"

namespace tarvelo {
struct Calculation;
struct FitFigures;
}  // namespace tarvelo

namespace tarvelo::cli {

// --calibration SOURCE, with --confidence and --keep-outliers.
struct CalibrationPlan {
  std::string source;  // a folder of calculation files or a calibration file
  CalibrationAsked asked;
};

// What the source taught, for each fit to choose its files from.
struct Lesson {
  std::vector<FinishedFile> files;
  CalibrationAsked asked;
};

// Reads the source; nothing when it teaches nothing, after one line on err that says why.
std::optional<Lesson> Learn(const CalibrationPlan& plan, std::ostream& err);

// The calibration of calculations that are ready to fit within limitMb, when there is a lesson
// (nothing without one); throws FitError when every file was left out as an outlier.
std::optional<AppliedCalibration> Calibrated(const Lesson* lesson,
                                             std::span<Calculation* const> calculations,
                                             std::int64_t limitMb);

// The lines of the table below "Fit" that say what the fit applied, when it was calibrated:
// "Calibrated", "Like files", "Used", then "Left out" and "Skipped" for each such file.
void WriteCalibration(std::ostream& out, const FitFigures& fit);

// The same as a JSON member ,"calibration":{...}; empty when the fit was not calibrated.
std::string CalibrationJson(const FitFigures& fit);

// Writes what the files of an accuracy report taught to FILE, for a later --calibration;
// whether it could, after one line on err that says why not.
bool WriteCalibrationFile(const std::string& file, const AccuracyReport& report, std::ostream& err);

}  // namespace tarvelo::cli
