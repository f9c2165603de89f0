#pragma once
// The main window's tree of controls as tables: parent, place and size in pixels at 96 dpi,
// place in the focus order among siblings, caption, and what screen readers are told. The
// window is built from them.

#include <vector>

#include "gui/Icons.h"

namespace tarvelo::gui {

enum class Kind {
  TabSheet,    // a page of the page control; its caption is the tab's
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
  const char* spoken = nullptr;  // what a screen reader says for it, where not its caption
  const char* buddy = nullptr;   // a label: the control it names, for screen readers
  CornerPicture picture = CornerPicture::Disc;  // an image: the picture it shows
};

// In creation order; a parent always comes before its children. The tab sheets (children of
// the page control, which the window makes itself) and the corner boxes of the four tab pages
// are part of it.
const std::vector<ControlRow>& MainWindowLayout();

// The page a control of the layout is on (0 for TabSheet1's controls, ...), or -1 for the
// window's own area and the tab sheets themselves.
int PageOf(const ControlRow& row);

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
