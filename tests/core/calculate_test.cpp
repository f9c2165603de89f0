// The Calculate command, the page-change reaction, the input checks and the result texts.

#include <gtest/gtest.h>

#include <functional>

#include "RecordingOps.h"
#include "ResultTexts.h"
#include "TableCase.h"
#include "core/Choices.h"
#include "core/EncoderLine.h"
#include "core/Estimate.h"

namespace tarvelo::test {
namespace {

using Log = std::vector<std::string>;
using tarvelo::test::PrintTo;  // the tables' cases print by their names

// FormFixture supplies the form, its state s and the recording ops whose log the tests read.
// GoogleTest builds a new fixture object for each test, so nothing typed or calculated in one test
// reaches the next; inside a test, consecutive runs do share the state.
class CalculateTest : public testing::Test, public FormFixture {};

// ---- Results --------------------------------------------------------------------------------

struct ResultCase {
  const char* name;
  std::function<void(TCalcState&)> setup;  // on top of the example state
  // Three labelled lines come first, for audio, video and total, then the seven size boxes with
  // the CD size last. The comparison with the figures below relies on this order.
  std::vector<std::string> texts;          // as ResultTexts reads them
};

class ResultTextTest : public testing::TestWithParam<ResultCase>, public FormFixture {};

// The case's change goes on top of the example, then one Calculate has to write every text. The
// empty log proves that the run met neither a message nor an error.
TEST_P(ResultTextTest, CalculateWritesEveryText) {
  FillExample();
  GetParam().setup(s);
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_EQ(ResultTexts(s), GetParam().texts);
  // Each box's figure is the number its text shows, the CD size's after its blanks.
  const ResultFigures& f = s.Figures();
  const std::vector<std::string> texts = ResultTexts(s);
  // Skips the three labelled lines, so that what remains pairs one to one with the seven figures
  // listed below.
  std::vector<std::string> shown(texts.begin() + 3, texts.end());
  // Only the CD size is padded, for example "   541 Mb", so its leading blanks go before it can
  // equal the plain "541 Mb" built from the figure.
  shown.back().erase(0, shown.back().find_first_not_of(' '));
  std::vector<std::string> figures;
  for (const std::int32_t mb :
       {f.Video, f.Audio, f.Total, f.ProbableVideo, f.ProbableAudio, f.ProbableTotal, f.CdSize})
    figures.push_back(std::to_string(mb) + " Mb");
  EXPECT_EQ(shown, figures);
}

// The rows keep their sums: at rate 700 the probable sizes 477 and 90 make 567, and 385 and 138
// make 523. With a time of -90 the audio size stays at 90 while the video size turns to -754,
// giving -664; the CD size is then taken from the magnitude and shows 634.
const ResultCase kResults[] = {
    {"ExampleState", [](TCalcState&) {}, kExampleResults},
    {"RateSevenHundred",
     [](TCalcState& s) { s.EdtVidRate.Text = "700"; },
     {"MPEG Layer-3 = 90 Mb", "DivX MPEG-5.00 Pro = 477 Mb", "Total Size = 567 Mb", "385 Mb",
      "138 Mb", "523 Mb", "477 Mb", "90 Mb", "567 Mb", "   541 Mb"}},
    {"NegativeTime",
     [](TCalcState& s) { s.EdtTime.Text = "-90"; },
     {"MPEG Layer-3 = 90 Mb", "DivX MPEG-5.00 Pro = -754 Mb", "Total Size = -664 Mb", "-991 Mb",
      "138 Mb", "-853 Mb", "-754 Mb", "90 Mb", "-664 Mb", "   634 Mb"}},
    {"ZeroSizes",
     [](TCalcState& s) { s.EdtTime.Text = "0"; },
     {"MPEG Layer-3 = 0 Mb", "DivX MPEG-5.00 Pro = 0 Mb", "Total Size = 0 Mb", "0 Mb", "0 Mb",
      "0 Mb", "0 Mb", "0 Mb", "0 Mb", "     0 Mb"}},
    {"EmptyCodecTexts",
     [](TCalcState& s) {
       // An empty codec text is no input error. The label before " = " is simply empty, but the
       // video size still depends on the text: the total becomes 1124 Mb where the example has
       // 1114, while the audio stays at 90.
       s.CBoxAudio.Text = "";
       s.CBoxCodec.Text = "";
     },
     {" = 90 Mb", " = 1034 Mb", "Total Size = 1124 Mb", "834 Mb", "138 Mb", "972 Mb", "1034 Mb",
      "90 Mb", "1124 Mb", "  1073 Mb"}},
};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ResultTextTest, testing::ValuesIn(kResults), ByCaseName);

// The sign is dropped, so -664 gives 634, and the number is padded to six places before " Mb".
// 954299 fills them exactly, and 9542986 runs over without being cut. The last row has a magnitude
// that a 32-bit signed integer cannot hold, so negating the argument in its own type would
// overflow.
TEST(CdSize, IsTheMagnitudeInMibRightAlignedInSixPlaces) {
  const struct {
    std::int32_t probableTotal, cdSize;
    const char* text;
  } cases[] = {{1114, 1063, "  1063 Mb"},
               {-664, 634, "   634 Mb"},
               {0, 0, "     0 Mb"},
               {1000000, 954299, "954299 Mb"},
               {10000000, 9542986, "9542986 Mb"},
               {-2147483648, 2049340721, "2049340721 Mb"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CdSizeMb(c.probableTotal), c.cdSize) << c.probableTotal;
    EXPECT_EQ(CdSizeText(c.cdSize), c.text) << c.probableTotal;
  }
}

// What the estimate read stands beside the sizes: the rate of the box the mode reads, the
// sound rate and the play time as the readers take them.
TEST_F(CalculateTest, FiguresHoldTheInputsAsRead) {
  const struct {
    const char* name;
    std::function<void(TCalcState&)> setup;  // on top of the example state
    long double playTime;
    std::int32_t rate;
    bool rateIsVideo;
    std::int32_t soundRate;
  } cases[] = {
      {"Example", [](TCalcState&) {}, 90, 1500, true, 128},
      {"LenientTimeHexRates",
       [](TCalcState& s) {
         // The time reader takes the leading number and ignores the words after it. The rate
         // readers accept hexadecimal with $ or 0x, $5DC being 1500 and 0x80 being 128, and allow
         // a blank in front. A blank behind is refused, as the audio failure test below shows with
         // "128 ".
         s.EdtTime.Text = "92.5 min";
         s.EdtVidRate.Text = "$5DC";
         s.SoundRate.Text = " 0x80";
       },
       92.5L, 1500, true, 128},
      {"QuantizerMode",
       [](TCalcState& s) {
         // In this mode the rate comes from another box, so an unreadable video rate must raise no
         // error. RateIsVideo records which kind of rate the 4 is.
         s.CmbBxVariable.Text = choices::kQualityBased;
         s.EdtVidRate.Text = "not read";
       },
       90, 4, false, 128},
      // Read, not yet kept as a double, which would make it 5.
      {"TimeJustUnderFive", [](TCalcState& s) { s.EdtTime.Text = "4.9999999999999999"; },
       4.9999999999999999L, 1500, true, 128},
  };
  for (const auto& c : cases) {
    FillExample();
    s.CmbBxVariable.Text = choices::kOnePass;  // as the case before may have left it
    c.setup(s);
    form.RunEvent(&TForm1::BtnCalculateClick);
    // A failed run leaves the earlier figures in place, so the comparisons below would then judge
    // the previous case's values. The assertion ends the test instead.
    ASSERT_EQ(ops.log, Log{}) << c.name;
    EXPECT_EQ(s.Figures().PlayTime, c.playTime) << c.name;
    EXPECT_EQ(s.Figures().Rate, c.rate) << c.name;
    EXPECT_EQ(s.Figures().RateIsVideo, c.rateIsVideo) << c.name;
    EXPECT_EQ(s.Figures().SoundRate, c.soundRate) << c.name;
  }
}

// The result boxes accept typing, but the next Calculate writes over them from the figures, and
// the typed 5000 never enters the CD size: it is 1063, taken from 1114. EdtActSize is not a
// result, so its 700 survives the run.
TEST_F(CalculateTest, TextTypedIntoTheTotalBoxIsOverwritten) {
  FillExample();
  form.UserTyped(s.ProbableTotal, "5000 Mb");
  form.UserTyped(s.EdtActSize, "700");
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(s.ProbableTotal.Text(), "1114 Mb");
  EXPECT_EQ(s.EdtCdSize.Text(), "  1063 Mb");
  EXPECT_EQ(s.Figures().CdSize, 1063);
  form.UserTyped(s.ProbableTotal, "5000 Mb");
  EXPECT_EQ(s.Figures().ProbableTotal, 1114) << "typing changes no figure";
  EXPECT_EQ(s.EdtActSize.Text(), "700");
}

// ---- The input checks -----------------------------------------------------------------------

struct CheckCase {
  const char* name;
  std::function<void(TCalcState&)> spoil;  // on top of the example state
  // Index of the page that the failed check brings to the front.
  int page;
  std::string message;
  const char* focus;  // nullptr: the control cannot take the focus
};

// An empty text fails in the boxes shown here, and the mode must also be a known one, so "1-pass"
// is refused. The checks stop at the first failure: with the sound rate and the movie type both
// empty, only the sound rate is reported and page 0 is shown, not page 2.
const CheckCase kChecks[] = {
    {"NoVideoRate", [](TCalcState& s) { s.EdtVidRate.Text = ""; }, 0, "Please add a Video Bit Rate",
     "EdtVidRate"},
    {"NoSoundRate", [](TCalcState& s) { s.SoundRate.Text = ""; }, 0, "Please add a Sound Rate",
     "SoundRate"},
    {"NoTime", [](TCalcState& s) { s.EdtTime.Text = ""; }, 0, "Please add a Time Amount",
     "EdtTime"},
    {"NoMovieType", [](TCalcState& s) { s.CmBxMovieType.Text = ""; }, 2,
     "Please Select an appropriate Movie Type", "CmBxMovieType"},
    {"UnknownMode", [](TCalcState& s) { s.CmbBxVariable.Text = "1-pass"; }, 2,
     "Please Select an appropriate Variable Bitrate Mode (PS at the moment only 1-Pass worx)",
     "CmbBxVariable"},
    {"FirstFailureWins",
     [](TCalcState& s) {
       s.SoundRate.Text = "";
       s.CmBxMovieType.Text = "";
     },
     0, "Please add a Sound Rate", "SoundRate"},
    {"HiddenRateBoxKeepsTheFocusWhereItIs",
     [](TCalcState& s) {
       s.EdtVidRate.Text = "";
       s.EdtVidRate.Visible = false;
     },
     0, "Please add a Video Bit Rate", nullptr},
    {"DisabledModeBoxKeepsTheFocusWhereItIs",
     [](TCalcState& s) {
       s.CmbBxVariable.Text = "";
       s.CmbBxVariable.Enabled = false;
     },
     2, "Please Select an appropriate Variable Bitrate Mode (PS at the moment only 1-Pass worx)",
     nullptr},
};

class CheckTest : public testing::TestWithParam<CheckCase>, public FormFixture {
 protected:
  void SetUp() override {
    FillExample();
    GetParam().spoil(s);
    // The cases expect page 0 or 2, so starting from page 1 makes sure that the check itself has
    // moved the selection.
    s.Pages.ActivePageIndex = 1;
  }
  // The message is logged before the focus moves. A box that is hidden or disabled gets no focus
  // entry, so the log then holds the message alone.
  Log Expected() const {
    Log log{"message: " + GetParam().message};
    if (GetParam().focus) log.push_back(std::string("focus: ") + GetParam().focus);
    return log;
  }
};

TEST_P(CheckTest, CalculateShowsTheMessageAndChangesNoResult) {
  s.EdtCLI.Text = "typed by the user";
  // The two names given are left out of the comparison because this command is expected to change
  // them; each has its own check below. A change to any other recorded member makes the test fail.
  const StateSnapshot before = Snapshot({"EdtCLI.Text", "PageControl1.ActivePageIndex"});
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Expected());
  EXPECT_EQ(s.Pages.ActivePageIndex(), GetParam().page);
  EXPECT_EQ(s.EdtCLI.Text(), CommandLineFor(s)) << "the line is rebuilt before the check";
  EXPECT_EQ(ChangesSince(before), Changes{});
  EXPECT_EQ(s.Figures(), ResultFigures{});
}

