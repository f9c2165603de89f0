#include "cli/VisibleText.h"

#include <cstdio>

namespace tarvelo::cli {

namespace {

// The length of the valid UTF-8 sequence (no overlong form, no surrogate) at the start of
// text, with its code point in c; 0 when there is none.
std::size_t Utf8Sequence(std::string_view text, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  if (lead < 0xC2 || lead > 0xF4) return 0;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (length > text.size()) return 0;
  c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The marks and controls of bidirectional text, which turn what follows around on the screen:
// "abc\u202Efdp.exe" would show as "abcexe.pdf".
bool IsDirectionControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string& out, const char* prefix, unsigned value) {
  char escape[12];
  std::snprintf(escape, sizeof escape, value > 0xFF ? "%s%04X" : "%s%02X", prefix, value);
  out += escape;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = Utf8Sequence(utf8.substr(i), c);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(utf8[i]);
      if (byte >= 0x80 && byte <= 0x9F)
        AppendEscape(out, "\\x", byte);
      else
        out += utf8[i];
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F)
      AppendEscape(out, "\\x", static_cast<unsigned>(c));
    else if (c >= 0x80 && c <= 0x9F)
      AppendEscape(out, "\\u00", static_cast<unsigned>(c));
    else if (IsDirectionControl(c))
      AppendEscape(out, "\\u", static_cast<unsigned>(c));
    else
      out.append(utf8.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace tarvelo::cli
