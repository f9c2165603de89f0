#pragma once
// What one calculation of tarvelo-calc gives: the result texts as the window shows them, or the
// message that stopped it. Texts are in the Windows-1252 code page, as the state holds them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/Accuracy.h"
#include "fit/Fit.h"

namespace tarvelo::cli {

struct Outcome {
  // The FILE as given (system text, nothing without one), the message that stopped the
  // calculation as the window's box shows it (the rest is then empty), and what the accuracy
  // report reads: the probable total, the recorded size of the finished file and what the
  // calculation is grouped by.
  CalculationResult result;
  std::optional<std::string> key;  // the key whose value the error is about, when one is
  // What the form of FILE suggests (system text, one line each): shown even when it stopped.
  std::vector<std::string> notes;

  std::int32_t videoMb = 0, audioMb = 0;
  std::int32_t probableVideoMb = 0, probableAudioMb = 0, cdSizeMb = 0;
  std::string videoRate;            // EdtVidRate: the rate that --fit found, or the one given
  std::string video, audio, total;  // the hidden result boxes
  std::string probableVideo, probableAudio, probableTotal;  // "Probable Outcome"
  std::string cdSize;                                       // right-aligned, leading blanks kept
  std::array<std::string, 3> status;                        // the status panels, in panel order
  std::string options;                                      // the encoder option line
  std::optional<FitFigures> fit;  // with --fit on its own FILE: the rate, the limit, the room
};

}  // namespace tarvelo::cli
