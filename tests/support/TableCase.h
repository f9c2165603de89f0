#pragma once
// The cases of a parameterised test's table give their name once, and it serves twice: as the
// test's name in listings and filters, and where gtest prints the parameter.
//   struct LineCase { const char* name; ... };                      // a name of its own
//   struct DecimalCase { const char* text; ...                      // named by its text
//                        std::string Name() const { return text; } };
//   INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, testing::ValuesIn(kLines), ByCaseName);
// gtest looks for PrintTo beside the case's type, so the test file says, where its cases are:
//   using tarvelo::test::PrintTo;

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tarvelo::test {

template <class Case>
concept HasNameMember = requires(const Case& c) {
  std::string(c.name);
};
template <class Case>
concept GivesName = requires(const Case& c) {
  std::string(c.Name());
};
template <class Case>
concept NamedCase = HasNameMember<Case> || GivesName<Case>;

// The name a case gives; a parameter that is a text itself is its own name.
template <class Case>
std::string CaseName(const Case& c) {
  if constexpr (HasNameMember<Case>)
    return std::string(c.name);
  else if constexpr (GivesName<Case>)
    return std::string(c.Name());
  else
    return std::string(c);
}

// A name as a test's name may spell it: ASCII letters and digits as they are, a blank as "_",
// any other character as a word set off by "_": "4.5" is 4_point_5, "-90 min" minus_90_min, the
// empty text "empty". Names that differ stay apart, short of a text written to look like the
// spelling of another; gtest refuses a repeated name at start, so none is lost unseen.
inline std::string TestName(std::string_view name) {
  const auto word = [](char c) -> std::string {
    switch (c) {
      case '.': return "point";
      case ',': return "comma";
      case '-': return "minus";
      case '+': return "plus";
      case '$': return "dollar";
      case '_': return "underscore";
      case '\t': return "tab";
      case '\0': return "nul";
      case '"': return "quote";
      case '\'': return "apostrophe";
      default: {
        const char* const hex = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        return std::string("x") + hex[byte >> 4] + hex[byte & 15];
      }
    }
  };
  std::string spelled;
  bool afterWord = false;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || c == ' ') {
      if (afterWord) spelled += '_';
      spelled += alnum ? c : '_';
      afterWord = false;
    } else {
      if (!spelled.empty() && spelled.back() != '_') spelled += '_';
      spelled += word(c);
      afterWord = true;
    }
  }
  return spelled.empty() ? "empty" : spelled;
}

// The test-name generator of INSTANTIATE_TEST_SUITE_P.
inline constexpr auto ByCaseName = [](const auto& info) { return TestName(CaseName(info.param)); };

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << testing::PrintToString(CaseName(c));
}

}  // namespace tarvelo::test
