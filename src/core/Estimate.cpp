#include "core/Estimate.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/ButtonChoices.h"
#include "core/Choices.h"
#include "core/Layout.h"
#include "storage/Failure.h"

namespace tarvelo {

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sum or difference of whole megabytes, checked against the 32-bit range.
std::int32_t Checked32(std::int64_t value) {
  if (value < kInt32Min || value > kInt32Max) throw FloatOverflow();
  return static_cast<std::int32_t>(value);
}

// 10^k in extended precision; exact up to 10^27, the largest power of ten that fits the
// significand.
long double PowerOfTen(int k) {
  static const auto kExact = [] {
    std::array<long double, 28> table{};
    long double p = 1;
    for (auto& entry : table) {
      entry = p;
      p *= 10;
    }
    return table;
  }();
  return k < static_cast<int>(kExact.size()) ? kExact[k] : std::pow(10.0L, k);
}

// value x 10^scale, in steps that cannot overflow the exponent of the step itself.
long double ScaleByPowerOfTen(long double value, std::int64_t scale) {
  constexpr int kStep = 4000;
  while (scale != 0 && value != 0 && std::isfinite(value)) {
    const int k = static_cast<int>(std::min<std::int64_t>(std::llabs(scale), kStep));
    if (scale > 0) {
      value *= PowerOfTen(k);
      scale -= k;
    } else {
      value /= PowerOfTen(k);
      scale += k;
    }
  }
  return value;
}

}  // namespace

// ---- Readings of texts ----------------------------------------------------------------------

namespace {

// The reading of ReadDecimal; end is where it stopped, text.size() when it read the whole text.
long double ScanDecimal(std::string_view text, std::size_t& end) noexcept {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The digits, those after the point included, accumulate as value x 10 + digit. Past any
  // meaningful size (a text of thousands of digits) further digits only raise the scale, so
  // the value stays finite and the result is still the number the text spells.
  constexpr long double kAccumulateLimit = 1e4000L;
  long double value = 0;
  std::int64_t scale = 0;
  auto accumulate = [&](char digit) {
    if (value < kAccumulateLimit)
      value = value * 10 + (digit - '0');
    else
      ++scale;
  };
  for (; i < n && IsDigit(text[i]); ++i) accumulate(text[i]);
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      accumulate(text[i]);
      --scale;
    }
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j < n && IsDigit(text[j])) {  // an exponent needs at least one digit
      std::int64_t exponent = 0;
      constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;
      for (; j < n && IsDigit(text[j]); ++j)
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[j] - '0');
      scale += negativeExponent ? -exponent : exponent;
      i = j;
    }
  }
  end = i;
  value = ScaleByPowerOfTen(value, scale);
  return negative ? -value : value;
}

}  // namespace

long double ReadDecimal(std::string_view text) noexcept {
  std::size_t end = 0;
  return ScanDecimal(text, end);
}

bool ReadsWholeDecimal(std::string_view text) noexcept {
  std::size_t end = 0;
  ScanDecimal(text, end);
  return end == text.size() && text.find_first_of("0123456789") != std::string_view::npos;
}

std::int32_t ReadWholeNumber(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (i == n) throw ConversionError(text);

  const bool hex = text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
                   (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'));
  if (hex) {
    i += text[i] == '0' ? 2 : 1;
    if (i == n) throw ConversionError(text);
    std::int64_t value = 0;
    for (; i < n; ++i) {
      const char c = text[i];
      int digit;
      if (IsDigit(c))
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        throw ConversionError(text);
      value = value * 16 + digit;
      if (value > kInt32Max) throw ConversionError(text);
    }
    return static_cast<std::int32_t>(value);
  }

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == n) throw ConversionError(text);
  std::int64_t value = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) throw ConversionError(text);
    value = value * 10 + (text[i] - '0');
    if (value > kInt32Max + 1) throw ConversionError(text);
  }
  if (negative) value = -value;
  if (value > kInt32Max) throw ConversionError(text);
  return static_cast<std::int32_t>(value);
}

std::int32_t WholeMb(double x) {
  if (std::isnan(x)) throw InvalidFloatOperation();
  const double magnitude = std::fabs(x);
  if (!(magnitude < 1e10)) throw FloatOverflow();  // ten digits or more, or infinite

  // |x| as a decimal of 18 significant digits: "d.ddddddddddddddddde+XX".
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17)
          .ptr;
  char digits[18];
  digits[0] = buffer[0];
  for (int k = 1; k < 18; ++k) digits[k] = buffer[k + 1];
  int exponent = 0;
  std::from_chars(buffer + 20 + (buffer[20] == '+'), end, exponent);

  // Decimal place p of the number: p = 0 is the leading digit, p = exponent the units digit.
  auto digit = [&](int p) { return p >= 0 && p < 18 ? digits[p] - '0' : 0; };
  std::int64_t whole = 0;
  for (int p = 0; p <= exponent; ++p) whole = whole * 10 + digit(p);
  // Rounding to two decimals carries into the whole part only from .995 upwards.
  if (digit(exponent + 1) == 9 && digit(exponent + 2) == 9 && digit(exponent + 3) >= 5) ++whole;
  return Checked32(whole);
}

