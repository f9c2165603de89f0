#pragma once
// One disc and what shares it: the calculation in the window and saved calculations beside it,
// fitted to one video rate, each with its probable total at that rate. The window's Fit to Disc
// asks it on every change of its fields; tarvelo-calc --fit --together gives the same answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/Fit.h"
#include "fit/Sizes.h"

namespace tarvelo {

// What a fit is asked: the calculations as calculation-file texts (the first is the window's),
// the disc or size, the margin and, when learned, the finished files and whether their outliers
// are kept.
struct DiscFitQuestion {
  std::vector<std::string> calculations;  // the bytes of each calculation file
  Size size;
  Margin margin;
  std::optional<std::vector<FinishedFile>> finished;
  bool keepOutliers = false;
};

struct DiscFitAnswer {
  std::int64_t limitMb = 0;        // the size less the margin, as whole Mb
  std::int64_t limitBytes = 0;     // ... and in bytes
  std::optional<FitFigures> fit;   // the rate found; nothing when there is none
  std::optional<std::string> why;  // why there is none (Windows-1252)
  // Each calculation's probable total at the rate found, or the box that stopped it.
  std::vector<std::optional<std::int32_t>> probableMb;
  std::vector<std::optional<std::string>> stopped;  // Windows-1252
};

// Loads each calculation as Open loads a file, readies it and searches the one rate. A margin
// that leaves no room (a limit below 1 Mb), a calculation that stops, a mode in which the rate
// counts for nothing, finished files that are all outliers, or a limit that even the rate 1
// overshoots give no fit, and why.
DiscFitAnswer FitDisc(const DiscFitQuestion& question, std::string_view asker);

}  // namespace tarvelo
