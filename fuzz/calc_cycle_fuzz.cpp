// A whole run of the program on any Config.ini: start-up loads it, the Calculate command runs,
// the calculation is saved over the same file, and a second form loads that file back.
//   - The save writes exactly what the line rules make of the former file with the state's
//     keys (every other line byte for byte and in order, nothing else added), fails for
//     nothing (the folder is ours), and a second close changes no byte.
//   - The second form gets every stored text back, up to the trimming, quote and length
//     rules, and the same choices where the first form had one.

#include <cstddef>
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string before(reinterpret_cast<const char*>(data), size);
  const std::string path = WorkPath("Config.ini");
  WriteBytes(path, before);

  NoWindow window;
  tarvelo::TForm1 form(window);
  form.FormCreate();
  form.RunEvent(&tarvelo::TForm1::BtnCalculateClick);
  const int errorsBefore = window.errors;
  form.RunEvent(&tarvelo::TForm1::FormClose);
  Check(window.errors == errorsBefore, "the save failed: " + window.lastError);

  const std::string after = ReadBytes(path);
  const std::string expected = oracle::ExpectedSave(before, oracle::CalcWrites(form.State()));
  Check(after == expected,
        "Config.ini is not what the line rules make: " + oracle::FirstDifference(expected, after));
  form.RunEvent(&tarvelo::TForm1::FormClose);
  Check(ReadBytes(path) == after, "a second close changed Config.ini");

  NoWindow window2;
  tarvelo::TForm1 second(window2);
  tarvelo::LoadCalcFile(second.State(), path);
  const TCalcState& s = form.State();
  const TCalcState& t = second.State();
  for (const char* text : oracle::StoredTexts())
    Check(t.TextOf(text)() == oracle::Cleaned(oracle::Writable(s.TextOf(text)())),
          "a text did not come back");
  Check(t.ChckCartoon.Checked() == s.ChckCartoon.Checked(), "the cartoon mark did not come back");
  for (const oracle::Group* group : oracle::kRadioGroups)
    for (const oracle::Token& choice : *group)
      if (oracle::Marked(s, choice.control))
        Check(oracle::Marked(t, choice.control), "a choice did not come back");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Start-up reads Config.ini from the current folder: make it ours.
  std::filesystem::current_path(WorkFolder());
  return 0;
}
