#include "storage/IniFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "storage/Failure.h"
#include "storage/FileIo.h"

namespace tarvelo {

namespace {

// Letter case folding of the Windows-1252 code page: capitals map to small letters.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) table[c] = static_cast<unsigned char>(c + 32);  // 0xD7 is no letter
  // S and Z with hacek, the OE ligature, Y with diaeresis.
  table[0x8A] = 0x9A;
  table[0x8C] = 0x9C;
  table[0x8E] = 0x9E;
  table[0x9F] = 0xFF;
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char Fold(char c) { return kFold[static_cast<unsigned char>(c)]; }

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(Fold(c));
  return folded;
}

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as the reader gives it: up to its first NUL, without blanks at both ends, then
// without one pair of enclosing quotes, then cut to the longest value.
std::string CleanValue(std::string_view raw, std::size_t longest = IniFile::kMaxValueLength) {
  raw = raw.substr(0, raw.find('\0'));
  raw = TrimBlanks(raw);
  if (raw.size() >= 2 && raw.front() == raw.back() && (raw.front() == '"' || raw.front() == '\''))
    raw = raw.substr(1, raw.size() - 2);
  return std::string(raw.substr(0, longest));
}

// FNV-1a over the folded name: names that match without regard to case hash alike.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ Fold(c)) * 16777619u;
  return hash;
}

// The part of a value that can be written on one line and read back.
std::string_view WritableValue(std::string_view value) {
  return value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line and what it is: a section line with its name, a key line with its name and the
// place of its value, or neither (blank, comment, no "=", no name).
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::size_t begin = 0, end = 0, next = 0;  // where it begins, its text ends, the next begins
  std::string_view name;
  std::size_t valueBegin = 0;  // of a key line
};

// The lines of a stretch of the bytes, one at a time. The next LF and the next CR are each
// searched for only once the scan has passed the last one found, so that a file of lone CRs,
// or of LFs alone, is still read in time proportional to its size.
class LineScan {
 public:
  LineScan(std::string_view bytes, std::size_t from, std::size_t to)
      : bytes_(bytes.substr(0, to)), pos_(from) {}

  std::optional<Line> Next() {
    if (pos_ >= bytes_.size()) return std::nullopt;
    if (!searched_ || lf_ < pos_) lf_ = Find('\n');
    if (!searched_ || cr_ < pos_) cr_ = Find('\r');
    searched_ = true;
    Line line;
    line.begin = pos_;
    if (cr_ < lf_) {
      line.end = cr_;
      line.next = cr_ + 1 == lf_ && lf_ < bytes_.size() ? cr_ + 2 : cr_ + 1;  // CR LF, lone CR
    } else {
      line.end = lf_;
      line.next = lf_ < bytes_.size() ? lf_ + 1 : lf_;
    }
    pos_ = line.next;
    Classify(line);
    return line;
  }

 private:
  std::size_t Find(char c) const {
    const void* hit = std::memchr(bytes_.data() + pos_, c, bytes_.size() - pos_);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_.data())
               : bytes_.size();
  }

  void Classify(Line& line) const {
    const char* data = bytes_.data();
    const std::size_t end = line.end;
    std::size_t p = line.begin;
    while (p < end && IsBlank(data[p])) ++p;
    if (p == end || data[p] == ';') return;
    if (data[p] == '[') {
      const void* close = std::memchr(data + p + 1, ']', end - p - 1);
      if (!close) return;  // no section line, and the section above goes on
      const auto closeAt = static_cast<std::size_t>(static_cast<const char*>(close) - data);
      line.kind = Line::kSection;
      line.name = TrimBlanks(bytes_.substr(p + 1, closeAt - p - 1));
      return;
    }
    const void* eq = std::memchr(data + p, '=', end - p);
    if (!eq) return;
    const auto eqAt = static_cast<std::size_t>(static_cast<const char*>(eq) - data);
    const std::string_view name = TrimBlanks(bytes_.substr(p, eqAt - p));
    if (name.empty()) return;
    line.kind = Line::kKey;
    line.name = name;
    line.valueBegin = eqAt + 1;
  }

  std::string_view bytes_;
  std::size_t pos_, lf_ = 0, cr_ = 0;
  bool searched_ = false;
};

}  // namespace

