#pragma once
// What a save of a calculation must write, read off the state by the file format's own key
// table, and what a later load gives back: the oracle for tests and fuzz targets, kept apart
// from the writer's code.

#include <string>
#include <vector>

#include "IniOracle.h"
#include "core/CalcState.h"

namespace tarvelo::oracle {

// The texts a calculation file stores, but for the actual size, which is an edit box.
using TextMember = TComboBox TCalcState::*;
inline constexpr TextMember kStoredTexts[] = {
    &TCalcState::EdtVidRate,     &TCalcState::SoundRate,     &TCalcState::EdtTime,
    &TCalcState::CBoxCodec,      &TCalcState::CmbBxComSound, &TCalcState::CBoxAudio,
    &TCalcState::CmBxMovieType,  &TCalcState::CmBxSource,    &TCalcState::CmbBxVariable,
    &TCalcState::CmbPerformance, &TCalcState::CmBxMinQuant,  &TCalcState::CmBxMaxQuant,
    &TCalcState::CmBxMinReact,   &TCalcState::CmBxMaxReact,  &TCalcState::ComboBox7,
    &TCalcState::ComboBox8};

// The radio buttons whose choice a calculation file stores, group by group.
using Choice = TRadioButton TCalcState::*;
inline constexpr Choice kSampleRates[] = {&TCalcState::Rad448, &TCalcState::Rad441,
                                          &TCalcState::Rad220, &TCalcState::Rad110};
inline constexpr Choice kResolutions[] = {&TCalcState::Rad720, &TCalcState::Rad640,
                                          &TCalcState::Rad320};
inline constexpr Choice kFrameRates[] = {&TCalcState::Rad2997, &TCalcState::Rad25,
                                         &TCalcState::Rad20};
inline constexpr Choice kChoices[] = {
    &TCalcState::Rad448, &TCalcState::Rad441, &TCalcState::Rad220, &TCalcState::Rad110,
    &TCalcState::Rad720, &TCalcState::Rad640, &TCalcState::Rad320, &TCalcState::Rad2997,
    &TCalcState::Rad25,  &TCalcState::Rad20};

// The 22 keys in the order a save writes them; a token key whose group has nothing chosen is
// not written.
inline std::vector<Write> CalcWrites(const TCalcState& s) {
  std::vector<Write> writes;
  const auto text = [&](const char* section, const char* key, const std::string& value) {
    writes.push_back({section, key, value});
  };
  const auto first = [&](const char* section, const char* key,
                         std::initializer_list<std::pair<bool, const char*>> choices) {
    for (const auto& [chosen, token] : choices)
      if (chosen) return text(section, key, token);
  };
  text("Calculate", "VideoRate", s.EdtVidRate.Text());
  text("Calculate", "SoundRate", s.SoundRate.Text());
  text("Calculate", "TotalTime", s.EdtTime.Text());
  text("Calculate", "ActualFileSize", s.EdtActSize.Text());
  text("Calculate", "VideoCodec", s.CBoxCodec.Text());
  first("Audio", "KiloHertz",
        {{s.Rad448.Checked(), "44800"},
         {s.Rad441.Checked(), "44100"},
         {s.Rad220.Checked(), "22050"},
         {s.Rad110.Checked(), "11025"}});
  first("Audio", "SoundMode",
        {{s.Dolby.Checked(), "Dolby 5.1"},
         {s.Stereo.Checked(), "Stereo"},
         {s.Mono.Checked(), "Mono"}});
  text("Audio", "CommmonSOundSettings", s.CmbBxComSound.Text());
  text("Audio", "SoundCodec", s.CBoxAudio.Text());
  first("Video", "Resolution",
        {{s.Rad720.Checked(), "720*576"},
         {s.Rad640.Checked(), "640*352"},
         {s.Rad320.Checked(), "320*288"}});
  text("Video", "MovieType", s.CmBxMovieType.Text());
  text("Video", "Cartoon", s.ChckCartoon.Checked() ? "True" : "False");
  text("Video", "MovieSource", s.CmBxSource.Text());
  first("Video", "FrameRate",
        {{s.Rad2997.Checked(), "29.97"}, {s.Rad25.Checked(), "25"}, {s.Rad20.Checked(), "20"}});
  text("Video", "VariableBitRate", s.CmbBxVariable.Text());
  text("Video", "Performance/Quality", s.CmbPerformance.Text());
  text("Video", "MinQuantizer", s.CmBxMinQuant.Text());
  text("Video", "MaxQuantizer", s.CmBxMaxQuant.Text());
  text("Video", "MinReact/Average", s.CmBxMinReact.Text());
  text("Video", "MaxReact/Average", s.CmBxMaxReact.Text());
  text("Video", "MinRateControl", s.ComboBox7.Text());
  text("Video", "MaxKeyFrame", s.ComboBox8.Text());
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
  const bool chosen =
      (s.Rad448.Checked() || s.Rad441.Checked() || s.Rad220.Checked() || s.Rad110.Checked()) &&
      (s.Dolby.Checked() || s.Stereo.Checked() || s.Mono.Checked()) &&
      (s.Rad720.Checked() || s.Rad640.Checked() || s.Rad320.Checked()) &&
      (s.Rad2997.Checked() || s.Rad25.Checked() || s.Rad20.Checked());
  return chosen && (s.CBoxCodec.Text() != "DivX MPEG-4" || s.CmbBxVariable.Text() == "1-Pass");
}

}  // namespace tarvelo::oracle
