// Open Old on any file: the old file is loaded into a form that start-up made, and the
// Calculate command runs on what it brought, as the Open Old command does. Nothing crashes,
// nothing hangs, and the first lines land in their boxes: a line ends at LF, and a CR is no
// part of any line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/CalcFiles.h"
#include "core/Calculate.h"

namespace {

using namespace tarvelo::fuzz;

// Line n (from 1) of the text as the old file's reader sees it.
std::string OldLine(std::string_view text, int n) {
  std::size_t pos = 0;
  for (int i = 1; i < n && pos <= text.size(); ++i) {
    const std::size_t lf = text.find('\n', pos);
    pos = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
  }
  if (pos > text.size()) return "";
  std::string line(text.substr(pos, text.find('\n', pos) - pos));
  std::erase(line, '\r');
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string path = WorkPath("old.txt");
  WriteBytes(path, text);

  NoWindow window;
  tarvelo::TForm1 form(window);
  form.FormCreate();  // the work folder holds no Config.ini
  tarvelo::LoadOldCalcFile(form.State(), path);
  const tarvelo::TCalcState& s = form.State();
  Check(s.CBoxCodec.Text() == OldLine(text, 1), "line 1 is not the codec");
  Check(s.EdtVidRate.Text() == OldLine(text, 2), "line 2 is not the video rate");
  Check(s.SoundRate.Text() == OldLine(text, 3), "line 3 is not the sound rate");
  Check(s.EdtTime.Text() == OldLine(text, 4), "line 4 is not the time");
  Check(s.EdtActSize.Text() == OldLine(text, 10), "line 10 is not the actual size");
  form.RunEvent(&tarvelo::TForm1::BtnCalculateClick);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Start-up reads Config.ini from the current folder: make it ours.
  std::filesystem::current_path(WorkFolder());
  return 0;
}