IniFile::IniFile(std::string bytes) : bytes_(std::move(bytes)) {
  if (bytes_.starts_with(kByteOrderMark)) start_ = kByteOrderMark.size();
}

std::size_t IniFile::FindSection(std::string_view name) const {
  std::string folded = Folded(name);
  if (const auto it = asked_.find(folded); it != asked_.end()) return it->second;
  Section section;
  section.name = name;
  LocateSection(section);
  sections_.push_back(std::move(section));
  asked_.emplace(std::move(folded), sections_.size() - 1);
  return sections_.size() - 1;
}

// The first section line of the name counts; the stretch it owns ends at the next section
// line of any name, and a later line of the same name owns nothing.
void IniFile::LocateSection(Section& section) const {
  const std::string_view name = section.name;
  if (!indexed_ && ++scans_ > kScansBeforeIndex && bytes_.size() <= UINT32_MAX) IndexSectionLines();
  if (!indexed_) {
    LineScan lines(bytes_, start_, bytes_.size());
    while (const std::optional<Line> line = lines.Next()) {
      if (line->kind != Line::kSection) continue;
      if (section.inFile) {
        section.end = line->begin;
        break;
      }
      if (EqualFolded(line->name, name)) {
        section.inFile = true;
        section.begin = section.insertAt = line->next;
        section.end = bytes_.size();
      }
    }
    return;
  }
  // Among the lines of the name's hash, in file order, the first whose name matches.
  const std::uint32_t hash = NameHash(name);
  for (auto it = std::lower_bound(byName_.begin(), byName_.end(), std::pair{hash, 0u});
       it != byName_.end() && it->first == hash; ++it) {
    const std::size_t place = it->second;
    LineScan lines(bytes_, sectionLines_[place], bytes_.size());
    const std::optional<Line> line = lines.Next();
    if (!EqualFolded(line->name, name)) continue;
    section.inFile = true;
    section.begin = section.insertAt = line->next;
    section.end = place + 1 < sectionLines_.size() ? sectionLines_[place + 1] : bytes_.size();
    return;
  }
}

void IniFile::IndexSectionLines() const {
  LineScan lines(bytes_, start_, bytes_.size());
  while (const std::optional<Line> line = lines.Next()) {
    if (line->kind != Line::kSection) continue;
    byName_.emplace_back(NameHash(line->name), static_cast<std::uint32_t>(sectionLines_.size()));
    sectionLines_.push_back(static_cast<std::uint32_t>(line->begin));
  }
  std::sort(byName_.begin(), byName_.end());
  indexed_ = true;
}

void IniFile::ScanStretch(Section& section) const {
  if (section.scanned) return;
  section.scanned = true;
  if (!section.inFile) return;
  LineScan lines(bytes_, section.begin, section.end);
  while (const std::optional<Line> line = lines.Next()) {
    if (line->kind != Line::kKey) continue;
    section.hasKeys = true;
    section.insertAt = line->next;
  }
}

std::optional<IniFile::Found> IniFile::FindKeyLine(const Section& section,
                                                   std::string_view key) const {
  if (!section.inFile) return std::nullopt;
  LineScan lines(bytes_, section.begin, section.end);
  while (const std::optional<Line> line = lines.Next())
    if (line->kind == Line::kKey && EqualFolded(line->name, key))
      return Found{line->valueBegin, line->end};
  return std::nullopt;
}

std::size_t IniFile::FindWritten(std::size_t section, std::string_view key) const {
  const auto it = writtenIndex_.find(std::to_string(section) + "/" + Folded(key));
  return it == writtenIndex_.end() ? kNone : it->second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t longest) const {
  const std::size_t s = FindSection(section);
  if (const std::size_t w = FindWritten(s, key); w != kNone)
    return CleanValue(written_[w].value, longest);
  const std::optional<Found> found = FindKeyLine(sections_[s], key);
  if (!found) return std::string(defaultValue);
  return CleanValue(
      std::string_view(bytes_).substr(found->valueBegin, found->lineEnd - found->valueBegin),
      longest);
}

std::string IniFile::ValueAsRead(std::string_view value) {
  return CleanValue(WritableValue(value));
}

