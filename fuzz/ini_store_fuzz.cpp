// The INI store on any file and any write: parse, write one key, parse the new text again.
// Every line the write did not touch comes out byte for byte, at most two lines are added
// (the key, and its section when it was missing), and the key reads back as written, up to
// the trimming, quote and length rules.
//
// The input is the section name, the key name and the value, each ended by a backslash and
// one other character ("\\" stands for one backslash), then the file.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "IniFile.h"

namespace {

using namespace tarvelo::fuzz;

// A name the layout can hold: no line end, no NUL, none of the bytes that would end it, no
// blanks at either end. A key name must not look like a comment or a section line either.
std::string SectionName(std::string name) {
  std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == ']'; });
  return std::string(TrimBlanks(name));
}

std::string KeyName(std::string name) {
  std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '='; });
  name = std::string(TrimBlanks(name));
  if (name.empty() || name[0] == ';' || name[0] == '[') name.insert(0, "K");
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = SectionName(input.ConsumeRandomLengthString(64));
  const std::string key = KeyName(input.ConsumeRandomLengthString(64));
  const std::string value = input.ConsumeRandomLengthString(4096);
  const std::string before = input.ConsumeRemainingBytesAsString();

  tarvelo::IniFile ini(before);
  ini.WriteString(section, key, value);
  const std::string after = ini.Text();

  // Only a line of the written key may change; the write names one key, so one line at most.
  const int changed = CheckLinesKept(before, after, [](std::string_view text) {
    return text.find('=') != std::string_view::npos;
  });
  Check(changed <= 1, "more than one line changed");
  const std::size_t added = SplitLines(after).size() - SplitLines(before).size();
  Check(added <= 2, "more than two lines added");
  if (changed == 1) Check(added == 0, "a line changed and lines were added");

  // The same answer from the store that was written and from a fresh parse of its text.
  const std::string expected = ReadBack(value);
  Check(ini.ReadString(section, key, "\x01none") == expected, "the written store reads wrong");
  const tarvelo::IniFile again(after);
  Check(again.ReadString(section, key, "\x01none") == expected, "the written key reads wrong");
  Check(again.SectionExists(section), "the written section is not present");
  Check(again.Text() == after, "parsing the new text changed it");
  return 0;
}
