/*
 * Finds the greatest video rate at which the probable totals of one or more calculations, added
 * up, stay within a limit in Mb. Each trial writes the rate into every form, runs its Calculate
 * command and reads the sizes back, so the forms themselves are the working state of the search.
 * ReadyToFit is meant to pass for each calculation first, because the search relies on a total
 * that does not fall as the rate grows. A calibration from finished files can replace the limit
 * searched against.
 */
#include "core/Fit.h"

#include <charconv>
#include <limits>

#include "core/Choices.h"
#include "core/codepage.h"
#include "core/estimate.h"

namespace tarvelo {

namespace {

// Runs the Calculate command at the rate, as the user's click runs it.
void RunAt(Calculation& c, std::int32_t rate) {
  c.form.State().EdtVidRate.Text = std::to_string(rate);
  // The ops keep the first box until cleared, so without this a stop at one rate would count
  // against every later rate.
  c.ops.Clear();
  c.form.RunEvent(&TForm1::Button1Click);  // a failure becomes the error box's text
}

std::int32_t ProbableTotal(const Calculation& c) {
  return ComputeResultFigures(c.form.VideoSizeMb(), c.form.AudioSizeMb()).ProbableTotal;
}

// The probable totals added up at the rate; nothing when a command stopped.
std::optional<std::int64_t> TotalAt(std::span<Calculation* const> calculations, std::int32_t rate) {
  // Each total is 32 bits wide, and the sum of several may not be.
  std::int64_t sum = 0;
  for (Calculation* c : calculations) {
    RunAt(*c, rate);
    if (c->ops.Stopped()) return std::nullopt;
    sum += ProbableTotal(*c);
  }
  return sum;
}

}  // namespace

std::string Fixed(double value, int decimals) {
  char text[64];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr);
}

// On false the reason is in c.ops.Stopped(), the text of a FitError thrown inside the event
// included. Nothing is cleared here, so a box kept from earlier also gives false.
bool ReadyToFit(Calculation& c, std::string_view asker) {
  c.form.RunEvent([&] {
    const std::string& mode = c.form.State().CmbBxVariable.Text();
    if (mode != choices::kOnePass)
      throw FitError(std::string(asker) + " needs the encoder mode \"" + choices::kOnePass +
                     "\": in the mode \"" + mode + "\" the video rate counts for nothing.");
    c.form.State().EdtVidRate.Text = "1";
    c.form.Button1Click();
    if (c.ops.Stopped()) return;  // what stops it at 1 stops it at every rate
    // Without play time every rate gives the same total, and below zero a greater rate less.
    if (ReadDecimal(c.form.State().EdtTime.Text()) <= 0)
      throw FitError(std::string(asker) + " needs a play time above zero.");
  });
  return !c.ops.Stopped();
}

Kind KindOf(const TCalcState& s) {
  return {s.CBoxCodec.Text(), s.CmbBxVariable.Text(), s.CmBxMovieType.Text(), ShortPlay(s)};
}

AppliedCalibration CalibrateFor(std::span<const FinishedFile> files,
                                std::span<Calculation* const> calculations,
                                const CalibrationAsked& asked, std::int64_t limitMb) {
  std::vector<Kind> kinds;
  for (const Calculation* c : calculations) kinds.push_back(KindOf(c->form.State()));
  std::optional<AppliedCalibration> applied = ApplyCalibration(files, kinds, asked, limitMb);
  if (!applied) throw FitError(NothingLeftText(files));
  return std::move(*applied);
}

double FitFigures::ExpectedMb() const {
  const auto probable = static_cast<double>(probableMb);
  return calibration ? probable * calibration->factor : probable;
}

// The factor makes the calibrated figure fractional, hence one decimal; without it the difference
// is exact in whole Mb.
std::string FitFigures::SpareText() const {
  return calibration ? Fixed(SpareMb(), 1) : std::to_string(limitMb - probableMb);
}

// With a limit of 700, a probable total of 690 and no calibration: "fits: 10 Mb to spare of 700
// Mb".
std::string FitFigures::Sentence() const {
  return "fits: " + SpareText() + " Mb to spare of " + std::to_string(limitMb) + " Mb" +
         (calibration ? " as calibrated" : "");
}

FitFigures FitVideoRate(std::span<Calculation* const> calculations, std::int64_t limitMb,
                        const std::optional<AppliedCalibration>& calibration) {
  // The search compares uncorrected totals with the calibrated limit, so the factor must not be
  // applied to them again.
  const std::int64_t searchMb = calibration ? calibration->limitMb : limitMb;
  // A stopped command counts as not fitting.
  const auto fits = [&](std::int32_t rate) {
    const std::optional<std::int64_t> total = TotalAt(calculations, rate);
    return total && *total <= searchMb;
  };
  if (!fits(1)) {
    const std::string least = std::to_string(TotalAt(calculations, 1).value_or(0));
    if (!calibration)
      throw FitError("No video rate fits in " + std::to_string(searchMb) +
                     " Mb: even the rate 1 gives a probable total of " + least + " Mb.");
    const AppliedCalibration& c = *calibration;
    throw FitError(
        "No video rate fits in " + std::to_string(limitMb) +
        " Mb as calibrated: the probable total may reach " + std::to_string(searchMb) +
        " Mb, the limit divided by the ratio " + Times(c.factor) +
        (c.factorFile ? " of the finished file " + SystemTextToCp1252(*c.factorFile) : "") +
        ", and even the rate 1 gives " + least + " Mb.");
  }
  // fits(low) holds throughout, and fits(high) fails unless high is the greatest rate.
  std::int32_t low = 1;
  std::int32_t high = std::numeric_limits<std::int32_t>::max();
  if (fits(high)) {
    low = high;
  } else {
    while (high - low > 1) {
      // Halving the distance avoids low + high, which can overflow: 1 and 2147483647 give
      // 1073741824. With a gap above 1 the middle lies strictly between, so every round narrows
      // it.
      const std::int32_t middle = low + (high - low) / 2;
      (fits(middle) ? low : high) = middle;
    }
  }
  // The results left in the forms are low's.
  return {low, limitMb, TotalAt(calculations, low).value_or(0), calibration};
}

}  // namespace tarvelo