double StoreDouble(long double x) {
  if (std::isnan(x)) throw InvalidFloatOperation();
  const double stored = static_cast<double>(x);
  if (std::isinf(stored)) throw FloatOverflow();
  return stored;
}

// ---- What the estimate reads ----------------------------------------------------------------

long double PlayTimeRead(const TCalcState& s) noexcept { return ReadDecimal(s.EdtTime.Text()); }

bool ReadsVideoRate(const TCalcState& s) {
  const choices::Mode* mode = choices::Find(choices::Modes(), s.CmbBxVariable.Text());
  return mode && mode->rate == choices::RateBox::VideoRate;
}

std::int32_t RateRead(const TCalcState& s) {
  return ReadWholeNumber(ReadsVideoRate(s) ? s.EdtVidRate.Text() : s.CmbQuantizerRate.Text());
}

std::int32_t SoundRateRead(const TCalcState& s) { return ReadWholeNumber(s.SoundRate.Text()); }

// ---- The video estimate ---------------------------------------------------------------------

namespace {

// W + k × W, the product formed first; a factor of 0 leaves W as it is (Choices.h).
void ApplyFactor(double& W, long double k) {
  if (k != 0) W = StoreDouble(W + k * W);
}

template <class Row>
void ApplyFactorOf(std::span<const Row> rows, const std::string& text, double& W) {
  if (const Row* row = choices::Find(rows, text)) ApplyFactor(W, row->factor);
}

}  // namespace

// With none of the resolutions chosen (the window never allows it) W keeps its start, 0.
void BaseVideoAmount(const TCalcState& s, double& W) {
  double T = StoreDouble(PlayTimeRead(s));
  if (T < 5) T = StoreDouble(T + 0.2L * T);  // short films come out larger than the rate says
  const std::int32_t R = RateRead(s);
  const long double A = static_cast<long double>(T) * 60 * R;
  for (const choices::Button& resolution : choices::Resolutions())
    if ((s.*resolution.button).Checked()) {
      W = StoreDouble(resolution.factor != 0 ? A + resolution.factor * A : A);
      return;
    }
}

// The first chosen button of the group decides; with none chosen W stays.
void AdjustForFrameRate(const TCalcState& s, double& W) {
  for (const choices::Button& rate : choices::FrameRates())
    if ((s.*rate.button).Checked()) return ApplyFactor(W, rate.factor);
}

// The movie types, then the cartoon types: all seven count, whichever list the box offers.
void AdjustForMovieType(const TCalcState& s, double& W) {
  const std::string& type = s.CmBxMovieType.Text();
  for (const auto types : {choices::MovieTypes(), choices::CartoonTypes()})
    if (const choices::Factor* row = choices::Find(types, type)) return ApplyFactor(W, row->factor);
}

// Only the Calculate tab's codec box counts.
void AdjustForVideoCodec(const TCalcState& s, double& W) {
  ApplyFactorOf(choices::Codecs(), s.CBoxCodec.Text(), W);
}

void AdjustForEncoderMode(const TCalcState& s, double& W) {
  if (s.CmbBxVariable.Enabled()) ApplyFactorOf(choices::Modes(), s.CmbBxVariable.Text(), W);
  if (s.CmbPerformance.Enabled())
    ApplyFactorOf(choices::Performances(), s.CmbPerformance.Text(), W);
}

std::int32_t CalcVideoSize(const TCalcState& s) {
  double W = 0;
  BaseVideoAmount(s, W);
  AdjustForFrameRate(s, W);
  AdjustForMovieType(s, W);
  AdjustForVideoCodec(s, W);
  AdjustForEncoderMode(s, W);
  // The quotient stays in extended precision; nearbyint rounds half to even.
  const long double rounded = std::nearbyint(static_cast<long double>(W) / 10000);
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) throw InvalidFloatOperation();
  return Checked32(static_cast<std::int64_t>(rounded));
}

// ---- The audio estimate ---------------------------------------------------------------------

// The sample rate also carries the division by 10000; with no rate chosen W is not divided.
void AdjustForSampleRate(const TCalcState& s, double& W) {
  for (const choices::SampleRate& rate : choices::SampleRates())
    if ((s.*rate.button).Checked()) {
      W = StoreDouble(rate.scale(W));
      return;
    }
}

// Of the ticked boxes that the estimate reads, the one of the lowest rank decides: Stereo wins
// over Dolby. Mono, or no channel at all, leaves W as it is.
void AdjustForChannels(const TCalcState& s, double& W) {
  const choices::Channel* decides = nullptr;
  for (const choices::Channel& channel : choices::Channels())
    if (channel.scale && (s.*channel.box).Checked() &&
        (!decides || channel.estimateRank < decides->estimateRank))
      decides = &channel;
  if (decides) W = StoreDouble(decides->scale(W));
}

