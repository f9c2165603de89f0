#include "gui/OnScreen.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tarvelo::gui {

namespace {

// The room a window manager's frame usually takes around a window: a title bar above, a thin
// border elsewhere. Before the window is first shown its frame is not known yet; moving the
// window once it is, on a window manager's say, moves it by its frame twice on some of them.
constexpr int kTitle = 30, kBorder = 8;

// The start of a stretch of `length` within [low, low + room): the same when it fits.
int Within(int start, int length, int low, int room) {
  if (length >= room) return low;
  return std::clamp(start, low, low + room - length);
}

}  // namespace

QPoint PlaceOnScreen(const QRect& frame, const QRect& available) {
  return {Within(frame.left(), frame.width(), available.left(), available.width()),
          Within(frame.top(), frame.height(), available.top(), available.height())};
}

void KeepOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  // A frame not known yet is not in the window's place either: moved to a corner, the window
  // puts its inside there and the frame around it, the title bar above. So it is moved by the
  // frame it will most likely get.
  QPoint inside;
  if (frame == window.geometry() && !(window.windowFlags() & Qt::FramelessWindowHint)) {
    frame.setSize(frame.size() + QSize(2 * kBorder, kTitle + kBorder));
    inside = {kBorder, kTitle};
  }
  const QPoint corner = PlaceOnScreen(frame, screen->availableGeometry());
  if (corner != frame.topLeft()) window.move(corner + inside);
}

void BoundToScreen(QWidget& window, QScrollArea& view) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen || !view.widget()) return;
  const QSize area = view.widget()->size();
  // What the frame and the menu take around the view.
  QSize around = window.frameGeometry().size() - view.size();
  if (window.frameGeometry() == window.geometry()) around += QSize(2 * kBorder, kTitle + kBorder);
  const QSize room = screen->availableGeometry().size() - around;
  if (area.width() <= room.width() && area.height() <= room.height()) {
    view.setFixedSize(area);
    return;
  }
  const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
  view.setFixedSize(std::min(area.width() + bar, room.width()),
                    std::min(area.height() + bar, room.height()));
  // The window takes its new size now, not once its layout's turn comes, so that it is placed
  // on the screen with it.
  if (window.layout()) window.layout()->activate();
}

}  // namespace tarvelo::gui
