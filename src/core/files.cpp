#include "files.h"

#include <cerrno>
#include <cstddef>
#include <span>

#include "Calculate.h"
#include "Failure.h"
#include "FileIo.h"
#include "IniFile.h"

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
const char* ChosenToken(const TCalcState& s, std::span<const RadioToken> group) {
  for (const RadioToken& t : group)
    if ((s.*t.button).Checked()) return t.token;
  return nullptr;
}

const char* TickedChannel(const TCalcState& s) {
  for (const ChannelToken& t : kChannels)
    if ((s.*t.box).Checked()) return t.token;
  return nullptr;
}

// Chooses the button whose token is the whole value; any other value changes nothing.
void ChooseByToken(TCalcState& s, std::span<const RadioToken> group, const std::string& value) {
  for (const RadioToken& t : group) {
    if (value != t.token) continue;
    (s.*t.button).Checked = true;
    return;
  }
}

// Ticks the named channel box and clears the other two, always in the order Dolby, Stereo,
// Mono; each change fires that box's click reaction. Any other value changes nothing.
void SetChannelByToken(TCalcState& s, const std::string& value) {
  const ChannelToken* named = nullptr;
  for (const ChannelToken& t : kChannels)
    if (value == t.token) named = &t;
  if (!named) return;
  for (const ChannelToken& t : kChannels) (s.*t.box).Checked = &t == named;
}

// The readers of the two kinds of file, whatever the bytes came from.
void LoadCalcFrom(TForm1& form, const IniFile& ini);
void LoadOldCalcFrom(TForm1& form, TextFileReader& file);

}  // namespace

// ---- The calculation file -------------------------------------------------------------------

void SaveCalcFile(const TCalcState& s, const std::string& path) {
  IniFile ini;
  const int error = ini.Load(path);
  // A file that exists but cannot be read would lose its other lines.
  if (error != 0 && error != ENOENT) throw WriteError(path);

  const auto token = [&](const char* section, const char* key, const char* value) {
    if (value) ini.WriteString(section, key, value);  // nothing chosen: the old line stays
  };
  ini.WriteString("Calculate", "VideoRate", s.EdtVidRate.Text());
  ini.WriteString("Calculate", "SoundRate", s.SoundRate.Text());
  ini.WriteString("Calculate", "TotalTime", s.EdtTime.Text());
  ini.WriteString("Calculate", "ActualFileSize", s.EdtActSize.Text());
  ini.WriteString("Calculate", "VideoCodec", s.CBoxCodec.Text());
  token("Audio", "KiloHertz", ChosenToken(s, kSampleRates));
  token("Audio", "SoundMode", TickedChannel(s));
  ini.WriteString("Audio", "CommmonSOundSettings", s.CmbBxComSound.Text());
  ini.WriteString("Audio", "SoundCodec", s.CBoxAudio.Text());
  token("Video", "Resolution", ChosenToken(s, kResolutions));
  ini.WriteString("Video", "MovieType", s.CmBxMovieType.Text());
  ini.WriteString("Video", "Cartoon", s.ChckCartoon.Checked() ? "True" : "False");
  ini.WriteString("Video", "MovieSource", s.CmBxSource.Text());
  token("Video", "FrameRate", ChosenToken(s, kFrameRates));
  ini.WriteString("Video", "VariableBitRate", s.CmbBxVariable.Text());
  ini.WriteString("Video", "Performance/Quality", s.CmbPerformance.Text());
  ini.WriteString("Video", "MinQuantizer", s.CmBxMinQuant.Text());
  ini.WriteString("Video", "MaxQuantizer", s.CmBxMaxQuant.Text());
  ini.WriteString("Video", "MinReact/Average", s.CmBxMinReact.Text());
  ini.WriteString("Video", "MaxReact/Average", s.CmBxMaxReact.Text());
  ini.WriteString("Video", "MinRateControl", s.ComboBox7.Text());
  ini.WriteString("Video", "MaxKeyFrame", s.ComboBox8.Text());
  ini.Save(path);
}

void LoadCalcFile(TForm1& form, const std::string& path) {
  if (!IsExistingFile(path)) return;
  IniFile ini;
  ThrowIfReadFailed(ini.Load(path), path);
  LoadCalcFrom(form, ini);
}

void LoadCalcText(TForm1& form, std::string bytes) {
  const IniFile ini(std::move(bytes));
  LoadCalcFrom(form, ini);
}

