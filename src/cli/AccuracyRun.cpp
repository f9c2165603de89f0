/*
 * Runs the accuracy report from the calculation files to the exit status. Each file is calculated
 * in the order given, its notes go to the error stream at once, and its outcome becomes one entry.
 * MakeReport then summarises the entries, and one of two writers prints them as a table or as JSON
 * lines. The ratios that counted can also be saved as a calibration file.
 */
#include "cli/AccuracyRun.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "cli/Calculator.h"
#include "cli/Json.h"
#include "cli/Output.h"
#include "cli/VisibleText.h"
#include "core/Accuracy.h"
#include "core/Calibration.h"
#include "core/FileIo.h"
#include "core/Fit.h"
#include "core/codepage.h"

namespace tarvelo::cli {

namespace {

// The accuracy of one calculation, or why it does not count.
AccuracyEntry EntryOf(const Outcome& o) {
  return AccuracyOf(
      {o.file, o.error, o.probableTotalMb, o.actualFileSize, o.codec, o.encoderMode, o.movieType});
}

// Gives the members without braces, so that the caller can set them beside its own, in the summary
// object as well as in each group.
std::string SpreadJson(const Spread& s) {
  return "\"files\":" + std::to_string(s.files) + ",\"median\":" + Fixed(s.median, 6) +
         ",\"lowest\":" + Fixed(s.lowest, 6) + ",\"highest\":" + Fixed(s.highest, 6) +
         ",\"lower_quartile\":" + Fixed(s.lowerQuartile, 6) +
         ",\"upper_quartile\":" + Fixed(s.upperQuartile, 6);
}

std::string FileName(const AccuracyEntry& e) { return VisibleText(e.file.value_or("-")); }

// Counted files come first, skipped ones after them with their reasons, and the overall line and
// the groups last. The widths 8, 12 and 9 match the heading.
void WriteReportTable(std::ostream& out, const AccuracyReport& report) {
  out << "Probable      Actual    Error  File\n";
  for (const AccuracyEntry& e : report.entries) {
    if (e.skipped) continue;
    std::string probable = ProbableText(e), actual = ActualText(e), error = ErrorText(e);
    // The size test guards the unsigned subtraction, which would wrap for a longer text. "734"
    // gets five blanks; a text of nine characters is kept whole and pushes the rest of its row to
    // the right.
    probable.insert(0, probable.size() < 8 ? 8 - probable.size() : 0, ' ');
    actual.insert(0, actual.size() < 12 ? 12 - actual.size() : 0, ' ');
    error.insert(0, error.size() < 9 ? 9 - error.size() : 0, ' ');
    out << probable << actual << error << "  " << FileName(e) << '\n';
  }
  for (const AccuracyEntry& e : report.entries)
    if (e.skipped) out << "skipped  " << FileName(e) << ": " << VisibleText(*e.skipped) << '\n';
  if (!report.overall) {
    out << kNothingCounts << '\n';
    return;
  }
  out << '\n' << OverallText(*report.overall) << '\n';
  for (const AccuracyGroup& g : report.groups)
    out << VisibleText(Cp1252ToUtf8(GroupText(g))) << '\n';
}

// Writes one object a line: the entries in their given order, skipped ones in place, then the
// summary.
void WriteReportJson(std::ostream& out, const AccuracyReport& report) {
  for (const AccuracyEntry& e : report.entries) {
    out << "{\"file\":" << (e.file ? JsonSystemString(*e.file) : "null");
    // A skipped entry carries its reason in place of the numbers. In the others error_mb is actual
    // less probable, so a file that came out larger than estimated has a positive error.
    if (e.skipped)
      out << ",\"skipped\":" << JsonSystemString(*e.skipped);
    else
      out << ",\"probable_total_mb\":" << e.probableMb << ",\"actual_mb\":" << Fixed(e.actualMb, 6)
          << ",\"error_mb\":" << Fixed(e.actualMb - e.probableMb, 6)
          << ",\"ratio\":" << Fixed(e.ratio, 6);
    out << "}\n";
  }
  std::size_t skipped = 0;
  for (const AccuracyEntry& e : report.entries) skipped += e.skipped ? 1 : 0;
  out << "{\"summary\":{\"skipped\":" << skipped;
  // When nothing counts, the summary holds only the skipped count and "files":0, with no quartiles
  // and no groups, so a reader of the output must not expect them.
  if (report.overall) {
    out << ',' << SpreadJson(*report.overall) << ",\"groups\":[";
    for (std::size_t i = 0; i < report.groups.size(); ++i)
      out << (i == 0 ? "" : ",") << "{\"by\":\"" << report.groups[i].by
          << "\",\"value\":" << JsonString(report.groups[i].value) << ','
          << SpreadJson(report.groups[i].spread) << '}';
    out << ']';
  } else {
    out << ",\"files\":0";
  }
  out << "}}\n";
}

// Passing null for err leaves the notes out; the entries are the same either way.
AccuracyReport Report(Calculator& calculator, const std::vector<std::string>& files,
                      std::ostream* err) {
  std::vector<AccuracyEntry> entries;
  for (const std::string& file : files) {
    const Outcome outcome = calculator.Run(file);
    if (err) WriteNotes(*err, outcome);
    entries.push_back(EntryOf(outcome));
  }
  return MakeReport(std::move(entries));
}

}  // namespace

int RunAccuracy(const Arguments& args, Calculator& calculator, std::ostream& out,
                std::ostream& err) {
  const AccuracyReport report = Report(calculator, args.files, &err);
  (args.json ? WriteReportJson : WriteReportTable)(out, report);
  // Returning here, before the calibration is written, leaves an existing calibration file
  // untouched when there is no ratio to put in it.
  if (!report.overall) return 1;
  if (args.writeCalibration) {
    const std::string text = CalibrationText(Ratios(report.entries));
    const std::string_view pieces[] = {text};
    // The report is already printed at this point, so a failed write changes only the exit status
    // and adds a line on err.
    if (!ReplaceFile(*args.writeCalibration, pieces)) {
      err << kProgramPrefix << VisibleText(*args.writeCalibration)
          << ": cannot write the calibration: " << std::generic_category().message(errno) << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace tarvelo::cli
