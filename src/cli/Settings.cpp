#include "cli/Settings.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "cli/UsageError.h"
#include "core/CalcFileKeys.h"
#include "core/Calculate.h"
#include "core/Headless.h"
#include "core/IniFile.h"
#include "core/codecs.h"
#include "core/codepage.h"
#include "core/estimate.h"

namespace tarvelo::cli {

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

// What a value of the key means beyond its word, for the message that lists the words.
constexpr std::pair<std::string_view, std::string_view> kWordNotes[] = {
    {"KiloHertz", " (44800 is the button captioned 48000)"},
};

// Why the window would not take the value whole, or nothing.
std::optional<std::string> ValueProblem(const Setting& setting) {
  const FileKey& key = *CalcFileLoadOrder()[static_cast<std::size_t>(setting.step)];
  const std::string shown = "'" + Cp1252ToUtf8(setting.value) + "'";
  if (std::string_view(key.key) == "TotalTime") {
    if (setting.value.empty() || ReadsWholeDecimal(setting.value)) return std::nullopt;
    return shown + " is no number of minutes; give one such as 100 or 92.5";
  }
  // The window keeps the value as it is when, put into a form as it stands at start-up, it
  // reads back the same: a box keeps any text, a group only its own words.
  Calculation probe;
  const std::vector<std::string> choices = key.choices(probe.form.State());
  key.apply(probe.form.State(), setting.value);
  if (key.read(probe.form.State()) == setting.value) return std::nullopt;
  std::string words;
  for (const std::string& word : choices) words += (words.empty() ? "" : ", ") + Cp1252ToUtf8(word);
  std::string problem = shown + " is none of " + words;
  for (const auto& [name, note] : kWordNotes)
    if (name == key.key) problem += note;
  return problem;
}

}  // namespace

std::optional<int> FindKeyStep(std::string_view key) {
  key = TrimBlanks(key);
  const std::span<const FileKey* const> steps = CalcFileLoadOrder();
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (SameKey(key, steps[i]->key)) return static_cast<int>(i);
  return std::nullopt;
}

std::string_view KeyName(int step) {
  return CalcFileLoadOrder()[static_cast<std::size_t>(step)]->key;
}

// The value reads exactly as it would from a file: cut at a line break, trimmed, unquoted and
// cut at 2047 characters.
Setting ParseSetting(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  const std::string_view key = argument.substr(0, equals);
  const std::optional<int> step = FindKeyStep(key);
  if (TrimBlanks(key).empty())
    throw UsageError("'" + std::string(argument) + "' has no KEY before '='");
  if (!step)
    throw UsageError(std::string(key) + ": no such key; tarvelo-calc --help lists the keys");
  Setting setting{*step, IniFile::ValueAsRead(SystemTextToCp1252(argument.substr(equals + 1)))};
  if (const std::optional<std::string> problem = ValueProblem(setting))
    throw UsageError(std::string(KeyName(*step)) + ": " + *problem);
  return setting;
}

void ApplySettings(TForm1& form, std::span<const Setting> settings) {
  if (settings.empty()) return;
  const std::span<const FileKey* const> steps = CalcFileLoadOrder();
  std::vector<const Setting*> last(steps.size());
  for (const Setting& setting : settings)
    last.at(static_cast<std::size_t>(setting.step)) = &setting;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (last[i]) steps[i]->apply(form.State(), last[i]->value);
  SyncCodecBoxes(form.State(), CodecLead::CalculateTab);
}

}  // namespace tarvelo::cli
