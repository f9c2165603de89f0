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
#include <vector>

namespace tarvelo {
class TForm1;
struct FileKey;
}  // namespace tarvelo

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

// The texts that a key's list offers when the program gives each of them a meaning: the key's
// list is made of the texts of a choice table (Choices.h), such as the codecs or the movie
// types (the movie type's list holds the cartoon types too, as the estimate knows both). Empty
// for a key whose list only suggests (a rate, a quantizer) or that has none, and for a group.
std::vector<std::string> ListedValues(const FileKey& key);

// A KEY=VALUE argument as the command line gives it (UTF-8 where it is valid UTF-8). The
// argument must hold "=". What a person types now is held to more than a file's line: the key
// must be known, and the value one that the window takes whole, or UsageError names the key and
// what it takes. A choice of a group must be one of its words (the window would drop any other),
// Cartoon "True" or "False", and a play time a number with nothing after it (the window would
// read "1:40" as 1). A key with ListedValues takes one of them, as typed or without the blanks
// at its ends as a file holds it, and UsageError names the closest; written KEY:=VALUE, the
// value is a text of the user's own and any text goes, as the window's box takes it. Any other
// box takes any text; an empty value, or a rate that is no whole number, is left for Calculate
// to refuse as the window refuses it.
Setting ParseSetting(std::string_view argument);

// Applies the settings in the loader's order, whatever order they were given in, so that a
// movie type wins over the one that the cartoon box's reaction puts in; of a key given twice
// the last counts. Then aligns the codec boxes from CBoxCodec. No settings change nothing.
void ApplySettings(TForm1& form, std::span<const Setting> settings);

}  // namespace tarvelo::cli
