#pragma once
// The two forms in which tarvelo-calc prints a calculation.

#include <ostream>

#include "cli/Outcome.h"

namespace tarvelo::cli {

// A short aligned table for a person, in UTF-8: the estimated and probable sizes side by side,
// the CD size, the three status texts and the option line; the FILE above it when there is one,
// and the video rate when showRate (the rate that --fit found). A calculation that stopped
// writes its message to err instead, after the FILE and ": " when there is one. Control
// characters in the texts are shown escaped (VisibleText).
void WriteTable(std::ostream& out, std::ostream& err, const Outcome& outcome, bool showRate);

// One JSON object on one line: "file", "video_mb", "audio_mb", "video", "audio", "total",
// "probable_video", "probable_audio", "probable_total", "cd_size", "status", "options"; or,
// for a calculation that stopped, "file" and "error".
void WriteJson(std::ostream& out, const Outcome& outcome);

}  // namespace tarvelo::cli
