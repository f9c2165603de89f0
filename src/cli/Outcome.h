#pragma once
// What one calculation of tarvelo-calc gives: the result texts as the window shows them, or the
// message that stopped it. Texts are in the Windows-1252 code page, as the state holds them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvelo::cli {

// What --fit learned from finished files and applied (--calibration).
struct AppliedCalibration {
  std::size_t files = 0;
  double median = 0, worst = 0;      // of the ratios actual / probable
  std::optional<double> confidence;  // the share of the cases covered, when not all
  double factor = 0;                 // the ratio applied: the worst, or the one at confidence
  std::int64_t limitMb = 0;          // the probable total allowed: factor x it within the limit
};

// What --fit found, for one calculation or for several together.
struct FitFigures {
  std::int32_t rate = 0;        // the greatest whole video rate that fits
  std::int64_t limitMb = 0;     // the greatest probable total that fits: SIZE less the margin
  std::int64_t probableMb = 0;  // the probable total at that rate (for several, their sum)
  std::optional<AppliedCalibration> calibration;
  std::int64_t spareMb() const { return limitMb - probableMb; }
};

struct Outcome {
  std::optional<std::string> file;   // the FILE as given (system text), nothing without one
  std::optional<std::string> error;  // as the window's box shows it; the rest is then empty
  std::optional<std::string> key;    // the key whose value the error is about, when one is
  // What the form of FILE suggests (system text, one line each): shown even when it stopped.
  std::vector<std::string> notes;

  std::int32_t videoMb = 0, audioMb = 0;
  std::int32_t probableVideoMb = 0, probableAudioMb = 0, probableTotalMb = 0, cdSizeMb = 0;
  std::string videoRate;            // EdtVidRate: the rate that --fit found, or the one given
  std::string video, audio, total;  // the hidden result boxes
  std::string probableVideo, probableAudio, probableTotal;  // "Probable Outcome"
  std::string cdSize;                                       // right-aligned, leading blanks kept
  std::array<std::string, 3> status;                        // the status panels, in panel order
  std::string options;                                      // the encoder option line
  // What the accuracy report reads: the recorded size of the finished file, and what the
  // calculation is grouped by.
  std::string actualFileSize, codec, encoderMode, movieType;
  std::optional<FitFigures> fit;  // with --fit on its own FILE: the rate, the limit, the room
};

}  // namespace tarvelo::cli
