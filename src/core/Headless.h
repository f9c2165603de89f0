#pragma once
// Calculations without a window: a form of its own, as start-up leaves it without Config.ini,
// whose boxes are kept rather than shown. The command line runs every calculation so, and the
// window's fit runs its copies so, never touching the window's own state.

#include <optional>
#include <string>

#include "core/Calculate.h"
#include "core/WindowOps.h"

namespace tarvelo {

// Nothing is shown at once. The first message or error box of a command is kept as the reason
// the command stopped; focus, clipboard, dialogs and windows do not exist here.
class HeadlessOps final : public NoWindowOps {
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

// One calculation: a form of its own and the operations it runs on.
struct Calculation {
  Calculation() { form.FinishCreate(); }
  Calculation(const Calculation&) = delete;
  Calculation& operator=(const Calculation&) = delete;

  HeadlessOps ops;
  TForm1 form{ops};
};

}  // namespace tarvelo
