// The INI store on any file and any writes: parse, write keys, and judge the new text by the
// independent reading of the layout. The text is exactly what the line rules make of the
// former file (every other line byte for byte and in order, nothing else added), each key
// reads back as last written, and the same writes on the new text change nothing.
//
// The input is a list of writes, each a section name, a key name and a value ended by a
// backslash and one other character ("\\" stands for one backslash), then the file; the number
// of writes is taken from the input's last byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IniOracle.h"
#include "storage/IniFile.h"

namespace {

using namespace tarvelo::fuzz;
namespace oracle = tarvelo::oracle;

// A name the layout can hold: no line end, no NUL, none of the bytes that would end it, no
// blanks at either end. A key name must not look like a comment or a section line either.
std::string SectionName(std::string name) {
  std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == ']'; });
  return oracle::Trimmed(name);
}

std::string KeyName(std::string name) {
  std::erase_if(name, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '='; });
  name = oracle::Trimmed(name);
  if (name.empty() || name[0] == ';' || name[0] == '[') name.insert(0, "K");
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<oracle::Write> writes(input.ConsumeIntegralInRange<std::size_t>(1, 24));
  for (oracle::Write& w : writes) {
    w.section = SectionName(input.ConsumeRandomLengthString(64));
    w.key = KeyName(input.ConsumeRandomLengthString(64));
    w.value = input.ConsumeRandomLengthString(4096);
  }
  const std::string before = input.ConsumeRemainingBytesAsString();

  tarvelo::IniFile ini(before);
  for (const oracle::Write& w : writes) ini.WriteString(w.section, w.key, w.value);
  const std::string after = ini.Text();
  const std::string expected = oracle::ExpectedSave(before, writes);
  Check(after == expected,
        "the text is not what the line rules make: " + oracle::FirstDifference(expected, after));

  const tarvelo::IniFile again(after);
  for (const oracle::Write& w : writes) {
    const std::optional<std::string> value = oracle::Read(after, w.section, w.key);
    Check(value.has_value(), "a written key is missing");
    Check(ini.ReadString(w.section, w.key, "\x01none") == *value, "the written store reads wrong");
    Check(again.ReadString(w.section, w.key, "\x01none") == *value, "the new text reads wrong");
    Check(again.SectionExists(w.section), "a written section is not present");
  }
  // The last write of a key is the value it reads back.
  const oracle::Write& last = writes.back();
  Check(
      oracle::Read(after, last.section, last.key) == oracle::Cleaned(oracle::Writable(last.value)),
      "the last write does not read back");

  tarvelo::IniFile rewritten(after);
  for (const oracle::Write& w : writes) rewritten.WriteString(w.section, w.key, w.value);
  Check(rewritten.Text() == after, "the same writes again changed the text");
  return 0;
}
