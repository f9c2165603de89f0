#pragma once
// The program's own small pictures, painted in code: one corner icon per tab page, the check
// mark of the OK buttons and the window icon.

#include <QIcon>
#include <QPixmap>

namespace tarvelo::gui {

QPixmap PageIcon(int page);  // 32 x 32, the corner icon of a tab page, 0 to 3
QIcon CheckMarkIcon();       // 18 x 18, normal and disabled
QIcon AppIcon();

}  // namespace tarvelo::gui
