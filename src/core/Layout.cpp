#include "core/Layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/CalcState.h"
#include "core/Calculate.h"
#include "core/Choices.h"
#include "core/Version.h"

namespace tarvelo::layout {

namespace {

using K = Kind;
using C = ControlRow;  // a row of the table

// The four caption-less boxes in the corners of a tab's frame, each with its icon: top left, top
// right, bottom left, bottom right.
struct Corner {
  // Becomes the name of the group box, and also the parent of the image row.
  const char* box;
  const char* image;
  // Counted among the frame's other children, so the four values must fill the gaps those leave.
  // In GroupBox8 the rows of the table take 2, 3, 5 and 7, and its corners take 4, 6, 0 and 1.
  int focus;
};

// Turns four corners into eight rows, a box followed by its image for each. Being constexpr, it
// can feed kLayout, whose checks run while compiling.
constexpr std::array<ControlRow, 8> Corners(const char* frame, const Corner (&c)[4]) {
  // Worked out for a frame of 457 by 269, the size of the four frames passed in: 457 - 49 = 408
  // and 269 - 49 = 220 put the right and bottom boxes flush with the frame's edges. Resizing a
  // frame, or the 49-pixel boxes, means changing these numbers too.
  constexpr int kPlaces[4][2] = {{0, 0}, {408, 0}, {0, 220}, {408, 220}};
  std::array<ControlRow, 8> rows{};
  for (int i = 0; i < 4; ++i) {
    // Corner i fills rows 2i and 2i + 1, so i = 1 gives rows 2 and 3. The box goes first because a
    // parent must stand before its child.
    rows[2 * i] = {c[i].box, K::GroupBox, frame, kPlaces[i][0], kPlaces[i][1], 49, 49, c[i].focus};
    // No focus is given, so the image keeps the default of -1 and cannot be reached by keyboard;
    // the box around it holds the place in the focus order.
    rows[2 * i + 1] = {c[i].image, K::Image, c[i].box, 8, 11, 32, 32};
  }
  return rows;
}

// Joins arrays of different lengths into one, in the order of the arguments. That order matters:
// the corner rows name frames defined in the first array, so it has to be passed first.
template <std::size_t... N>
constexpr auto Join(const std::array<ControlRow, N>&... parts) {
  // The length is the sum of the deduced lengths. The four Corners arrays add 4 * 8 = 32 rows to
  // the hand-written ones, and adding a row to the table needs no count to be updated.
  std::array<ControlRow, (N + ...)> all{};
  // Where the next array begins. The comma fold runs from left to right, and moves this on only
  // after the copy that used it.
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
  return all;
}

// What a row adds beyond its place, focus and text: `C{...} | Hint("...") | Flags(kNavy)`.
template <auto field>
struct Set {
  using Value = std::remove_cvref_t<decltype(std::declval<ControlRow&>().*field)>;
  constexpr explicit Set(Value value) : value(value) {}
  Value value;
};
// Works on a copy of the row and returns it, which lets settings be chained. The member pointer is
// part of the type of the right-hand side, so Hint and Says write to different fields although
// both carry a const char*.
template <auto field>
constexpr ControlRow operator|(ControlRow row, Set<field> set) {
  // Replaces the field rather than adding to it. Two flags therefore belong inside one
  // Flags(kReadOnly | kResult); chaining Flags(kReadOnly) and then Flags(kResult) would leave
  // kResult alone.
  row.*field = set.value;
  return row;
}
using Says = Set<&ControlRow::spoken>;  // the name a screen reader hears, where not the caption
using Names = Set<&ControlRow::buddy>;  // a label: the control it names
using Hint = Set<&ControlRow::hint>;
using Flags = Set<&ControlRow::flags>;
using Lines = Set<&ControlRow::lines>;
using OnClick = Set<&ControlRow::onClick>;
// Takes the list by reference and stores its address, since the field is a pointer. The constant
// table needs only that address, not the contents, so the list may be filled at run time, but it
// must be an object of static storage duration.
struct List : Set<&ControlRow::items> {
  constexpr explicit List(const Items& items) : Set(&items) {}
};

// The hint texts are the program's own, their spelling ("Save's", "alot") included.
constexpr char kSizeHint[] = "Can make huge Diff. with file size";
constexpr char kFrameRateHint[] =
    "Makes small Diff. with file size but if you use a lower Fps. it can improve visual "
    "quality, but lose smoothness";

// The combo boxes whose text is navy; with kDisabled, those the codec alignment turns on.
constexpr unsigned kNavyOption = kNavy | kDisabled;

// clang-format off
constexpr auto kLayout = Join(std::to_array<ControlRow>({
    // C{name, kind, parent, x, y, w, h, focus, text} | what the row adds

    // The window's own area, the page control and its four tab sheets, the buttons below it
    // and the status bar.
    C{"Form1", K::Form, nullptr, 258, 160, 494, 380},
    C{"PageControl1", K::PageControl, "Form1", 0, 0, 481, 329, 0},
    C{"TabSheet1", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Calculate"},
    C{"TabSheet2", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Audio"},
    C{"TabSheet3", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Video"},
    C{"TabSheet4", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "About"} | Flags(kAboutView),
    C{"LabInfo", K::Label, "Form1", 0, 338, 3, 13},
    C{"Button1", K::Button, "Form1", 408, 332, 75, 25, 1, "&Calculate"}
        | OnClick(&TForm1::BtnCalculateClick),
    C{"BitBtn1", K::BitBtn, "Form1", 320, 332, 75, 25, 3, "OK"} | Flags(kHidden)
        | OnClick(&TForm1::BtnOkClick),
    C{"BtnDefault", K::Button, "Form1", 224, 332, 75, 25, 4, "Default"}
        | OnClick(&TForm1::BtnDefaultClick),
    C{"StatusBar1", K::StatusBar, "Form1", 0, 361, 494, 19},
    C{"StatusBar1.Panel0", K::Panel, "StatusBar1", 0, 1, 163, 18},
    C{"StatusBar1.Panel1", K::Panel, "StatusBar1", 165, 1, 163, 18},
    C{"StatusBar1.Panel2", K::Panel, "StatusBar1", 330, 1, 164, 18},

    // Calculate tab.
    // The uncorrected sizes are written but never shown.
    C{"GroupBox2", K::GroupBox, "TabSheet1", 128, 228, 169, 169, 0, "Result Box (Mb)"}
        | Flags(kHidden),
    C{"Label4", K::Label, "GroupBox2", 24, 24, 50, 13, -1, "Video Size"} | Names("Edit3"),
    C{"Label5", K::Label, "GroupBox2", 24, 70, 50, 13, -1, "Audio Size"} | Names("Edit5"),
    C{"Label6", K::Label, "GroupBox2", 24, 116, 47, 13, -1, "Total Size"} | Names("Edit6"),
    C{"Edit3", K::Edit, "GroupBox2", 24, 39, 121, 21, 0, ""} | Says("Estimated Video Size")
        | Flags(kReadOnly | kResult),
    C{"Edit5", K::Edit, "GroupBox2", 24, 85, 121, 21, 1, ""} | Says("Estimated Audio Size")
        | Flags(kReadOnly | kResult),
    C{"Edit6", K::Edit, "GroupBox2", 24, 131, 121, 21, 2, ""} | Says("Estimated Total Size")
        | Flags(kReadOnly | kResult),
    C{"GroupBox8", K::GroupBox, "TabSheet1", 8, 8, 457, 269, 1},
    C{"EdtCLI", K::Edit, "TabSheet1", 32, 280, 409, 21, 2, ""}
        | Says("Encoder options, click to copy") | Hint("Just click to copy to clipboard")
        | OnClick(&TForm1::EdtCLIClick),
    C{"CBoxCodec", K::Combo, "GroupBox8", 160, 16, 145, 21, 2, choices::kFirstPro}
        | Says("Video Codec") | Flags(kReaderLabel) | List(lists::Codecs),
    C{"GroupBox1", K::GroupBox, "GroupBox8", 47, 42, 153, 185, 3, "Bit Rates (per second)"},
    C{"GroupBox5", K::GroupBox, "GroupBox8", 249, 42, 161, 185, 5, "Probable Outcome"},
    C{"Memo1", K::Memo, "GroupBox8", 56, 231, 345, 32, 7, ""} | Says("Notice")
        | Flags(kDisabled | kReadOnly) | Lines(&NoticeLines),
    C{"Label1", K::Label, "GroupBox1", 24, 24, 56, 13, -1, "Video Rate:"} | Names("EdtVidRate"),
    C{"EdtVidRate", K::Combo, "GroupBox1", 24, 40, 105, 21, 0, ""} | Says("Video Rate")
        | List(lists::VideoRates),
    C{"Label2", K::Label, "GroupBox1", 24, 75, 60, 13, -1, "Sound Rate:"} | Names("SoundRate"),
    C{"SoundRate", K::Combo, "GroupBox1", 24, 93, 105, 21, 1, ""} | Says("Sound Rate")
        | List(lists::SoundRates),
    C{"Label3", K::Label, "GroupBox1", 24, 126, 79, 13, -1, "Total Time (Min):"} | Names("EdtTime"),
    C{"EdtTime", K::Combo, "GroupBox1", 24, 144, 105, 21, 2, ""} | Says("Total Time (Min)")
        | List(lists::Times),
    // Partly outside its box until the encoder mode first puts it in the place of EdtVidRate.
    C{"CmbQuantizerRate", K::Combo, "GroupBox1", -24, 40, 105, 21, 3, "4"} | Says("Quantizer")
        | Flags(kHidden | kReaderLabel) | List(lists::Quantizers),
    C{"Label10", K::Label, "GroupBox5", 16, 24, 53, 13, -1, "Video Size:"} | Names("Edit9"),
    C{"Edit9", K::Edit, "GroupBox5", 16, 35, 121, 21, 0, ""} | Says("Video Size") | Flags(kResult),
    C{"Label11", K::Label, "GroupBox5", 16, 62, 53, 13, -1, "Audio Size:"} | Names("Edit10"),
    C{"Edit10", K::Edit, "GroupBox5", 16, 74, 121, 21, 1, ""} | Says("Audio Size") | Flags(kResult),
    C{"Label12", K::Label, "GroupBox5", 16, 101, 50, 13, -1, "Total Size:"} | Names("Edit11"),
    C{"Edit11", K::Edit, "GroupBox5", 16, 113, 57, 21, 2, ""} | Says("Total Size") | Flags(kResult),
    C{"Label21", K::Label, "GroupBox5", 80, 101, 39, 13, -1, "Cd Size:"} | Names("EdtCdSize"),
    C{"EdtCdSize", K::Edit, "GroupBox5", 80, 113, 57, 21, 4, ""} | Says("Cd Size") | Flags(kResult),
    C{"Label7", K::Label, "GroupBox5", 16, 140, 75, 13, -1, "Actual File Size:"}
        | Names("EdtActSize"),
    C{"EdtActSize", K::Edit, "GroupBox5", 16, 152, 121, 21, 3, ""} | Says("Actual File Size")
        | Flags(kFileDrop),

    // Audio tab.
    C{"GroupBox13", K::GroupBox, "TabSheet2", 8, 8, 457, 269, 0},
    C{"Label17", K::Label, "GroupBox13", 184, 9, 69, 13, -1, "Sound Format:"} | Names("CBoxAudio"),
    C{"CBoxAudio", K::Combo, "GroupBox13", 160, 24, 145, 21, 10, choices::kLayer3}
        | Says("Sound Format") | List(lists::SoundCodecs),
    C{"RadioGroup2", K::RadioFrame, "GroupBox13", 48, 56, 105, 161, 0, "Kilo Hertz (Khz)"}
        | Hint(kSizeHint),
    C{"Rad448", K::Radio, "GroupBox13", 64, 80, 65, 17, 4, "48000"},
    C{"Rad441", K::Radio, "GroupBox13", 64, 108, 65, 17, 3, "44100"} | Flags(kChecked),
    C{"Rad220", K::Radio, "GroupBox13", 64, 136, 65, 17, 2, "22050"},
    C{"Rad110", K::Radio, "GroupBox13", 64, 168, 65, 17, 1, "11025"},
    C{"GroupBox6", K::GroupBox, "GroupBox13", 304, 56, 105, 161, 5, "SoundMode"} | Hint(kSizeHint),
    C{"Dolby", K::CheckBox, "GroupBox6", 24, 24, 73, 17, 2, "Dolby 5.1"}
        | Hint("Use only if you have a sound card that supports 5 sound channels, uses alot of "
               "space"),
    C{"Stereo", K::CheckBox, "GroupBox6", 24, 64, 57, 17, 1, "Stereo"}
        | Hint("Uses a acceptable amount of file size") | Flags(kChecked),
    C{"Mono", K::CheckBox, "GroupBox6", 24, 104, 65, 17, 0, "Mono"}
        | Hint("Save's lots of file space"),
    C{"Label18", K::Label, "GroupBox13", 168, 216, 119, 13, -1, "Common Sound Settings:"}
        | Names("CmbBxComSound"),
    C{"CmbBxComSound", K::Combo, "GroupBox13", 128, 232, 225, 21, 11, choices::k128Stereo}
        | Says("Common Sound Settings") | List(lists::CommonSound),

    // Video tab.
    C{"GroupBox4", K::GroupBox, "TabSheet3", 8, 8, 457, 269, 0},
    C{"CBoxCodecV", K::Combo, "GroupBox4", 160, 16, 145, 21, 6, choices::kFirstPro}
        | Says("Video Codec") | Flags(kReaderLabel) | List(lists::Codecs),
    C{"RadioGroup1", K::RadioFrame, "GroupBox4", 47, 42, 89, 105, 0, "Resolution"}
        | Hint("Makes small diff. with file size but use certain Res. with certain Video BitRate"),
    C{"Rad720", K::Radio, "GroupBox4", 56, 64, 73, 17, 1, "720*576"}
        | Hint("Use with a Video BitRate more than 1300"),
    C{"Rad640", K::Radio, "GroupBox4", 56, 88, 65, 17, 2, "640*352"}
        | Hint("Use with a Video BitRate less than 1300") | Flags(kChecked),
    C{"Rad320", K::Radio, "GroupBox4", 56, 112, 73, 17, 3, "320*288"}
        | Hint("Use with a Video BitRate less than 500"),
    C{"GroupBox7", K::GroupBox, "GroupBox4", 144, 42, 165, 105, 5, "Movie Info"}
        | Hint("Click Movie Info box for details") | OnClick(&TForm1::MovieInfoClick),
    C{"Label19", K::Label, "GroupBox7", 8, 16, 138, 13, -1, "Movie Type(Action,Drama...):"}
        | Names("CmBxMovieType"),
    C{"CmBxMovieType", K::Combo, "GroupBox7", 8, 32, 153, 21, 2, choices::kHighAction}
        | Says("Movie Type") | List(lists::MovieTypes),
    C{"Label20", K::Label, "GroupBox7", 8, 56, 69, 13, -1, "Movie Source."} | Names("CmBxSource"),
    C{"CmBxSource", K::Combo, "GroupBox7", 8, 72, 81, 21, 1, "DVD"} | Says("Movie Source")
        | Flags(kNavy) | List(lists::Sources),
    C{"ChckCartoon", K::CheckBox, "GroupBox7", 96, 74, 65, 17, 0, "Cartoon"} | Flags(kBlack),
    C{"GroupBox3", K::GroupBox, "GroupBox4", 313, 42, 97, 105, 4, "Frame Rate (Fps)"}
        | Hint(kFrameRateHint),
    C{"Rad2997", K::Radio, "GroupBox3", 16, 24, 57, 17, 0, "29.97"} | Hint(kFrameRateHint)
        | Flags(kChecked),
    C{"Rad25", K::Radio, "GroupBox3", 16, 48, 41, 17, 1, "25"} | Hint(kFrameRateHint),
    C{"Rad20", K::Radio, "GroupBox3", 16, 72, 41, 17, 2, "20"} | Hint(kFrameRateHint),
    C{"GroupBox22", K::GroupBox, "GroupBox4", 56, 152, 345, 105, 11, "Advanced Options"},
    C{"Label8", K::Label, "GroupBox22", 8, 16, 104, 13, -1, "Variable Bitrate Mode:"}
        | Names("CmbBxVariable"),
    C{"CmbBxVariable", K::Combo, "GroupBox22", 8, 32, 105, 21, 0, choices::kOnePass}
        | Says("Variable Bitrate Mode") | Flags(kNavyOption) | List(lists::Modes),
    C{"Label9", K::Label, "GroupBox22", 8, 56, 100, 13, -1, "Performance/Quality:"}
        | Names("CmbPerformance"),
    C{"CmbPerformance", K::Combo, "GroupBox22", 8, 72, 105, 21, 1, choices::kSlowest}
        | Says("Performance/Quality") | List(lists::Performance),
    C{"Label13", K::Label, "GroupBox22", 120, 16, 91, 13, -1, "Min/Max quantizer:"}
        | Names("CmBxMinQuant"),
    // The six number boxes offer their text at creation alone, which Default puts back.
    C{"CmBxMinQuant", K::Combo, "GroupBox22", 120, 32, 49, 21, 2, "2"} | Says("Min quantizer")
        | Flags(kNavyOption),
    C{"CmBxMaxQuant", K::Combo, "GroupBox22", 176, 32, 49, 21, 3, "12"} | Says("Max quantizer")
        | Flags(kNavyOption | kReaderLabel),
    C{"Label14", K::Label, "GroupBox22", 120, 56, 95, 13, -1, "RC React/Average:"}
        | Names("CmBxMinReact"),
    C{"CmBxMinReact", K::Combo, "GroupBox22", 120, 72, 49, 21, 4, "10"} | Says("RC React")
        | Flags(kNavyOption),
    C{"CmBxMaxReact", K::Combo, "GroupBox22", 176, 72, 49, 21, 5, "2000"} | Says("RC Average")
        | Flags(kNavyOption | kReaderLabel),
    C{"Label15", K::Label, "GroupBox22", 232, 16, 108, 13, -1, "Rate control Up/Down"}
        | Names("ComboBox7"),
    C{"ComboBox7", K::Combo, "GroupBox22", 232, 32, 105, 21, 6, "20"} | Says("Rate control Up/Down")
        | Flags(kNavyOption),
    C{"Label16", K::Label, "GroupBox22", 232, 56, 104, 13, -1, "Max Keyframe interval"}
        | Names("ComboBox8"),
    C{"ComboBox8", K::Combo, "GroupBox22", 232, 72, 105, 21, 7, "300"}
        | Says("Max Keyframe interval") | Flags(kNavyOption),

    // About tab.
    C{"GroupBox23", K::GroupBox, "TabSheet4", 8, 8, 457, 269, 0},
    C{"RichEdit1", K::RichEdit, "GroupBox23", 56, 32, 345, 217, 4, ""} | Says("About Tarvelo")
        | Flags(kReadOnly) | Lines(&AboutLines),
}),
    Corners("GroupBox8", {{"GroupBox9", "Image2", 4}, {"GroupBox10", "Image3", 6},
                          {"GroupBox11", "Image4", 0}, {"GroupBox12", "Image5", 1}}),
    Corners("GroupBox13", {{"GroupBox14", "Image1", 6}, {"GroupBox15", "Image6", 7},
                           {"GroupBox17", "Image8", 9}, {"GroupBox16", "Image7", 8}}),
    Corners("GroupBox4", {{"GroupBox18", "Image10", 7}, {"GroupBox20", "Image11", 9},
                          {"GroupBox19", "Image9", 8}, {"GroupBox21", "Image12", 10}}),
    Corners("GroupBox23", {{"GroupBox24", "Image13", 0}, {"GroupBox25", "Image14", 1},
                           {"GroupBox27", "Image16", 3}, {"GroupBox26", "Image15", 2}}));
// clang-format on

constexpr bool Same(const char* a, const char* b) {
  // A null pointer equals nothing, not even another null. ParentsFirst passes the null parent of
  // Form1 through here.
  if (!a || !b) return false;
  // Compares characters, as == on the pointers would compare addresses. The loop cannot run past
  // the end of b: it goes on only while both characters are equal and not the terminator.
  for (; *a != '\0' && *a == *b; ++a) ++b;
  // Equal only if both strings ended together. For "Edit1" and "Edit10" the loop stops at the end
  // of the first, and '\0' against '0' gives false.
  return *a == *b;
}

// Whether each name is given once and each parent stands before its children.
constexpr bool ParentsFirst() {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    // A row without a parent has nothing to wait for and passes at once.
    bool parentSeen = kLayout[i].parent == nullptr;
    // Looks only at the rows above row i, so a parent placed further down, or a row naming itself
    // as its parent, counts as not seen.
    for (std::size_t j = 0; j < i; ++j) {
      // A repeated name must be refused here, because emplace in TheIndex would keep the first row
      // and drop the second without a word.
      if (Same(kLayout[j].name, kLayout[i].name)) return false;
      parentSeen = parentSeen || Same(kLayout[j].name, kLayout[i].parent);
    }
    if (!parentSeen) return false;
  }
  return true;
}
// Stops the build when a row is added above its parent or with a name already taken. TheIndex
// depends on this to find a parent's page before it reaches the child.
static_assert(ParentsFirst());

// The tab sheets in the order of their tabs, the About page among them at its place.
constexpr bool PagesAsCounted() {
  int sheets = 0;
  for (const ControlRow& row : kLayout) {
    if (row.kind != K::TabSheet) continue;
    // Both sides must agree: sheets 0, 1 and 2 must lack kAboutView, and sheet 3 must have it.
    // Moving the About row, or flagging another sheet, fails the check.
    if (row.Has(kAboutView) != (sheets == kAboutPage)) return false;
    ++sheets;
  }
  return sheets == kPageCount;
}
// Ties kPageCount and kAboutPage in the header to the table itself. A new tab sheet needs
// kPageCount raised, and kAboutPage moved if the About page shifts.
static_assert(PagesAsCounted());

// Keys and row pointers refer to the constant table and its string literals, which last as long as
// the program, so nothing is copied or owned here. Both maps get the same keys.
struct Index {
  std::unordered_map<std::string_view, const ControlRow*> rows;
  std::unordered_map<std::string_view, int> pages;
};

// Built on the first call and unchanged afterwards; the language makes that first initialization
// happen once even if several threads arrive together.
const Index& TheIndex() {
  static const Index index = [] {
    Index index;
    int sheets = 0;
    for (const ControlRow& row : kLayout) {  // a parent comes before its children
      index.rows.emplace(row.name, &row);
      // A tab sheet takes the next number, another row inherits its parent's page, and Form1 gets
      // -1. So PageControl1 is -1 through Form1, while Edit11 goes through GroupBox5 and GroupBox8
      // to TabSheet1 and gets 0. With a parent below its child, at() would throw here.
      index.pages.emplace(row.name, row.kind == K::TabSheet ? sheets++
                                    : row.parent            ? index.pages.at(row.parent)
                                                            : -1);
    }
    return index;
  }();
  return index;
}

}  // namespace

// The span views the constant table directly, so it stays valid for the whole run. The corner rows
// come at its end, after all the hand-written ones.
std::span<const ControlRow> MainWindowLayout() { return kLayout; }

// Matches the whole name, case included: "Edit10" is found, "Edit1" gives nullptr. The pointer
// leads into the table and stays valid.
const ControlRow* Find(std::string_view name) {
  const auto& rows = TheIndex().rows;
  const auto it = rows.find(name);
  return it == rows.end() ? nullptr : it->second;
}

const ControlRow& Row(std::string_view name) {
  if (const ControlRow* row = Find(name)) return *row;
  throw std::logic_error("the layout has no control " + std::string(name));
}

int PageOf(std::string_view name) {
  // Called only for its exception. An unknown name would otherwise fail in at() below, with a
  // message that does not say which name was asked for.
  Row(name);
  return TheIndex().pages.at(name);
}

const std::vector<const char*>& NoticeLines() {
  // Must be static and stand before the list, which keeps only the pointer from c_str(). A local
  // string would be gone after the first call and leave that pointer dangling.
  static const std::string title =
      std::string("                               *** ") + kAppTitle + " ***";
  static const std::vector<const char*> lines = {"                               ", title.c_str()};
  return lines;
}

const std::vector<const char*>& AboutLines() {
  // String literals last for the whole run, so plain pointers are enough here. Headings and
  // columns are placed by the spaces inside the strings, and a sentence that spans two entries is
  // broken there by hand.
  static const std::vector<const char*> lines = {
      "                                     Tarvelo",
      "",
      "                                            Video Codecs",
      "                                            ----------------------",
      "DivX MPEG-4                         90% -  100% Accurate",
      "DivX MPEG-5.00 Pro              92% -  100% Accurate",
      "DivX MPEG-5.01 Pro              Not Tested",
      "DivX MPEG-5.02 Pro              92% - 100% Accurate",
      "",
      "                                            Audio Codecs",
      "                                            ----------------------",
      "MPEG Layer-3                         98% - 100% Accurate",
      "No compression (Wav)            98% - 100% Accurate",
      "",
      "                                             General Info",
      "                                             -------------------",
      "Dolby Surround 5.1                                                  Not Tested",
      "",
      "Everything that is in navy blue means that it either has no effect on ",
      "the calculation or has an incorrect calculation.",
  };
  return lines;
}

}  // namespace tarvelo::layout
