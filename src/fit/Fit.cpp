#include "fit/Fit.h"

#include <charconv>
#include <limits>

#include "core/Choices.h"
#include "core/Estimate.h"
#include "storage/CodePage.h"

namespace tarvelo {

namespace {

// Runs the Calculate command at the rate, as the user's click runs it.
void RunAt(Calculation& c, std::int32_t rate) {
  c.form.State().EdtVidRate.Text = std::to_string(rate);
  c.ops.Clear();
  c.form.RunEvent(&TForm1::Button1Click);  // a failure becomes the error box's text
}

std::int32_t ProbableTotal(const Calculation& c) {
  return ComputeResultFigures(c.form.VideoSizeMb(), c.form.AudioSizeMb()).ProbableTotal;
}

// The probable totals added up at the rate; nothing when a command stopped.
std::optional<std::int64_t> TotalAt(std::span<Calculation* const> calculations, std::int32_t rate) {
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
  return calibration ? static_cast<double>(nextStepMb) * calibration->applied
                     : static_cast<double>(probableMb);
}

std::string FitFigures::SpareText() const {
  return calibration ? Fixed(SpareMb(), 1) : std::to_string(limitMb - probableMb);
}

std::string FitFigures::Sentence() const {
  return "fits: " + SpareText() + " Mb to spare of " + std::to_string(limitMb) + " Mb" +
         (calibration ? " as calibrated" : "");
}

FitFigures FitVideoRate(std::span<Calculation* const> calculations, std::int64_t limitMb,
                        const std::optional<AppliedCalibration>& calibration) {
  const std::int64_t searchMb = calibration ? calibration->limitMb : limitMb;
  const auto fitsIn = [&](std::int32_t rate, std::int64_t mb) {
    const std::optional<std::int64_t> total = TotalAt(calculations, rate);
    return total && *total <= mb;
  };
  // The greatest rate from 1 to high whose total is at most mb, where the rate 1 fits:
  // it holds for low throughout, and fails for high unless high itself fits.
  const auto greatest = [&](std::int32_t high, std::int64_t mb) {
    if (fitsIn(high, mb)) return high;
    std::int32_t low = 1;
    while (high - low > 1) {
      const std::int32_t middle = low + (high - low) / 2;
      (fitsIn(middle, mb) ? low : high) = middle;
    }
    return low;
  };
  // Why no rate fits as calibrated, ending with what the rate 1 gives.
  const auto calibratedStop = [&](const std::string& atOne) {
    const AppliedCalibration& c = *calibration;
    return FitError(
        "No video rate fits in " + std::to_string(limitMb) +
        " Mb as calibrated: the probable total may reach " + std::to_string(searchMb) +
        " Mb at its next step, the limit divided by " + Times(c.applied) + ", " +
        AppliedText(
            c, c.factorFile ? " of the finished file " + SystemTextToCp1252(*c.factorFile) : "") +
        ", and even the rate 1 gives " + atOne + ".");
  };
  constexpr std::int32_t kGreatest = std::numeric_limits<std::int32_t>::max();

  if (!fitsIn(1, searchMb)) {
    const std::string least = std::to_string(TotalAt(calculations, 1).value_or(0));
    if (!calibration)
      throw FitError("No video rate fits in " + std::to_string(searchMb) +
                     " Mb: even the rate 1 gives a probable total of " + least + " Mb.");
    throw calibratedStop(least + " Mb");
  }
  const std::int32_t rate = greatest(kGreatest, searchMb);
  // The results left in the forms are those of the rate returned.
  if (!calibration || rate == kGreatest) {
    const std::int64_t total = TotalAt(calculations, rate).value_or(0);
    return {rate, limitMb, total, calibration, total};
  }
  // Calibrated, the next step must fit as well: the greatest rate below the step reached.
  const std::int64_t step = TotalAt(calculations, rate).value_or(0);
  const std::optional<std::int64_t> over = TotalAt(calculations, rate + 1);
  if (!fitsIn(1, step - 1))
    throw calibratedStop(std::to_string(step) + " Mb, whose next step is " +
                         (over ? std::to_string(*over) + " Mb" : "too large to keep"));
  const std::int32_t below = greatest(rate, step - 1);
  return {below, limitMb, TotalAt(calculations, below).value_or(0), calibration, step};
}

}  // namespace tarvelo