// The order differs from that of Calculate: here the checks come before the option line is
// rebuilt, so a failure leaves the user's own text in it.
TEST_P(CheckTest, PageChangeShowsTheMessageAndKeepsTheOptionLine) {
  s.EdtCLI.Text = "typed by the user";
  form.UserChosePage(1);
  EXPECT_EQ(ops.log, Expected());
  EXPECT_EQ(s.Pages.ActivePageIndex(), GetParam().page);
  EXPECT_EQ(s.EdtCLI.Text(), "typed by the user");
  EXPECT_EQ(s.ProbableTotal.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Messages, CheckTest, testing::ValuesIn(kChecks), ByCaseName);

TEST_F(CalculateTest, ChecksPassForEveryModeAndForBlanks) {
  FillExample();
  // A blank is not empty, so it passes the check and fails only when the rate is read as an
  // integer. That gives an error, with no message and no move of the focus.
  s.EdtVidRate.Text = " ";
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Log{"error: ' ' is not a valid integer value."});
  ops.log.clear();
  s.EdtVidRate.Text = "1500";
  for (const auto& mode : lists::Modes) {
    s.CmbBxVariable.Text = mode;
    // The movie type only has to be non-empty. The log is not cleared inside the loop, so the
    // single check after it covers every mode.
    s.CmBxMovieType.Text = "Not in any list";
    form.RunEvent(&TForm1::BtnCalculateClick);
  }
  EXPECT_EQ(ops.log, Log{});
}

