#include "core/CalcFileKeys.h"

#include <algorithm>
#include <array>

#include "core/ButtonChoices.h"

namespace tarvelo {

namespace {

// ---- Tokens: the stored words for a chosen radio button or ticked channel box ---------------

// The token of the first chosen button, or nothing when none is.
template <class Row>
std::optional<std::string> Chosen(const TCalcState& s, std::span<const Row> group) {
  for (const Row& row : group)
    if ((s.*row.button).Checked()) return row.token;
  return std::nullopt;
}

template <class Row>
void Choose(TCalcState& s, std::span<const Row> group, const std::string& value) {
  for (const Row& row : group)
    if (value == row.token) {
      (s.*row.button).Checked = true;
      return;
    }
}

std::optional<std::string> TickedChannel(const TCalcState& s) {
  for (const choices::Channel& channel : choices::Channels())
    if ((s.*channel.box).Checked()) return channel.token;
  return std::nullopt;
}

// The words of a group of buttons or channel boxes, in the group's order.
template <class Row>
std::vector<std::string> Tokens(std::span<const Row> group) {
  std::vector<std::string> tokens;
  for (const Row& row : group) tokens.emplace_back(row.token);
  return tokens;
}

// A group's key: the token of the chosen button, and the tokens on offer.
template <auto group>
std::optional<std::string> ChosenOf(const TCalcState& s) {
  return Chosen(s, group());
}
template <auto group>
std::vector<std::string> TokensOf(const TCalcState&) {
  return Tokens(group());
}

// ---- The rows -------------------------------------------------------------------------------

// A control's name as a template argument.
template <std::size_t N>
struct ControlName {
  char text[N];
  constexpr ControlName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// A text box's key: the text of the combo box or edit box of that name goes out and comes in as
// it is.
template <ControlName box>
std::optional<std::string> TextOf(const TCalcState& s) {
  return s.TextOf(box.text)();
}
template <ControlName box>
void SetText(TCalcState& s, const std::string& value) {
  s.TextOf(box.text) = value;
}
template <ControlName box>
std::vector<std::string> ItemsOf(const TCalcState& s) {
  const TComboBox* combo = s.Named<TComboBox>(box.text);
  return combo ? combo->Items() : std::vector<std::string>{};
}
template <ControlName box>
constexpr FileKey Text(const char* section, const char* key, const char* description,
                       bool appliedWithoutSection = false) {
  return {section,       key, description,           &TextOf<box>,
          &SetText<box>, "",  appliedWithoutSection, &ItemsOf<box>};
}

// What each key holds, as the window labels it, and what a value that is not on offer does:
// the descriptions are the manual page's.
// clang-format off
constexpr auto kKeys = std::to_array<FileKey>({
    Text<"EdtVidRate">("Calculate", "VideoRate",
        "The video bit rate in kbit/s (\"Video Rate:\"), a whole number; it counts in the "
        "encoder mode \"1-Pass\"."),
    Text<"SoundRate">("Calculate", "SoundRate",
        "The sound bit rate in kbit/s (\"Sound Rate:\"), a whole number."),
    Text<"EdtTime">("Calculate", "TotalTime",
        "The play time in minutes (\"Total Time (Min):\"), a decimal number."),
    Text<"EdtActSize">("Calculate", "ActualFileSize",
        "The real size of a finished file (\"Actual File Size:\"); kept in the file, used by no "
        "estimate."),
    Text<"CBoxCodec">("Calculate", "VideoCodec",
        "The video codec. Its choice also sets the codec on the Video page; \"DivX MPEG-4\" "
        "forces the encoder mode \"1-Pass\" and turns off the advanced options."),
    {"Audio", "KiloHertz",
     "The sample rate. \"44800\" is the button captioned 48000. Any other value changes "
     "nothing.",
     &ChosenOf<&choices::SampleRates>, &ChooseSampleRate, "", false,
     &TokensOf<&choices::SampleRates>},
    {"Audio", "SoundMode", "The channels. Any other value changes nothing.",
     &TickedChannel, &ChooseSoundMode, "", false, &TokensOf<&choices::Channels>},
    // "CommmonSOundSettings" is the key as the files have always spelled it; kept on purpose.
    {"Audio", "CommmonSOundSettings",
     "The common sound setting (\"Common Sound Settings:\"), kept as text; the key's spelling "
     "is the one files have always used.",
     &TextOf<"CmbBxComSound">, &SetText<"CmbBxComSound">, nullptr, false,
     &ItemsOf<"CmbBxComSound">},
    Text<"CBoxAudio">("Audio", "SoundCodec", "The sound codec (\"Sound Format:\")."),
    {"Video", "Resolution", "The frame size. Any other value changes nothing.",
     &ChosenOf<&choices::Resolutions>, &ChooseResolution, "", false,
     &TokensOf<&choices::Resolutions>},
    Text<"CmBxMovieType">("Video", "MovieType",
        "The kind of movie (\"Movie Type(Action,Drama...):\"); the list depends on Cartoon."),
    {"Video", "Cartoon",
     "Whether the material is a cartoon: \"True\" ticks the box, any other value clears it. The "
     "box's reaction puts the first type of its list into MovieType, unless MovieType is given "
     "too.",
     [](const TCalcState& s) {
       return std::optional<std::string>(s.ChckCartoon.Checked() ? "True" : "False");
     },
     [](TCalcState& s, const std::string& value) { s.ChckCartoon.Checked = value == "True"; },
     "True", true,
     [](const TCalcState&) { return std::vector<std::string>{"True", "False"}; }},
    Text<"CmBxSource">("Video", "MovieSource",
        "The source of the material (\"Movie Source.\"); kept in the file, used by no "
        "estimate."),
    {"Video", "FrameRate", "The frames per second. Any other value changes nothing.",
     &ChosenOf<&choices::FrameRates>, &ChooseFrameRate, "29.97", false,
     &TokensOf<&choices::FrameRates>},
    // The encoder mode and the performance are read whatever the sections hold.
    Text<"CmbBxVariable">("Video", "VariableBitRate",
        "The encoder mode (\"Variable Bitrate Mode:\"); Calculate accepts only the four modes "
        "listed.", true),
    Text<"CmbPerformance">("Video", "Performance/Quality",
        "Performance against quality (\"Performance/Quality:\").", true),
    Text<"CmBxMinQuant">("Video", "MinQuantizer", "The least quantizer (\"Min/Max quantizer:\")."),
    Text<"CmBxMaxQuant">("Video", "MaxQuantizer", "The greatest quantizer."),
    Text<"CmBxMinReact">("Video", "MinReact/Average", "The first value of \"RC React/Average:\"."),
    Text<"CmBxMaxReact">("Video", "MaxReact/Average", "The second value of \"RC React/Average:\"."),
    Text<"ComboBox7">("Video", "MinRateControl", "\"Rate control Up/Down\"."),
    Text<"ComboBox8">("Video", "MaxKeyFrame", "\"Max Keyframe interval\"."),
});
// clang-format on

constexpr std::string_view kAppliedLast = "MovieType";

std::array<const FileKey*, kKeys.size()> MakeLoadOrder() {
  std::array<const FileKey*, kKeys.size()> order{};
  std::size_t next = 0;
  for (const FileKey& k : kKeys)
    if (k.key != kAppliedLast) order[next++] = &k;
  for (const FileKey& k : kKeys)
    if (k.key == kAppliedLast) order[next++] = &k;
  return order;
}

}  // namespace

std::span<const FileKey> CalcFileKeys() { return kKeys; }

std::span<const FileKey* const> CalcFileLoadOrder() {
  static const std::array<const FileKey*, kKeys.size()> order = MakeLoadOrder();
  return order;
}

void ChooseSampleRate(TCalcState& s, const std::string& token) {
  Choose(s, choices::SampleRates(), token);
}
void ChooseResolution(TCalcState& s, const std::string& token) {
  Choose(s, choices::Resolutions(), token);
}
void ChooseFrameRate(TCalcState& s, const std::string& token) {
  Choose(s, choices::FrameRates(), token);
}

void ChooseSoundMode(TCalcState& s, const std::string& token) {
  const std::span<const choices::Channel> channels = choices::Channels();
  const auto named = std::find_if(channels.begin(), channels.end(),
                                  [&](const choices::Channel& c) { return token == c.token; });
  if (named == channels.end()) return;
  for (const choices::Channel& c : channels) (s.*c.box).Checked = &c == &*named;
}

}  // namespace tarvelo
