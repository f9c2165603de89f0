#include "core/CalcFiles.h"

#include <cerrno>
#include <optional>

#include "core/CalcFileKeys.h"
#include "core/Choices.h"
#include "core/Codecs.h"
#include "storage/Failure.h"
#include "storage/FileIo.h"
#include "storage/IniFile.h"

namespace tarvelo {

namespace {

// The readers of the two kinds of file, whatever the bytes came from.
void LoadCalcFrom(TCalcState& s, const IniFile& ini);
void LoadOldCalcFrom(TCalcState& s, TextFileReader& file);

}  // namespace

// ---- The calculation file -------------------------------------------------------------------

void SaveCalcFile(const TCalcState& s, const std::string& path) {
  IniFile ini;
  const int error = ini.Load(path);
  // A file that exists but cannot be read would lose its other lines.
  if (error != 0 && error != ENOENT) throw WriteError(path, error);

  for (const FileKey& k : CalcFileKeys())
    if (const std::optional<std::string> value = k.read(s))  // nothing chosen: the old line stays
      ini.WriteString(k.section, k.key, *value);
  ini.Save(path);
}

std::string CalcFileText(const TCalcState& s) {
  IniFile ini;
  for (const FileKey& k : CalcFileKeys())
    if (const std::optional<std::string> value = k.read(s))
      ini.WriteString(k.section, k.key, *value);
  return ini.Text();
}

void LoadCalcFile(TCalcState& s, const std::string& path) {
  if (!IsExistingFile(path)) return;
  IniFile ini;
  ThrowIfReadFailed(ini.Load(path), path);
  LoadCalcFrom(s, ini);
}

void LoadCalcText(TCalcState& s, std::string bytes) {
  const IniFile ini(std::move(bytes));
  LoadCalcFrom(s, ini);
}

namespace {

// The keys are applied in the load order: the cartoon box's reaction puts a movie type of its
// own list, and the stored movie type is read last so that it replaces that text. A missing
// key applies the row's value for a missing key; a missing section applies the empty value to
// the rows that take it and leaves the others alone.
void LoadCalcFrom(TCalcState& s, const IniFile& ini) {
  for (const FileKey* k : CalcFileLoadOrder()) {
    if (ini.SectionExists(k->section)) {
      const std::string whenMissing = k->whenMissing ? k->whenMissing : *k->read(s);
      k->apply(s, ini.ReadString(k->section, k->key, whenMissing));
    } else if (k->appliedWithoutSection) {
      k->apply(s, "");
    }
  }
  SyncCodecBoxes(s, CodecLead::CalculateTab);
}

// ---- The old calculation file ---------------------------------------------------------------

// Lines 13 to 21 name a box each and leave it alone when empty.
constexpr TComboBox TCalcState::*kLaterLines[] = {
    &TCalcState::CmbBxComSound, &TCalcState::CmBxSource,      &TCalcState::CmbBxVariable,
    &TCalcState::CmBxMinQuant,  &TCalcState::CmBxMaxQuant,    &TCalcState::CmBxMinReact,
    &TCalcState::CmBxMaxReact,  &TCalcState::CmBxRateControl, &TCalcState::CmBxMaxKeyInterval};

}  // namespace

void LoadOldCalcFile(TCalcState& s, const std::string& path) {
  if (!IsExistingFile(path)) return;
  TextFileReader file(path);
  LoadOldCalcFrom(s, file);
}

void LoadOldCalcText(TCalcState& s, std::string bytes) {
  TextFileReader lines = TextFileReader::OfText(std::move(bytes));
  LoadOldCalcFrom(s, lines);
}

namespace {

// Each line is applied before the next is read, so a read that fails leaves the lines before
// it applied. Lines after the 21st are never read.
void LoadOldCalcFrom(TCalcState& s, TextFileReader& file) {
  std::string line = file.ReadLine();
  s.CBoxCodec.Text = line;
  s.CBoxCodecV.Text = line;
  s.EdtVidRate.Text = file.ReadLine();
  s.SoundRate.Text = file.ReadLine();
  s.EdtTime.Text = file.ReadLine();
  ChooseSampleRate(s, file.ReadLine());
  ChooseSoundMode(s, file.ReadLine());
  ChooseResolution(s, file.ReadLine());
  ChooseFrameRate(s, file.ReadLine());
  line = file.ReadLine();
  if (line == "High Action") s.CmBxMovieType.Text = choices::kHighAction;
  if (line == "Low Action") s.CmBxMovieType.Text = choices::kLowAction;
  s.EdtActSize.Text = file.ReadLine();
  line = file.ReadLine();
  s.CmbPerformance.Text = line.empty() ? std::string(choices::kSlowest) : line;
  line = file.ReadLine();
  if (line == "Cartoon") s.ChckCartoon.Checked = true;
  if (line == "Movie") s.ChckCartoon.Checked = false;
  for (TComboBox TCalcState::*box : kLaterLines) {
    line = file.ReadLine();
    if (!line.empty()) (s.*box).Text = std::move(line);
  }
  SyncCodecBoxes(s, CodecLead::CalculateTab);
}

}  // namespace
}  // namespace tarvelo
