// A save of any window state over any file, judged by the independent reading of the layout:
//   - the file is exactly what the line rules make of the former bytes with the state's keys
//     (every other line byte for byte and in order, nothing else added);
//   - saving the same state again changes no byte;
//   - a fresh window that loads the file gets every text back, up to the trimming, quote and
//     length rules, and when the state survives a load whole, saving it again from that
//     window changes no byte.
//
// The input's first byte is the length of the part that gives the state (texts from its
// front, choices from its end); the rest is the former file. A seed that starts with a zero
// byte saves the state of a new window over the file that follows.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "CalcFileOracle.h"
#include "FuzzSupport.h"
#include "core/CalcFiles.h"
#include "core/Calculate.h"
#include "storage/Failure.h"

namespace {

using namespace tarvelo::fuzz;
using tarvelo::TCalcState;
namespace oracle = tarvelo::oracle;

void Choose(FuzzedDataProvider& input, TCalcState& s, const oracle::Group& group) {
  const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, group.size());
  if (pick < group.size()) {
    oracle::Radio(s, group[pick].control).Checked = true;
  } else {
    for (const oracle::Token& t : group) oracle::Radio(s, t.control).Checked = false;  // none
  }
}

void GenerateState(FuzzedDataProvider& input, TCalcState& s) {
  for (const char* text : oracle::StoredTexts())
    if (input.ConsumeBool()) s.TextOf(text) = input.ConsumeRandomLengthString(64);
  for (const oracle::Group* group : oracle::kRadioGroups) Choose(input, s, *group);
  for (tarvelo::TCheckBox* box : {&s.Dolby, &s.Stereo, &s.Mono, &s.ChckCartoon})
    if (input.ConsumeBool()) box->Checked = !box->Checked();  // with its click reaction
  if (input.ConsumeBool()) s.CmBxMovieType.Text = input.ConsumeRandomLengthString(64);
}

void Save(const TCalcState& s, const std::string& path) {
  try {
    tarvelo::SaveCalcFile(s, path);
  } catch (const tarvelo::Failure& failure) {
    Fail(std::string("the save failed: ") + failure.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t stateSize = std::min<std::size_t>(data[0], size - 1);
  FuzzedDataProvider input(data + 1, stateSize);
  NoWindow window;
  tarvelo::TForm1 form(window);
  form.FinishCreate();
  const TCalcState& s = form.State();
  GenerateState(input, form.State());
  const std::string before(reinterpret_cast<const char*>(data) + 1 + stateSize,
                           size - 1 - stateSize);
  const std::string path = WorkPath("calc.Tvl");
  WriteBytes(path, before);

  Save(s, path);
  const std::string after = ReadBytes(path);
  const std::string expected = oracle::ExpectedSave(before, oracle::CalcWrites(s));
  Check(after == expected,
        "the file is not what the line rules make: " + oracle::FirstDifference(expected, after));
  Save(s, path);
  Check(ReadBytes(path) == after, "saving the same state again changed the file");

  NoWindow window2;
  tarvelo::TForm1 fresh(window2);
  fresh.FinishCreate();
  tarvelo::LoadCalcFile(fresh.State(), path);
  const TCalcState& t = fresh.State();
  const auto back = [](const std::string& text) { return oracle::Cleaned(oracle::Writable(text)); };
  for (const char* text : oracle::StoredTexts()) {
    // The codec that forces its encoder mode does so on every load.
    const bool forced =
        text == std::string_view(s.CmbBxVariable.Name) && back(s.CBoxCodec.Text()) == "DivX MPEG-4";
    Check(t.TextOf(text)() == (forced ? "1-Pass" : back(s.TextOf(text)())),
          "a text did not come back");
  }
  if (oracle::ComesBackWhole(s)) {
    Save(t, path);
    Check(ReadBytes(path) == after, "the loaded state saved again changed the file");
  }
  return 0;
}