void AdjustForAudioCodec(const TCalcState& s, double& W) {
  ApplyFactorOf(choices::SoundCodecs(), s.CBoxAudio.Text(), W);
}

std::int32_t CalcAudioSize(const TCalcState& s) {
  const double T = StoreDouble(PlayTimeRead(s));
  const std::int32_t S = SoundRateRead(s);
  double W = StoreDouble(static_cast<long double>(T) * 60 * S);
  AdjustForSampleRate(s, W);
  AdjustForChannels(s, W);
  AdjustForAudioCodec(s, W);
  return WholeMb(W);
}

// ---- The check and the result texts ---------------------------------------------------------

std::optional<InputProblem> CheckInputs(const TCalcState& s) {
  const bool modeKnown = choices::Find(choices::Modes(), s.CmbBxVariable.Text()) != nullptr;
  struct Check {
    bool fails;
    const char* message;
    const char* control;
    bool canFocus;
  };
  const Check checks[] = {
      {s.EdtVidRate.Text().empty(), "Please add a Video Bit Rate", s.EdtVidRate.Name,
       s.EdtVidRate.Visible()},
      {s.SoundRate.Text().empty(), "Please add a Sound Rate", s.SoundRate.Name, true},
      {s.EdtTime.Text().empty(), "Please add a Time Amount", s.EdtTime.Name, true},
      {s.CmBxMovieType.Text().empty(), "Please Select an appropriate Movie Type",
       s.CmBxMovieType.Name, true},
      {!modeKnown,  // the message's own wording, "worx" included
       "Please Select an appropriate Variable Bitrate Mode (PS at the moment only 1-Pass worx)",
       s.CmbBxVariable.Name, s.CmbBxVariable.Enabled()},
  };
  for (const Check& c : checks)
    if (c.fails) return InputProblem{c.message, c.control, layout::PageOf(c.control), c.canFocus};
  return std::nullopt;
}

ResultFigures EstimateFigures(const TCalcState& s) {
  ResultFigures f;
  f.Video = CalcVideoSize(s);
  f.Audio = CalcAudioSize(s);
  // The estimates have read these already: read again, they cannot fail.
  f.PlayTime = PlayTimeRead(s);
  f.Rate = RateRead(s);
  f.RateIsVideo = ReadsVideoRate(s);
  f.SoundRate = SoundRateRead(s);
  f.Total = Checked32(std::int64_t{f.Video} + f.Audio);
  f.ProbableVideo = Checked32(std::int64_t{f.Video} + WholeMb(StoreDouble(f.Video * 0.24L)));
  f.ProbableAudio = Checked32(std::int64_t{f.Audio} - WholeMb(StoreDouble(f.Audio * 0.35L)));
  f.ProbableTotal = Checked32(std::int64_t{f.ProbableVideo} + f.ProbableAudio);
  f.CdSize = CdSizeMb(f.ProbableTotal);
  return f;
}

std::string SizeText(std::int32_t mb) { return std::to_string(mb) + " Mb"; }

std::int32_t CdSizeMb(std::int32_t probableTotalMb) {
  const double total = std::fabs(static_cast<double>(probableTotalMb));
  const double cd = StoreDouble(total / 1.04789L);
  // No decimals, halves rounded up.
  double whole = std::floor(cd);
  if (cd - whole >= 0.5) whole += 1;
  return static_cast<std::int32_t>(whole);  // at most 2049340721, of -2147483648 Mb
}

// Right-aligned in six places.
std::string CdSizeText(std::int32_t cdSizeMb) {
  std::string digits = std::to_string(cdSizeMb);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), ' ');
  return digits + " Mb";
}

void ShowStatusPanels(TCalcState& s, const ResultFigures& f) {
  s.StatusBar.Panels[1] = s.CBoxAudio.Text() + " = " + SizeText(f.ProbableAudio);
  s.StatusBar.Panels[0] = s.CBoxCodec.Text() + " = " + SizeText(f.ProbableVideo);
  s.StatusBar.Panels[2] = "Total Size = " + SizeText(f.ProbableTotal);
}

void ShowResultBoxes(TCalcState& s, const ResultFigures& f) {
  s.VideoSize.Text = SizeText(f.Video);
  s.AudioSize.Text = SizeText(f.Audio);
  s.TotalSize.Text = SizeText(f.Total);
  s.ProbableVideo.Text = SizeText(f.ProbableVideo);
  s.ProbableAudio.Text = SizeText(f.ProbableAudio);
  s.ProbableTotal.Text = SizeText(f.ProbableTotal);
  s.EdtCdSize.Text = CdSizeText(f.CdSize);
}

}  // namespace tarvelo
