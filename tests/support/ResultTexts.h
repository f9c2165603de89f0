#pragma once
// The texts that the Calculate command writes, read from a state: the three status panels, the
// estimate boxes, the probable outcome and the CD size. The window tests read the same controls
// through their widgets (WindowFixture::ResultTexts).

#include <string>
#include <vector>

#include "core/CalcState.h"

namespace tarvelo::test {

// The members by their controls' names, in the order the command writes them: panels 1, 0 and
// 2, the estimates (Edit3, Edit5, Edit6), the probable outcome (Edit9, Edit10, Edit11) and the
// CD size.
// clang-format off
inline const std::vector<std::string> kResultMembers = {
    "StatusBar1.Panels[1].Text", "StatusBar1.Panels[0].Text", "StatusBar1.Panels[2].Text",
    "Edit3.Text",                "Edit5.Text",                "Edit6.Text",
    "Edit9.Text",                "Edit10.Text",               "Edit11.Text",
    "EdtCdSize.Text"};
// clang-format on

inline std::vector<std::string> ResultTexts(const TCalcState& s) {
  std::vector<std::string> texts;
  for (const std::string& name : kResultMembers) texts.push_back(s.Find(name)->ValueText());
  return texts;
}

// The results of the size estimate's example: 1500 kbit/s video, 128 kbit/s sound, 90 minutes,
// everything else as at start-up.
// clang-format off
inline const std::vector<std::string> kExampleResults = {
    "MPEG Layer-3 = 90 Mb", "DivX MPEG-5.00 Pro = 1024 Mb", "Total Size = 1114 Mb",
    "826 Mb",               "138 Mb",                       "964 Mb",
    "1024 Mb",              "90 Mb",                        "1114 Mb",
    "  1063 Mb"};
// clang-format on

}  // namespace tarvelo::test
