#pragma once
// What a save of a calculation must write, read off the state by the file format's own key
// table, and what a later load gives back: the oracle for tests and fuzz targets, kept apart
// from the writer's code. Each key's line also says what the setting holds when the window is
// created, from the system's documents.

#include <algorithm>
#include <string>
#include <vector>

#include "IniOracle.h"
#include "core/CalcState.h"

namespace tarvelo::oracle {

// A radio button or channel box, and the word a file holds for it while it is chosen.
struct Token {
  const char* control;
  const char* word;
};
using Group = std::vector<Token>;

inline const Group kSampleRates = {
    {"Rad448", "44800"}, {"Rad441", "44100"}, {"Rad220", "22050"}, {"Rad110", "11025"}};
inline const Group kChannels = {{"Dolby", "Dolby 5.1"}, {"Stereo", "Stereo"}, {"Mono", "Mono"}};
inline const Group kResolutions = {
    {"Rad720", "720*576"}, {"Rad640", "640*352"}, {"Rad320", "320*288"}};
inline const Group kFrameRates = {{"Rad2997", "29.97"}, {"Rad25", "25"}, {"Rad20", "20"}};
inline const Group kCartoon = {{"ChckCartoon", "True"}};
// The groups of radio buttons, of which a load chooses one each.
inline const std::vector<const Group*> kRadioGroups = {&kSampleRates, &kResolutions, &kFrameRates};

// One line per key, in the order a save writes them. A key holds the text of a combo box or edit
// box, or the word of the first chosen control of a group (and `unmarked` while none is, or is
// not written). With it: the setting's value when the window is created, and the list its box
// offers then.
struct Key {
  const char* section;
  const char* key;
  const char* text;  // the box whose text the key holds; nullptr for a group's key
  const Group* group;
  const char* unmarked;
  std::string atCreation;
  std::vector<std::string> items;
};

inline Key TextKey(const char* section, const char* key, const char* box, std::string atCreation,
                   std::vector<std::string> items = {}) {
  return {section, key, box, nullptr, nullptr, std::move(atCreation), std::move(items)};
}
inline Key GroupKey(const char* section, const char* key, const Group& group,
                    std::string atCreation, const char* unmarked = nullptr) {
  return {section, key, nullptr, &group, unmarked, std::move(atCreation), {}};
}

inline const std::vector<std::string> kCodecs = {"DivX MPEG-4", "DivX MPEG-5.00 Pro",
                                                 "DivX MPEG-5.01 Pro", "DivX MPEG-5.02 Pro"};

// clang-format off
inline const std::vector<Key> kKeys = {
    TextKey("Calculate", "VideoRate", "EdtVidRate", "",
            {"500", "600", "700", "1100", "1300", "1500"}),
    TextKey("Calculate", "SoundRate", "SoundRate", "",
            {"64", "94", "112", "128", "160", "192", "224", "256", "360"}),
    TextKey("Calculate", "TotalTime", "EdtTime", "", {"30", "60", "90", "120", "180", "240"}),
    TextKey("Calculate", "ActualFileSize", "EdtActSize", ""),
    TextKey("Calculate", "VideoCodec", "CBoxCodec", "DivX MPEG-5.00 Pro", kCodecs),
    GroupKey("Audio", "KiloHertz", kSampleRates, "44100"),
    GroupKey("Audio", "SoundMode", kChannels, "Stereo"),
    TextKey("Audio", "CommmonSOundSettings", "CmbBxComSound",
            "128 kBit/s, 44,100 Hz, Stereo       16KB/s",
            {"320 kBit/s, 48,000 Hz, Stereo       40KB/s",
             "320 kBit/s, 44,100 Hz, Stereo       40KB/s",
             "256 kBit/s, 44,100 Hz, Stereo       32KB/s",
             "224 kBit/s, 44,100 Hz, Stereo       28KB/s",
             "192 kBit/s, 44,100 Hz, Stereo       24KB/s",
             "160 kBit/s, 44,100 Hz, Stereo       20KB/s",
             "128 kBit/s, 44,100 Hz, Stereo       16KB/s",
             "112 kBit/s, 44,100 Hz, Stereo       14KB/s",
             "  96 kBit/s, 44,100 Hz, Stereo       12KB/s",
             "  64 kBit/s, 22,050 Hz, Stereo         8KB/s",
             "  32 kBit/s, 22,050 Hz, Mono          4KB/s"}),
    TextKey("Audio", "SoundCodec", "CBoxAudio", "MPEG Layer-3",
            {"MPEG Layer-3", "No compression (Wav)"}),
    GroupKey("Video", "Resolution", kResolutions, "640*352"),
    TextKey("Video", "MovieType", "CmBxMovieType", "High action, Lots of color",
            {"Extreme movement/color", "High action, Lots of color", "Med action, Story action",
             "Low action, Low movement"}),
    GroupKey("Video", "Cartoon", kCartoon, "False", "False"),
    TextKey("Video", "MovieSource", "CmBxSource", "DVD", {"ASF", "DivX", "DVD", "Mpg", "TV", "VCD"}),
    GroupKey("Video", "FrameRate", kFrameRates, "29.97"),
    TextKey("Video", "VariableBitRate", "CmbBxVariable", "1-Pass",
            {"1-Pass", "1-Pass Quality-based", "2-Pass First Pass", "2-Pass Second Pass"}),
    TextKey("Video", "Performance/Quality", "CmbPerformance", "Slowest",
            {"Fastest", "Fast", "Medium", "Slow", "Slowest"}),
    TextKey("Video", "MinQuantizer", "CmBxMinQuant", "2", {"2"}),
    TextKey("Video", "MaxQuantizer", "CmBxMaxQuant", "12", {"12"}),
    TextKey("Video", "MinReact/Average", "CmBxMinReact", "10", {"10"}),
    TextKey("Video", "MaxReact/Average", "CmBxMaxReact", "2000", {"2000"}),
    TextKey("Video", "MinRateControl", "ComboBox7", "20", {"20"}),
    TextKey("Video", "MaxKeyFrame", "ComboBox8", "300", {"300"}),
};
// clang-format on

// Whether the radio button or check box of that name is chosen or ticked.
inline bool Marked(const TCalcState& s, const char* control) {
  if (const TRadioButton* button = s.Named<TRadioButton>(control)) return button->Checked();
  return s.Named<TCheckBox>(control)->Checked();
}
inline TRadioButton& Radio(TCalcState& s, const char* control) {
  return *s.Named<TRadioButton>(control);
}

// The texts a calculation file stores, by their boxes' names.
inline std::vector<const char*> StoredTexts() {
  std::vector<const char*> boxes;
  for (const Key& k : kKeys)
    if (k.text) boxes.push_back(k.text);
  return boxes;
}

// The keys in the order a save writes them; a token key whose group has nothing chosen is not
// written.
inline std::vector<Write> CalcWrites(const TCalcState& s) {
  std::vector<Write> writes;
  for (const Key& k : kKeys) {
    if (k.text) {
      writes.push_back({k.section, k.key, s.TextOf(k.text)()});
      continue;
    }
    const auto chosen = std::find_if(k.group->begin(), k.group->end(),
                                     [&](const Token& t) { return Marked(s, t.control); });
    if (chosen != k.group->end())
      writes.push_back({k.section, k.key, chosen->word});
    else if (k.unmarked)
      writes.push_back({k.section, k.key, k.unmarked});
  }
  return writes;
}

// What a save of the state at creation writes: each key with its value at creation.
inline std::vector<Write> WritesAtCreation() {
  std::vector<Write> writes;
  for (const Key& k : kKeys) writes.push_back({k.section, k.key, k.atCreation});
  return writes;
}

// Every key with its section, in the order a save writes them: the writes of a fresh window,
// in which each group has a member chosen.
inline const std::vector<Write>& AllKeys() {
  static const std::vector<Write> keys = CalcWrites(TCalcState{});
  return keys;
}

// Whether a load into a fresh window brings the state back exactly, so that saving it again
// writes the same bytes: every text survives a read, each choice group has a member chosen,
// and the encoder mode is the one the codec forces.
inline bool ComesBackWhole(const TCalcState& s) {
  for (const Write& w : CalcWrites(s))
    if (Cleaned(Writable(w.value)) != w.value) return false;
  for (const Group* group : {&kSampleRates, &kChannels, &kResolutions, &kFrameRates})
    if (std::none_of(group->begin(), group->end(),
                     [&](const Token& t) { return Marked(s, t.control); }))
      return false;
  return s.CBoxCodec.Text() != "DivX MPEG-4" || s.CmbBxVariable.Text() == "1-Pass";
}

}  // namespace tarvelo::oracle
