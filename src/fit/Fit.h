#pragma once
// The fit: the greatest whole video rate at which the probable total stays within a limit, or
// at which the probable totals of several calculations that share one disc add up to at most
// it. The command line's --fit and the window's Fit to Disc both ask it.
//
// Each candidate rate is put into the video rate box and the Calculate command itself runs, so
// the answer is the estimate's own, not an approximation of it. The probable total never
// shrinks as the rate grows (at a play time above zero), so a bisection over the whole numbers
// 1 to 2147483647 is exact; a rate whose command stops (a value too large to keep) counts as
// too large.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Headless.h"
#include "fit/Calibration.h"
#include "storage/Failure.h"

namespace tarvelo {

// Why a fit has no answer. The message carries its own full stop.
class FitError : public Failure {
 public:
  explicit FitError(const std::string& message) : Failure(message) {}
};

// Readies one calculation for the search, as one event of its form: the encoder mode must be
// "1-Pass" (the rate counts for nothing in the others) and the play time, as the estimate reads
// it, above zero, or the event stops with FitError, whose message starts with who asks ("--fit",
// "The fit"); the Calculate command runs at the rate 1, and what stops it there (an empty play
// time, a missing sound rate) stops the event with the command's own message. Returns whether
// the calculation is ready.
bool ReadyToFit(Calculation& c, std::string_view asker);

// What a fit found, for one calculation or for several together.
struct FitFigures {
  std::int32_t rate = 0;        // the greatest whole video rate that fits
  std::int64_t limitMb = 0;     // the greatest probable total that fits: SIZE less the margin
  std::int64_t probableMb = 0;  // the probable total at that rate (for several, their sum)
  std::optional<AppliedCalibration> calibration;
  // Calibrated: the next step of the probable total, the value that it takes at the first
  // greater rate (at the greatest rate, its own).
  std::int64_t nextStepMb = 0;

  // The total that the fit holds against the limit: the probable total, or, calibrated, its
  // next step times the calibration's applied ratio, the most that the calibration expects.
  double ExpectedMb() const;
  // The room left: the limit less ExpectedMb(), a whole number without calibration.
  double SpareMb() const { return static_cast<double>(limitMb) - ExpectedMb(); }
  // SpareMb() as every front end shows it: whole Mb, or one decimal when calibrated ("0.2").
  std::string SpareText() const;
  // "fits: 12 Mb to spare of 737 Mb", and " as calibrated" after it when calibrated.
  std::string Sentence() const;
};

// The kind of a calculation's movie, as its state holds it.
Kind KindOf(const TCalcState& s);

// The calibration of finished files for calculations that are ReadyToFit, applied to a fit
// whose limit is limitMb: learned from the files of their kinds when there are enough of them.
// Throws FitError when every file was left out as an outlier.
AppliedCalibration CalibrateFor(std::span<const FinishedFile> files,
                                std::span<Calculation* const> calculations,
                                const CalibrationAsked& asked, std::int64_t limitMb);

// Searches the rate for calculations that are ReadyToFit and leaves each at the rate found,
// with the results of the Calculate command for it. The probable total may reach limitMb; with
// a calibration its next step may reach the calibration's smaller limit, so that the fit stays
// a whole step below the greatest probable total that the limit allows. Throws FitError when
// even the rate 1 overshoots; with a calibration the message names the ratio that made the
// limit smaller and its file.
FitFigures FitVideoRate(std::span<Calculation* const> calculations, std::int64_t limitMb,
                        const std::optional<AppliedCalibration>& calibration = std::nullopt);

// A number with a fixed count of decimals, whatever the locale: Fixed(1.0205, 3) is "1.021".
std::string Fixed(double value, int decimals);

}  // namespace tarvelo
