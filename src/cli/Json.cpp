/*
 * Builds quoted JSON literals by turning input bytes into code points and passing each through
 * AppendEscaped. JsonSystemString decodes strictly as UTF-8 first and falls back to JsonString,
 * which maps byte by byte.
 */
#include "cli/Json.h"

#include <cstdio>

#include "storage/CodePage.h"

namespace tarvelo::cli {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendEscaped(std::string& out, char32_t c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
    // Only values up to 0x9F get here, so four digits suffice: six characters and the terminator
    // fit in eight bytes.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
    out += escape;
  } else {
    AppendUtf8(out, c);
  }
}

// The code points of valid UTF-8 (no overlong forms, no surrogates), or false.
template <class Sink>
bool DecodeUtf8(std::string_view text, Sink&& sink) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Provisional for stray continuation bytes, which come out as 2 and are refused on the next
    // line.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
    if (i + length > text.size()) return false;
    // The shift leaves the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length, to refuse overlong forms: E0 80 80 decodes to 0, below 0x800.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    sink(c);
    i += length;
  }
  return true;
}

}  // namespace

std::string JsonString(std::string_view cp1252) {
  std::string out = "\"";
  for (const char ch : cp1252) AppendEscaped(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
  out += '"';
  return out;
}

std::string JsonSystemString(std::string_view text) {
  std::string out = "\"";
  // The sink runs before the whole text is checked, so a failure leaves out half filled; it is
  // dropped and JsonString starts afresh.
  if (!DecodeUtf8(text, [&](char32_t c) { AppendEscaped(out, c); })) return JsonString(text);
  out += '"';
  return out;
}

}  // namespace tarvelo::cli
