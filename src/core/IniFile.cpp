#include "IniFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "Failure.h"
#include "FileIo.h"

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

unsigned char Fold(char c) {
  return kFold[static_cast<unsigned char>(c)];
}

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

// FNV-1a over the folded name, then the final mix of MurmurHash3, so that the low bits that
// choose a slot depend on every byte.
std::uint64_t KeyHash(std::uint32_t section, std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ section;
  for (char c : name) h = (h ^ Fold(c)) * 0x100000001b3ULL;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::uint32_t Tag(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash >> 32);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as the reader gives it: up to its first NUL, without blanks at both ends, then
// without one pair of enclosing quotes, then cut to the longest value.
std::string CleanValue(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  raw = TrimBlanks(raw);
  if (raw.size() >= 2 && raw.front() == raw.back() && (raw.front() == '"' || raw.front() == '\''))
    raw = raw.substr(1, raw.size() - 2);
  return std::string(raw.substr(0, IniFile::kMaxValueLength));
}

// The part of a value that can be written on one line and read back.
std::string_view WritableValue(std::string_view value) {
  return value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
}

std::size_t Find(const std::string& bytes, std::size_t from, char c) {
  const void* hit = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data())
             : bytes.size();
}

}  // namespace

IniFile::IniFile(std::string bytes) : bytes_(std::move(bytes)) {
  Parse();
}

// One pass over the bytes. The next LF and the next CR are each searched for only once the
// scan has passed the last one found, so that a file of lone CRs, or of LFs alone, is still
// read in time proportional to its size.
void IniFile::Parse() {
  const std::size_t size = bytes_.size();
  if (bytes_.starts_with("\xEF\xBB\xBF")) start_ = 3;
  std::uint32_t current = kNone;
  std::size_t lf = 0, cr = 0;
  bool searched = false;
  for (std::size_t pos = start_; pos < size;) {
    if (!searched || lf < pos) lf = Find(bytes_, pos, '\n');
    if (!searched || cr < pos) cr = Find(bytes_, pos, '\r');
    searched = true;
    std::size_t end, next;
    if (cr < lf) {
      end = cr;
      next = cr + 1 == lf && lf < size ? cr + 2 : cr + 1;  // CR LF, or a lone CR
    } else {
      end = lf;
      next = lf < size ? lf + 1 : size;
    }
    ParseLine(pos, end, next, current);
    pos = next;
  }
}

void IniFile::ParseLine(std::size_t begin, std::size_t end, std::size_t next,
                        std::uint32_t& current) {
  const char* data = bytes_.data();
  std::size_t p = begin;
  while (p < end && IsBlank(data[p])) ++p;
  if (p == end || data[p] == ';') return;

  if (data[p] == '[') {
    const void* close = std::memchr(data + p + 1, ']', end - p - 1);
    if (!close) return;
    const std::string_view name = TrimBlanks(
        std::string_view(data + p + 1, static_cast<const char*>(close) - (data + p + 1)));
    const auto [it, isNew] =
        sectionIndex_.try_emplace(Folded(name), static_cast<std::uint32_t>(sections_.size()));
    if (!isNew) {
      current = kNone;  // a later occurrence of a section: the first one counts
      return;
    }
    current = it->second;
    sections_.push_back(Section{name, false, next, false, {}});
    return;
  }

  if (current == kNone) return;
  const void* eq = std::memchr(data + p, '=', end - p);
  if (!eq) return;
  const auto eqAt = static_cast<std::size_t>(static_cast<const char*>(eq) - data);
  const std::string_view name = TrimBlanks(std::string_view(data + p, eqAt - p));
  if (name.empty()) return;

  Section& section = sections_[current];
  section.hasKeys = true;
  section.insertAt = next;
  const std::uint64_t hash = KeyHash(current, name);
  if (FindKey(current, name, hash) != kNone) return;  // a later occurrence of a key
  keys_.push_back(Key{name, hash, eqAt + 1, end, current, kNone});
  IndexKey(static_cast<std::uint32_t>(keys_.size() - 1));
}

std::uint32_t IniFile::FindSection(std::string_view name) const {
  const auto it = sectionIndex_.find(Folded(name));
  return it == sectionIndex_.end() ? kNone : it->second;
}

std::uint32_t IniFile::FindKey(std::uint32_t section, std::string_view name,
                               std::uint64_t hash) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = hash & mask; slots_[i].key != kNone; i = (i + 1) & mask) {
    if (slots_[i].tag != tag) continue;
    const Key& key = keys_[slots_[i].key];
    if (key.hash == hash && key.section == section && EqualFolded(key.name, name))
      return slots_[i].key;
  }
  return kNone;
}

