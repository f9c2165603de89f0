#pragma once
// The pages of the main window's page control as the tests know them, written apart from the
// program's layout: each tab sheet's name and tab caption, in the order of the tabs. The About
// view offers the About page alone; the normal view offers every other page.

#include <string>
#include <vector>

namespace tarvelo::oracle {

struct Page {
  const char* sheet;
  const char* caption;
  bool about;
};

inline constexpr Page kPages[] = {
    {"TabSheet1", "&Calculate", false},
    {"TabSheet2", "&Audio", false},
    {"TabSheet3", "&Video", false},
    {"TabSheet4", "About", true},
};

// What the normal view or the About view offers, in the order of the tabs: the sheets' names
// (field &Page::sheet) or the tabs' captions (&Page::caption).
inline std::vector<std::string> Offered(bool aboutView, const char* Page::*field) {
  std::vector<std::string> offered;
  for (const Page& page : kPages)
    if (page.about == aboutView) offered.emplace_back(page.*field);
  return offered;
}

}  // namespace tarvelo::oracle
