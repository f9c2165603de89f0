// What a save promises, checked on generated files rather than chosen ones: the store and the
// calculation file rewrite only their own keys, keep every other line byte for byte and in
// order, add nothing else, read back what they wrote, and write the same bytes when saved
// again. The judge is the independent reading of the layout in tests/support, never the writer.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CalcFileOracle.h"
#include "FileFixture.h"
#include "IniOracle.h"
#include "Random.h"
#include "SkipMarks.h"
#include "core/CalcFiles.h"
#include "storage/IniFile.h"

namespace tarvelo::test {
namespace {

using namespace std::string_literals;
using oracle::Write;

// ---- Files made of the lines that readers and writers trip on ---------------------------------

// The sections and keys of a calculation, in the order a save writes them.
const std::vector<std::string>& Sections() {
  static const std::vector<std::string> sections = [] {
    std::vector<std::string> names;
    for (const Write& k : oracle::AllKeys())
      if (names.empty() || names.back() != k.section) names.push_back(k.section);
    return names;
  }();
  return sections;
}
const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> names;
    for (const Write& k : oracle::AllKeys()) names.push_back(k.key);
    return names;
  }();
  return keys;
}
const std::vector<std::string> kValues = {
    "",        "1500",   "  128  ", "\"quoted\"", "'single'",
    "\"",      "a=b",    "x\0y"s,   "\t",         "DVD",
    "True",    "Stereo", "44800",   "\xE9t\xE9",  std::string(2100, 'v'),
    "[Video]", ";x"};

// The section of the save's k-th key.
const std::string& SectionOf(std::size_t k) { return oracle::AllKeys()[k].section; }

std::string MixedCase(Random& r, std::string name) {
  for (char& c : name)
    if (std::isalpha(static_cast<unsigned char>(c)) && r.OneIn(3)) c = static_cast<char>(c ^ 0x20);
  return name;
}

std::string Blanks(Random& r) {
  const std::vector<std::string> kBlanks = {"", "", "", " ", "\t", " \t "};
  return r.Pick(kBlanks);
}

std::string GeneratedLine(Random& r) {
  switch (r.Below(12)) {
    case 0:
    case 1:
      return Blanks(r) + "[" + Blanks(r) + MixedCase(r, r.Pick(Sections())) + Blanks(r) + "]" +
             (r.OneIn(4) ? " junk" : "");
    case 2: return "[Foreign" + std::to_string(r.Below(3)) + "]";
    case 3: return "[" + r.Pick(Sections());  // no "]": no section line
    case 4: return Blanks(r) + ";" + r.Pick(kValues);
    case 5: return Blanks(r);
    case 6: return "=" + r.Pick(kValues);  // no name: no key line
    case 7: return "no equals sign " + std::to_string(r.Below(9));
    case 8: return "Foreign" + std::to_string(r.Below(3)) + Blanks(r) + "=" + r.Pick(kValues);
    default: return Blanks(r) + MixedCase(r, r.Pick(Keys())) + Blanks(r) + "=" + r.Pick(kValues);
  }
}

// A calculation file as a save makes it, then edited: keys dropped, values changed, lines of
// every kind put in between. Or lines of every kind alone.
std::string GeneratedFile(Random& r) {
  std::vector<std::string> lines;
  if (r.OneIn(3)) {
    for (std::size_t n = r.Below(30); n > 0; --n) lines.push_back(GeneratedLine(r));
  } else {
    // The keys of each section in the order a save writes them, or shuffled.
    std::vector<std::size_t> order(Keys().size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    const auto opensSection = [](std::size_t i) {
      return i == 0 || SectionOf(i) != SectionOf(i - 1);
    };
    for (std::size_t begin = 0, end; begin < order.size(); begin = end) {
      for (end = begin + 1; end < order.size() && !opensSection(end);) ++end;
      for (std::size_t k = end - 1; k > begin && r.OneIn(2); --k)
        std::swap(order[k], order[begin + r.Below(k - begin + 1)]);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (opensSection(i)) lines.push_back("[" + SectionOf(i) + "]");
      if (!r.OneIn(8))
        lines.push_back(Keys()[order[i]] + "=" + (r.OneIn(3) ? "" : r.Pick(kValues)));
      if (r.OneIn(8)) lines.push_back(GeneratedLine(r));
    }
  }
  const std::vector<std::string> kEnds = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  std::string bytes = r.OneIn(10) ? std::string(oracle::kByteOrderMark) : "";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    if (i + 1 < lines.size() || !r.OneIn(3)) bytes += r.Pick(kEnds);  // the last may have none
  }
  return bytes;
}