void IniFile::IndexKey(std::uint32_t key) {
  if (keys_.size() * 2 > slots_.size()) {
    Rehash(std::max<std::size_t>(64, slots_.size() * 2));
    return;  // the rehash has placed every key, this one included
  }
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t hash = keys_[key].hash;
  std::size_t i = hash & mask;
  while (slots_[i].key != kNone) i = (i + 1) & mask;
  slots_[i] = Slot{Tag(hash), key};
}

void IniFile::Rehash(std::size_t slots) {
  slots_.assign(slots, Slot{0, kNone});
  const std::size_t mask = slots - 1;
  for (std::uint32_t k = 0; k < keys_.size(); ++k) {
    std::size_t i = keys_[k].hash & mask;
    while (slots_[i].key != kNone) i = (i + 1) & mask;
    slots_[i] = Slot{Tag(keys_[k].hash), k};
  }
}

std::string_view IniFile::RawValue(const Key& key) const {
  if (key.written != kNone) return values_[key.written];
  return std::string_view(bytes_).substr(key.valueBegin, key.lineEnd - key.valueBegin);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const std::uint32_t s = FindSection(section);
  if (s == kNone) return std::string(defaultValue);
  const std::uint32_t k = FindKey(s, key, KeyHash(s, key));
  if (k == kNone) return std::string(defaultValue);
  return CleanValue(RawValue(keys_[k]));
}

bool IniFile::SectionExists(std::string_view section) const {
  const std::uint32_t s = FindSection(section);
  return s != kNone && sections_[s].hasKeys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::uint32_t s = FindSection(section);
  if (s == kNone) {
    s = static_cast<std::uint32_t>(sections_.size());
    sections_.push_back(Section{names_.emplace_back(section), true, 0, false, {}});
    sectionIndex_.emplace(Folded(section), s);
  }
  const std::uint64_t hash = KeyHash(s, key);
  std::uint32_t k = FindKey(s, key, hash);
  if (k == kNone) {
    k = static_cast<std::uint32_t>(keys_.size());
    keys_.push_back(Key{names_.emplace_back(key), hash, 0, 0, s, kNone});
    IndexKey(k);
    sections_[s].addedKeys.push_back(k);
    sections_[s].hasKeys = true;
  } else if (keys_[k].written == kNone) {
    rewritten_.push_back(k);  // a key line of the file
  }
  if (keys_[k].written == kNone) {
    keys_[k].written = static_cast<std::uint32_t>(values_.size());
    values_.emplace_back();
  }
  values_[keys_[k].written] = WritableValue(value);
}

std::vector<std::string_view> IniFile::Pieces(std::vector<std::string>& made) const {
  // The places where the text changes, in file order: a new value in a key line, or the keys
  // added to a section after its last key line.
  struct Change {
    std::size_t at, end;
    std::uint32_t key;      // a new value, or
    std::uint32_t section;  // the keys added to a section
  };
  std::vector<Change> changes;
  for (const std::uint32_t k : rewritten_)
    changes.push_back({keys_[k].valueBegin, keys_[k].lineEnd, k, kNone});
  for (std::uint32_t s = 0; s < sections_.size(); ++s)
    if (!sections_[s].added && !sections_[s].addedKeys.empty())
      changes.push_back({sections_[s].insertAt, sections_[s].insertAt, kNone, s});
  // A new value and added keys can meet at one place: an empty value on a last line without a
  // line end ends where the keys after that line go. The value belongs to the line before
  // them, so at one place a new value comes first; the order is total, so no sort can swap.
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    const bool aAdds = a.key == kNone, bAdds = b.key == kNone;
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
    for (const std::uint32_t k : section.addedKeys) {
      lines += keys_[k].name;
      lines += '=';
      lines += values_[keys_[k].written];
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
    if (change.key != kNone)
      add(values_[keys_[change.key].written]);
    else
      addLines(keyLines(sections_[change.section]));
    copied = change.end;
  }
  add(bytes.substr(copied));
  for (const Section& section : sections_)
    if (section.added) addLines("[" + std::string(section.name) + "]\r\n" + keyLines(section));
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
  start_ = 0;
  sections_.clear();
  sectionIndex_.clear();
  keys_.clear();
  rewritten_.clear();
  values_.clear();
  slots_.clear();
  names_.clear();
  bytes_ = std::move(bytes);
  Parse();
  return error;
}

void IniFile::Save(const std::string& path) const {
  std::vector<std::string> made;
  if (!ReplaceFile(path, Pieces(made))) throw WriteError(path);
}

}  // namespace tarvelo