namespace {

// The steps run in this order on purpose: the cartoon box's reaction puts a movie type of its
// own list, and the stored movie type is read last so that it replaces that text. A step whose
// section is missing sets nothing, except that a missing token counts as the empty value and
// the encoder mode and performance are read whatever the sections hold.
void LoadCalcFrom(TForm1& form, const IniFile& ini) {
  TCalcState& s = form.State();

  const bool calculate = ini.SectionExists("Calculate");
  const bool audio = ini.SectionExists("Audio");
  const bool video = ini.SectionExists("Video");
  const auto text = [&](bool present, const char* section, const char* key, TComboBox& box) {
    if (present) box.Text = ini.ReadString(section, key, "");
  };
  const auto token = [&](bool present, const char* section, const char* key,
                         const char* defaultValue) {
    return present ? ini.ReadString(section, key, defaultValue) : std::string();
  };

  text(calculate, "Calculate", "VideoRate", s.EdtVidRate);
  text(calculate, "Calculate", "SoundRate", s.SoundRate);
  text(calculate, "Calculate", "TotalTime", s.EdtTime);
  if (calculate) s.EdtActSize.Text = ini.ReadString("Calculate", "ActualFileSize", "");
  text(calculate, "Calculate", "VideoCodec", s.CBoxCodec);
  ChooseByToken(s, kSampleRates, token(audio, "Audio", "KiloHertz", ""));
  SetChannelByToken(s, token(audio, "Audio", "SoundMode", ""));
  if (audio)
    s.CmbBxComSound.Text = ini.ReadString("Audio", "CommmonSOundSettings", s.CmbBxComSound.Text());
  text(audio, "Audio", "SoundCodec", s.CBoxAudio);
  ChooseByToken(s, kResolutions, token(video, "Video", "Resolution", ""));
  s.ChckCartoon.Checked = token(video, "Video", "Cartoon", "True") == "True";
  text(video, "Video", "MovieSource", s.CmBxSource);
  ChooseByToken(s, kFrameRates, token(video, "Video", "FrameRate", "29.97"));
  s.CmbBxVariable.Text = ini.ReadString("Video", "VariableBitRate", "");
  s.CmbPerformance.Text = ini.ReadString("Video", "Performance/Quality", "");
  text(video, "Video", "MinQuantizer", s.CmBxMinQuant);
  text(video, "Video", "MaxQuantizer", s.CmBxMaxQuant);
  text(video, "Video", "MinReact/Average", s.CmBxMinReact);
  text(video, "Video", "MaxReact/Average", s.CmBxMaxReact);
  text(video, "Video", "MinRateControl", s.ComboBox7);
  text(video, "Video", "MaxKeyFrame", s.ComboBox8);
  text(video, "Video", "MovieType", s.CmBxMovieType);
  form.SyncCodecBoxes(1);
}

// ---- The old calculation file ---------------------------------------------------------------

// Lines 13 to 21 name a box each and leave it alone when empty.
constexpr TComboBox TCalcState::*kLaterLines[] = {
    &TCalcState::CmbBxComSound, &TCalcState::CmBxSource,   &TCalcState::CmbBxVariable,
    &TCalcState::CmBxMinQuant,  &TCalcState::CmBxMaxQuant, &TCalcState::CmBxMinReact,
    &TCalcState::CmBxMaxReact,  &TCalcState::ComboBox7,    &TCalcState::ComboBox8};

}  // namespace

void LoadOldCalcFile(TForm1& form, const std::string& path) {
  if (!IsExistingFile(path)) return;
  TextFileReader file(path);
  LoadOldCalcFrom(form, file);
}

void LoadOldCalcText(TForm1& form, std::string bytes) {
  TextFileReader lines = TextFileReader::OfText(std::move(bytes));
  LoadOldCalcFrom(form, lines);
}

namespace {

// Each line is applied before the next is read, so a read that fails leaves the lines before
// it applied. Lines after the 21st are never read.
void LoadOldCalcFrom(TForm1& form, TextFileReader& file) {
  TCalcState& s = form.State();

  std::string line = file.ReadLine();
  s.CBoxCodec.Text = line;
  s.CBoxCodecV.Text = line;
  s.EdtVidRate.Text = file.ReadLine();
  s.SoundRate.Text = file.ReadLine();
  s.EdtTime.Text = file.ReadLine();
  ChooseByToken(s, kSampleRates, file.ReadLine());
  SetChannelByToken(s, file.ReadLine());
  ChooseByToken(s, kResolutions, file.ReadLine());
  ChooseByToken(s, kFrameRates, file.ReadLine());
  line = file.ReadLine();
  if (line == "High Action") s.CmBxMovieType.Text = "High action, Lots of color";
  if (line == "Low Action") s.CmBxMovieType.Text = "Low action, Low movement";
  s.EdtActSize.Text = file.ReadLine();
  line = file.ReadLine();
  s.CmbPerformance.Text = line.empty() ? std::string("Slowest") : line;
  line = file.ReadLine();
  if (line == "Cartoon") s.ChckCartoon.Checked = true;
  if (line == "Movie") s.ChckCartoon.Checked = false;
  for (TComboBox TCalcState::*box : kLaterLines) {
    line = file.ReadLine();
    if (!line.empty()) (s.*box).Text = std::move(line);
  }
  form.SyncCodecBoxes(1);
}

}  // namespace
}  // namespace tarvelo
