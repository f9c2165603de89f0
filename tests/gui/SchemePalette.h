#pragma once
// A palette written as a qt6ct colour scheme (tests/gui/palettes/): the colours of roles 0 to 20
// of the active, inactive and disabled groups, as a desktop would give it to the program.

#include <QPalette>
#include <QSettings>
#include <QStringList>
#include <optional>
#include <utility>

namespace tarvelo::gui::test {

inline std::optional<QPalette> SchemePalette(const QString& path) {
  QSettings scheme(path, QSettings::IniFormat);
  QPalette palette;
  const std::pair<const char*, QPalette::ColorGroup> groups[] = {
      {"ColorScheme/active_colors", QPalette::Active},
      {"ColorScheme/inactive_colors", QPalette::Inactive},
      {"ColorScheme/disabled_colors", QPalette::Disabled}};
  for (const auto& [key, group] : groups) {
    const QStringList colours = scheme.value(key).toStringList();
    if (colours.size() != QPalette::NColorRoles) return std::nullopt;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
      palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
  }
  return palette;
}

}  // namespace tarvelo::gui::test
