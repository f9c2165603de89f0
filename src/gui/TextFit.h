#pragma once
// Whether the texts of a window fit their controls in the window's font. The layout gives every
// control its place and size in pixels; a font wider than the one the layout was drawn for cuts
// captions short or runs labels into their neighbours.

#include <QStringList>

class QWidget;

namespace tarvelo::gui {

// The property of a widget that only screen readers meet (a label never shown): no text of it
// is drawn, so none needs to fit.
inline constexpr char kReaderOnly[] = "tarvelo-reader-only";

// Each text that does not fit, as "control: 'text' width > room": a caption, list text, edit
// text or status text not whole inside its control, or a label (which grows with its caption)
// running into a neighbour to its right or out of its container.
QStringList TextsThatDoNotFit(const QWidget& window);

// Narrows the window's font, first its letters' width down to 85 %, then its size a pixel at a
// time down to 8 pixels, until its texts fit, and resizes its labels to their captions; the
// places and sizes of the other controls stay. Whether they fit.
bool NarrowUntilTextsFit(QWidget& window);

}  // namespace tarvelo::gui
