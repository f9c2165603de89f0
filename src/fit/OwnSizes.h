#pragma once
// Sizes of the user's own, named beside the discs: a limit that a mail service, a chat or a
// memory card sets, which changes too often to be shipped. They live in an INI file of their
// own in the desktop's configuration folder, one NAME=SIZE line each in the section [Sizes]:
//
//   [Sizes]
//   mail=25MB
//   card=3.9GiB
//
// A name starts with a letter and holds letters, digits, "-" and "_", at most 32 of them, and
// is matched in any letter case; a disc's name stays the disc's. A SIZE is read as --fit reads
// a size without a disc. Lines that are none of these are left aside, and the first of two
// lines of one name counts.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fit/Sizes.h"

namespace tarvelo {

struct NamedSize {
  std::string name;  // as the file spells it
  Size size;
  std::string text;  // the SIZE as the file gives it ("25MB")
};

// The sizes of a sizes file's bytes, in the order of the file.
std::vector<NamedSize> ReadOwnSizes(std::string_view bytes);

// $XDG_CONFIG_HOME/tarvelo/sizes.ini, or ~/.config/tarvelo/sizes.ini where the variable is
// unset or not an absolute path; nothing without a home either.
std::optional<std::string> OwnSizesPath();

// The sizes of the file at OwnSizesPath(); none where it is absent or cannot be read.
std::vector<NamedSize> LoadOwnSizes();

// The size of a name, in any letter case.
const NamedSize* FindOwnSize(std::span<const NamedSize> own, std::string_view name);

// A SIZE as --fit and the fit's dialog take it: a disc, a name of one's own, or a size.
std::optional<Size> ParseFitSize(std::string_view text, std::span<const NamedSize> own);

// The names of one's own as a list for a sentence: "mail, card"; empty without any.
std::string OwnSizeNames(std::span<const NamedSize> own);

// The forms that --fit takes, for the messages that refuse one: SizeForms(), and the names of
// one's own after them.
std::string FitSizeForms(std::span<const NamedSize> own);

}  // namespace tarvelo