// ---- States as a user leaves them, or beyond ----------------------------------------------------

void GenerateState(Random& r, TCalcState& s) {
  const auto text = [&](Value<std::string>& box) {
    if (!r.OneIn(3)) box = r.Pick(kValues);
  };
  for (const char* box : oracle::StoredTexts()) text(s.TextOf(box));
  if (r.OneIn(4)) s.CBoxCodec.Text = "DivX MPEG-4";
  for (const oracle::Group* group : oracle::kRadioGroups) {
    const std::size_t pick = r.Below(group->size() + 1);
    if (pick < group->size())
      oracle::Radio(s, (*group)[pick].control).Checked = true;
    else
      for (const oracle::Token& t : *group) oracle::Radio(s, t.control).Checked = false;  // none
  }
  for (TCheckBox* box : {&s.Dolby, &s.Stereo, &s.Mono})
    if (r.OneIn(2)) box->Checked = !box->Checked();
  if (r.OneIn(2)) s.ChckCartoon.Checked = !s.ChckCartoon.Checked();
  text(s.CmBxMovieType.Text);  // after the cartoon reaction, which sets its own
}

// A state that a load brings back whole: texts that survive a read and a choice in each group.
void GenerateWholeState(Random& r, TCalcState& s) {
  GenerateState(r, s);
  for (const char* box : oracle::StoredTexts())
    s.TextOf(box) = oracle::Cleaned(oracle::Writable(s.TextOf(box)()));
  if (s.CBoxCodec.Text() == "DivX MPEG-4") s.CmbBxVariable.Text = "1-Pass";
  if (!s.Rad448.Checked() && !s.Rad441.Checked() && !s.Rad220.Checked()) s.Rad110.Checked = true;
  if (!s.Rad720.Checked() && !s.Rad640.Checked()) s.Rad320.Checked = true;
  if (!s.Rad2997.Checked() && !s.Rad25.Checked()) s.Rad20.Checked = true;
  if (!s.Dolby.Checked() && !s.Stereo.Checked()) s.Mono.Checked = true;
}

// Each value a read gives for what was written last under its key.
void ExpectReadsBack(std::string_view bytes, const std::vector<Write>& writes) {
  for (const Write& w : writes) {
    std::string last = w.value;
    for (const Write& later : writes)
      if (oracle::SameName(later.section, w.section) && oracle::SameName(later.key, w.key))
        last = later.value;
    const std::string expected = oracle::Cleaned(oracle::Writable(last));
    EXPECT_EQ(IniFile(std::string(bytes)).ReadString(w.section, w.key, "<missing>"), expected)
        << w.section << "/" << w.key;
    EXPECT_EQ(oracle::Read(bytes, w.section, w.key), expected) << w.section << "/" << w.key;
  }
}

// The save's bytes are what the oracle expects of the writes over the former file, and each
// value reads back.
void ExpectSavedAsTheOracleSays(const std::string& former, const std::vector<Write>& writes,
                                const std::string& saved, std::uint64_t seed) {
  const std::string expected = oracle::ExpectedSave(former, writes);
  ASSERT_EQ(saved, expected) << "seed " << seed << ", " << oracle::FirstDifference(expected, saved);
  ExpectReadsBack(saved, writes);
}

// ---- The store ----------------------------------------------------------------------------------

