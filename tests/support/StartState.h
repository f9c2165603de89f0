#pragma once
// The state of a window when it is created, and after start-up without Config.ini, as the
// system's documents give it, member by member: the oracle for the start values, kept apart
// from the program's layout. The saved settings' values are their key lines'
// (CalcFileOracle.h); the rest stands here.

#include <map>
#include <string>
#include <vector>

#include "CalcFileOracle.h"
#include "core/CalcState.h"

namespace tarvelo::oracle {

// A list as Member::ValueText writes it: each item followed by a line end.
inline std::string ItemsText(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += item + '\n';
  return text;
}

// Every member whose value at creation is not its kind's default, by Member::Name, with the
// value as Member::ValueText writes it. The defaults: an empty text, caption or list, enabled,
// shown, offered, not chosen; the first page in front.
inline const std::map<std::string, std::string>& AtCreation() {
  static const std::map<std::string, std::string> values = [] {
    std::map<std::string, std::string> v;
    for (const Key& k : kKeys) {
      if (k.text) {
        v[std::string(k.text) + ".Text"] = k.atCreation;
        if (!k.items.empty()) v[std::string(k.text) + ".Items"] = ItemsText(k.items);
      } else {
        for (const Token& t : *k.group)
          if (k.atCreation == t.word) v[std::string(t.control) + ".Checked"] = "true";
      }
    }
    v["CBoxCodecV.Text"] = "DivX MPEG-5.00 Pro";
    v["CBoxCodecV.Items"] = ItemsText(kCodecs);
    // The quantizer, hidden and partly outside its box until the encoder mode moves it.
    std::vector<std::string> quantizers;
    for (int q = 2; q <= 31; ++q) quantizers.push_back(std::to_string(q));
    v["CmbQuantizerRate.Text"] = "4";
    v["CmbQuantizerRate.Items"] = ItemsText(quantizers);
    v["CmbQuantizerRate.Visible"] = "false";
    v["CmbQuantizerRate.Left"] = "-24";
    for (const char* option : {"CmbBxVariable", "CmBxMinQuant", "CmBxMaxQuant", "CmBxMinReact",
                               "CmBxMaxReact", "ComboBox7", "ComboBox8"})
      v[std::string(option) + ".Enabled"] = "false";
    v["Label1.Caption"] = "Video Rate:";
    v["Button1.Left"] = "408";
    v["BitBtn1.Visible"] = "false";
    v["BitBtn1.Left"] = "320";
    return v;
  }();
  return values;
}

// After start-up without Config.ini: the About tab withdrawn, the nine codec-dependent controls
// enabled for the codec at start, and the option line built.
inline const std::map<std::string, std::string>& AtStartUp() {
  static const std::map<std::string, std::string> values = [] {
    std::map<std::string, std::string> v = AtCreation();
    v["TabSheet4.TabVisible"] = "false";
    for (const char* option : {"CmbBxVariable", "CmBxMinQuant", "CmBxMaxQuant", "CmBxMinReact",
                               "CmBxMaxReact", "ComboBox7", "ComboBox8"})
      v.erase(std::string(option) + ".Enabled");
    v["EdtCLI.Text"] = "-b1  -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5";
    return v;
  }();
  return values;
}

// A member's value in one of the tables above, or its kind's default.
inline std::string ValueIn(const std::map<std::string, std::string>& values, const Member& m) {
  if (const auto it = values.find(m.Name()); it != values.end()) return it->second;
  switch (m.Property()) {
    case Prop::Enabled:
    case Prop::Visible:
    case Prop::TabVisible: return "true";
    case Prop::Checked: return "false";
    case Prop::ActivePageIndex: return "0";
    default: return "";
  }
}

}  // namespace tarvelo::oracle
