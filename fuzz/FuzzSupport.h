#pragma once
// What the fuzz targets share: a folder of their own for the files they write, a check that
// stops the run with a message, and the line-by-line comparison of a file before and after a
// save.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "WindowOps.h"

namespace tarvelo::fuzz {

// Stops the run: libFuzzer keeps the input that led here as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// A folder made once per process under TMPDIR (or /tmp) and removed at its normal end. The
// targets write nowhere else.
inline const std::string& WorkFolder() {
  struct Folder {
    std::string path;
    Folder() {
      path = (std::filesystem::temp_directory_path() / "tarvelo-fuzz-XXXXXX").string();
      if (!::mkdtemp(path.data())) Fail("no temporary folder");
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline std::string WorkPath(std::string_view name) {
  return WorkFolder() + "/" + std::string(name);
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window that is never there: messages are counted, dialogs are cancelled.
class NoWindow : public NoWindowOps {
 public:
  int errors = 0;
  std::string lastError;
  void ShowError(const std::string& text) override {
    ++errors;
    lastError = text;
  }
};

// ---- Lines ------------------------------------------------------------------------------------

// One line of a file: its text and the bytes that end it (CR LF, LF, a lone CR, or nothing
// for a last line without an end).
struct Line {
  std::string_view text, end;
};

inline std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      lines.push_back({bytes.substr(pos), {}});
      break;
    }
    const std::size_t endLength = bytes.substr(stop, 2) == "\r\n" ? 2 : 1;
    lines.push_back({bytes.substr(pos, stop - pos), bytes.substr(stop, endLength)});
    pos = stop + endLength;
  }
  return lines;
}

// The text of a line up to and with its first "=", or the whole line when it has none.
inline std::string_view UpToEquals(std::string_view text) {
  const std::size_t eq = text.find('=');
  return eq == std::string_view::npos ? text : text.substr(0, eq + 1);
}

// Checks that every line of before stands in after, in the same order: byte for byte, or, for
// a line that mayChange allows, with the same text up to its first "=" and the same end. Only
// the last line of before, when it has no end, may have gained CR LF. Returns how many lines
// were changed; after may hold more lines than before, the ones a save added.
inline int CheckLinesKept(std::string_view before, std::string_view after,
                          const std::function<bool(std::string_view)>& mayChange) {
  // A byte-order mark at the start stays and is no line of its own.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (before.starts_with(kMark)) {
    if (!after.starts_with(kMark)) Fail("the byte-order mark is lost");
    before.remove_prefix(kMark.size());
    after.remove_prefix(kMark.size());
  }
  const std::vector<Line> old = SplitLines(before), now = SplitLines(after);
  std::size_t j = 0;
  int changed = 0;
  for (std::size_t i = 0; i < old.size(); ++i) {
    const bool last = i + 1 == old.size();
    const auto endMatches = [&](const Line& n) {
      return n.end == old[i].end || (last && old[i].end.empty() && n.end == "\r\n");
    };
    bool found = false;
    for (; j < now.size() && !found; ++j) {
      if (!endMatches(now[j])) continue;
      if (now[j].text == old[i].text) {
        found = true;
      } else if (mayChange(old[i].text) && UpToEquals(now[j].text) == UpToEquals(old[i].text) &&
                 now[j].text.find('=') != std::string_view::npos) {
        found = true;
        ++changed;
      }
    }
    if (!found) Fail("line " + std::to_string(i + 1) + " of the former file is lost");
  }
  return changed;
}

// ---- Values as the store reads them -----------------------------------------------------------

inline std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// What a read gives back of a value that was written: the value up to its first CR, LF or
// NUL, without blanks at both ends, then without one pair of enclosing quotes, then cut to
// 2047 characters.
inline std::string ReadBack(std::string_view written) {
  written = written.substr(0, written.find_first_of(std::string_view("\r\n\0", 3)));
  written = TrimBlanks(written);
  if (written.size() >= 2 && written.front() == written.back() &&
      (written.front() == '"' || written.front() == '\''))
    written = written.substr(1, written.size() - 2);
  return std::string(written.substr(0, 2047));
}

}  // namespace tarvelo::fuzz
