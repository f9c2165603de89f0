#pragma once
// A stand-in for the window: records what the handlers ask of it, in order.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Pages.h"
#include "ShownBoxes.h"
#include "StateSnapshot.h"
#include "TempFolder.h"
#include "core/Calculate.h"

namespace tarvelo::test {

class RecordingOps : public WindowOps {
 public:
  // "message: ...", "error: ...", "focus: EdtVidRate", "copy: EdtCLI", "info", "close", ...
  std::vector<std::string> log;
  std::optional<std::string> nextOpenName, nextSaveName;

  void ShowMessage(const std::string& text) override { log.push_back(BoxEntry("message", text)); }
  void ShowError(const std::string& text) override { log.push_back(BoxEntry("error", text)); }
  void Focus(const char* control) override { log.push_back(std::string("focus: ") + control); }
  void SelectAllAndCopy(const char* control) override {
    log.push_back(std::string("copy: ") + control);
  }
  std::optional<std::string> AskOpenFileName() override {
    log.push_back("open dialog");
    return nextOpenName;
  }
  std::optional<std::string> AskSaveFileName() override {
    log.push_back("save dialog");
    return nextSaveName;
  }
  void ShowInfoWindow() override { log.push_back("info"); }
  void CloseMainWindow() override { log.push_back("close"); }
  void ResultsShown() override {}  // what a screen reader hears: the window's concern
};

// Runs the form's start-up in the given folder, then returns to the folder it was in.
inline void CreateIn(TForm1& form, const std::string& folder) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  form.FormCreate();
  std::filesystem::current_path(previous);
}

// A fresh form as start-up leaves it in an empty folder of its own, and its recorder.
struct FormFixture {
  TempFolder startFolder;
  RecordingOps ops;
  TForm1 form{ops};
  TCalcState& s = form.State();

  FormFixture() { CreateIn(form, startFolder.Path()); }

  // The state of the size estimate's examples: 1500 kbit/s video, 128 kbit/s sound, 90 min.
  void FillExample() {
    s.EdtVidRate.Text = "1500";
    s.SoundRate.Text = "128";
    s.EdtTime.Text = "90";
  }

  // Every member's value but those named: what a command changed shows as a difference.
  StateSnapshot Snapshot(std::initializer_list<std::string_view> leftOut = {}) const {
    return StateSnapshot(s, leftOut);
  }
  Changes ChangesSince(const StateSnapshot& before) const { return before.ChangesIn(s); }

  // The tab sheets on offer, by name, in the order of the tabs.
  std::vector<std::string> OfferedSheets() const {
    std::vector<std::string> sheets;
    for (const oracle::Page& page : oracle::kPages)
      if (s.Find(std::string(page.sheet) + ".TabVisible")->ValueText() == "true")
        sheets.emplace_back(page.sheet);
    return sheets;
  }
};

}  // namespace tarvelo::test
