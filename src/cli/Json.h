#pragma once
// JSON string literals for tarvelo-calc's output, in UTF-8.

#include <string>
#include <string_view>

namespace tarvelo::cli {

// A text of the state (Windows-1252) as a quoted JSON string. The quote, the backslash and the
// control characters (C0, DEL and C1, among them the five bytes the code page leaves undefined)
// are escaped, the control characters as \u00XX.
std::string JsonString(std::string_view cp1252);

// A text of the system's own, such as a file name as given on the command line: UTF-8 where it
// is valid UTF-8, and otherwise taken as Windows-1252 so that the output stays valid UTF-8.
std::string JsonSystemString(std::string_view text);

}  // namespace tarvelo::cli
