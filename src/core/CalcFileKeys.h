#pragma once
// The keys of the calculation file (and of Config.ini), one row each: where a key stands, what
// it holds (the manual page's words), how its value is put into the state and read back out of
// it, and what a load does when the key or its section is missing. The save, the load, the
// command line's KEY=VALUE settings and its list of keys, the manual page and the completion
// all go through this table.
//
// A new saved setting touches three places: its control's row in the window's layout
// (Layout.cpp, beside its label's row where it has a caption, and its list where it offers one
// of its own), which places it in the window and gives the state its record with the value it
// starts with; its row here, which names that control and says what the key holds; and its
// key's line in the tests' oracle (tests/support/CalcFileOracle.h), with the value it starts
// with and the list it offers. The window, the binding, the save and the load, the command
// line, the manual page and the completion follow. Beside these, a control that takes the focus
// on the Audio or Video page has its place in that page's round of the focus test
// (tests/gui/focus_test.cpp), and the command line's test of a converted old file
// (tests/cli/command_line_test.cpp) spells out a whole saved file.
//
// A new choice of an existing list is its row in Choices.cpp and the list's line in the oracle.
// A new button of a group is its control's row, its member in CalcState.h and its row in
// ButtonChoices.cpp.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/CalcState.h"

namespace tarvelo {

struct FileKey {
  const char* section;
  const char* key;
  const char* description;  // what the key holds, as the window labels it, for the manual page
  // The value the state holds for the key, as saved; nothing while nothing is chosen (the
  // file's line then stays as it was).
  std::optional<std::string> (*read)(const TCalcState& s);
  // Puts a value read from a file into the state: the same tokens and the same reactions as
  // a load. A value that names no choice of a group changes nothing.
  void (*apply)(TCalcState& s, const std::string& value);
  // The value a load applies when the section is present but the key is not; nullptr: the
  // state's own value, so that the key changes nothing.
  const char* whenMissing;
  // Whether a load applies the empty value when the whole section is missing; otherwise it
  // leaves the state alone.
  bool appliedWithoutSection;
  // The values on offer for the key: a list box's items as the state holds them, or the words
  // of a group; empty for a box without a list. What other values do is the row's apply.
  std::vector<std::string> (*choices)(const TCalcState& s);
};

// The rows in the order a save writes them.
std::span<const FileKey> CalcFileKeys();

// The same rows in the order a load applies them: the movie type last, because the cartoon
// box's reaction puts a movie type of its own list that the stored one must replace.
std::span<const FileKey* const> CalcFileLoadOrder();

// The choices stored as tokens, shared with the old file of one value per line: a value that
// is no token of the group changes nothing.
void ChooseSampleRate(TCalcState& s, const std::string& token);
void ChooseResolution(TCalcState& s, const std::string& token);
void ChooseFrameRate(TCalcState& s, const std::string& token);
// Ticks the named channel box and clears the other two, in the order Dolby, Stereo, Mono;
// each change fires that box's click reaction.
void ChooseSoundMode(TCalcState& s, const std::string& token);

}  // namespace tarvelo
