#pragma once
// The Windows-1252 code page in which the program's texts and files are held. A front end
// converts at its boundary and nowhere else.

#include <string>
#include <string_view>

namespace tarvelo {

// The character a byte stands for. The five bytes that the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, so that every
// byte survives a round trip.
char32_t Cp1252ToUnicode(unsigned char byte);

// The byte for a character, or '?' for a character the code page cannot hold.
unsigned char UnicodeToCp1252(char32_t c);

std::string Cp1252ToUtf8(std::string_view text);

// A text of the system's own (a file name or a path, in UTF-8) in the code page, for showing
// it among the program's texts; a character the code page cannot hold becomes '?'. A text that
// is not valid UTF-8 as a whole is taken as it stands, every byte unchanged: it is then most
// likely in the code page already.
std::string SystemTextToCp1252(std::string_view text);

}  // namespace tarvelo
