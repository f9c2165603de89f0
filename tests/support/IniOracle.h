#pragma once
// A second, independent reading of the INI layout, for tests and fuzz targets to judge the
// store by: how a file splits into lines, how each line reads, and what a save must make of a
// file. It shares no code with the store and is written the plain way on purpose: owned
// strings, lists and linear searches, each write applied to the lines before the next.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::oracle {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line and the bytes that end it: CR LF, LF, a lone CR, or nothing for a last line
// without an end.
struct Line {
  std::string text, end;
  bool operator==(const Line&) const = default;
};

struct Lines {
  bool mark = false;  // a UTF-8 byte-order mark before the first line
  std::vector<Line> lines;
};

inline Lines SplitLines(std::string_view bytes) {
  Lines file;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    file.mark = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      file.lines.push_back({text, "\n"});
      text.clear();
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      file.lines.push_back({text, "\r\n"});
      text.clear();
      ++i;
    } else if (c == '\r') {
      file.lines.push_back({text, "\r"});
      text.clear();
    } else {
      text += c;
    }
  }
  if (!text.empty()) file.lines.push_back({text, ""});
  return file;
}

inline std::string JoinLines(const Lines& file) {
  std::string bytes = file.mark ? std::string(kByteOrderMark) : std::string();
  for (const Line& line : file.lines) bytes += line.text + line.end;
  return bytes;
}

// ---- How one line reads ---------------------------------------------------------------------

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string Trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// The small letter for a capital of the Windows-1252 code page, every other byte as it is.
inline unsigned char SmallLetter(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S with hacek
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z with hacek
    case 0x9F: return 0xFF;  // Y with diaeresis
    default: return c;
  }
}

inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (SmallLetter(static_cast<unsigned char>(a[i])) !=
        SmallLetter(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

struct Reading {
  enum Kind { kNothing, kSection, kKey } kind = kNothing;
  std::string name;
  std::string value;  // of a key: everything after the first "=", as it stands
};

inline Reading ReadLine(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  if (first == text.size() || text[first] == ';') return {};
  if (text[first] == '[') {
    const std::size_t close = text.find(']', first);
    if (close == std::string_view::npos) return {};
    return {Reading::kSection, Trimmed(text.substr(first + 1, close - first - 1)), ""};
  }
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return {};
  std::string name = Trimmed(text.substr(0, eq));
  if (name.empty()) return {};
  return {Reading::kKey, std::move(name), std::string(text.substr(eq + 1))};
}

// ---- Sections and keys -----------------------------------------------------------------------

// Where a section counts: from its first section line to the next section line of any name.
// A later line of the same name opens a stretch that belongs to no section.
struct Stretch {
  std::size_t header, end;  // the section line and the line after the stretch
};

inline std::optional<Stretch> FindSection(const Lines& file, std::string_view section) {
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const Reading r = ReadLine(file.lines[i].text);
    if (r.kind != Reading::kSection || !SameName(r.name, section)) continue;
    std::size_t end = i + 1;
    while (end < file.lines.size() && ReadLine(file.lines[end].text).kind != Reading::kSection)
      ++end;
    return Stretch{i, end};
  }
  return std::nullopt;
}

inline std::optional<std::size_t> FindKey(const Lines& file, const Stretch& stretch,
                                          std::string_view key) {
  for (std::size_t i = stretch.header + 1; i < stretch.end; ++i) {
    const Reading r = ReadLine(file.lines[i].text);
    if (r.kind == Reading::kKey && SameName(r.name, key)) return i;
  }
  return std::nullopt;
}

// A value as a reader gives it back: up to its first NUL, without blanks at either end,
// without one pair of enclosing quotes, at most 2047 characters.
inline std::string Cleaned(std::string_view raw) {
  std::string value = Trimmed(raw.substr(0, raw.find('\0')));
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\''))
    value = value.substr(1, value.size() - 2);
  if (value.size() > 2047) value.resize(2047);
  return value;
}

// The part of a value that a write can put on one line: up to its first CR, LF or NUL.
inline std::string Writable(std::string_view value) {
  return std::string(value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3))));
}

// The value a reader gives for the key, or nothing when the section or the key is missing.
inline std::optional<std::string> Read(std::string_view bytes, std::string_view section,
                                       std::string_view key) {
  const Lines file = SplitLines(bytes);
  const std::optional<Stretch> stretch = FindSection(file, section);
  if (!stretch) return std::nullopt;
  const std::optional<std::size_t> line = FindKey(file, *stretch, key);
  if (!line) return std::nullopt;
  return Cleaned(ReadLine(file.lines[*line].text).value);
}

// ---- What a save makes of a file ---------------------------------------------------------------

struct Write {
  std::string section, key, value;
};

// The file that the writes, in order, must make of the former bytes:
//   - a key of the section's first stretch gets the new value after its first "=", and its
//     line keeps what stands before that and its end;
//   - a missing key goes right after the last key line of that stretch (after the section line
//     when it has none);
//   - a missing section goes to the end, with its keys;
//   - new lines end with CR LF, and a last line without an end gets one when a line follows.
inline std::string ExpectedSave(std::string_view former, const std::vector<Write>& writes) {
  Lines file = SplitLines(former);
  const auto insert = [&](std::size_t at, std::string text) {
    if (at > 0 && file.lines[at - 1].end.empty()) file.lines[at - 1].end = "\r\n";
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(at),
                      Line{std::move(text), "\r\n"});
  };
  for (const Write& w : writes) {
    const std::string line = w.key + "=" + Writable(w.value);
    const std::optional<Stretch> stretch = FindSection(file, w.section);
    if (!stretch) {
      insert(file.lines.size(), "[" + w.section + "]");
      insert(file.lines.size(), line);
      continue;
    }
    if (const std::optional<std::size_t> at = FindKey(file, *stretch, w.key)) {
      std::string& text = file.lines[*at].text;
      text = text.substr(0, text.find('=') + 1) + Writable(w.value);
      continue;
    }
    std::size_t after = stretch->header;
    for (std::size_t i = stretch->header + 1; i < stretch->end; ++i)
      if (ReadLine(file.lines[i].text).kind == Reading::kKey) after = i;
    insert(after + 1, line);
  }
  return JoinLines(file);
}

// A short account of where two files first differ, for a failure message.
inline std::string FirstDifference(std::string_view expected, std::string_view actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  const auto around = [&](std::string_view bytes) {
    std::string shown;
    for (const char c : bytes.substr(i < 40 ? 0 : i - 40, 80)) {
      if (c == '\r')
        shown += "\\r";
      else if (c == '\n')
        shown += "\\n";
      else if (c == '\0')
        shown += "\\0";
      else
        shown += c;
    }
    return shown;
  };
  return "at byte " + std::to_string(i) + ": expected \"" + around(expected) + "\", got \"" +
         around(actual) + "\"";
}

}  // namespace tarvelo::oracle
