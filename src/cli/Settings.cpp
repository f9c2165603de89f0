#include "cli/Settings.h"

#include <cstddef>
#include <vector>

#include "core/CalcFileKeys.h"
#include "core/Calculate.h"
#include "core/IniFile.h"
#include "core/codecs.h"
#include "core/codepage.h"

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
std::optional<Setting> ParseSetting(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  const std::optional<int> step = FindKeyStep(argument.substr(0, equals));
  if (!step) return std::nullopt;
  return Setting{*step, IniFile::ValueAsRead(SystemTextToCp1252(argument.substr(equals + 1)))};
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
