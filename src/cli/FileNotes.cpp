/*
 * One walk over the bytes counts the lines and marks whether a line opens with a bracket, holds an
 * equals sign or has content at all. The form so found is then held against readAsOld in a chain
 * of cases, so an input gets one note at most. The names in kOldLines tell which values a short
 * old file lacks, since there the position of a line alone says what it means.
 */
#include "cli/FileNotes.h"

#include <array>

#include "cli/Options.h"

namespace tarvelo::cli {

namespace {

// The values of an old file, one a line, in the order of its lines.
constexpr std::array<std::string_view, 21> kOldLines = {"video codec",
                                                        "video rate",
                                                        "sound rate",
                                                        "play time",
                                                        "sample rate",
                                                        "channels",
                                                        "resolution",
                                                        "frame rate",
                                                        "kind of movie",
                                                        "actual file size",
                                                        "performance",
                                                        "cartoon or movie",
                                                        "common sound",
                                                        "source",
                                                        "encoder mode",
                                                        "least quantizer",
                                                        "greatest quantizer",
                                                        "first RC React/Average",
                                                        "second RC React/Average",
                                                        "rate control",
                                                        "keyframe interval"};

// The result is a view into the argument and lives no longer than its bytes. Stripping the
// carriage return makes CRLF files read like LF ones.
std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<std::string> FileNotes(std::string_view bytes, bool readAsOld) {
  // A byte order mark left in place would hide a bracket at the start of the first line.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::size_t lines = 0;
  bool sections = false, values = false, keys = false;
  std::string_view first;  // the first line that is not blank
  // Blank lines count too. A last line counts with or without its line break: two lines give 2
  // either way, and an empty input gives 0.
  for (std::size_t begin = 0; begin < bytes.size(); ++lines) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = Trimmed(bytes.substr(begin, end - begin));
    if (first.empty()) first = line;
    sections = sections || line.starts_with('[');
    keys = keys || line.find('=') != std::string_view::npos;
    values = values || !line.empty();
    begin = end + 1;
  }

  std::vector<std::string> notes;
  // Tested before the line count, or a calculation file of fewer than 21 lines would be reported
  // as an old file with lines missing.
  if (readAsOld && first.starts_with('[')) {
    notes.push_back(
        "hint: this is a calculation file (its first line is a [section]); read it "
        "without " +
        Name(Opt::Old));
  } else if (readAsOld && lines < kOldLines.size()) {
    std::string missing;
    // With 19 lines the loop runs over 19 and 20 and names "rate control, keyframe interval".
    for (std::size_t i = lines; i < kOldLines.size(); ++i)
      missing += (missing.empty() ? "" : ", ") + std::string(kOldLines[i]);
    notes.push_back("warning: an old file has 21 lines, this one " + std::to_string(lines) +
                    "; read as empty: " + missing);
  } else if (!readAsOld && values && !sections && !keys) {
    notes.push_back(
        "hint: no [section] line, only lines of values: an old calculation file of one value "
        "per line is read with " +
        Name(Opt::Old));
  }
  return notes;
}

}  // namespace tarvelo::cli
