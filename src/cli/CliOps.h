#pragma once
// The window operations on the command line: nothing is shown at once. The first message or
// error box of a command is kept as the reason the command stopped; focus, clipboard, dialogs
// and windows do not exist here.

#include <optional>
#include <string>

#include "core/Calculate.h"
#include "core/WindowOps.h"

namespace tarvelo::cli {

class CliOps final : public NoWindowOps {
 public:
  // The text of the first box since the last Clear(), as the window would show it.
  const std::optional<std::string>& Stopped() const { return stopped_; }
  void Clear() { stopped_.reset(); }

  void ShowMessage(const std::string& text) override { Keep(text); }
  void ShowError(const std::string& text) override { Keep(text); }

 private:
  void Keep(const std::string& text) {
    if (!stopped_) stopped_ = text;
  }

  std::optional<std::string> stopped_;
};

// One calculation: a form of its own, as start-up leaves it without Config.ini, and the
// operations it runs on.
struct Calculation {
  Calculation() { form.FinishCreate(); }
  Calculation(const Calculation&) = delete;
  Calculation& operator=(const Calculation&) = delete;

  CliOps ops;
  TForm1 form{ops};
};

}  // namespace tarvelo::cli
