#pragma once
// What tarvelo-calc prints, in one of two forms chosen once (Form, in Options.h): a table for a
// person, or one JSON object per line. Results go to standard output; messages, notes and the
// reason of a stop to standard error, every line after kProgramPrefix. Control characters in the
// texts are shown escaped (VisibleText).

#include <ostream>
#include <string>
#include <string_view>

#include "cli/Calculator.h"
#include "cli/Options.h"
#include "cli/Outcome.h"
#include "fit/Accuracy.h"

namespace tarvelo::cli {

// Every line on err starts with this, then the FILE or the key it is about.
inline constexpr std::string_view kProgramPrefix = "tarvelo-calc: ";

// A label of the table, left-aligned in the column before the figures.
void Label(std::ostream& out, std::string_view label);

// The modes' one way out: the form chosen once, the blank line between two tables, and the one
// step that writes standard output out or says that it could not.
class Printer {
 public:
  Printer(std::ostream& out, std::ostream& err, Form form) : out_(out), err_(err), form_(form) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // What the FILE's form suggests, one line each on err.
  void Notes(const Outcome& outcome);
  // One calculation, after its notes. The table: the estimated and probable sizes side by side,
  // the CD size, the three status texts and the option line; the FILE above it when there is
  // one, the video rate when showRate (the rate that --fit found), and what room --fit left; a
  // blank line parts it from the table before. JSON: "file", "video_mb", "audio_mb", "video",
  // "audio", "total", "probable_video", "probable_audio", "probable_total", "cd_size",
  // "status", "options", then the figures as numbers: "probable_video_mb",
  // "probable_audio_mb", "probable_total_mb", "cd_size_mb", and after --fit on its own FILE
  // "fit_rate", "limit_mb", "spare_mb". A calculation that stopped writes its message to err
  // instead, after its FILE or key, or in JSON "file" and "error".
  void Calculation(const Outcome& outcome, bool showRate);
  // The closing line of --together: how many movies, at which rate, their sum and the room
  // left, or on err why there is no rate. JSON: {"together":{"files", "probable_total_mb",
  // "fit_rate", "limit_mb", "spare_mb"}}, or {"together":{"files", "error"}}; "files" is the
  // number of FILEs, whether or not they stopped.
  void Together(const TogetherOutcome& together);
  // The accuracy report: a line for each file that counts, then those skipped, the spread and
  // its groups, and the outliers; or one JSON object for each file and a summary.
  void Report(const AccuracyReport& report);
  // A text that needs no calculation, as it is.
  void Text(std::string_view text) { out_ << text; }
  // A line of its own on err.
  void Message(std::string_view text);

  // Writes out what standard output holds, so that each calculation's output leaves whole;
  // when it cannot, one line on err says so (with the system's reason when out writes through
  // an OutputBuffer), once. Whether it could.
  bool Flush();
  // The exit status after a last Flush: status, or kExitOutputLost (App.h) when standard
  // output could not be written.
  int Done(int status);

  std::ostream& Err() { return err_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  Form form_;
  bool tableShown_ = false;  // a table (or the line of --together) stands on out already
  bool lost_ = false;
};

// The two forms of the accuracy report (ReportOutput.cpp).
void WriteReportTable(std::ostream& out, const AccuracyReport& report);
void WriteReportJson(std::ostream& out, const AccuracyReport& report);

}  // namespace tarvelo::cli
