#pragma once
// The size estimate and the result texts.
//
// Each estimate is play time x rate put through a fixed chain of adjustment steps. Within one
// formula the arithmetic runs in extended precision (long double: 64-bit significand, round to
// nearest, ties to even), one operation at a time in the order written; every value kept between
// steps is a double. A value too large for a double stops the command with FloatOverflow.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/CalcState.h"

namespace tarvelo {

static_assert(sizeof(long double) > sizeof(double) && __LDBL_MANT_DIG__ == 64,
              "the estimate needs long double with a 64-bit significand");

// ---- Readings of texts ----------------------------------------------------------------------

// The lenient reading of the play time: after leading blanks, the longest leading part of the
// text that forms a number (sign, digits, point and digits, exponent with at least one digit)
// is its value; the rest is ignored. "92.5 min" is 92.5, "1,5" is 1, "abc" is 0. Never fails.
long double ReadDecimal(std::string_view text) noexcept;

// Whether ReadDecimal reads the whole text as a number with at least one digit, rather than a
// leading part of it: "92.5", "-90" and "1.5e1" do; "90 min", "1:40", "abc" and "" do not.
bool ReadsWholeDecimal(std::string_view text) noexcept;

// The strict reading of the rates: leading blanks, then a signed decimal number or an unsigned
// hexadecimal one ("$", "x", "X", "0x", "0X"), nothing after it, within the 32-bit range.
// Anything else throws ConversionError naming the whole text.
std::int32_t ReadWholeNumber(std::string_view text);

// Rounds to whole megabytes: |x| to 18 significant digits, then to two decimals (half up), then
// the whole part. 12.994 gives 12, 12.996 gives 13, -3.7 gives 3. Beyond the 32-bit range it
// throws FloatOverflow.
std::int32_t WholeMb(double x);

// Stores an extended value into a double; a value too large for a double throws FloatOverflow.
double StoreDouble(long double x);

// ---- What the estimate reads ----------------------------------------------------------------

// The play time in minutes, ReadDecimal of its box.
long double PlayTimeRead(const TCalcState& s) noexcept;
// Whether the encoder mode reads the video rate box; every other text reads the quantizer.
bool ReadsVideoRate(const TCalcState& s);
// The rate of the box that the mode reads, and the sound rate: ReadWholeNumber of their texts.
std::int32_t RateRead(const TCalcState& s);
std::int32_t SoundRateRead(const TCalcState& s);

// ---- The video estimate ---------------------------------------------------------------------

void BaseVideoAmount(const TCalcState& s, double& W);
void AdjustForFrameRate(const TCalcState& s, double& W);
void AdjustForMovieType(const TCalcState& s, double& W);
void AdjustForVideoCodec(const TCalcState& s, double& W);
void AdjustForEncoderMode(const TCalcState& s, double& W);
// The whole chain and the rounding of W / 10000, ties to even. A quotient outside the 64-bit
// range throws InvalidFloatOperation, one outside the 32-bit range FloatOverflow.
std::int32_t CalcVideoSize(const TCalcState& s);

// ---- The audio estimate ---------------------------------------------------------------------

void AdjustForSampleRate(const TCalcState& s, double& W);
void AdjustForChannels(const TCalcState& s, double& W);
void AdjustForAudioCodec(const TCalcState& s, double& W);
std::int32_t CalcAudioSize(const TCalcState& s);

// ---- The check and the result texts ---------------------------------------------------------

// The first of the five input checks that fails: its message, the control it is about and that
// control's page, and whether the control can take the focus (a hidden or disabled one
// cannot).
struct InputProblem {
  const char* message;
  const char* control;
  int page;
  bool canFocus;
};
[[nodiscard]] std::optional<InputProblem> CheckInputs(const TCalcState& s);

// Both estimates, what they read and every figure that the results show, all checked against
// the 32-bit range before any text is written, so that a failure leaves every text and figure
// as it was.
ResultFigures EstimateFigures(const TCalcState& s);

// The texts of the figures: the status panels (written 1, 0, 2), then the result boxes.
void ShowStatusPanels(TCalcState& s, const ResultFigures& f);
void ShowResultBoxes(TCalcState& s, const ResultFigures& f);

// "1063 Mb" and the like; the CD size has its own form, right-aligned in six places.
std::string SizeText(std::int32_t mb);
std::string CdSizeText(std::int32_t cdSizeMb);
// The CD size of a probable total: its magnitude in MiB, halves rounded up.
std::int32_t CdSizeMb(std::int32_t probableTotalMb);

}  // namespace tarvelo
