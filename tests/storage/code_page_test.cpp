// The Windows-1252 code page at the boundary to Unicode.

#include <gtest/gtest.h>

#include "storage/CodePage.h"

namespace tarvelo::test {
namespace {

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(byte))), byte) << byte;
}

TEST(Codepage, MapsTheWindowsCharacters) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x99), U'\u2122');
  EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
  EXPECT_EQ(UnicodeToCp1252(U'\u0416'), '?');  // Cyrillic has no place in the page
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80 5"), "caf\xC3\xA9 \xE2\x82\xAC 5");
}

TEST(Codepage, SystemTextsShowInTheCodePage) {
  EXPECT_EQ(SystemTextToCp1252("Film \xC3\xA9t\xC3\xA9 \xE2\x82\xAC.Tvl"),
            "Film \xE9t\xE9 \x80.Tvl");
  EXPECT_EQ(SystemTextToCp1252("\xD0\x96.Tvl"), "?.Tvl");             // no place in the page
  EXPECT_EQ(SystemTextToCp1252("latin \xE9.Tvl"), "latin \xE9.Tvl");  // not UTF-8: as it is
  EXPECT_EQ(SystemTextToCp1252("cut \xC3"), "cut \xC3");
}

}  // namespace
}  // namespace tarvelo::test