// Without FillExample the video rate is still empty, so choosing a page ends in the first check,
// which brings page 0 forward in place of the chosen page 2.
TEST_F(CalculateTest, FreshStartReportsTheMissingRateFromEitherEntry) {
  s.Pages.ActivePageIndex = 2;
  form.UserChosePage(2);
  EXPECT_EQ(ops.log, (Log{kNoRate, "focus: EdtVidRate"}));
  EXPECT_EQ(s.Pages.ActivePageIndex(), 0);
  EXPECT_EQ(s.StatusBar.Panels[0](), "");
}

// ---- The page-change reaction ---------------------------------------------------------------

TEST_F(CalculateTest, PageChangeRecomputesAndLeavesTheChosenPage) {
  FillExample();
  // "Fastest" gives -pq 1 at the end of the line, where the example's setting gives -pq 5.
  s.CmbPerformance.Text = "Fastest";  // the line shows it only once it is rebuilt
  form.UserChosePage(2);
  EXPECT_EQ(ops.log, Log{});
  EXPECT_EQ(s.Pages.ActivePageIndex(), 2);
  EXPECT_EQ(s.VideoSize.Text(), "855 Mb");
  EXPECT_EQ(s.EdtCLI.Text(), "-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 1");
}

// Unlike a page change, which stays on the chosen page, a successful Calculate moves to page 0,
// where the result can be seen.
TEST_F(CalculateTest, CalculateBringsTheFirstPageToTheFront) {
  FillExample();
  s.Pages.ActivePageIndex = 2;
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(s.Pages.ActivePageIndex(), 0);
}

