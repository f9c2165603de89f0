// The readings of texts and the two size estimates.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "RecordingOps.h"
#include "TableCase.h"
#include "core/Estimate.h"

namespace tarvelo::test {
namespace {

using tarvelo::test::PrintTo;  // the tables' cases print by their names

// ---- ReadDecimal ----------------------------------------------------------------------------

struct DecimalCase {
  // Serves as input and, through Name(), as the name of the case.
  const char* text;
  long double expected;
  const char* Name() const { return text; }
};

// ReadDecimal never rejects a text: it takes the longest number at the start, after any blanks,
// and gives 0 if there is none. A tab is not a blank here, and a comma ends the number, so "1,5"
// reads as 1.
class ReadDecimalTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalTest, ReadsTheLeadingNumber) {
  // Compared exactly, without a tolerance. Fractions such as 4.99 are therefore written as 499.0L
  // / 100, a quotient of two exact values that is rounded once in long double.
  EXPECT_EQ(ReadDecimal(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, ReadDecimalTest,
    testing::Values(DecimalCase{"4.5", 4.5L}, DecimalCase{"1.5e1", 15.0L}, DecimalCase{"", 0.0L},
                    DecimalCase{"90", 90.0L}, DecimalCase{"-90", -90.0L}, DecimalCase{"+7", 7.0L},
                    DecimalCase{"   12", 12.0L}, DecimalCase{".5", 0.5L}, DecimalCase{"5.", 5.0L},
                    DecimalCase{"2E-1", 2.0L / 10}, DecimalCase{"4.99", 499.0L / 100},
                    DecimalCase{"0.2", 2.0L / 10},
                    DecimalCase{"12345678901234567890", 12345678901234567890.0L}),
    ByCaseName);

// A text with characters after its number reads that number, sign, point and exponent included.
INSTANTIATE_TEST_SUITE_P(TrailingCharacters, ReadDecimalTest,
                         testing::Values(DecimalCase{"90 min", 90.0L},
                                         DecimalCase{"92.5 min", 92.5L}, DecimalCase{"1.5 h", 1.5L},
                                         DecimalCase{"-90x", -90.0L}, DecimalCase{"1,5", 1.0L},
                                         DecimalCase{"1.5e", 1.5L}, DecimalCase{"1.5e+", 1.5L},
                                         DecimalCase{"1.5e+2x", 150.0L}, DecimalCase{"abc", 0.0L},
                                         DecimalCase{"+", 0.0L}, DecimalCase{"-", 0.0L},
                                         DecimalCase{".", 0.0L}, DecimalCase{"\t5", 0.0L},
                                         DecimalCase{"1114 Mb", 1114.0L},
                                         DecimalCase{"-664 Mb", -664.0L}),
                         ByCaseName);

// Very long texts and exponents must end in infinity, zero or the right value. An embedded NUL
// ends the number like any other foreign character, and "0e999999" must stay 0 rather than become
// zero times infinity.
TEST(ReadDecimal, HugeTextsStayWellDefined) {
  EXPECT_EQ(ReadDecimal("7e99999999999999999999"), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(ReadDecimal(std::string("12\0 34", 6)), 12.0L);
  EXPECT_EQ(ReadDecimal(std::string(10'000'000, '1')),
            std::numeric_limits<long double>::infinity());
  EXPECT_EQ(ReadDecimal("0." + std::string(100'000, '0') + "1"), 0.0L);
  // The 20000 digits alone exceed the long double range, so the exponent must be taken into
  // account before the value overflows.
  const long double many = ReadDecimal(std::string(20'000, '9') + ".5e-20000");
  EXPECT_NEAR(static_cast<double>(many), 1.0, 1e-9);  // 0.999...9 scaled back into range
  EXPECT_EQ(ReadDecimal(std::string(10'000'000, ' ')), 0.0L);
  EXPECT_EQ(ReadDecimal("0e999999"), 0.0L);
}

// ---- ReadWholeNumber ------------------------------------------------------------------------

struct WholeCase {
  const char* text;
  std::int32_t expected;
  const char* Name() const { return text; }
};

// This reader is strict where ReadDecimal is lenient: the whole text must be one number. Leading
// blanks, one sign, and the hexadecimal prefixes $, x and 0x in either case are accepted.
class ReadWholeNumberTest : public testing::TestWithParam<WholeCase> {};

TEST_P(ReadWholeNumberTest, Reads) {
  EXPECT_EQ(ReadWholeNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Valid, ReadWholeNumberTest,
                         testing::Values(WholeCase{"1500", 1500}, WholeCase{"  128", 128},
                                         WholeCase{"+5", 5}, WholeCase{"-0", 0},
                                         WholeCase{"007", 7}, WholeCase{"$1F", 31},
                                         WholeCase{"x1f", 31}, WholeCase{"X10", 16},
                                         WholeCase{"0x10", 16}, WholeCase{"0XfF", 255},
                                         WholeCase{"$7FFFFFFF", 2147483647},
                                         WholeCase{"2147483647", 2147483647},
                                         WholeCase{"-2147483648", INT32_MIN}, WholeCase{"0", 0}),
                         ByCaseName);

class ReadWholeNumberFailure : public testing::TestWithParam<const char*> {};

// The message quotes the text unchanged, blanks included. It has no full stop here, since that is
// added for the error box.
TEST_P(ReadWholeNumberFailure, NamesTheWholeText) {
  const std::string text = GetParam();
  try {
    ReadWholeNumber(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.what(), "'" + text + "' is not a valid integer value");
  }
}

// Covers the limits of the format: no trailing characters, no sign before a hexadecimal prefix, no
// blank after a sign, and no value past the signed 32-bit range, so "$80000000" fails instead of
// turning negative.
INSTANTIATE_TEST_SUITE_P(Invalid, ReadWholeNumberFailure,
                         testing::Values("", " ", "12a", "128 ", "1.5", "90 min", "+", "-", "- 5",
                                         "$", "0x", "x", "-$10", "+0x10", "$FFFFFFFF", "$80000000",
                                         "2147483648", "-2147483649", "99999999999999999999", "$g",
                                         "\t5", "1e3"),
                         ByCaseName);

TEST(ReadWholeNumber, RejectsNulAndHighBytes) {
  // The explicit length keeps the NUL in the string; a reader that stopped there would accept 12.
  EXPECT_THROW(ReadWholeNumber(std::string("12\0", 3)), ConversionError);
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows,
  // so the digits 1 and 2 would become part of it.
  EXPECT_THROW(ReadWholeNumber("\xE9"
                               "12"),
               ConversionError);
  EXPECT_THROW(ReadWholeNumber(std::string(10'000'000, '9')), ConversionError);
}

// ---- WholeMb --------------------------------------------------------------------------------

struct WholeMbCase {
  double x;
  std::int32_t expected;
  std::string Name() const {  // the shortest digits that give x back
    char digits[32];
    // to_chars writes no terminator, so the string is built from the start and the returned end.
    // 32 bytes are enough for the shortest form of any double.
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, x).ptr);
  }
};

class WholeMbTest : public testing::TestWithParam<WholeMbCase> {};

// The sign is dropped and the fraction is cut, unless it comes to 1.00 at two places: 12.994 gives
// 12, 12.996 gives 13 and -3.7 gives 3.
TEST_P(WholeMbTest, CutsTheFractionUnlessItRoundsToOne) {
  EXPECT_EQ(WholeMb(GetParam().x), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WholeMbTest,
    testing::Values(WholeMbCase{12.994, 12}, WholeMbCase{12.996, 13}, WholeMbCase{12.995, 12},
                    WholeMbCase{-3.7, 3}, WholeMbCase{99999.999, 100000}, WholeMbCase{138.24, 138},
                    WholeMbCase{48.3, 48}, WholeMbCase{198.24, 198}, WholeMbCase{-237.84, 237},
                    WholeMbCase{0.0, 0}, WholeMbCase{-0.0, 0}, WholeMbCase{0.995, 0},
                    WholeMbCase{0.9951, 1}, WholeMbCase{0.9949, 0}, WholeMbCase{1e-300, 0},
                    WholeMbCase{5529.634875, 5529}, WholeMbCase{2147483647.5, 2147483647},
                    WholeMbCase{-2147483647.2, 2147483647}),
    ByCaseName);

TEST(WholeMb, BeyondTheWholeNumberRangeIsAnOverflow) {
  EXPECT_THROW(WholeMb(2147483648.0), FloatOverflow);
  // The whole part still fits, but .996 raises it to 2147483648, so the range must be tested after
  // that step. NaN is reported as a different failure from a value that is too large.
  EXPECT_THROW(WholeMb(2147483647.996), FloatOverflow);
  EXPECT_THROW(WholeMb(-1e300), FloatOverflow);
  EXPECT_THROW(WholeMb(std::numeric_limits<double>::infinity()), FloatOverflow);
  EXPECT_THROW(WholeMb(std::nan("")), InvalidFloatOperation);
}

// ---- The estimates --------------------------------------------------------------------------

struct EstimateCase {
  const char* name;
  std::function<void(TCalcState&)> setup;  // on top of the example state
  // Whole Mb. The video size is rounded to the nearest number and keeps its sign, while the audio
  // size is cut and loses it: -90 minutes gives -991 and 138.
  std::int32_t video, audio;
};

class EstimateTest : public testing::TestWithParam<EstimateCase>, public FormFixture {};

TEST_P(EstimateTest, GivesTheWorkedFigures) {
  FillExample();
  GetParam().setup(s);
  EXPECT_EQ(CalcVideoSize(s), GetParam().video);
  EXPECT_EQ(CalcAudioSize(s), GetParam().audio);
}

// DivX MPEG-4 at the rate for ten minutes of a movie type of no list: the video size ends in
// a half, to be rounded.
std::function<void(TCalcState&)> OldCodecForTenMinutesAt(const char* rate) {
  // Ten minutes are 600 seconds, so a rate of 75 gives 45000, and 45000 / 10000 = 4.5 becomes the
  // even 4. A rate of 125 gives 7.5, which becomes 8.
  return [rate](TCalcState& s) {
    s.CBoxCodec.Text = "DivX MPEG-4";
    s.CmbBxVariable.Enabled = false;
    s.CmbPerformance.Enabled = false;
    s.CmBxMovieType.Text = "none of the seven";
    s.EdtTime.Text = "10";
    s.EdtVidRate.Text = rate;
  };
}

// The example comes to 9.1773 Mb of video a minute, so 90 minutes give 825.957, rounded to 826.
// Times below five minutes, negative ones included, are raised by a fifth for video but not for
// audio.
const EstimateCase kEstimates[] = {
    {"ExampleState", [](TCalcState&) {}, 826, 138},
    {"QualityBasedTakesTheQuantizer",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "1-Pass Quality-based";
       // Text that is no number proves that the rate box is not read in this mode; reading it
       // would end in a conversion failure.
       s.EdtVidRate.Text = "not read";
       s.Rad720.Checked = true;
       s.Rad25.Checked = true;
       s.CmBxMovieType.Text = "Extreme movement/color";
       s.CBoxCodec.Text = "DivX MPEG-5.02 Pro";
       s.CmbPerformance.Text = "Fastest";
     },
     468, 138},
    {"UncompressedDolbyAt48000",
     [](TCalcState& s) {
       s.EdtTime.Text = "60";
       s.SoundRate.Text = "256";
       s.Rad448.Checked = true;
       // Stereo must be cleared, because it wins when both boxes are checked, as
       // StereoWinsOverDolby shows.
       s.Stereo.Checked = false;
       s.Dolby.Checked = true;
       s.CBoxAudio.Text = "No compression (Wav)";
     },
     551, 5529},
    {"FourMinutesRaisedForVideoOnly", [](TCalcState& s) { s.EdtTime.Text = "4"; }, 44, 6},
    {"FiveMinutesNotRaised", [](TCalcState& s) { s.EdtTime.Text = "5"; }, 46, 7},
    {"JustBelowFiveRaised", [](TCalcState& s) { s.EdtTime.Text = "4.99"; }, 55, 7},
    {"NegativeTime", [](TCalcState& s) { s.EdtTime.Text = "-90"; }, -991, 138},
    {"TimeWithUnit", [](TCalcState& s) { s.EdtTime.Text = "90 min"; }, 826, 138},
    {"DecimalTimeWithUnit", [](TCalcState& s) { s.EdtTime.Text = "1.5 h"; }, 17, 2},
    {"TwoPassTakesTheQuantizer",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "2-Pass First Pass";
       s.EdtVidRate.Text = "junk";
     },
     2, 138},
    {"HalfRoundsDownToEven", OldCodecForTenMinutesAt("75"), 4, 15},
    {"HalfRoundsUpToEven", OldCodecForTenMinutesAt("125"), 8, 15},
    {"StereoWinsOverDolby",
     [](TCalcState& s) {
       s.Dolby.Checked = true;
       s.Stereo.Checked = true;
     },
     826, 138},
    {"QualityModeCountsOnlyWhenEnabled",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "1-Pass Quality-based";
       // With the box disabled the quantizer is still read in place of the rate, but the
       // adjustment for the quality mode is skipped, which leaves the same 2 as in the two-pass
       // case.
       s.CmbBxVariable.Enabled = false;
     },
     2, 138},
    {"NoChannelAndUnknownSoundCodec",
     [](TCalcState& s) {
       // Without stereo the amount halves, from 138.24 to 69.12. The codec name is matched by
       // case, so this spelling counts as unknown and is no error.
       s.Stereo.Checked = false;
       s.CBoxAudio.Text = "mpeg layer-3";
     },
     826, 69},
};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, EstimateTest, testing::ValuesIn(kEstimates), ByCaseName);

// The worked quotients of the short times, the sharper check of the arithmetic.
TEST(Estimate, ShortTimeQuotients) {
  // Calls the steps of the video estimate one by one to see the amount before rounding, which
  // would hide small errors. The 4 minute figure is 4 x 9.1773 x 1.2 = 44.05104, while 5 minutes
  // give 45.8865 without the raise.
  RecordingOps ops;
  TForm1 form(ops);
  TCalcState& s = form.State();
  s.EdtVidRate.Text = "1500";
  s.SoundRate.Text = "128";
  s.CmbBxVariable.Enabled = true;
  for (const auto& [time, quotient] :
       {std::pair{"4", 44.05104}, std::pair{"5", 45.8865}, std::pair{"4.99", 54.9537}}) {
    s.EdtTime.Text = time;
    double W = 0;
    // Sets the amount that the four adjustments below change in place, so it has to come first.
    BaseVideoAmount(s, W);
    AdjustForFrameRate(s, W);
    AdjustForMovieType(s, W);
    AdjustForVideoCodec(s, W);
    AdjustForEncoderMode(s, W);
    // W is held at 10000 times the size in Mb, so it is divided before the comparison.
    EXPECT_NEAR(W / 10000, quotient, 5e-5) << time;  // the figures are given to four places
  }
}

// ---- Failures -------------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  std::function<void(TCalcState&)> setup;
  bool videoFails;  // otherwise the video estimate passes and the audio one fails
  std::string message;
};

class EstimateFailureTest : public testing::TestWithParam<FailureCase>, public FormFixture {};

TEST_P(EstimateFailureTest, StopsWithTheMessage) {
  FillExample();
  GetParam().setup(s);
  // Turns either outcome into a text, so that a missing failure shows up as a readable difference.
  // Catching the base type lets conversion and floating point failures share one table.
  auto message = [](auto&& calc) -> std::string {
    try {
      calc();
    } catch (const Failure& f) {
      return f.what();
    }
    return "no failure";
  };
  const std::string video = message([&] { CalcVideoSize(s); });
  const std::string audio = message([&] { CalcAudioSize(s); });
  EXPECT_EQ(GetParam().videoFails ? video : audio, GetParam().message);
  // An audio case is meaningful just when the video estimate passes, as the command would
  // otherwise stop before the audio estimate.
  if (!GetParam().videoFails) {
    EXPECT_EQ(video, "no failure");
  }
}

// The time cases step down through the limits: 1e400 does not fit a double, 1e306 fits but its
// product with the rate does not, 1e300 gives a size beyond 64 bits, and 1e12 gives about 9.18e12,
// which fits 64 bits but not 32. The 64-bit case has a message of its own.
const FailureCase kFailures[] = {
    {"RateNotANumber", [](TCalcState& s) { s.EdtVidRate.Text = "12a"; }, true,
     "'12a' is not a valid integer value"},
    {"EmptyQuantizer",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "2-Pass Second Pass";
       // The two-pass mode above makes the estimate read this box, so its empty text causes the
       // failure although the bit rate is valid.
       s.CmbQuantizerRate.Text = "";
     },
     true, "'' is not a valid integer value"},
    {"SoundRateWithTrailingBlank", [](TCalcState& s) { s.SoundRate.Text = "128 "; }, false,
     "'128 ' is not a valid integer value"},
    {"TimeTooLargeForADouble", [](TCalcState& s) { s.EdtTime.Text = "1e400"; }, true,
     "Floating point overflow"},
    {"ProductTooLargeForADouble", [](TCalcState& s) { s.EdtTime.Text = "1e306"; }, true,
     "Floating point overflow"},
    {"QuotientBeyond64Bits", [](TCalcState& s) { s.EdtTime.Text = "1e300"; }, true,
     "Invalid floating point operation"},
    {"QuotientBeyond32Bits", [](TCalcState& s) { s.EdtTime.Text = "1e12"; }, true,
     "Floating point overflow"},
    {"AudioBeyond32Bits",
     [](TCalcState& s) {
       s.EdtTime.Text = "1e10";
       // A rate of 0 keeps the video size at 0, so it passes at this length. The audio size would
       // be about 1.5e10 Mb, past the 32-bit range.
       s.EdtVidRate.Text = "0";
     },
     false, "Floating point overflow"},
};

INSTANTIATE_TEST_SUITE_P(Failures, EstimateFailureTest, testing::ValuesIn(kFailures), ByCaseName);

}  // namespace
}  // namespace tarvelo::test
