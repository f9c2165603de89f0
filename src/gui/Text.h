#pragma once
// The boundary between the core's Windows-1252 bytes and Qt's Unicode strings.

#include <QString>
#include <string>
#include <string_view>

#include "storage/CodePage.h"

namespace tarvelo::gui {

inline QString ToQt(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes)
    text += QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(byte))));
  return text;
}

inline std::string FromQt(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const char32_t c : text.toUcs4()) bytes += static_cast<char>(UnicodeToCp1252(c));
  return bytes;
}

}  // namespace tarvelo::gui
