/*
 * Carries a calibration from its source to a fit and on to the output. Learn reads the source into
 * a Lesson, Calibrated applies that lesson to the calculations of a fit, and the
 * AppliedCalibration held in FitFigures is what WriteCalibration prints and CalibrationJson
 * serialises. Both yield nothing for a fit without one. WriteCalibrationFile goes the other way,
 * from an accuracy report to a file that a later Learn can take as its source.
 */
#include "cli/Calibration.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/Json.h"
#include "cli/Output.h"
#include "cli/VisibleText.h"
#include "fit/Fit.h"
#include "storage/CodePage.h"
#include "storage/FileIo.h"

namespace tarvelo::cli {

namespace {

// How many names of a list the table shows.
constexpr std::size_t kNamesShown = 10;

// "on 14 files: x1.021, worst x1.048; at 90.0 %: x1.040; spread +0.013: x1.053 of what the
// rates ask: 733.9 Mb at most", and of ratios alone "...: x1.053; next step 697 Mb: 733.9 Mb
// at most"
std::string CalibrationLine(const FitFigures& fit) {
  // Dereferenced unchecked: the caller must have made sure that the fit is calibrated, as
  // WriteCalibration does by returning early.
  const AppliedCalibration& c = *fit.calibration;
  std::string text =
      "on " + FileCount(c.files) + ": x" + Fixed(c.median, 3) + ", worst x" + Fixed(c.worst, 3);
  // The confidence is a share of 1, so 0.9 is shown as 90.0 %; without one, the factor is left out
  // of the line.
  if (c.confidence) text += "; at " + Fixed(*c.confidence * 100, 1) + " %: x" + Fixed(c.factor, 3);
  text += "; spread +" + Fixed(c.spread, 3) + ": x" + Fixed(c.applied, 3);
  if (c.onRates)
    return text + " of what the rates ask: " + Fixed(fit.ExpectedMb(), 1) + " Mb at most";
  return text + "; next step " + std::to_string(fit.nextStepMb) +
         " Mb: " + Fixed(fit.ExpectedMb(), 1) + " Mb at most";
}

std::string NamedJson(const std::vector<NamedFile>& files) {
  std::string json = "[";
  // Each object adds characters, so a size above 1 means the bracket is no longer alone and a
  // comma is due.
  for (const NamedFile& f : files)
    json += (json.size() > 1 ? "," : "") + std::string("{\"file\":") + JsonSystemString(f.name) +
            ",\"reason\":" + JsonSystemString(f.why) + "}";
  return json + "]";
}

// Which files the calibration learned from, and why; those left out and skipped.
std::string LearnedJson(const AppliedCalibration& c) {
  // Starts with a comma and leaves the object open: the text continues the one CalibrationJson has
  // begun, which also closes it.
  std::string json = ",\"like\":" + std::string(c.like ? "true" : "false") + ",\"kinds\":";
  // null tells unrecorded kinds apart from a recorded but empty list, which gives [].
  if (!c.kindsRecorded) {
    json += "null";
  } else {
    json += "[";
    for (const Kind& k : c.kinds)
      json += (json.back() == '[' ? "" : ",") + std::string("{\"codec\":") + JsonString(k.codec) +
              ",\"mode\":" + JsonString(k.mode) + ",\"movie_type\":" + JsonString(k.movieType) +
              ",\"short\":" + (k.shortPlay ? "true" : "false") + "}";
    json += "]";
  }
  // LikeFilesText goes through JsonString as Windows-1252, while file names and reasons take
  // JsonSystemString, which tries UTF-8 first.
  json += ",\"like_files\":" + std::to_string(c.likeFiles) +
          ",\"counted\":" + std::to_string(c.counted) + ",\"why\":" + JsonString(LikeFilesText(c)) +
          ",\"used\":[";
  for (std::size_t i = 0; i < c.used.size(); ++i)
    json += (i == 0 ? "" : ",") + JsonSystemString(c.used[i]);
  return json + "],\"left_out\":" + NamedJson(c.leftOut) + ",\"skipped\":" + NamedJson(c.skipped);
}

}  // namespace

std::optional<AppliedCalibration> Calibrated(const Lesson* lesson,
                                             std::span<Calculation* const> calculations,
                                             std::int64_t limitMb) {
  if (!lesson) return std::nullopt;
  return CalibrateFor(lesson->files, calculations, lesson->asked, limitMb);
}

std::optional<Lesson> Learn(const CalibrationPlan& plan, std::ostream& err) {
  Learned learned = LearnCalibration(plan.source);
  if (learned.error) {
    err << kProgramPrefix << VisibleText(plan.source) << ": " << VisibleText(*learned.error)
        << '\n';
    return std::nullopt;
  }
  // learned is local, so its files can be moved out; asked travels along for Calibrated to pass on
  // with them.
  return Lesson{std::move(learned.files), plan.asked};
}

void WriteCalibration(std::ostream& out, const FitFigures& fit) {
  if (!fit.calibration) return;
  const AppliedCalibration& c = *fit.calibration;
  Label(out, "Calibrated");
  out << CalibrationLine(fit) << '\n';
  Label(out, "Like files");
  out << VisibleText(Cp1252ToUtf8(LikeFilesText(c))) << '\n';
  // A folder of thousands would fill a screen with names: the first of each list, and how
  // many more there are, which --json lists whole.
  const auto more = [&](std::size_t shown, std::size_t all) {
    // With 14 names and 10 shown this prints "... and 4 more"; a list shown whole adds nothing.
    if (all > shown) out << "... and " << all - shown << " more (--json lists them all)";
  };
  Label(out, "Used");
  const std::size_t used = std::min(c.used.size(), kNamesShown);
  for (std::size_t i = 0; i < used; ++i) out << (i == 0 ? "" : ", ") << VisibleText(c.used[i]);
  if (c.used.size() > used) out << ", ";
  more(used, c.used.size());
  out << '\n';
  // Pointers keep the two lists from being copied into the pairs. An empty list prints nothing,
  // not even its label, unlike "Used".
  for (const auto& [label, files] : {std::pair{"Left out", &c.leftOut}, {"Skipped", &c.skipped}}) {
    const std::size_t shown = std::min(files->size(), kNamesShown);
    for (std::size_t i = 0; i < shown; ++i) {
      Label(out, i == 0 ? label : "");
      out << VisibleText((*files)[i].name) << ": " << VisibleText((*files)[i].why) << '\n';
    }
    if (files->size() > shown) {
      Label(out, "");
      more(shown, files->size());
      out << '\n';
    }
  }
}

std::string CalibrationJson(const FitFigures& fit) {
  const std::optional<AppliedCalibration>& c = fit.calibration;
  if (!c) return {};
  // The leading comma means that this must follow another member of an open object. Ratios keep
  // six decimals here, against three in the table.
  return ",\"calibration\":{\"files\":" + std::to_string(c->files) +
         ",\"median\":" + Fixed(c->median, 6) + ",\"worst\":" + Fixed(c->worst, 6) +
         ",\"confidence\":" + (c->confidence ? Fixed(*c->confidence, 6) : "null") +
         ",\"factor\":" + Fixed(c->factor, 6) + ",\"spread\":" + Fixed(c->spread, 6) +
         ",\"applied\":" + Fixed(c->applied, 6) +
         ",\"basis\":" + (c->onRates ? "\"rates\"" : "\"probable_total\"") +
         ",\"limit_mb\":" + (c->onRates ? "null" : std::to_string(c->limitMb)) +
         ",\"next_step_mb\":" + (c->onRates ? "null" : std::to_string(fit.nextStepMb)) +
         ",\"expected_mb\":" + Fixed(fit.ExpectedMb(), 6) +
         ",\"factor_file\":" + (c->factorFile ? JsonSystemString(*c->factorFile) : "null") +
         LearnedJson(*c) + "}";
}

bool WriteCalibrationFile(const std::string& file, const AccuracyReport& report,
                          std::ostream& err) {
  const std::string text = CalibrationText(FinishedFiles(report));
  // The piece is a view into text, which must therefore live until ReplaceFile returns.
  const std::string_view pieces[] = {text};
  if (ReplaceFile(file, pieces)) return true;
  err << kProgramPrefix << VisibleText(file)
      << ": cannot write the calibration: " << std::generic_category().message(errno) << '\n';
  return false;
}

}  // namespace tarvelo::cli