bool IniFile::SectionExists(std::string_view section) const {
  Section& s = sections_[FindSection(section)];
  ScanStretch(s);
  return s.hasKeys || !s.addedKeys.empty();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::size_t s = FindSection(section);
  std::size_t w = FindWritten(s, key);
  if (w == kNone) {
    w = written_.size();
    Written entry{s, std::string(key), kNone, kNone, {}};
    if (const std::optional<Found> found = FindKeyLine(sections_[s], key)) {
      entry.valueBegin = found->valueBegin;
      entry.lineEnd = found->lineEnd;
    } else {
      Section& owner = sections_[s];
      ScanStretch(owner);
      if (!owner.inFile && !owner.added) {
        owner.added = true;
        owner.name = section;  // an added section takes the name of its first write
        added_.push_back(s);
      }
      owner.addedKeys.push_back(w);
    }
    written_.push_back(std::move(entry));
    writtenIndex_.emplace(std::to_string(s) + "/" + Folded(key), w);
  }
  written_[w].value = WritableValue(value);
}

std::vector<std::string_view> IniFile::Pieces(std::vector<std::string>& made) const {
  // The places where the text changes, in file order: a new value in a key line, or the keys
  // added to a section after its last key line.
  struct Change {
    std::size_t at, end;
    std::size_t written;  // a new value, or
    std::size_t section;  // the keys added to a section
  };
  std::vector<Change> changes;
  for (std::size_t w = 0; w < written_.size(); ++w)
    if (written_[w].valueBegin != kNone)
      changes.push_back({written_[w].valueBegin, written_[w].lineEnd, w, kNone});
  for (std::size_t s = 0; s < sections_.size(); ++s)
    if (sections_[s].inFile && !sections_[s].addedKeys.empty())
      changes.push_back({sections_[s].insertAt, sections_[s].insertAt, kNone, s});
  // A new value and added keys can meet at one place: an empty value on a last line without a
  // line end ends where the keys after that line go. The value belongs to the line before
  // them, so at one place a new value comes first; the order is total, so no sort can swap.
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    const bool aAdds = a.written == kNone, bAdds = b.written == kNone;
    return std::tie(a.at, aAdds, a.section) < std::tie(b.at, bAdds, b.section);
  });

  // Made lines stay where they are once a piece points at them.
  made.clear();
  made.reserve(changes.size() + sections_.size());
  std::vector<std::string_view> pieces;
  pieces.reserve(2 * changes.size() + sections_.size() + 2);
  char last = '\n';  // the last byte so far; an empty file counts as ended
  const auto add = [&](std::string_view piece) {
    if (piece.empty()) return;
    pieces.push_back(piece);
    last = piece.back();
  };
  // Lines are added only after a line end; the file's last line may lack one.
  const auto addLines = [&](std::string lines) {
    if (last != '\n' && last != '\r') lines.insert(0, "\r\n");
    add(made.emplace_back(std::move(lines)));
  };
  const auto keyLines = [&](const Section& section) {
    std::string lines;
    for (const std::size_t w : section.addedKeys) {
      lines += written_[w].key;
      lines += '=';
      lines += written_[w].value;
      lines += "\r\n";
    }
    return lines;
  };

  const std::string_view bytes(bytes_);
  add(bytes.substr(0, start_));
  last = '\n';  // a byte-order mark alone is no unended line
  std::size_t copied = start_;
  for (const Change& change : changes) {
    add(bytes.substr(copied, change.at - copied));
    if (change.written != kNone)
      add(written_[change.written].value);
    else
      addLines(keyLines(sections_[change.section]));
    copied = change.end;
  }
  add(bytes.substr(copied));
  for (const std::size_t s : added_)
    addLines("[" + sections_[s].name + "]\r\n" + keyLines(sections_[s]));
  return pieces;
}

std::string IniFile::Text() const {
  std::vector<std::string> made;
  std::string text;
  for (const std::string_view piece : Pieces(made)) text += piece;
  return text;
}

int IniFile::Load(const std::string& path) {
  std::string bytes;
  const int error = ReadWholeFile(path, bytes);
  *this = IniFile(std::move(bytes));  // nothing asked for or written before stays
  return error;
}

void IniFile::Save(const std::string& path) const {
  std::vector<std::string> made;
  const std::vector<std::string_view> pieces = Pieces(made);
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  // A file that the program would refuse to read is not written.
  if (size > kMaxFileSize) throw WriteError(path, EFBIG);
  if (!ReplaceFile(path, pieces)) throw WriteError(path, errno);
}

}  // namespace tarvelo
