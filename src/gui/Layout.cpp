/*
 * Holds the main window's controls, hints, colour list and fixed texts as tables that are built on
 * first use and then stay for the life of the program. The control table starts from one literal
 * list, to which a helper appends the corner boxes and their pictures for each tab page. The page
 * lookup walks that finished table once and hands each parent's page down to its children, so it
 * depends on the table's order. Rows refer to each other by name only: parents, label buddies,
 * hints and navy boxes are plain strings that have to match a row's name exactly.
 */
#include "gui/Layout.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Version.h"

namespace tarvelo::gui {

namespace {

using K = Kind;

// The four caption-less boxes in the corners of a tab's frame, each with its icon.
struct Corner {
  // Box and image are the names of two rows; the image's row takes the box's name as its parent.
  const char* box;
  const char* image;
  // The box's place among all the children of the frame, so it must fit in with the numbers in the
  // main table. The image itself takes no focus.
  int focus;
};

// Appends eight rows for one frame: a box and its image for each corner. The frame must already be
// in the layout, since a parent has to precede its children. The array type rejects a fifth
// corner, but a shorter list still compiles and leaves null names, which PageOf cannot turn into
// keys, so give all four.
void AddCorners(std::vector<ControlRow>& layout, const char* frame, CornerPicture picture,
                const Corner (&c)[4]) {
  // Top left, top right, bottom left, bottom right.
  const int places[4][2] = {{0, 0}, {408, 0}, {0, 220}, {408, 220}};
  // The places suit a frame of 457 x 269, the size of all four frames passed in: a 49 pixel box at
  // 408, 220 ends at 408 + 49 = 457 and 220 + 49 = 269, flush with the right and bottom edges. A
  // frame of another size needs other places.
  for (int i = 0; i < 4; ++i) {
    // The box goes in before its image, because the image names it as parent.
    layout.push_back(
        {c[i].box, K::GroupBox, frame, places[i][0], places[i][1], 49, 49, c[i].focus, ""});
    // The two nulls stand for the spoken text and the buddy; fields are filled by position, so
    // they are needed to reach the picture. At 8, 11 the 32 x 32 image ends at 40, 43, inside the
    // 49 pixel box.
    layout.push_back(
        {c[i].image, K::Image, c[i].box, 8, 11, 32, 32, -1, "", nullptr, nullptr, picture});
  }
}

// clang-format off
std::vector<ControlRow> BuildLayout() {
  // Fields left off the end of a row take the defaults of ControlRow. Places count from the
  // parent's corner, and radio buttons inside a RadioFrame are siblings of the frame: Rad448 at
  // 64, 80 is measured in GroupBox13, as is RadioGroup2 at 48, 56. Focus numbers need not follow
  // the order of the rows: Rad110 comes last of its four but has 1, the lowest. A label precedes
  // its buddy, so the two can be linked only once the later row's control exists.
  std::vector<ControlRow> l = {
      // The four tab sheets of the page control, with their tab captions.
      {"TabSheet1", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Calculate"},
      {"TabSheet2", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Audio"},
      {"TabSheet3", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "&Video"},
      {"TabSheet4", K::TabSheet, "PageControl1", 0, 0, 0, 0, -1, "About"},

      // The window's own area.
      {"LabInfo", K::Label, "Form1", 0, 338, 3, 13, -1, ""},
      {"Button1", K::Button, "Form1", 408, 332, 75, 25, 1, "&Calculate"},
      {"BitBtn1", K::BitBtn, "Form1", 320, 332, 75, 25, 3, "OK"},
      {"BtnDefault", K::Button, "Form1", 224, 332, 75, 25, 4, "Default"},

      // Calculate tab.
      {"GroupBox2", K::GroupBox, "TabSheet1", 128, 228, 169, 169, 0, "Result Box (Mb)"},
      {"Label4", K::Label, "GroupBox2", 24, 24, 50, 13, -1, "Video Size", nullptr, "Edit3"},
      {"Label5", K::Label, "GroupBox2", 24, 70, 50, 13, -1, "Audio Size", nullptr, "Edit5"},
      {"Label6", K::Label, "GroupBox2", 24, 116, 47, 13, -1, "Total Size", nullptr, "Edit6"},
      {"Edit3", K::Edit, "GroupBox2", 24, 39, 121, 21, 0, "", "Estimated Video Size"},
      {"Edit5", K::Edit, "GroupBox2", 24, 85, 121, 21, 1, "", "Estimated Audio Size"},
      {"Edit6", K::Edit, "GroupBox2", 24, 131, 121, 21, 2, "", "Estimated Total Size"},
      {"GroupBox8", K::GroupBox, "TabSheet1", 8, 8, 457, 269, 1, ""},
      {"EdtCLI", K::Edit, "TabSheet1", 32, 280, 409, 21, 2, "", "Encoder options, click to copy"},
      {"CBoxCodec", K::Combo, "GroupBox8", 160, 16, 145, 21, 2, "", "Video Codec"},
      {"GroupBox1", K::GroupBox, "GroupBox8", 47, 42, 153, 185, 3, "Bit Rates (per second)"},
      {"GroupBox5", K::GroupBox, "GroupBox8", 249, 42, 161, 185, 5, "Probable Outcome"},
      {"Memo1", K::Memo, "GroupBox8", 56, 231, 345, 32, 7, "", "Notice"},
      {"Label1", K::Label, "GroupBox1", 24, 24, 56, 13, -1, "Video Rate:", nullptr, "EdtVidRate"},
      {"EdtVidRate", K::Combo, "GroupBox1", 24, 40, 105, 21, 0, "", "Video Rate"},
      {"Label2", K::Label, "GroupBox1", 24, 75, 60, 13, -1, "Sound Rate:", nullptr, "SoundRate"},
      {"SoundRate", K::Combo, "GroupBox1", 24, 93, 105, 21, 1, "", "Sound Rate"},
      {"Label3", K::Label, "GroupBox1", 24, 126, 79, 13, -1, "Total Time (Min):",
       nullptr, "EdtTime"},
      {"EdtTime", K::Combo, "GroupBox1", 24, 144, 105, 21, 2, "", "Total Time (Min)"},
      {"CmbQuantizerRate", K::Combo, "GroupBox1", -24, 40, 105, 21, 3, "", "Quantizer"},
      {"Label10", K::Label, "GroupBox5", 16, 24, 53, 13, -1, "Video Size:", nullptr, "Edit9"},
      {"Edit9", K::Edit, "GroupBox5", 16, 35, 121, 21, 0, "", "Video Size"},
      {"Label11", K::Label, "GroupBox5", 16, 62, 53, 13, -1, "Audio Size:", nullptr, "Edit10"},
      {"Edit10", K::Edit, "GroupBox5", 16, 74, 121, 21, 1, "", "Audio Size"},
      {"Label12", K::Label, "GroupBox5", 16, 101, 50, 13, -1, "Total Size:", nullptr, "Edit11"},
      {"Edit11", K::Edit, "GroupBox5", 16, 113, 57, 21, 2, "", "Total Size"},
      {"Label21", K::Label, "GroupBox5", 80, 101, 39, 13, -1, "Cd Size:", nullptr, "EdtCdSize"},
      {"EdtCdSize", K::Edit, "GroupBox5", 80, 113, 57, 21, 4, "", "Cd Size"},
      {"Label7", K::Label, "GroupBox5", 16, 140, 75, 13, -1, "Actual File Size:",
       nullptr, "EdtActSize"},
      {"EdtActSize", K::Edit, "GroupBox5", 16, 152, 121, 21, 3, "", "Actual File Size"},

      // Audio tab.
      {"GroupBox13", K::GroupBox, "TabSheet2", 8, 8, 457, 269, 0, ""},
      {"Label17", K::Label, "GroupBox13", 184, 9, 69, 13, -1, "Sound Format:",
       nullptr, "CBoxAudio"},
      {"CBoxAudio", K::Combo, "GroupBox13", 160, 24, 145, 21, 10, "", "Sound Format"},
      {"RadioGroup2", K::RadioFrame, "GroupBox13", 48, 56, 105, 161, 0, "Kilo Hertz (Khz)"},
      {"Rad448", K::Radio, "GroupBox13", 64, 80, 65, 17, 4, "48000"},
      {"Rad441", K::Radio, "GroupBox13", 64, 108, 65, 17, 3, "44100"},
      {"Rad220", K::Radio, "GroupBox13", 64, 136, 65, 17, 2, "22050"},
      {"Rad110", K::Radio, "GroupBox13", 64, 168, 65, 17, 1, "11025"},
      {"GroupBox6", K::GroupBox, "GroupBox13", 304, 56, 105, 161, 5, "SoundMode"},
      {"Dolby", K::CheckBox, "GroupBox6", 24, 24, 73, 17, 2, "Dolby 5.1"},
      {"Stereo", K::CheckBox, "GroupBox6", 24, 64, 57, 17, 1, "Stereo"},
      {"Mono", K::CheckBox, "GroupBox6", 24, 104, 65, 17, 0, "Mono"},
      {"Label18", K::Label, "GroupBox13", 168, 216, 119, 13, -1, "Common Sound Settings:",
       nullptr, "CmbBxComSound"},
      {"CmbBxComSound", K::Combo, "GroupBox13", 128, 232, 225, 21, 11, "", "Common Sound Settings"},

      // Video tab.
      {"GroupBox4", K::GroupBox, "TabSheet3", 8, 8, 457, 269, 0, ""},
      {"CBoxCodecV", K::Combo, "GroupBox4", 160, 16, 145, 21, 6, "", "Video Codec"},
      {"RadioGroup1", K::RadioFrame, "GroupBox4", 47, 42, 89, 105, 0, "Resolution"},
      {"Rad720", K::Radio, "GroupBox4", 56, 64, 73, 17, 1, "720*576"},
      {"Rad640", K::Radio, "GroupBox4", 56, 88, 65, 17, 2, "640*352"},
      {"Rad320", K::Radio, "GroupBox4", 56, 112, 73, 17, 3, "320*288"},
      {"GroupBox7", K::GroupBox, "GroupBox4", 144, 42, 165, 105, 5, "Movie Info"},
      {"Label19", K::Label, "GroupBox7", 8, 16, 138, 13, -1, "Movie Type(Action,Drama...):",
       nullptr, "CmBxMovieType"},
      {"CmBxMovieType", K::Combo, "GroupBox7", 8, 32, 153, 21, 2, "", "Movie Type"},
      {"Label20", K::Label, "GroupBox7", 8, 56, 69, 13, -1, "Movie Source.", nullptr, "CmBxSource"},
      {"CmBxSource", K::Combo, "GroupBox7", 8, 72, 81, 21, 1, "", "Movie Source"},
      {"ChckCartoon", K::CheckBox, "GroupBox7", 96, 74, 65, 17, 0, "Cartoon"},
      {"GroupBox3", K::GroupBox, "GroupBox4", 313, 42, 97, 105, 4, "Frame Rate (Fps)"},
      {"Rad2997", K::Radio, "GroupBox3", 16, 24, 57, 17, 0, "29.97"},
      {"Rad25", K::Radio, "GroupBox3", 16, 48, 41, 17, 1, "25"},
      {"Rad20", K::Radio, "GroupBox3", 16, 72, 41, 17, 2, "20"},
      {"GroupBox22", K::GroupBox, "GroupBox4", 56, 152, 345, 105, 11, "Advanced Options"},
      {"Label8", K::Label, "GroupBox22", 8, 16, 104, 13, -1, "Variable Bitrate Mode:",
       nullptr, "CmbBxVariable"},
      {"CmbBxVariable", K::Combo, "GroupBox22", 8, 32, 105, 21, 0, "", "Variable Bitrate Mode"},
      {"Label9", K::Label, "GroupBox22", 8, 56, 100, 13, -1, "Performance/Quality:",
       nullptr, "CmbPerformance"},
      {"CmbPerformance", K::Combo, "GroupBox22", 8, 72, 105, 21, 1, "", "Performance/Quality"},
      {"Label13", K::Label, "GroupBox22", 120, 16, 91, 13, -1, "Min/Max quantizer:",
       nullptr, "CmBxMinQuant"},
      {"CmBxMinQuant", K::Combo, "GroupBox22", 120, 32, 49, 21, 2, "", "Min quantizer"},
      {"CmBxMaxQuant", K::Combo, "GroupBox22", 176, 32, 49, 21, 3, "", "Max quantizer"},
      {"Label14", K::Label, "GroupBox22", 120, 56, 95, 13, -1, "RC React/Average:",
       nullptr, "CmBxMinReact"},
      {"CmBxMinReact", K::Combo, "GroupBox22", 120, 72, 49, 21, 4, "", "RC React"},
      {"CmBxMaxReact", K::Combo, "GroupBox22", 176, 72, 49, 21, 5, "", "RC Average"},
      {"Label15", K::Label, "GroupBox22", 232, 16, 108, 13, -1, "Rate control Up/Down",
       nullptr, "ComboBox7"},
      {"ComboBox7", K::Combo, "GroupBox22", 232, 32, 105, 21, 6, "", "Rate control Up/Down"},
      {"Label16", K::Label, "GroupBox22", 232, 56, 104, 13, -1, "Max Keyframe interval",
       nullptr, "ComboBox8"},
      {"ComboBox8", K::Combo, "GroupBox22", 232, 72, 105, 21, 7, "", "Max Keyframe interval"},

      // About tab.
      {"GroupBox23", K::GroupBox, "TabSheet4", 8, 8, 457, 269, 0, ""},
      {"RichEdit1", K::RichEdit, "GroupBox23", 56, 32, 345, 217, 4, "", "About Tarvelo"},
  };
  // The corners share one focus sequence with the frame's other children: the bottom boxes take 0
  // and 1, CBoxCodec 2, GroupBox1 3, top left 4, GroupBox5 5, top right 6 and Memo1 7.
  AddCorners(l, "GroupBox8", CornerPicture::Disc,
             {{"GroupBox9", "Image2", 4}, {"GroupBox10", "Image3", 6},
              {"GroupBox11", "Image4", 0}, {"GroupBox12", "Image5", 1}});
  // The entries go by corner, not by number in the name: GroupBox17 is bottom left and GroupBox16
  // bottom right. With 6, 7, 8 and 9 the focus runs clockwise from the top left.
  AddCorners(l, "GroupBox13", CornerPicture::Sound,
             {{"GroupBox14", "Image1", 6}, {"GroupBox15", "Image6", 7},
              {"GroupBox17", "Image8", 9}, {"GroupBox16", "Image7", 8}});
  // Here the focus goes down the left side (7, 8) and then down the right (9, 10), so GroupBox20,
  // top right, has 9.
  AddCorners(l, "GroupBox4", CornerPicture::Film,
             {{"GroupBox18", "Image10", 7}, {"GroupBox20", "Image11", 9},
              {"GroupBox19", "Image9", 8}, {"GroupBox21", "Image12", 10}});
  // These take 0 to 3, clockwise, ahead of RichEdit1 at 4.
  AddCorners(l, "GroupBox23", CornerPicture::Info,
             {{"GroupBox24", "Image13", 0}, {"GroupBox25", "Image14", 1},
              {"GroupBox27", "Image16", 3}, {"GroupBox26", "Image15", 2}});
  return l;
}
// clang-format on

}  // namespace

const std::vector<ControlRow>& MainWindowLayout() {
  // Built once, on the first call, and not changed afterwards, so references to the table and its
  // rows stay valid.
  static const std::vector<ControlRow> layout = BuildLayout();
  return layout;
}

// Looks the row up by name, not by address, so a copy of a row works too. A control whose name is
// not in the layout makes at() throw std::out_of_range.
int PageOf(const ControlRow& row) {
  // The keys are views of the names in the layout, which are string literals and so outlive the
  // map. Names must be unique: a second row of the same name would overwrite the first one's page.
  static const std::unordered_map<std::string_view, int> pages = [] {
    // The window itself has no row, so it is entered by hand; without it the lookup of LabInfo's
    // parent would throw.
    std::unordered_map<std::string_view, int> pages{{"Form1", -1}};
    // Tab sheets are numbered in the order of their rows, so reordering them renumbers the pages.
    // TabSheet3 gets 2, which passes to GroupBox4, then GroupBox22, then CmbBxVariable.
    int sheets = 0;
    for (const ControlRow& r : MainWindowLayout())  // a parent comes before its children
      pages[r.name] = r.kind == Kind::TabSheet ? sheets++ : pages.at(r.parent);
    return pages;
  }();
  // The map does hold a number for each sheet, but only for its children to inherit; asked about
  // the sheet itself, the answer is -1.
  return row.kind == Kind::TabSheet ? -1 : pages.at(row.name);
}

// The hint texts are the program's own, their spelling ("Save's", "alot") included.
const std::vector<HintRow>& MainWindowHints() {
  static const char* kSize = "Can make huge Diff. with file size";
  static const char* kFrameRate =
      "Makes small Diff. with file size but if you use a lower Fps. it can improve visual "
      "quality, but lose smoothness";
  // A frame's hint can serve its children, as GroupBox7's does for CmBxMovieType, while Dolby,
  // Stereo and Mono replace that of GroupBox6. The radio buttons drawn inside RadioGroup1 are
  // children of GroupBox4, so they need rows of their own.
  static const std::vector<HintRow> hints = {
      {"EdtCLI", "Just click to copy to clipboard"},
      {"RadioGroup2", kSize},
      {"GroupBox6", kSize},
      {"Dolby",
       "Use only if you have a sound card that supports 5 sound channels, uses alot of space"},
      {"Stereo", "Uses a acceptable amount of file size"},
      {"Mono", "Save's lots of file space"},
      {"RadioGroup1",
       "Makes small diff. with file size but use certain Res. with certain Video BitRate"},
      {"Rad720", "Use with a Video BitRate more than 1300"},
      {"Rad640", "Use with a Video BitRate less than 1300"},
      {"Rad320", "Use with a Video BitRate less than 500"},
      {"GroupBox3", kFrameRate},
      {"Rad2997", kFrameRate},
      {"Rad25", kFrameRate},
      {"Rad20", kFrameRate},
      {"GroupBox7", "Click Movie Info box for details"},
  };
  return hints;
}

// All eight are on the Video tab: CmBxSource in GroupBox7, the rest in GroupBox22, where
// CmbPerformance is the one combo box left out. The last lines of the About text explain the
// colour to the user, so the two belong together.
const std::vector<const char*>& NavyControls() {
  static const std::vector<const char*> names = {"CmBxSource",   "CmbBxVariable", "CmBxMinQuant",
                                                 "CmBxMaxQuant", "CmBxMinReact",  "CmBxMaxReact",
                                                 "ComboBox7",    "ComboBox8"};
  return names;
}

const std::vector<const char*>& NoticeLines() {
  // Static because the list below keeps a pointer into this string; a local one would leave that
  // pointer dangling after the first call. It must also stay unchanged, and be declared before the
  // list.
  static const std::string title =
      std::string("                               *** ") + kAppTitle + " ***";
  static const std::vector<const char*> lines = {"                               ", title.c_str()};
  return lines;
}

// Each entry is one line of the page, an empty string being a blank line; the closing sentence is
// split by hand over two entries. Headings and columns are placed with spaces inside the strings,
// so changing a name's length shifts the text after it.
const std::vector<const char*>& AboutLines() {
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

}  // namespace tarvelo::gui
