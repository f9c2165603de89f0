#include "Settings.h"

#include <array>
#include <cstddef>

#include "Calculate.h"
#include "IniFile.h"
#include "codepage.h"

namespace tarvelo::cli {

namespace {

// What a key's step does with its value, the section being present.
using Apply = void (*)(TCalcState& s, const std::string& value);

struct KeyStep {
  const char* section;
  const char* key;
  Apply apply;
};

template <TComboBox TCalcState::*box>
void SetText(TCalcState& s, const std::string& value) {
  (s.*box).Text = value;
}

// Chooses the button whose token is the whole value; any other value changes nothing.
struct Token {
  const char* text;
  TRadioButton TCalcState::*button;
};
template <std::size_t N>
void Choose(TCalcState& s, const std::string& value, const Token (&tokens)[N]) {
  for (const Token& t : tokens)
    if (value == t.text) {
      (s.*t.button).Checked = true;
      return;
    }
}

// The button captioned "48000" is stored as "44800".
constexpr Token kSampleRates[] = {{"44800", &TCalcState::Rad448},
                                  {"44100", &TCalcState::Rad441},
                                  {"22050", &TCalcState::Rad220},
                                  {"11025", &TCalcState::Rad110}};
constexpr Token kResolutions[] = {{"720*576", &TCalcState::Rad720},
                                  {"640*352", &TCalcState::Rad640},
                                  {"320*288", &TCalcState::Rad320}};
constexpr Token kFrameRates[] = {
    {"29.97", &TCalcState::Rad2997}, {"25", &TCalcState::Rad25}, {"20", &TCalcState::Rad20}};

// Ticks the named channel box and clears the other two, in the order Dolby, Stereo, Mono; each
// change fires that box's click reaction.
void SetSoundMode(TCalcState& s, const std::string& value) {
  if (value != "Dolby 5.1" && value != "Stereo" && value != "Mono") return;
  s.Dolby.Checked = value == "Dolby 5.1";
  s.Stereo.Checked = value == "Stereo";
  s.Mono.Checked = value == "Mono";
}

// The loader's order: the cartoon box's reaction puts a movie type of its own list, so the
// movie type comes last and replaces it.
const std::array<KeyStep, 22> kSteps = {{
    {"Calculate", "VideoRate", &SetText<&TCalcState::EdtVidRate>},
    {"Calculate", "SoundRate", &SetText<&TCalcState::SoundRate>},
    {"Calculate", "TotalTime", &SetText<&TCalcState::EdtTime>},
    {"Calculate", "ActualFileSize",
     [](TCalcState& s, const std::string& v) { s.EdtActSize.Text = v; }},
    {"Calculate", "VideoCodec", &SetText<&TCalcState::CBoxCodec>},
    {"Audio", "KiloHertz", [](TCalcState& s, const std::string& v) { Choose(s, v, kSampleRates); }},
    {"Audio", "SoundMode", &SetSoundMode},
    {"Audio", "CommmonSOundSettings", &SetText<&TCalcState::CmbBxComSound>},
    {"Audio", "SoundCodec", &SetText<&TCalcState::CBoxAudio>},
    {"Video", "Resolution",
     [](TCalcState& s, const std::string& v) { Choose(s, v, kResolutions); }},
    {"Video", "Cartoon",
     [](TCalcState& s, const std::string& v) { s.ChckCartoon.Checked = v == "True"; }},
    {"Video", "MovieSource", &SetText<&TCalcState::CmBxSource>},
    {"Video", "FrameRate", [](TCalcState& s, const std::string& v) { Choose(s, v, kFrameRates); }},
    {"Video", "VariableBitRate", &SetText<&TCalcState::CmbBxVariable>},
    {"Video", "Performance/Quality", &SetText<&TCalcState::CmbPerformance>},
    {"Video", "MinQuantizer", &SetText<&TCalcState::CmBxMinQuant>},
    {"Video", "MaxQuantizer", &SetText<&TCalcState::CmBxMaxQuant>},
    {"Video", "MinReact/Average", &SetText<&TCalcState::CmBxMinReact>},
    {"Video", "MaxReact/Average", &SetText<&TCalcState::CmBxMaxReact>},
    {"Video", "MinRateControl", &SetText<&TCalcState::ComboBox7>},
    {"Video", "MaxKeyFrame", &SetText<&TCalcState::ComboBox8>},
    {"Video", "MovieType", &SetText<&TCalcState::CmBxMovieType>},
}};

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// Blanks around a key name do not count in a file either.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<int> FindKeyStep(std::string_view key) {
  key = TrimBlanks(key);
  for (std::size_t i = 0; i < kSteps.size(); ++i)
    if (SameKey(key, kSteps[i].key)) return static_cast<int>(i);
  return std::nullopt;
}

std::string_view KeyName(int step) {
  return kSteps.at(static_cast<std::size_t>(step)).key;
}

// The value goes through the file's own writer and reader, so that it reads exactly as it
// would from a file: cut at a line break, trimmed, unquoted and cut at 2047 characters.
std::optional<Setting> ParseSetting(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  const std::optional<int> step = FindKeyStep(argument.substr(0, equals));
  if (!step) return std::nullopt;
  const KeyStep& k = kSteps[static_cast<std::size_t>(*step)];
  IniFile written;
  written.WriteString(k.section, k.key, SystemTextToCp1252(argument.substr(equals + 1)));
  const IniFile file(written.Text());
  return Setting{*step, file.ReadString(k.section, k.key, "")};
}

void ApplySettings(TForm1& form, std::span<const Setting> settings) {
  if (settings.empty()) return;
  std::array<const Setting*, kSteps.size()> last{};
  for (const Setting& setting : settings)
    last.at(static_cast<std::size_t>(setting.step)) = &setting;
  for (std::size_t i = 0; i < kSteps.size(); ++i)
    if (last[i]) kSteps[i].apply(form.State(), last[i]->value);
  form.SyncCodecBoxes(1);
}

}  // namespace tarvelo::cli