// ---- Failures inside the command ------------------------------------------------------------

// The video estimate finishes, but its size goes with the texts that stay: no figure changes.
TEST_F(CalculateTest, AudioFailureKeepsEveryTextAndFigure) {
  // A first good run fills the texts and figures, so the test can tell old values that were kept
  // from boxes that were never written. At rate 700 the video figure would be 385, yet it has to
  // stay at 826. The option line does show 700, because it is rebuilt before the estimates.
  FillExample();
  form.RunEvent(&TForm1::BtnCalculateClick);
  const auto results = ResultTexts(s);
  const ResultFigures figures = s.Figures();
  s.EdtVidRate.Text = "700";
  s.SoundRate.Text = "128 ";
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Log{"error: '128 ' is not a valid integer value."});
  EXPECT_EQ(s.Figures(), figures);
  EXPECT_EQ(s.Figures().Video, 826);
  EXPECT_EQ(ResultTexts(s), results);
  EXPECT_EQ(s.EdtCLI.Text(), "-b1 700 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5");
}

TEST_F(CalculateTest, VideoFailureChangesNoSize) {
  FillExample();
  form.RunEvent(&TForm1::BtnCalculateClick);
  s.EdtVidRate.Text = "12a";
  // A valid new sound rate, which still must not show: the video rate fails, so the audio size and
  // the sound rate keep the values of the first run.
  s.SoundRate.Text = "64";
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Log{"error: '12a' is not a valid integer value."});
  EXPECT_EQ(s.Figures().Video, 826);
  EXPECT_EQ(s.Figures().Audio, 138);
  EXPECT_EQ(s.Figures().SoundRate, 128);
}

