#pragma once
// The main window's controls, one row each: where a control stands (its parent, its place and
// size in pixels at 96 dpi, its place in the focus order among its siblings), what it shows and
// tells (caption, hint, the name a screen reader hears), how it starts (its text and list, its
// flags) and the handler that a click on it runs.
//
// Each fact of a control stands here once. The window is built from these rows; the state makes
// its record of each input and result from them (CalcState.h), with the start values given
// here; and the logic reads here the places and pages it needs. Nothing here depends on the
// window toolkit.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

class TForm1;

namespace layout {

enum class Kind : unsigned char {
  Form,         // the window's own area, below its menu
  PageControl,  // the page control; its pages are the tab sheets
  TabSheet,     // a page of the page control; its caption is the tab's
  GroupBox,     // a captioned frame holding controls
  RadioFrame,   // a captioned frame drawn around radio buttons that belong to its parent
  Label,
  Edit,
  Combo,
  CheckBox,
  Radio,  // radio buttons with the same parent form one exclusive group
  Memo,
  RichEdit,
  Button,
  BitBtn,  // the standard OK button: caption "OK" and a check mark
  Image,   // a corner icon: the picture of its page
  StatusBar,
  Panel,  // a panel of the status bar
};

// What a row sets beyond its place, caption and text. Flags combine with |.
enum Flag : unsigned {
  kHidden = 1u << 0,    // hidden at creation
  kDisabled = 1u << 1,  // disabled at creation
  kChecked = 1u << 2,   // a check box ticked, a radio button chosen, at creation
  kReadOnly = 1u << 3,  // its text cannot be edited
  kNavy = 1u << 4,      // navy text: no effect on the calculation, or an incorrect one
  kBlack = 1u << 5,     // black text, whatever the window's text colour
  kResult = 1u << 6,    // written by Calculate; screen readers are told so
  // A combo box that no label names: its spoken name stands in a label that only screen readers
  // meet (a combo box's own name is its text).
  kReaderLabel = 1u << 7,
  kFileDrop = 1u << 8,   // a file dropped on it gives the file's size, as if typed
  kAboutView = 1u << 9,  // the tab sheet that the About view offers alone
};

using Items = std::vector<std::string>;

struct ControlRow {
  const char* name;
  Kind kind;
  const char* parent;  // "Form1" for the window's own area; nullptr for Form1 itself
  // The place in the parent's area and the size, in pixels at 96 dpi; for Form1, the window's
  // place on the screen and the size of its area.
  int x, y, w, h;
  int focus = -1;  // place in the focus order among its siblings; -1: no focus
  // The caption of a label, button, box or tab; the text of a combo box at creation.
  const char* text = "";
  const char* spoken = nullptr;  // what a screen reader says for it, where not its caption
  const char* buddy = nullptr;   // a label: the control it names, for screen readers
  const char* hint = nullptr;    // shown where the pointer rests on it or a child without one
  unsigned flags = 0;
  // A combo box's list at creation; nullptr: its text at creation, alone.
  const Items* items = nullptr;
  // A memo or rich-edit box: its text, line by line.
  const std::vector<const char*>& (*lines)() = nullptr;
  void (TForm1::*onClick)() = nullptr;  // the handler of a click on it

  constexpr bool Has(Flag flag) const { return (flags & flag) != 0; }
};

// The pages of the page control, in the order of their tabs; the About page is the last.
inline constexpr int kPageCount = 4;
inline constexpr int kAboutPage = 3;

// Every control, in creation order: a parent comes before its children.
std::span<const ControlRow> MainWindowLayout();

// The row of that name; nullptr when the layout has none.
const ControlRow* Find(std::string_view name);
// The row of that name, which must be in the layout: a name that is not is a fault of the
// program, which throws std::logic_error naming it.
const ControlRow& Row(std::string_view name);

// The page a control is on (0 for CalculateTab and its controls, ...), or -1 for the window's own
// area, the page control and the status bar.
int PageOf(std::string_view name);

// The texts of the notice memo and of the About page, line by line.
const std::vector<const char*>& NoticeLines();
const std::vector<const char*>& AboutLines();

}  // namespace layout
}  // namespace tarvelo
