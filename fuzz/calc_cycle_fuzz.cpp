// A whole run of the program on any Config.ini: start-up loads it, the Calculate command runs,
// the calculation is saved over the same file, and a second form loads that file back.
//   - The save keeps every line of the former file that is not one of the keys it writes,
//     byte for byte and in order, and fails for nothing (the folder is ours).
//   - The second form gets every stored text back, up to the trimming, quote and length
//     rules, and the same choices where the first form had one.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Calculate.h"
#include "Failure.h"
#include "FuzzSupport.h"
#include "files.h"

namespace {

using namespace tarvelo::fuzz;
using tarvelo::TCalcState;

// The names of the keys a save writes. A line may change on a save only when it names one.
constexpr std::array<std::string_view, 22> kKeys = {
    "VideoRate",      "SoundRate",    "TotalTime",        "ActualFileSize",
    "VideoCodec",     "KiloHertz",    "SoundMode",        "CommmonSOundSettings",
    "SoundCodec",     "Resolution",   "MovieType",        "Cartoon",
    "MovieSource",    "FrameRate",    "VariableBitRate",  "Performance/Quality",
    "MinQuantizer",   "MaxQuantizer", "MinReact/Average", "MaxReact/Average",
    "MinRateControl", "MaxKeyFrame"};

bool NamesAKey(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = TrimBlanks(line.substr(0, eq));
  return std::any_of(kKeys.begin(), kKeys.end(), [&](std::string_view key) {
    return std::equal(name.begin(), name.end(), key.begin(), key.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
}

// The texts a calculation file stores.
using TextMember = tarvelo::TComboBox TCalcState::*;
constexpr TextMember kTexts[] = {
    &TCalcState::EdtVidRate,     &TCalcState::SoundRate,     &TCalcState::EdtTime,
    &TCalcState::CBoxCodec,      &TCalcState::CmbBxComSound, &TCalcState::CBoxAudio,
    &TCalcState::CmBxMovieType,  &TCalcState::CmBxSource,    &TCalcState::CmbBxVariable,
    &TCalcState::CmbPerformance, &TCalcState::CmBxMinQuant,  &TCalcState::CmBxMaxQuant,
    &TCalcState::CmBxMinReact,   &TCalcState::CmBxMaxReact,  &TCalcState::ComboBox7,
    &TCalcState::ComboBox8};

using Choice = tarvelo::TRadioButton TCalcState::*;
constexpr Choice kChoices[] = {&TCalcState::Rad448, &TCalcState::Rad441,  &TCalcState::Rad220,
                               &TCalcState::Rad110, &TCalcState::Rad720,  &TCalcState::Rad640,
                               &TCalcState::Rad320, &TCalcState::Rad2997, &TCalcState::Rad25,
                               &TCalcState::Rad20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string before(reinterpret_cast<const char*>(data), size);
  const std::string path = WorkPath("Config.ini");
  WriteBytes(path, before);

  NoWindow window;
  tarvelo::TForm1 form(window);
  form.FormCreate();
  form.RunEvent(&tarvelo::TForm1::Button1Click);
  const int errorsBefore = window.errors;
  form.RunEvent(&tarvelo::TForm1::FormClose);
  Check(window.errors == errorsBefore, "the save failed: " + window.lastError);

  const std::string after = ReadBytes(path);
  CheckLinesKept(before, after, NamesAKey);

  NoWindow window2;
  tarvelo::TForm1 second(window2);
  tarvelo::LoadCalcFile(second, path);
  const TCalcState& s = form.State();
  const TCalcState& t = second.State();
  for (const TextMember text : kTexts)
    Check((t.*text).Text() == ReadBack((s.*text).Text()), "a text did not come back");
  Check(t.EdtActSize.Text() == ReadBack(s.EdtActSize.Text()), "the actual size did not come back");
  Check(t.ChckCartoon.Checked() == s.ChckCartoon.Checked(), "the cartoon mark did not come back");
  for (const Choice choice : kChoices)
    if ((s.*choice).Checked()) Check((t.*choice).Checked(), "a choice did not come back");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Start-up reads Config.ini from the current folder: make it ours.
  std::filesystem::current_path(WorkFolder());
  return 0;
}
