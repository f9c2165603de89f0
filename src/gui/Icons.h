#pragma once
// The program's own small pictures, painted in code: one corner icon per tab page, the check
// mark of the OK buttons and the window icon.

#include <QIcon>
#include <QPixmap>

namespace tarvelo::gui {

enum class CornerPicture { Disc, Sound, Film, Info };

QPixmap CornerIcon(CornerPicture picture);  // 32 x 32
QIcon CheckMarkIcon();                      // 18 x 18, normal and disabled
QIcon AppIcon();

}  // namespace tarvelo::gui
