/*
 * Converts a desktop font to points and rounds its scale to quarters.
 */
#include "gui/TextSize.h"

#include <QFont>
#include <cmath>

namespace tarvelo::gui {

std::optional<double> DesktopTextScale(const QFont& desktop, double logicalDpi) {
  constexpr double kNormalPoints = 10, kLeast = 1.25;
  const double points =
      desktop.pixelSize() > 0 ? desktop.pixelSize() * 72.0 / logicalDpi : desktop.pointSizeF();
  // 12 points are 4.8 quarters, rounded to 5: a scale of 1.25.
  const double scale = std::round(points / kNormalPoints * 4) / 4;
  if (!(scale >= kLeast)) return std::nullopt;
  return scale;
}

}  // namespace tarvelo::gui
