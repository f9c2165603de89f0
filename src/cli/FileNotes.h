#pragma once
// What the form of an input says about how it was meant to be read: a calculation file given
// with --old, an old file of one value per line given without it, an old file that lacks some
// of its lines. The notes are told, never acted on: the file is read as asked.

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::cli {

// One line for each thing worth telling, starting with "hint: " or "warning: "; none for an
// input whose form fits the way it is read.
std::vector<std::string> FileNotes(std::string_view bytes, bool readAsOld);

}  // namespace tarvelo::cli