// A probable size past the 32-bit range stops the command before any text or figure is written,
// though both estimates finished.
TEST_F(CalculateTest, ProbableSizeBeyondTheRangeIsAnOverflow) {
  FillExample();
  // The example's 1114 Mb for a time of 90, scaled in proportion, comes to about 2.7 billion,
  // beyond the 2147483647 that a 32-bit figure can hold.
  s.EdtTime.Text = "220000000";
  form.RunEvent(&TForm1::BtnCalculateClick);
  EXPECT_EQ(ops.log, Log{"error: Floating point overflow."});
  EXPECT_EQ(s.Figures(), ResultFigures{});
  EXPECT_EQ(ResultTexts(s), std::vector<std::string>(10, ""));
}

// The stop is added only when the last byte is greater than '.', so a letter or '/' gets one,
// while a blank, a quote or a stop does not. Bytes compare as unsigned: \xE9 counts as 233,
// whereas as a negative char it would get no stop. An empty text stays empty.
TEST(ErrorBox, AddsTheFullStopAfterBytesThatSortAfterIt) {
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("'12a' is not a valid integer value"),
            "'12a' is not a valid integer value.");
  EXPECT_EQ(ErrorBoxText("ends in a stop."), "ends in a stop.");
  EXPECT_EQ(ErrorBoxText("ends in a blank "), "ends in a blank ");
  EXPECT_EQ(ErrorBoxText("'x' ends in a quote'"), "'x' ends in a quote'");
  EXPECT_EQ(ErrorBoxText("ends in /"), "ends in /.");
  EXPECT_EQ(ErrorBoxText("ends in \xE9"), "ends in \xE9.");
  EXPECT_EQ(ErrorBoxText(""), "");
}

// ---- Any text in any box --------------------------------------------------------------------

TEST_F(CalculateTest, AnyTextGivesAResultOrOneMessage) {
  // The texts cover nothing, blanks, great length, bytes that are not valid UTF-8 and the limits
  // of the number types. The one with the zero byte needs its length of 4, or the string would end
  // after the "1". 1e4932 and -1e-4950 lie near the two ends of the 80-bit long double range, and
  // the last two are the ends of the 32-bit range.
  const std::string texts[] = {"",
                               "   ",
                               std::string(10'000'000, '9'),
                               std::string(10'000'000, 'x'),
                               "\x80\x81\xfe\xff",
                               std::string("1\0 2", 4),
                               "1e4932",
                               "-1e-4950",
                               "$7FFFFFFF",
                               "-2147483648"};
  TComboBox* boxes[] = {&s.EdtVidRate,    &s.SoundRate,     &s.EdtTime,   &s.CmbQuantizerRate,
                        &s.CmBxMovieType, &s.CmbBxVariable, &s.CBoxCodec, &s.CmbPerformance};
  for (TComboBox* box : boxes) {
    // FillExample does not reset every box, the mode for one, so the text is kept here and put
    // back after the loop. Otherwise the last odd text would stay in force while the next box is
    // tried.
    const std::string original = box->Text();
    for (const std::string& text : texts) {
      FillExample();
      box->Text = text;
      ops.log.clear();
      form.RunEvent(&TForm1::BtnCalculateClick);
      // Two entries are the most a run may leave: a check's message and the move of the focus. An
      // error makes one entry.
      ASSERT_LE(ops.log.size(), 2u) << box->Name;
      if (ops.log.empty()) {
        EXPECT_NE(s.ProbableTotal.Text(), "") << box->Name;
      } else {
        EXPECT_TRUE(ops.log[0].starts_with("message: ") || ops.log[0].starts_with("error: "))
            << box->Name;
      }
    }
    box->Text = original;
  }
}

}  // namespace
}  // namespace tarvelo::test
