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
    {"Audio", "KiloHertz", &ChosenOf<&choices::SampleRates>, &ChooseSampleRate, "", false,
     &TokensOf<&choices::SampleRates>},
    {"Audio", "SoundMode", &TickedChannel, &ChooseSoundMode, "", false,
     &TokensOf<&choices::Channels>},
    // "CommmonSOundSettings" is the key as the files have always spelled it; kept on purpose.
    {"Audio", "CommmonSOundSettings", &TextOf<&TCalcState::CmbBxComSound>,
     &SetText<&TCalcState::CmbBxComSound>, nullptr, false, &ItemsOf<&TCalcState::CmbBxComSound>},
    Text<&TCalcState::CBoxAudio>("Audio", "SoundCodec"),
    {"Video", "Resolution", &ChosenOf<&choices::Resolutions>, &ChooseResolution, "", false,
     &TokensOf<&choices::Resolutions>},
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
    {"Video", "FrameRate", &ChosenOf<&choices::FrameRates>, &ChooseFrameRate, "29.97", false,
     &TokensOf<&choices::FrameRates>},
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
