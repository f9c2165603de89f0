#pragma once
// What one calculation of tarvelo-calc gives: the result texts as the window shows them, or the
// message that stopped it. Texts are in the Windows-1252 code page, as the state holds them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvelo::cli {

struct Outcome {
  std::optional<std::string> file;   // the FILE as given (system text), nothing without one
  std::optional<std::string> error;  // as the window's box shows it; the rest is then empty

  std::int32_t videoMb = 0, audioMb = 0;
  std::string videoRate;            // EdtVidRate: the rate that --fit found, or the one given
  std::string video, audio, total;  // the hidden result boxes
  std::string probableVideo, probableAudio, probableTotal;  // "Probable Outcome"
  std::string cdSize;                                       // right-aligned, leading blanks kept
  std::array<std::string, 3> status;                        // the status panels, in panel order
  std::string options;                                      // the encoder option line
};

}  // namespace tarvelo::cli
