#pragma once
// The main window's tree of controls as tables: parent, place and size in pixels at 96 dpi,
// place in the focus order among siblings, and caption. The window is built from them.

#include <vector>

namespace tarvelo::gui {

enum class Kind {
  GroupBox,    // a captioned frame holding controls
  RadioFrame,  // a captioned frame drawn around radio buttons that belong to its parent
  Label,
  Edit,
  Combo,
  CheckBox,
  Radio,
  Memo,
  RichEdit,
  Button,
  BitBtn,
  Image,
};

struct ControlRow {
  const char* name;
  Kind kind;
  const char* parent;  // "Form1" for the window's own area, or a tab sheet or group box
  int x, y, w, h;
  int focus;  // place in the focus order among its siblings; -1 for no focus
  const char* caption;
};

// In creation order; a parent always comes before its children. The corner boxes of the four
// tab pages are part of it.
const std::vector<ControlRow>& MainWindowLayout();

// Hint texts, shown where the pointer rests on the control or on a child without its own.
struct HintRow {
  const char* name;
  const char* hint;
};
const std::vector<HintRow>& MainWindowHints();

// The eight combo boxes whose text is navy: they have no effect on the calculation, or are
// estimated badly.
const std::vector<const char*>& NavyControls();

// The texts of the notice memo and of the About page, line by line.
const std::vector<const char*>& NoticeLines();
const std::vector<const char*>& AboutLines();

}  // namespace tarvelo::gui
