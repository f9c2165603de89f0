#pragma once
// One fixed look on every desktop: the Fusion style and an 11-pixel sans font, the size of the
// window's original "MS Sans Serif" at 96 dpi.

class QApplication;

namespace tarvelo::gui {

void ApplyLook(QApplication& app);

}  // namespace tarvelo::gui
