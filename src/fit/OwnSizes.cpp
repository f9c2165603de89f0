/*
 * Reads named sizes from the [Sizes] section of an ini file and resolves the text of a size
 * against them. LoadOwnSizes finds the file and parses its bytes into a list, which the caller
 * keeps and passes to the lookup and text functions. Entries that don't qualify are dropped
 * without a message.
 */
#include "fit/OwnSizes.h"

#include <algorithm>
#include <cstdlib>

#include "storage/FileIo.h"
#include "storage/IniFile.h"

namespace tarvelo {

namespace {

constexpr std::size_t kLongestName = 32;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One to 32 characters, the first a letter. With no comma or space allowed, names stay distinct
// when OwnSizeNames joins them.
bool IsName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || !IsLetter(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

bool IsDisc(std::string_view name) {
  return std::any_of(Media().begin(), Media().end(),
                     [&](const Medium& m) { return SameLetters(name, m.name); });
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<NamedSize> ReadOwnSizes(std::string_view bytes) {
  std::vector<NamedSize> sizes;
  bool inSizes = false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view line = Trimmed(bytes.substr(0, end));
    // Of "\r\n" only the first character is taken; the second then yields an empty line, which has
    // no '=' and is skipped.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.starts_with('[')) {
      const std::size_t close = line.find(']');
      // In "[Sizes]" close is 6, so 5 characters are compared. A header without ']' ends the
      // section too.
      inSizes = close != std::string_view::npos &&
                SameLetters(Trimmed(line.substr(1, close - 1)), "Sizes");
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSizes || equals == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string text = IniFile::ValueAsRead(line.substr(equals + 1));
    const std::optional<Size> size = ParseSize(text, false);
    // The first valid entry of a name wins. Disc names are refused because ParseFitSize tries
    // discs first and would never reach such an entry.
    if (!IsName(name) || IsDisc(name) || !size || FindOwnSize(sizes, name)) continue;
    sizes.push_back({std::string(name), *size, text});
  }
  return sizes;
}

std::optional<std::string> OwnSizesPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An unset, empty or relative value falls through to HOME.
  if (config && config[0] == '/') return std::string(config) + "/tarvelo/sizes.ini";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/tarvelo/sizes.ini";
  return std::nullopt;
}

std::vector<NamedSize> LoadOwnSizes() {
  const std::optional<std::string> path = OwnSizesPath();
  std::string bytes;
  // No path, no file and a failed read all give the same empty list.
  if (!path || !IsExistingFile(*path) || ReadWholeFile(*path, bytes) != 0) return {};
  return ReadOwnSizes(bytes);
}

// The result points into the caller's list and is valid only while that list is unchanged.
const NamedSize* FindOwnSize(std::span<const NamedSize> own, std::string_view name) {
  for (const NamedSize& s : own)
    if (SameLetters(s.name, name)) return &s;
  return nullptr;
}

std::optional<Size> ParseFitSize(std::string_view text, std::span<const NamedSize> own) {
  if (IsDisc(text)) return ParseSize(text);
  // An own name goes ahead of the general parse, so it wins over whatever else ParseSize would
  // accept under that text.
  if (const NamedSize* named = FindOwnSize(own, text)) return named->size;
  return ParseSize(text);
}

std::string OwnSizeNames(std::span<const NamedSize> own) {
  std::string names;
  for (const NamedSize& s : own) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

std::string FitSizeForms(std::span<const NamedSize> own) {
  return SizeForms() + (own.empty() ? "" : ", or a size of your own (" + OwnSizeNames(own) + ")");
}

}  // namespace tarvelo
