#pragma once
// The desktop's text size. The layout draws 11-pixel text, the size of normal text on the
// desktops it was made for; where a person has set the desktop's text clearly larger (a bigger
// font in a settings tool, a larger text size), the whole window grows with it, places, sizes
// and fonts together, so that nothing overlaps: the toolkit's own scale factor, which the
// program sets for itself at its start.

#include <optional>

class QFont;

namespace tarvelo::gui {

// The scale for a desktop font: its size over normal text (10 points) in quarter steps, from
// 1.25 (text of 12.5 points and more); nothing for normal text or smaller.
std::optional<double> DesktopTextScale(const QFont& desktop, double logicalDpi);

}  // namespace tarvelo::gui
