#pragma once
// The fit: the greatest whole video rate at which a movie stays within a limit, or at which
// several movies that share one disc add up to at most it. The command line's --fit and the
// window's Fit to Disc both ask it.
//
// Two figures are held against the limit: the probable total, the estimate's own, and what the
// rates ask of an encoder that controls its rate (Asked.h). Each candidate rate is put into the
// video rate box and the Calculate command itself runs, so the probable total is the
// estimate's, not an approximation of it. Neither figure shrinks as the rate grows (at a play
// time above zero), so a bisection over the whole numbers 1 to 2147483647 is exact; a rate
// whose command stops (a value too large to keep) counts as too large.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The limit of a fit: the size less the margin in bytes, and the greatest probable total
// within it, in whole Mb.
struct FitLimit {
  std::int64_t mb = 0;
  std::int64_t bytes = 0;
};

// The figure that a fit holds against its limit and that stopped it from going higher.
enum class Held { ProbableTotal, Rates };

// What a fit found, for one calculation or for several together.
struct FitFigures {
  std::int32_t rate = 0;        // the greatest whole video rate that fits
  std::int64_t limitMb = 0;     // the greatest probable total that fits: SIZE less the margin
  std::int64_t limitBytes = 0;  // SIZE less the margin, in bytes
  std::int64_t probableMb = 0;  // the probable total at that rate (for several, their sum)
  // What the rates ask at that rate (for several, their sums): the streams with the container,
  // and the video stream alone, to which the encoder's tolerance applies.
  double streamBytes = 0;
  double videoBytes = 0;
  double toleranceBytes = 0;  // the encoder's tolerance on the video streams
  double leastBits = 0;       // the least bits per pixel and frame of the calculations
  std::optional<AppliedCalibration> calibration;
  // Calibrated: the next step of the probable total, the value that it takes at the first
  // greater rate (at the greatest rate, its own).
  std::int64_t nextStepMb = 0;
  Held decided = Held::ProbableTotal;  // calibrated, always ProbableTotal
  std::vector<std::string> warnings;   // FitWarnings of each calculation at the rate

  // What the rates ask as the fit holds it: with the encoder's tolerance.
  double RatesBytes() const;
  // The total that the fit holds against the limit and that decided: the probable total, or
  // what the rates ask; calibrated, the next step of the probable total times the
  // calibration's applied ratio, the most that the calibration expects.
  double ExpectedMb() const;
  // The room that the deciding figure leaves: whole Mb for the probable total, else one
  // decimal ("0.2").
  double SpareMb() const;
  std::string SpareText() const;
  // The room that each figure leaves, in Mb.
  std::int64_t ProbableSpareMb() const { return limitMb - probableMb; }
  double RatesSpareMb() const;
  // "fits: 12 Mb to spare of 737 Mb" (the probable total decided; of the limit in whole Mb),
  // "fits: 0.4 Mb to spare of 25 Mb" (the rates decided; of the limit in Mb to two decimals),
  // calibrated "fits: 0.2 Mb to spare of 737 Mb as calibrated".
  std::string Sentence() const;
  // Which figure decided and what the other leaves: "the probable total, 737 Mb, decides; what
  // the rates ask, 733.1 Mb with the AVI overhead and 3.1 % for the encoder, leaves 4.1 Mb";
  // calibrated "the next step of the probable total, 724 Mb, times x1.016 as calibrated:
  // 735.6 Mb, decides".
  std::string HeldText() const;
};

// "737", "737.28": Mb of bytes to at most two decimals, rounded down.
std::string LimitText(std::int64_t bytes);

// The kind of a calculation's movie, as its state holds it.
Kind KindOf(const TCalcState& s);

// The calibration of finished files for calculations that are ReadyToFit, applied to a fit
// whose limit is limitMb: learned from the files of their kinds when there are enough of them.
// Throws FitError when every file was left out as an outlier.
AppliedCalibration CalibrateFor(std::span<const FinishedFile> files,
                                std::span<Calculation* const> calculations,
                                const CalibrationAsked& asked, std::int64_t limitMb);

// Searches the rate for calculations that are ReadyToFit and leaves each at the rate found,
// with the results of the Calculate command for it. Two figures are held against the limit:
// the probable total may reach limit.mb, and what the rates ask (Asked.h), with the container
// and the encoder's tolerance, may reach limit.bytes; the greatest rate that keeps both is the
// answer. With a calibration, the next step of the probable total times its applied ratio may
// reach the calibration's smaller limit, so that the fit stays a whole step below the greatest
// probable total that the limit allows. Throws FitError when even the rate 1 overshoots, naming
// the figure; with a calibration the message names the ratio that made the limit smaller and
// its file.
FitFigures FitVideoRate(std::span<Calculation* const> calculations, const FitLimit& limit,
                        const std::optional<AppliedCalibration>& calibration = std::nullopt);

// A number with a fixed count of decimals, whatever the locale: Fixed(1.0205, 3) is "1.021".
std::string Fixed(double value, int decimals);
// The same without the zeros that end its decimals: FixedTrimmed(737.2, 2) is "737.2", of
// 25.0 "25".
std::string FixedTrimmed(double value, int decimals);

}  // namespace tarvelo
