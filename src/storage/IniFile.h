#pragma once
// IniFile: a private-profile ("INI") file held in memory, the store of the calculation files
// and of Config.ini.
//
// The store keeps the file's bytes and nothing in proportion to them: a section or key is
// looked for in the bytes when it is first asked for, and only what was asked for is
// remembered, so that a file of millions of tiny sections costs no more than its own size.
// A reader that asks for more than a few sections (a calibration's [File1] ... [FileN]) gets
// an index of the section lines, built once, at 12 bytes a section line: each section is then
// found in the time of its own lines, not of the file's.
// Writes are kept beside the bytes until the whole new text is built and saved in one step.
// Every line that no write names comes out byte for byte.
//
// The layout, as read:
//   - Lines end at CR LF, at LF alone or at a lone CR. A last line without its end counts.
//   - A UTF-8 byte-order mark at the very start is skipped for reading and kept on writing.
//   - Blanks (spaces and tabs) before a line's first character are skipped.
//   - A line whose first character is ";" is a comment.
//   - A line that starts with "[" and holds a "]" is a section line; the name is what stands
//     between them, without blanks at either end, and the rest of the line is ignored. A line
//     that starts with "[" but has no "]" is no section line and no key line: it is ignored,
//     and the section above it goes on.
//   - A key line is any other line with an "=" and a name before it: the name is the text
//     before the first "=" without blanks at either end, the value is everything after it. A
//     line without "=", or with nothing but blanks before it, is ignored.
//   - Section and key names match without regard to letter case, for the letters of the
//     Windows-1252 code page (A-Z, the accented letters, S/s, Z/z and OE/oe with hacek or
//     ligature, Y with diaeresis).
//   - A section or key that occurs twice: the first one counts. Key lines under a repeated
//     section line, and key lines before the first section line, belong to no section: they
//     are never read and never written, only kept.
//   - A section is present when its first occurrence holds at least one key line.
//   - NUL bytes are ordinary bytes of a line; a value ends at its first NUL, as the text of a
//     window control would.
//
// Writing:
//   - A key that is present gets its new value in place of the old one: the line keeps what
//     stands up to its first "=" (indentation, the key as spelled there) and its line end.
//   - A missing key goes right after the last key line of its section (after the section line
//     when it has none), in the order written.
//   - A missing section goes to the end of the file, with its keys, in the order written.
//   - New lines end with CR LF. When the file's last line has no end, it gets CR LF before a
//     line is added after it; its text stays.
//   - A value is written up to its first CR, LF or NUL: the rest could not be read back and
//     would break the line into lines the file does not mean.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvelo {

class IniFile {
 public:
  // The longest value a read gives; a longer one is cut there.
  static constexpr std::size_t kMaxValueLength = 2047;

  // An empty store: the file that does not exist yet.
  IniFile() = default;
  // The store of the given file content.
  explicit IniFile(std::string bytes);

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  IniFile(IniFile&&) = default;
  IniFile& operator=(IniFile&&) = default;

  // The value of the key, or the default when the section or the key is missing. The value
  // loses the blanks at both ends, then one pair of enclosing quotes (the same character, " or
  // ', at both ends), then what stands after 2047 characters, or after `longest` for a file
  // of the program's own whose values may be longer (a list of ratios).
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue,
                         std::size_t longest = kMaxValueLength) const;
  // What a value written to the store reads back as: cut at its first CR, LF or NUL, then
  // cleaned as every read is (the blanks at both ends, one pair of enclosing quotes, 2047
  // characters at most).
  static std::string ValueAsRead(std::string_view value);
  // Whether the section is present: its first occurrence holds at least one key line.
  bool SectionExists(std::string_view section) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The whole text of the file with every write applied.
  std::string Text() const;

  // Reads the file at path into a fresh store. Returns 0, or the errno of the read that
  // failed, and the store is then empty.
  int Load(const std::string& path);
  // Replaces the file at path with Text() in one step (ReplaceFile): the former file stays as
  // it was when any step fails, and WriteError naming the path is thrown. A text larger than
  // the program reads (kMaxFileSize) is not written: WriteError with the reason EFBIG.
  void Save(const std::string& path) const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A section as asked for: where its first occurrence stands, or that the file has none.
  struct Section {
    std::string name;                    // as asked for; the name a write adds it under
    bool inFile = false;                 // its first section line stands in the file
    bool added = false;                  // made by a write: goes to the end of the file
    std::size_t begin = 0;               // the stretch of lines it owns: after its section line ...
    std::size_t end = 0;                 // ... up to the next section line or the end of the file
    bool scanned = false;                // hasKeys and insertAt are known
    bool hasKeys = false;                // the stretch holds a key line
    std::size_t insertAt = 0;            // where added keys go: after its last key line
    std::vector<std::size_t> addedKeys;  // into written_, in the order written
  };
  // A key that a write gave a value: a key line of the file (its value's place) or an added one.
  struct Written {
    std::size_t section;                              // into sections_
    std::string key;                                  // as first written
    std::size_t valueBegin = kNone, lineEnd = kNone;  // kNone for an added key
    std::string value;
  };
  // Where a key line's value stands in bytes_.
  struct Found {
    std::size_t valueBegin, lineEnd;
  };

  std::size_t FindSection(std::string_view name) const;  // into sections_, asking once
  // Where the first section line of the name stands in the file, by a scan from the start or,
  // after kScansBeforeIndex scans, by the index of the section lines.
  void LocateSection(Section& section) const;
  void IndexSectionLines() const;
  void ScanStretch(Section& section) const;
  std::optional<Found> FindKeyLine(const Section& section, std::string_view key) const;
  std::size_t FindWritten(std::size_t section, std::string_view key) const;
  // The new text as pieces in order: stretches of bytes_ and the lines made by writes, which
  // are kept in made.
  std::vector<std::string_view> Pieces(std::vector<std::string>& made) const;

  std::string bytes_;
  std::size_t start_ = 0;  // after a byte-order mark
  // Asked for so far; filled in by lookups, which leave the file's meaning unchanged.
  mutable std::vector<Section> sections_;
  mutable std::unordered_map<std::string, std::size_t> asked_;  // folded name into sections_
  // The sections that writes add, in the order of their first writes (a read may have looked
  // for them before, in another order).
  std::vector<std::size_t> added_;
  // The index of the section lines, once more than kScansBeforeIndex sections were looked for
  // in the file: where each section line begins, in file order, and (the hash of its folded
  // name, its place in lines) sorted, so that the first line of a name comes first among its
  // hash. Files of 4 GiB or more are scanned each time.
  static constexpr int kScansBeforeIndex = 4;
  mutable int scans_ = 0;
  mutable bool indexed_ = false;
  mutable std::vector<std::uint32_t> sectionLines_;
  mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> byName_;
  std::vector<Written> written_;
  std::unordered_map<std::string, std::size_t> writtenIndex_;  // section and folded key
};

}  // namespace tarvelo
