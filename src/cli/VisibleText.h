#pragma once
// Texts for a terminal: what tarvelo-calc shows a person, in the table and on standard error.

#include <string>
#include <string_view>

namespace tarvelo::cli {

// The text with every control character in a visible escaped form, so that none reaches the
// terminal as a command: C0 and DEL as \xHH ("\x1B" for ESC), the C1 code points U+0080 to
// U+009F as \u00HH. A byte of no valid UTF-8 sequence stays as it is, unless it is one of 0x80
// to 0x9F, which an 8-bit terminal takes as C1: then \xHH. The controls of bidirectional text
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would turn the text
// around on the screen, as \uHHHH. The rest, letters beyond ASCII among them, stays as it is.
std::string VisibleText(std::string_view utf8);

}  // namespace tarvelo::cli
