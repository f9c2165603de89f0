/*
 * Turns finished calculations into the program's output: Printer passes each to a table writer or
 * a JSON writer by the form chosen at construction. Results go to out_, notes, warnings and
 * messages to err_; a calculation that stopped goes to err_ in the table form but is still an
 * object on out_ in JSON. Printer keeps two facts between calls: whether a table was printed, for
 * the blank line between tables, and whether output was lost. Done belongs at the end of a mode,
 * since it flushes and settles the exit status.
 */
#include "cli/Output.h"

#include <algorithm>
#include <iomanip>
#include <string_view>
#include <system_error>

#include "cli/App.h"
#include "cli/Calibration.h"
#include "cli/Json.h"
#include "cli/Options.h"
#include "cli/OutputBuffer.h"
#include "cli/VisibleText.h"
#include "fit/Asked.h"
#include "storage/CodePage.h"

namespace tarvelo::cli {

namespace {

constexpr int kLabelWidth = 12;

// The result looks into text and must not outlive it. A text of blanks alone gives an empty view;
// without that case substr would throw for npos.
std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The fit's figures: the rate, the limit and the room that the deciding figure leaves as ever;
// then each figure held and the room it leaves, which decided, and the warnings.
std::string FitJson(const FitFigures& fit) {
  std::string warnings;
  for (const std::string& w : fit.warnings)
    warnings += (warnings.empty() ? "" : ",") + JsonString(w);
  // Gives members without the braces, which the two callers write. SpareText goes in unquoted, so
  // it has to read as a number. The tolerance is null when calibrated, and also when videoBytes is
  // not above zero, which avoids dividing by zero. CalibrationJson follows the closing bracket
  // directly, so any text it returns must bring its own comma. Bytes over 1e6 are Mb: 734003200 is
  // 734.0032.
  return "\"fit_rate\":" + std::to_string(fit.rate) +
         ",\"limit_mb\":" + std::to_string(fit.limitMb) + ",\"spare_mb\":" + fit.SpareText() +
         ",\"limit_bytes\":" + std::to_string(fit.limitBytes) +
         ",\"decided_by\":" + (fit.decided == Held::Rates ? "\"rates\"" : "\"probable_total\"") +
         ",\"probable_spare_mb\":" + std::to_string(fit.ProbableSpareMb()) +
         ",\"rates_mb\":" + Fixed(fit.RatesBytes() / 1e6, 6) +
         ",\"rates_streams_mb\":" + Fixed(fit.streamBytes / 1e6, 6) +
         ",\"rates_spare_mb\":" + Fixed(fit.RatesSpareMb(), 6) + ",\"encoder_tolerance\":" +
         (fit.calibration || !(fit.videoBytes > 0)
              ? "null"
              : Fixed(fit.toleranceBytes / fit.videoBytes, 6)) +
         ",\"held\":" + JsonString(fit.HeldText()) + ",\"warnings\":[" + warnings + "]" +
         CalibrationJson(fit);
}

// Which figure decided, and what the other leaves; calibrated by ratios alone, the
// "Calibrated" line says it.
void WriteHeld(std::ostream& out, const FitFigures& fit) {
  if (fit.calibration && !fit.calibration->onRates) return;
  Label(out, "Held");
  out << VisibleText(Cp1252ToUtf8(fit.HeldText())) << '\n';
}

// What cannot be right about the rate found, one line each.
void WriteWarnings(std::ostream& err, const FitFigures& fit) {
  for (const std::string& w : fit.warnings)
    err << kProgramPrefix << "warning: " << VisibleText(Cp1252ToUtf8(w)) << '\n';
}

// A text of the state as the terminal is to show it.
std::string Shown(std::string_view cp1252) { return VisibleText(Cp1252ToUtf8(cp1252)); }

// Every text goes through VisibleText: a control character in a FILE's name or a setting's
// value must not reach the terminal as a command.
void WriteNotes(std::ostream& err, const Outcome& o) {
  for (const std::string& note : o.notes)
    err << kProgramPrefix << VisibleText(o.result.file.value_or("-")) << ": " << VisibleText(note)
        << '\n';
}

void WriteTable(std::ostream& out, std::ostream& err, const Outcome& o, bool showRate) {
  // A stop writes one line to err and nothing to out. The key is named only when there is no FILE
  // to name.
  if (o.result.error) {
    err << kProgramPrefix;
    if (o.result.file)
      err << VisibleText(*o.result.file) << ": ";
    else if (o.key)
      err << *o.key << ": ";
    err << Shown(*o.result.error) << '\n';
    return;
  }
  if (o.result.file) {
    Label(out, "File");
    out << VisibleText(*o.result.file) << '\n';
  }
  if (showRate) {
    Label(out, "Video rate");
    out << Shown(o.videoRate) << '\n';
  }
  const std::string video = Shown(o.video), audio = Shown(o.audio), total = Shown(o.total);
  const std::string probableVideo = Shown(o.probableVideo), probableAudio = Shown(o.probableAudio),
                    probableTotal = Shown(o.probableTotal);
  // The CD size stands right-aligned in its own column already; the table aligns it anew.
  const std::string cd = Shown(WithoutLeadingBlanks(o.cdSize));
  // Both figure columns share one width: that of the longest text, but at least the 8 characters
  // of the headings. A text of 11 characters makes both columns 11 wide.
  std::size_t width = std::string_view("Probable").size();
  for (const std::string* text :
       {&video, &audio, &total, &probableVideo, &probableAudio, &probableTotal, &cd})
    width = std::max(width, text->size());
  const auto w = static_cast<int>(width);

  Label(out, "");
  out << std::setw(w) << "Estimate"
      << "  " << std::setw(w) << "Probable" << '\n';
  const auto row = [&](std::string_view label, const std::string& estimate,
                       const std::string& probable) {
    Label(out, label);
    out << std::setw(w) << estimate << "  " << std::setw(w) << probable << '\n';
  };
  row("Video", video, probableVideo);
  row("Audio", audio, probableAudio);
  row("Total", total, probableTotal);
  // The empty estimate still takes its full width, which keeps the CD size in the Probable column.
  row("CD size", "", cd);
  for (std::size_t i = 0; i < o.status.size(); ++i) {
    Label(out, i == 0 ? "Status" : "");
    out << Shown(o.status[i]) << '\n';
  }
  Label(out, "Options");
  out << Shown(o.options) << '\n';
  if (o.fit) {
    Label(out, "Fit");
    out << o.fit->Sentence() << '\n';
    WriteHeld(out, *o.fit);
    WriteCalibration(out, *o.fit);
    WriteWarnings(err, *o.fit);
  }
}

void WriteTogether(std::ostream& out, std::ostream& err, const TogetherOutcome& t) {
  // Without a fit there is no rate to print: the reason goes to err after the option's name, and
  // out stays untouched.
  if (!t.fit) {
    err << kProgramPrefix << Name(Opt::Together) << ": " << Shown(t.error.value_or("")) << '\n';
    return;
  }
  Label(out, "Together");
  out << t.files << (t.files == 1 ? " movie" : " movies") << " at the video rate " << t.fit->rate
      << ": " << t.fit->probableMb << " Mb, " << t.fit->Sentence() << '\n';
  WriteHeld(out, *t.fit);
  WriteCalibration(out, *t.fit);
  WriteWarnings(err, *t.fit);
}

void WriteJson(std::ostream& out, std::ostream& err, const Outcome& o) {
  // The FILE is system text while the state's texts are Windows-1252, hence the two string
  // functions. Without a FILE the value is null, not an empty string.
  out << "{\"file\":" << (o.result.file ? JsonSystemString(*o.result.file) : "null");
  // The object closes right after its error, so a stopped calculation still gives one whole line
  // on out.
  if (o.result.error) {
    out << ",\"error\":" << JsonString(*o.result.error) << "}\n";
    return;
  }
  // Unlike the table, cd_size keeps its leading blanks here.
  out << ",\"video_mb\":" << o.videoMb << ",\"audio_mb\":" << o.audioMb
      << ",\"video\":" << JsonString(o.video) << ",\"audio\":" << JsonString(o.audio)
      << ",\"total\":" << JsonString(o.total)
      << ",\"probable_video\":" << JsonString(o.probableVideo)
      << ",\"probable_audio\":" << JsonString(o.probableAudio)
      << ",\"probable_total\":" << JsonString(o.probableTotal)
      << ",\"cd_size\":" << JsonString(o.cdSize) << ",\"status\":[" << JsonString(o.status[0])
      << ',' << JsonString(o.status[1]) << ',' << JsonString(o.status[2])
      << "],\"options\":" << JsonString(o.options) << ",\"probable_video_mb\":" << o.probableVideoMb
      << ",\"probable_audio_mb\":" << o.probableAudioMb
      << ",\"probable_total_mb\":" << o.result.probableMb << ",\"cd_size_mb\":" << o.cdSizeMb;
  if (o.fit) out << ',' << FitJson(*o.fit);
  out << "}\n";
  if (o.fit) WriteWarnings(err, *o.fit);
}

void WriteTogetherJson(std::ostream& out, std::ostream& err, const TogetherOutcome& t) {
  out << "{\"together\":{\"files\":" << t.files;
  if (t.fit)
    out << ",\"probable_total_mb\":" << t.fit->probableMb << ',' << FitJson(*t.fit);
  else
    out << ",\"error\":" << JsonString(t.error.value_or(""));
  out << "}}\n";
  if (t.fit) WriteWarnings(err, *t.fit);
}

}  // namespace

void Label(std::ostream& out, std::string_view label) {
  // The return to right alignment matters: left would stay set on the stream, and figures written
  // with setw after the label would align left.
  out << std::left << std::setw(kLabelWidth) << label << std::right;
}

void Printer::Notes(const Outcome& outcome) { WriteNotes(err_, outcome); }

void Printer::Calculation(const Outcome& outcome, bool showRate) {
  Notes(outcome);
  if (form_ == Form::Json) {
    WriteJson(out_, err_, outcome);
    return;
  }
  const bool table = !outcome.result.error;  // a stop goes to err alone
  // If the first and third FILE give tables and the second stops, the blank line comes once,
  // before the third's table. A stop neither asks for the line nor clears the flag.
  if (table && tableShown_) out_ << '\n';
  WriteTable(out_, err_, outcome, showRate);
  tableShown_ = tableShown_ || table;
}

void Printer::Together(const TogetherOutcome& together) {
  if (form_ == Form::Json) {
    WriteTogetherJson(out_, err_, together);
    return;
  }
  if (together.fit && tableShown_) out_ << '\n';
  WriteTogether(out_, err_, together);
}

void Printer::Report(const AccuracyReport& report) {
  (form_ == Form::Json ? WriteReportJson : WriteReportTable)(out_, report);
}

void Printer::Message(std::string_view text) {
  err_ << kProgramPrefix << VisibleText(text) << '\n';
}

bool Printer::Flush() {
  // After a loss each later call fails at once, which keeps the message to a single line.
  if (lost_) return false;
  out_.flush();
  // This also catches a write that failed before the flush, as the stream keeps its bad state.
  if (!out_.fail()) return true;
  lost_ = true;
  err_ << kProgramPrefix << "cannot write to standard output";
  // Only an OutputBuffer keeps the errno; with another kind of buffer the cast gives null and the
  // line ends without a reason.
  const auto* buffer = dynamic_cast<const OutputBuffer*>(out_.rdbuf());
  if (buffer && buffer->Error() != 0)
    err_ << ": " << std::generic_category().message(buffer->Error());
  err_ << '\n';
  return false;
}

// A lost output outranks the status given: even a 1 becomes kExitOutputLost.
int Printer::Done(int status) { return Flush() ? status : kExitOutputLost; }

}  // namespace tarvelo::cli
