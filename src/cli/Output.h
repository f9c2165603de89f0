#pragma once
// The two forms in which tarvelo-calc prints a calculation.

#include <ostream>
#include <string>
#include <string_view>

#include "cli/Calculator.h"
#include "cli/Outcome.h"

namespace tarvelo::cli {

// Every line on err starts with this, then the FILE or the key it is about.
inline constexpr std::string_view kProgramPrefix = "tarvelo-calc: ";
// Control characters in the texts are shown escaped (VisibleText).

// What the FILE's form suggests, one line each on err.
void WriteNotes(std::ostream& err, const Outcome& outcome);

// A short aligned table for a person, in UTF-8: the estimated and probable sizes side by side,
// the CD size, the three status texts and the option line; the FILE above it when there is one,
// the video rate when showRate (the rate that --fit found), and what room --fit left. A
// calculation that stopped writes its message to err instead, after its FILE or key.
void WriteTable(std::ostream& out, std::ostream& err, const Outcome& outcome, bool showRate);

// The closing line of --together: how many movies, at which rate, their sum and the room left;
// or, on err, why there is no rate.
void WriteTogether(std::ostream& out, std::ostream& err, const TogetherOutcome& together);

// One JSON object on one line: "file", "video_mb", "audio_mb", "video", "audio", "total",
// "probable_video", "probable_audio", "probable_total", "cd_size", "status", "options", then
// the figures as numbers: "probable_video_mb", "probable_audio_mb", "probable_total_mb",
// "cd_size_mb", and after --fit on its own FILE "fit_rate", "limit_mb", "spare_mb"; or, for a
// calculation that stopped, "file" and "error".
void WriteJson(std::ostream& out, const Outcome& outcome);

// The closing object of --together: {"together":{"files", "probable_total_mb", "fit_rate",
// "limit_mb", "spare_mb"}}, or {"together":{"files", "error"}}; "files" is the number of FILEs,
// whether or not they stopped.
void WriteTogetherJson(std::ostream& out, const TogetherOutcome& together);

}  // namespace tarvelo::cli
