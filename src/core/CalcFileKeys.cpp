#include "core/CalcFileKeys.h"

#include <algorithm>
#include <array>

namespace tarvelo {

namespace {

// ---- Tokens: the stored words for a chosen radio button or ticked channel box ---------------

struct RadioToken {
  TRadioButton TCalcState::*button;
  const char* token;
};

// The button captioned "48000" is stored as "44800"; files hold that token.
constexpr RadioToken kSampleRates[] = {{&TCalcState::Rad448, "44800"},
                                       {&TCalcState::Rad441, "44100"},
                                       {&TCalcState::Rad220, "22050"},
                                       {&TCalcState::Rad110, "11025"}};
constexpr RadioToken kResolutions[] = {{&TCalcState::Rad720, "720*576"},
                                       {&TCalcState::Rad640, "640*352"},
                                       {&TCalcState::Rad320, "320*288"}};
constexpr RadioToken kFrameRates[] = {
    {&TCalcState::Rad2997, "29.97"}, {&TCalcState::Rad25, "25"}, {&TCalcState::Rad20, "20"}};

struct ChannelToken {
  TCheckBox TCalcState::*box;
  const char* token;
};
constexpr ChannelToken kChannels[] = {{&TCalcState::Dolby, "Dolby 5.1"},
                                      {&TCalcState::Stereo, "Stereo"},
                                      {&TCalcState::Mono, "Mono"}};

// The token of the first chosen button, or nothing when none is.
template <std::size_t N>
std::optional<std::string> Chosen(const TCalcState& s, const RadioToken (&group)[N]) {
  for (const RadioToken& t : group)
    if ((s.*t.button).Checked()) return t.token;
  return std::nullopt;
}

template <std::size_t N>
void Choose(TCalcState& s, const RadioToken (&group)[N], const std::string& value) {
  for (const RadioToken& t : group)
    if (value == t.token) {
      (s.*t.button).Checked = true;
      return;
    }
}

std::optional<std::string> TickedChannel(const TCalcState& s) {
  for (const ChannelToken& t : kChannels)
    if ((s.*t.box).Checked()) return t.token;
  return std::nullopt;
}

// The words of a group of buttons or channel boxes, in the group's order.
template <class Token, std::size_t N>
std::vector<std::string> Tokens(const Token (&group)[N]) {
  std::vector<std::string> tokens;
  for (const Token& t : group) tokens.emplace_back(t.token);
  return tokens;
}

// ---- The rows -------------------------------------------------------------------------------

// A text box's key: its text goes out and comes in as it is.
template <auto box>
std::optional<std::string> TextOf(const TCalcState& s) {
  return (s.*box).Text();
}
template <auto box>
void SetText(TCalcState& s, const std::string& value) {
  (s.*box).Text = value;
}
template <auto box>
std::vector<std::string> ItemsOf(const TCalcState& s) {
  if constexpr (requires { (s.*box).Items; })
    return (s.*box).Items();
  else
    return {};
}
template <auto box>
constexpr FileKey Text(const char* section, const char* key, bool appliedWithoutSection = false) {
  return {section, key, &TextOf<box>, &SetText<box>, "", appliedWithoutSection, &ItemsOf<box>};
}

constexpr auto kKeys = std::to_array<FileKey>({
    Text<&TCalcState::EdtVidRate>("Calculate", "VideoRate"),
    Text<&TCalcState::SoundRate>("Calculate", "SoundRate"),
    Text<&TCalcState::EdtTime>("Calculate", "TotalTime"),
    Text<&TCalcState::EdtActSize>("Calculate", "ActualFileSize"),
    Text<&TCalcState::CBoxCodec>("Calculate", "VideoCodec"),
    {"Audio", "KiloHertz", [](const TCalcState& s) { return Chosen(s, kSampleRates); },
     &ChooseSampleRate, "", false, [](const TCalcState&) { return Tokens(kSampleRates); }},
    {"Audio", "SoundMode", &TickedChannel, &ChooseSoundMode, "", false,
     [](const TCalcState&) { return Tokens(kChannels); }},
    // "CommmonSOundSettings" is the key as the files have always spelled it; kept on purpose.
    {"Audio", "CommmonSOundSettings", &TextOf<&TCalcState::CmbBxComSound>,
     &SetText<&TCalcState::CmbBxComSound>, nullptr, false, &ItemsOf<&TCalcState::CmbBxComSound>},
    Text<&TCalcState::CBoxAudio>("Audio", "SoundCodec"),
    {"Video", "Resolution", [](const TCalcState& s) { return Chosen(s, kResolutions); },
     &ChooseResolution, "", false, [](const TCalcState&) { return Tokens(kResolutions); }},
    Text<&TCalcState::CmBxMovieType>("Video", "MovieType"),
    {"Video", "Cartoon",
     [](const TCalcState& s) {
       return std::optional<std::string>(s.ChckCartoon.Checked() ? "True" : "False");
     },
     [](TCalcState& s, const std::string& value) { s.ChckCartoon.Checked = value == "True"; },
     "True", true,
     [](const TCalcState&) {
       return std::vector<std::string>{"True", "False"};
     }},
    Text<&TCalcState::CmBxSource>("Video", "MovieSource"),
    {"Video", "FrameRate", [](const TCalcState& s) { return Chosen(s, kFrameRates); },
     &ChooseFrameRate, "29.97", false, [](const TCalcState&) { return Tokens(kFrameRates); }},
    // The encoder mode and the performance are read whatever the sections hold.
    Text<&TCalcState::CmbBxVariable>("Video", "VariableBitRate", true),
    Text<&TCalcState::CmbPerformance>("Video", "Performance/Quality", true),
    Text<&TCalcState::CmBxMinQuant>("Video", "MinQuantizer"),
    Text<&TCalcState::CmBxMaxQuant>("Video", "MaxQuantizer"),
    Text<&TCalcState::CmBxMinReact>("Video", "MinReact/Average"),
    Text<&TCalcState::CmBxMaxReact>("Video", "MaxReact/Average"),
    Text<&TCalcState::ComboBox7>("Video", "MinRateControl"),
    Text<&TCalcState::ComboBox8>("Video", "MaxKeyFrame"),
});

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

void ChooseSampleRate(TCalcState& s, const std::string& token) { Choose(s, kSampleRates, token); }
void ChooseResolution(TCalcState& s, const std::string& token) { Choose(s, kResolutions, token); }
void ChooseFrameRate(TCalcState& s, const std::string& token) { Choose(s, kFrameRates, token); }

void ChooseSoundMode(TCalcState& s, const std::string& token) {
  const auto named = std::find_if(std::begin(kChannels), std::end(kChannels),
                                  [&](const ChannelToken& t) { return token == t.token; });
  if (named == std::end(kChannels)) return;
  for (const ChannelToken& t : kChannels) (s.*t.box).Checked = &t == named;
}

}  // namespace tarvelo