std::vector<Write> GeneratedWrites(Random& r) {
  std::vector<Write> writes;
  if (r.OneIn(2))  // every key of a calculation, as a save writes them
    for (std::size_t k = 0; k < Keys().size(); ++k)
      writes.push_back({SectionOf(k), Keys()[k], r.Pick(kValues)});
  const std::vector<std::string> sections = {"Calculate", "Audio", "Video", "Foreign1", "New"};
  for (std::size_t n = r.Below(40); n > 0; --n)
    writes.push_back({MixedCase(r, r.Pick(sections)),
                      r.OneIn(4) ? "Foreign" + std::to_string(r.Below(3)) : r.Pick(Keys()),
                      r.Pick(kValues) + (r.OneIn(8) ? "\r\nbroken" : "")});
  return writes;
}

TEST(SaveProperties, TheStoreWritesWhatTheLineRulesSayAndNothingElse) {
  SKIP_IN_QUICK_LOOP();
  for (std::uint64_t seed = 0; seed < 4000; ++seed) {
    Random r(seed);
    const std::string former = GeneratedFile(r);
    const std::vector<Write> writes = GeneratedWrites(r);
    IniFile ini(former);
    for (const Write& w : writes) ini.WriteString(w.section, w.key, w.value);
    const std::string saved = ini.Text();
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheOracleSays(former, writes, saved, seed));

    IniFile again(saved);
    for (const Write& w : writes) again.WriteString(w.section, w.key, w.value);
    ASSERT_EQ(again.Text(), saved) << "seed " << seed << ": the same writes again changed bytes";
    if (HasFailure()) FAIL() << "seed " << seed;
  }
}

// A reader of many sections, as a calibration's [File1] ... [FileN] are read, finds them through
// an index of the section lines once it has looked for a few: sections repeated, spelled in
// other cases and with blanks, among lines of every kind, still read and take writes as the
// line rules say.
TEST(SaveProperties, ManySectionsReadAndTakeWritesAsTheLineRulesSay) {
  SKIP_IN_QUICK_LOOP();
  const std::vector<std::string> keys = {"Name", "Ratio", "K"};
  for (std::uint64_t seed = 0; seed < 500; ++seed) {
    Random r(seed);
    std::vector<std::string> names;
    for (int n = 1; n <= 12; ++n) names.push_back("File" + std::to_string(n));
    std::string former;
    const std::vector<std::string> kEnds = {"\r\n", "\n", "\r"};
    for (std::size_t n = r.Below(120); n > 0; --n) {
      switch (r.Below(4)) {
        case 0:
          former += Blanks(r) + "[" + Blanks(r) + MixedCase(r, r.Pick(names)) + Blanks(r) + "]";
          break;
        case 1: former += GeneratedLine(r); break;
        default: former += Blanks(r) + r.Pick(keys) + "=" + r.Pick(kValues);
      }
      former += r.Pick(kEnds);
    }
    IniFile ini(former);
    for (std::size_t i = names.size(); i > 1; --i) std::swap(names[i - 1], names[r.Below(i)]);
    for (const std::string& name : names)
      for (const std::string& key : keys)
        ASSERT_EQ(ini.ReadString(name, key, "<missing>"),
                  oracle::Read(former, name, key).value_or("<missing>"))
            << "seed " << seed << ": [" << name << "] " << key;
    std::vector<Write> writes;
    for (std::size_t n = r.Below(8); n > 0; --n)
      writes.push_back({MixedCase(r, r.Pick(names)), r.Pick(keys), r.Pick(kValues)});
    for (const Write& w : writes) ini.WriteString(w.section, w.key, w.value);
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheOracleSays(former, writes, ini.Text(), seed));
  }
}

// ---- The calculation file and Config.ini --------------------------------------------------------

class CalcSaveProperties : public testing::Test {
 protected:
  // A window as start-up leaves it without a Config.ini.
  struct NewWindow {
    RecordingOps ops;
    TForm1 form{ops};
    TCalcState& s = form.State();
    NewWindow() { form.FinishCreate(); }
  };

  // A folder in memory where there is one: every save flushes its file to the disk.
  TempFolder dir{"/dev/shm"};
  std::string path = dir.Path("calc.Tvl");
};

