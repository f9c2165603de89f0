#include "cli/Settings.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "cli/Options.h"
#include "cli/UsageError.h"
#include "core/CalcFileKeys.h"
#include "core/Calculate.h"
#include "core/Choices.h"
#include "core/Codecs.h"
#include "core/Estimate.h"
#include "core/Headless.h"
#include "storage/CodePage.h"
#include "storage/IniFile.h"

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

// The choice tables as their lists offer them. The movie type's box lists the movie or the
// cartoon types as the cartoon box says, and a file or a setting may give either.
const std::vector<std::vector<std::string>>& ChoiceLists() {
  static const std::vector<std::vector<std::string>> lists = [] {
    using choices::TextsOf;
    std::vector<std::string> types = TextsOf(choices::MovieTypes());
    for (std::string& type : TextsOf(choices::CartoonTypes())) types.push_back(std::move(type));
    return std::vector<std::vector<std::string>>{
        TextsOf(choices::Codecs()),       TextsOf(choices::SoundCodecs()),
        TextsOf(choices::SoundPresets()), std::move(types),
        TextsOf(choices::Modes()),        TextsOf(choices::Performances())};
  }();
  return lists;
}

// The choice list that holds every text a key's list offers, or nothing.
std::vector<std::string> ChoiceListOf(const std::vector<std::string>& offered) {
  if (offered.empty()) return {};
  for (const std::vector<std::string>& list : ChoiceLists())
    if (std::ranges::all_of(offered, [&](const std::string& text) {
          return std::ranges::find(list, text) != list.end();
        }))
      return list;
  return {};
}

// A listed text as it stands after "KEY=": without the blanks at its ends, as a file holds it.
std::string AsTyped(const std::string& listed) { return IniFile::ValueAsRead(listed); }

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return folded;
}

// The edits (insert, delete, replace one character) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// How far a listed text is from a typed one, both in small letters: 0 when they are equal, 1
// when the listed one starts with the typed one, 2 when it holds it, and beyond that by the
// edits between them.
std::size_t Distance(const std::string& listed, const std::string& typed) {
  if (listed == typed) return 0;
  if (listed.starts_with(typed)) return 1;
  if (listed.find(typed) != std::string::npos) return 2;
  return 3 + EditDistance(listed, typed);
}

// The listed texts nearest to a value, as they are typed, in the list's order.
std::vector<std::string> Closest(const std::vector<std::string>& listed, const std::string& value) {
  std::vector<std::pair<std::string, std::size_t>> distances;
  std::size_t least = std::string::npos;
  for (const std::string& text : listed) {
    distances.emplace_back(AsTyped(text), Distance(Folded(AsTyped(text)), Folded(value)));
    least = std::min(least, distances.back().second);
  }
  std::vector<std::string> closest;
  for (const auto& [text, distance] : distances)
    if (distance == least) closest.push_back(text);
  return closest;
}

// "'A'", "'A' or 'B'", "'A', 'B' or 'C'"
std::string Alternatives(const std::vector<std::string>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += i + 1 == texts.size() ? " or " : ", ";
    joined += "'" + Cp1252ToUtf8(texts[i]) + "'";
  }
  return joined;
}

// Why the window would not take the value whole, or give it no meaning, or nothing.
std::optional<std::string> ValueProblem(const Setting& setting, bool ownText) {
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
  if (key.read(probe.form.State()) == setting.value) {
    const std::vector<std::string> listed = ChoiceListOf(choices);
    if (ownText || listed.empty() || std::ranges::any_of(listed, [&](const std::string& text) {
          return text == setting.value || AsTyped(text) == setting.value;
        }))
      return std::nullopt;
    return shown + " is not on its list: did you mean " +
           Alternatives(Closest(listed, setting.value)) + "? (" + key.key +
           ":=TEXT keeps a text of your own)";
  }
  std::string words;
  for (const std::string& word : choices) words += (words.empty() ? "" : ", ") + Cp1252ToUtf8(word);
  std::string problem = shown + " is none of " + words;
  for (const auto& [name, note] : kWordNotes)
    if (name == key.key) problem += note;
  return problem;
}

}  // namespace

std::vector<std::string> ListedValues(const FileKey& key) {
  Calculation probe;
  return ChoiceListOf(key.choices(probe.form.State()));
}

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
// cut at 2047 characters. KEY:=VALUE reads so too, and marks the value as the user's own text.
Setting ParseSetting(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  std::string_view key = argument.substr(0, equals);
  const bool ownText = TrimBlanks(key).ends_with(':');
  if (ownText) key = TrimBlanks(key).substr(0, TrimBlanks(key).size() - 1);
  const std::optional<int> step = FindKeyStep(key);
  if (TrimBlanks(key).empty())
    throw UsageError("'" + std::string(argument) + "' has no KEY before '='");
  if (!step)
    throw UsageError(std::string(key) + ": no such key; tarvelo-calc " + Name(Opt::Help) +
                     " lists the keys");
  Setting setting{*step, IniFile::ValueAsRead(SystemTextToCp1252(argument.substr(equals + 1)))};
  if (const std::optional<std::string> problem = ValueProblem(setting, ownText))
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
