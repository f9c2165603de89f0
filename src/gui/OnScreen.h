#pragma once
// The window on a screen smaller than the layout foresaw: it keeps its place when it fits, and
// is otherwise moved, never resized, so that all of it can be seen.

#include <QPoint>
#include <QRect>

class QScrollArea;
class QWidget;

namespace tarvelo::gui {

// The top-left corner for a window whose frame stands at `frame` so that all of it lies in the
// screen's `available` area: the frame's own corner when it fits; otherwise the corner moved
// the least distance. A frame larger than the area keeps its top-left corner in it, so that
// the title bar and the menu stay within reach.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

// Moves the window as PlaceOnScreen says, within the available area of the screen it is on, by
// its frame; called as the window is about to be shown. A frame that the window system has not
// told yet is taken to be a usual one: a title bar of 30 pixels and borders of 8.
void KeepOnScreen(QWidget& window);

// Where the window with its frame would be larger than the screen's available area, the view
// around its area shrinks to what is left and scrolls, so that every control and the status bar
// can be reached; where it fits, the view keeps the area's size.
void BoundToScreen(QWidget& window, QScrollArea& view);

}  // namespace tarvelo::gui