TEST_F(CalcSaveProperties, SaveKeepsEveryOtherLineAndSavingAgainChangesNothing) {
  SKIP_IN_QUICK_LOOP();
  for (std::uint64_t seed = 0; seed < 3000; ++seed) {
    Random r(seed);
    const std::string former = GeneratedFile(r);
    WriteBytes(path, former);
    NewWindow window;
    (seed % 2 ? GenerateWholeState : GenerateState)(r, window.s);

    SaveCalcFile(window.s, path);
    const std::string saved = ReadBytes(path);
    ExpectSavedAsTheOracleSays(former, oracle::CalcWrites(window.s), saved, seed);
    SaveCalcFile(window.s, path);
    ASSERT_EQ(ReadBytes(path), saved) << "seed " << seed << ": saving again changed bytes";

    if (oracle::ComesBackWhole(window.s)) {
      NewWindow fresh;
      LoadCalcFile(fresh.form.State(), path);
      SaveCalcFile(fresh.s, path);
      ASSERT_EQ(ReadBytes(path), saved) << "seed " << seed << ": a loaded file saved again differs";
    }
    if (HasFailure()) FAIL() << "seed " << seed;
  }
}

TEST_F(CalcSaveProperties, ConfigAtCloseKeepsEveryOtherLine) {
  SKIP_IN_QUICK_LOOP();
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Random r(seed + 1000000);
    const std::string former = GeneratedFile(r);
    WriteBytes(dir.Path("Config.ini"), former);
    RecordingOps ops;
    TForm1 form(ops);
    CreateIn(form, dir.Path());
    if (r.OneIn(2)) GenerateState(r, form.State());

    form.RunEvent(&TForm1::FormClose);
    const std::string saved = ReadBytes(dir.Path("Config.ini"));
    ExpectSavedAsTheOracleSays(former, oracle::CalcWrites(form.State()), saved, seed);
    form.RunEvent(&TForm1::FormClose);
    ASSERT_EQ(ReadBytes(dir.Path("Config.ini")), saved) << "seed " << seed;
    ASSERT_TRUE(ops.log.empty()) << "seed " << seed << ": " << ops.log.front();
    if (HasFailure()) FAIL() << "seed " << seed;
  }
}

// Found by a user: the empty last value without a line end and a key missing from its section
// sit at the same place; the value must stay on its own line, before the added key.
TEST_F(CalcSaveProperties, EmptyLastValueWithoutLineEndStaysWithItsKey) {
  const std::string former =
      "[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nActualFileSize=\r\n"
      "VideoCodec=DivX MPEG-5.00 Pro\r\n[Audio]\r\nKiloHertz=44100\r\nSoundMode=Stereo\r\n"
      "CommmonSOundSettings=128 kBit/s, 44,100 Hz, Stereo       16KB/s\r\n"
      "SoundCodec=MPEG Layer-3\r\n[Video]\r\nMovieType=High action, Lots of color\r\n"
      "Cartoon=False\r\nFrameRate=29.97\r\nVariableBitRate=1-Pass\r\n"
      "Performance/Quality=Slowest\r\nMinQuantizer=2\r\nMaxQuantizer=12\r\n"
      "MinReact/Average=10\r\nMaxReact/Average=2000\r\nMinRateControl=20\r\n"
      "MaxKeyFrame=300\r\nMovieSource=";
  WriteBytes(dir.Path("Config.ini"), former);
  RecordingOps ops;
  TForm1 form(ops);
  CreateIn(form, dir.Path());
  form.State().CmBxSource.Text = "DVD";
  form.RunEvent(&TForm1::FormClose);
  const std::string saved = ReadBytes(dir.Path("Config.ini"));
  EXPECT_NE(saved.find("\r\nMaxKeyFrame=300\r\nMovieSource=DVD\r\nResolution=640*352\r\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(saved, oracle::ExpectedSave(former, oracle::CalcWrites(form.State())));
}

}  // namespace
}  // namespace tarvelo::test
