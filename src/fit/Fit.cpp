#include "fit/Fit.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/Choices.h"
#include "core/Estimate.h"
#include "fit/Asked.h"
#include "storage/CodePage.h"

namespace tarvelo {

namespace {

// Runs the Calculate command at the rate, as the user's click runs it.
void RunAt(Calculation& c, std::int32_t rate) {
  c.form.State().EdtVidRate.Text = std::to_string(rate);
  c.ops.Clear();
  c.form.RunEvent(&TForm1::BtnCalculateClick);  // a failure becomes the error box's text
}

std::int32_t ProbableTotal(const Calculation& c) { return c.form.State().Figures().ProbableTotal; }

// The figures of the calculations added up at a rate.
struct Totals {
  std::int64_t probableMb = 0;
  double streamBytes = 0, videoBytes = 0, toleranceBytes = 0;
  double leastBits = std::numeric_limits<double>::infinity();  // per pixel and frame
};

// The figures added up at the rate; nothing when a command stopped.
std::optional<Totals> TotalAt(std::span<Calculation* const> calculations, std::int32_t rate) {
  Totals sum;
  for (Calculation* c : calculations) {
    RunAt(*c, rate);
    if (c->ops.Stopped()) return std::nullopt;
    const std::optional<AskedFile> asked = AskedAt(c->form.State(), rate);
    if (!asked) return std::nullopt;
    sum.probableMb += ProbableTotal(*c);
    sum.streamBytes += asked->StreamBytes();
    sum.videoBytes += asked->videoBytes;
    sum.toleranceBytes += asked->toleranceBytes;
    sum.leastBits = std::min(sum.leastBits, BitsPerPixel(c->form.State(), rate));
  }
  return sum;
}

// Whether the calibration's ratios are held against what the rates ask.
bool OnRates(const std::optional<AppliedCalibration>& calibration) {
  return calibration && calibration->onRates;
}

// Whether the finished files were all made at more bits per pixel and frame than the rate
// gives, so far more that their ratios do not alone decide.
bool BelowLearned(const Totals& t, const std::optional<AppliedCalibration>& calibration) {
  return OnRates(calibration) && (!calibration->leastBitsPerPixel ||
                                  t.leastBits < kLearnedBits * *calibration->leastBitsPerPixel);
}

double PlainRatesBytes(const Totals& t) { return t.streamBytes + t.toleranceBytes; }

// What the rates ask as the fit holds it: with the encoder's tolerance on the video, or
// calibrated on the rates, the streams with the container times the applied ratio (and, below
// the files' bits per pixel, at least the former).
double RatesBytes(const Totals& t, const std::optional<AppliedCalibration>& calibration) {
  if (!OnRates(calibration)) return PlainRatesBytes(t);
  const double learned = t.streamBytes * calibration->applied;
  return BelowLearned(t, calibration) ? std::max(learned, PlainRatesBytes(t)) : learned;
}

std::string Mb(double bytes, int decimals) { return Fixed(bytes / 1e6, decimals); }

// The encoder's tolerance as a share of the video streams.
double EncoderShare(const Totals& t) {
  return t.videoBytes > 0 ? t.toleranceBytes / t.videoBytes : 0;
}

// "733.1 Mb with the AVI overhead and 3.1 % for the encoder", or calibrated on the rates
// "720.1 Mb with the AVI overhead, times x1.021 as calibrated: 735.2 Mb".
std::string RatesText(const Totals& t, const std::optional<AppliedCalibration>& calibration) {
  if (BelowLearned(t, calibration) && PlainRatesBytes(t) > t.streamBytes * calibration->applied)
    return Mb(PlainRatesBytes(t), 1) + " Mb with the AVI overhead and " +
           Fixed(EncoderShare(t) * 100, 1) + " % for the encoder, more than the " +
           Times(calibration->applied) + " learned from files of " +
           (calibration->leastBitsPerPixel
                ? Fixed(*calibration->leastBitsPerPixel, 2) + " bits per pixel and frame and more"
                : std::string("unknown bits per pixel")) +
           ", where this rate gives " + Fixed(t.leastBits, 2);
  if (OnRates(calibration))
    return Mb(t.streamBytes, 1) + " Mb with the AVI overhead, times " +
           Times(calibration->applied) + " as calibrated: " + Mb(RatesBytes(t, calibration), 1) +
           " Mb";
  return Mb(RatesBytes(t, calibration), 1) + " Mb with the AVI overhead and " +
         Fixed(EncoderShare(t) * 100, 1) + " % for the encoder";
}

// Room in Mb to one decimal, rounded down: what is shown is there.
std::string Room(double mb) { return Fixed(std::floor(mb * 10) / 10, 1); }

// The totals that a fit found, as the figures keep them.
Totals TotalsOf(const FitFigures& f) {
  return {f.probableMb, f.streamBytes, f.videoBytes, f.toleranceBytes, f.leastBits};
}

// What the applied ratio is made of and whose it is: "the worst ratio x1.048 of the finished
// file a.Tvl plus 0.013 for the spread".
std::string WhoseRatio(const AppliedCalibration& c) {
  return AppliedText(
      c, c.factorFile ? " of the finished file " + SystemTextToCp1252(*c.factorFile) : "");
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
    c.form.BtnCalculateClick();
    if (c.ops.Stopped()) return;  // what stops it at 1 stops it at every rate
    // Without play time every rate gives the same total, and below zero a greater rate less.
    if (c.form.State().Figures().PlayTime <= 0)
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

std::string FixedTrimmed(double value, int decimals) {
  std::string text = Fixed(value, decimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string LimitText(std::int64_t bytes) {
  return FixedTrimmed(static_cast<double>(bytes / 10'000) / 100, 2);
}

double FitFigures::RatesBytes() const { return tarvelo::RatesBytes(TotalsOf(*this), calibration); }

double FitFigures::RatesSpareMb() const {
  return (static_cast<double>(limitBytes) - RatesBytes()) / 1e6;
}

double FitFigures::ExpectedMb() const {
  if (calibration && !calibration->onRates)
    return static_cast<double>(nextStepMb) * calibration->applied;
  return decided == Held::Rates ? RatesBytes() / 1e6 : static_cast<double>(probableMb);
}

double FitFigures::SpareMb() const {
  if (calibration && !calibration->onRates) return static_cast<double>(limitMb) - ExpectedMb();
  return decided == Held::Rates ? RatesSpareMb() : static_cast<double>(ProbableSpareMb());
}

std::string FitFigures::SpareText() const {
  if (calibration && !calibration->onRates) return Fixed(SpareMb(), 1);
  return decided == Held::Rates ? Room(SpareMb()) : std::to_string(ProbableSpareMb());
}

std::string FitFigures::Sentence() const {
  return "fits: " + SpareText() + " Mb to spare of " +
         (decided == Held::Rates ? LimitText(limitBytes) : std::to_string(limitMb)) + " Mb" +
         (calibration ? " as calibrated" : "");
}

std::string FitFigures::HeldText() const {
  const Totals totals = TotalsOf(*this);
  if (OnRates(calibration))
    return "what the rates ask, " + RatesText(totals, calibration) +
           ", decides; the probable total, " + std::to_string(probableMb) + " Mb, is not held";
  if (calibration)
    return "the next step of the probable total, " + std::to_string(nextStepMb) + " Mb, times " +
           Times(calibration->applied) + " as calibrated: " + Fixed(ExpectedMb(), 1) +
           " Mb, decides";
  const std::string rates = "what the rates ask, " + RatesText(totals, calibration);
  const std::string probable = "the probable total, " + std::to_string(probableMb) + " Mb";
  if (decided == Held::Rates)
    return rates + ", decides; " + probable + ", leaves " + std::to_string(ProbableSpareMb()) +
           " Mb";
  return probable + ", decides; " + rates + ", leaves " + Room(RatesSpareMb()) + " Mb";
}

FitFigures FitVideoRate(std::span<Calculation* const> calculations, const FitLimit& limit,
                        const std::optional<AppliedCalibration>& calibration) {
  // Calibrated on the rates, what the rates ask times the ratio is held alone: the finished
  // files show what the encoder makes of them. Calibrated by ratios alone, the probable total
  // is held against the calibration's smaller limit alone.
  const bool onRates = OnRates(calibration), stepped = calibration && !onRates;
  const std::int64_t searchMb = stepped ? calibration->limitMb : limit.mb;
  const auto ratesFit = [&](const Totals& t) {
    return stepped || RatesBytes(t, calibration) <= static_cast<double>(limit.bytes);
  };
  const auto probableFits = [&](const Totals& t, std::int64_t mb) {
    return onRates || t.probableMb <= mb;
  };
  const auto fitsIn = [&](std::int32_t rate, std::int64_t mb) {
    const std::optional<Totals> t = TotalAt(calculations, rate);
    return t && probableFits(*t, mb) && ratesFit(*t);
  };
  // The greatest rate from 1 to high whose figures fit within mb, where the rate 1 fits:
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
  const auto probableAt = [&](std::int32_t rate) {
    const std::optional<Totals> t = TotalAt(calculations, rate);
    return t ? std::optional<std::int64_t>(t->probableMb) : std::nullopt;
  };
  // Why no rate fits as calibrated, ending with what the rate 1 gives.
  const auto calibratedStop = [&](const std::string& atOne) {
    const AppliedCalibration& c = *calibration;
    return FitError("No video rate fits in " + std::to_string(limit.mb) +
                    " Mb as calibrated: the probable total may reach " + std::to_string(searchMb) +
                    " Mb at its next step, the limit divided by " + Times(c.applied) + ", " +
                    WhoseRatio(c) + ", and even the rate 1 gives " + atOne + ".");
  };
  constexpr std::int32_t kGreatest = std::numeric_limits<std::int32_t>::max();

  if (!fitsIn(1, searchMb)) {
    const Totals least = TotalAt(calculations, 1).value_or(Totals{});
    const std::string atOne = std::to_string(least.probableMb);
    if (stepped) throw calibratedStop(atOne + " Mb");
    if (!probableFits(least, searchMb))
      throw FitError("No video rate fits in " + std::to_string(searchMb) +
                     " Mb: even the rate 1 gives a probable total of " + atOne + " Mb.");
    const std::string rates =
        ": even at the rate 1, what the rates ask, " + RatesText(least, calibration) + ", is more";
    if (!calibration)
      throw FitError("No video rate fits in " + LimitText(limit.bytes) + " Mb" + rates + ".");
    throw FitError("No video rate fits in " + LimitText(limit.bytes) + " Mb as calibrated" + rates +
                   "; " + Times(calibration->applied) + " is " + WhoseRatio(*calibration) + ".");
  }
  std::int32_t rate = greatest(kGreatest, searchMb);
  std::int64_t step = 0;
  if (stepped && rate < kGreatest) {
    // Calibrated, the next step must fit as well: the greatest rate below the step reached.
    step = probableAt(rate).value_or(0);
    const std::optional<std::int64_t> over = probableAt(rate + 1);
    if (!fitsIn(1, step - 1))
      throw calibratedStop(std::to_string(step) + " Mb, whose next step is " +
                           (over ? std::to_string(*over) + " Mb" : "too large to keep"));
    rate = greatest(rate, step - 1);
  }
  // Which figure stops the next rate; where both or neither do, the one that leaves less room.
  const std::optional<Totals> next =
      !calibration && rate < kGreatest ? TotalAt(calculations, rate + 1) : std::nullopt;
  // The results left in the forms are those of the rate returned.
  const Totals at = TotalAt(calculations, rate).value_or(Totals{});
  FitFigures figures;
  figures.rate = rate;
  figures.limitMb = limit.mb;
  figures.limitBytes = limit.bytes;
  figures.probableMb = at.probableMb;
  figures.streamBytes = at.streamBytes;
  figures.videoBytes = at.videoBytes;
  figures.toleranceBytes = at.toleranceBytes;
  figures.leastBits = at.leastBits;
  figures.calibration = calibration;
  figures.nextStepMb = stepped ? (step != 0 ? step : at.probableMb) : 0;
  if (onRates) {
    figures.decided = Held::Rates;
  } else if (!calibration) {
    const bool probableStops = next && next->probableMb > limit.mb;
    const bool ratesStop = next && !ratesFit(*next);
    if (probableStops != ratesStop)
      figures.decided = probableStops ? Held::ProbableTotal : Held::Rates;
    else if (static_cast<double>(figures.ProbableSpareMb()) > figures.RatesSpareMb())
      figures.decided = Held::Rates;
  }
  for (const Calculation* c : calculations)
    for (std::string& w : FitWarnings(c->form.State(), rate))
      figures.warnings.push_back(std::move(w));
  return figures;
}

}  // namespace tarvelo
