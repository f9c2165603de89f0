#pragma once
// Settings given on the command line as KEY=VALUE: the keys of the calculation file, each
// applied as if it stood in its section of a file that the form loads.
//
// A file that holds only some keys is not the same thing: its loader empties the encoder mode
// and the performance setting when the section "Video" is missing, and ticks the cartoon box
// or empties the other boxes of a section that is present but lacks their keys. A setting
// therefore runs only the loader's step for its own key, with the key present: the value as
// the file's reader would give it, the same tokens, the same reactions, and the codec boxes
// aligned afterwards as the loader's last step aligns them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvelo {
class TForm1;
}

namespace tarvelo::cli {

// One KEY=VALUE: the key as its place in the loader's order, the value as the file's reader
// would read it (in the Windows-1252 code page, without the blanks at both ends and one pair
// of enclosing quotes, at most 2047 characters).
struct Setting {
  int step;
  std::string value;
};

// The key's place in the loader's order, matched without regard to letter case; nothing for a
// name that is no key of the calculation file.
std::optional<int> FindKeyStep(std::string_view key);

// The key's spelling in the file, for a step that FindKeyStep gave.
std::string_view KeyName(int step);

// A KEY=VALUE argument as the command line gives it (UTF-8 where it is valid UTF-8), or
// nothing when its key is unknown. The argument must hold "=".
std::optional<Setting> ParseSetting(std::string_view argument);

// Applies the settings in the loader's order, whatever order they were given in, so that a
// movie type wins over the one that the cartoon box's reaction puts in; of a key given twice
// the last counts. Then aligns the codec boxes from CBoxCodec. No settings change nothing.
void ApplySettings(TForm1& form, std::span<const Setting> settings);

}  // namespace tarvelo::cli
