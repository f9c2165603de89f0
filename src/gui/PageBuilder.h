#pragma once
// The main window's controls, built from their rows in the layout (core/Layout.h): the frame
// with the window (BuildRows(-1)), and each page of the page control when it is first needed,
// by the one PageBuilder.
//
// Before its first paint the window has its frame (menu, tab row, buttons, status bar) and the
// page in front. Every other page is built in idle time after that paint (BuildRestWhenIdle),
// or at once when something needs it first: its page coming to the front by any route (its
// first show builds it, before it is painted), or a lookup through Need. A page built later
// shows the state's values, so that nobody can tell when it was built.
//
// There are two ways to a control, and the rule for choosing between them:
//   - Need(name) builds the control's page if it is not built yet, and gives the control. Take
//     it wherever the control is acted on or must be found: a key, a file, a handler that
//     moves the focus, the clipboard, a dialog's result, a test.
//   - IfBuilt(name) gives the control if its page is built, nullptr if not, and never builds.
//     Take it wherever only what exists is kept up: colours, the focus order, event filters,
//     the keyboard rules. A page built later gets these as it is built.
// Whether a page is built is recorded here, and only here (IsBuilt).

#include <QObject>
#include <array>
#include <string>
#include <vector>

#include "core/Layout.h"
#include "gui/ControlMap.h"

class QTabWidget;
class QWidget;

namespace tarvelo {
class TForm1;
}

namespace tarvelo::gui {

class StateBinding;

// Builds the rows of one page (-1: the window's frame, but for its own area, which the window
// makes itself) in the layout's order, each with what its row says: place, caption, hint,
// flags, what screen readers are told and the handler of a click. Adds each control to
// `controls`; the rows built, with their controls.
struct BuiltRow {
  const layout::ControlRow* row;
  QWidget* control;
};
std::vector<BuiltRow> BuildRows(int page, ControlMap& controls, TForm1& form);

class PageBuilder : public QObject {
 public:
  // Made once the frame is built and bound: each page it builds is bound at once.
  PageBuilder(QTabWidget& pageControl, ControlMap& controls, StateBinding& binding, TForm1& form);

  QWidget* Need(const std::string& name);
  QWidget* IfBuilt(const std::string& name) const { return controls_.Get(name); }

  bool IsBuilt(int page) const { return built_.at(static_cast<std::size_t>(page)); }
  void Build(int page);  // once; a page built while shown shows its controls at once
  // The pages not built yet, one at each turn of the event loop, so that keys and clicks are
  // never kept waiting for more than one page.
  void BuildRestWhenIdle();

  // The layout's coloured texts on the pages built: navy in the combo boxes flagged so, which
  // the About text explains, and black in Cartoon. Each keeps its colour where it reads on the
  // palette in use and otherwise takes the least change toward the palette's own text colour
  // that does, so that a dark desktop gets readable texts. Again whenever the palette changes.
  void ColourTexts();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;  // a page's first show

 private:
  void SetFocusOrder();

  QTabWidget& pageControl_;
  ControlMap& controls_;
  StateBinding& binding_;
  TForm1& form_;
  std::array<QWidget*, layout::kPageCount> sheets_{};
  std::array<bool, layout::kPageCount> built_{};
};

}  // namespace tarvelo::gui
