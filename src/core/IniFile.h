#pragma once
// IniFile: a private-profile ("INI") file held in memory, the store of the calculation files
// and of Config.ini.
//
// A file is parsed once; reads are answered from that one parse, and writes are kept beside
// the original bytes until the whole new text is built and saved in one step. Every line that
// no write names comes out byte for byte.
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
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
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

  // Names are held as views into the bytes, which a move of a short text would not keep.
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // The value of the key, or the default when the section or the key is missing. The value
  // loses the blanks at both ends, then one pair of enclosing quotes (the same character, " or
  // ', at both ends), then what stands after 2047 characters.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Whether the section is present: its first occurrence holds at least one key line.
  bool SectionExists(std::string_view section) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The whole text of the file with every write applied.
  std::string Text() const;

  // Reads the file at path into a fresh store. Returns 0, or the errno of the read that
  // failed, and the store is then empty.
  int Load(const std::string& path);
  // Replaces the file at path with Text() in one step (ReplaceFile): the former file stays as
  // it was when any step fails, and WriteError naming the path is thrown.
  void Save(const std::string& path) const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // One key line of a section's first occurrence, or a key added by a write. Kept small and
  // trivially copyable: a file may hold millions of them.
  struct Key {
    std::string_view name;  // into bytes_, or into names_ for a key added by a write
    std::uint64_t hash;
    // Where the value stands in bytes_ (unused for a key added by a write).
    std::size_t valueBegin, lineEnd;
    std::uint32_t section;
    std::uint32_t written;  // index into values_, or kNone while the file's value stands
  };
  struct Slot {
    std::uint32_t tag;  // the high half of the key's hash, checked before the key is
    std::uint32_t key;  // index into keys_, or kNone for a free slot
  };
  struct Section {
    std::string_view name;     // as it stands, or will stand, in the file
    bool added = false;        // made by a write: goes to the end of the file
    std::size_t insertAt = 0;  // where keys added by writes go: after the last key line
    bool hasKeys = false;
    std::vector<std::uint32_t> addedKeys;  // in the order written
  };

  void Parse();
  void ParseLine(std::size_t begin, std::size_t end, std::size_t next, std::uint32_t& current);
  std::uint32_t FindSection(std::string_view name) const;
  std::uint32_t FindKey(std::uint32_t section, std::string_view name, std::uint64_t hash) const;
  void IndexKey(std::uint32_t key);
  void Rehash(std::size_t slots);
  std::string_view RawValue(const Key& key) const;
  // The new text as pieces in order: stretches of bytes_ and the lines made by writes, which
  // are kept in made.
  std::vector<std::string_view> Pieces(std::vector<std::string>& made) const;

  std::string bytes_;
  std::size_t start_ = 0;  // after a byte-order mark
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::uint32_t> sectionIndex_;  // folded name -> first one
  std::vector<Key> keys_;
  std::vector<std::uint32_t> rewritten_;  // keys of bytes_ that a write changed
  std::vector<std::string> values_;       // the values written
  std::vector<Slot> slots_;               // open-addressed index of keys_ by (section, name)
  std::deque<std::string> names_;         // names brought in by writes, at stable addresses
};

}  // namespace tarvelo
