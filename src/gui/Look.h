#pragma once
// One look on every desktop: the Fusion style in the desktop's own palette (light or dark), and
// an 11-pixel sans font, the size of the window's original "MS Sans Serif" at 96 dpi, whatever
// font a platform theme or a settings tool chooses.

#include <QColor>
#include <QFont>
#include <initializer_list>

class QApplication;

namespace tarvelo::gui {

// Sets the style and the window's font, and keeps that font when a platform theme replaces the
// application's font after the start.
void ApplyLook(QApplication& app);

// The window's font: 11 pixels, in the first installed of the families whose widths are
// measured to fit the layout (bench/font_fit.cpp), or else in DejaVu Sans, which the window
// narrows until it fits (NarrowUntilTextsFit).
QFont LookFont();

// Whether the font is one of those families at 11 pixels and full width: one that fits every
// text of the layout as it is.
bool FitsAsItIs(const QFont& font);

// The contrast ratio of two colours as accessibility guidelines define it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b);

// The least a text needs against its background: 4.5 to 1; and what a colour chosen in place of
// the layout's aims at, so that the smoothed edges of small letters still read: 7 to 1.
inline constexpr double kReadableContrast = 4.5;
inline constexpr double kChosenContrast = 7;

// A text colour that reads on each of the backgrounds: `wanted` where it does; otherwise the
// same hue made lighter or darker, toward `own` (the palette's colour for the same role), until
// it reaches kChosenContrast or `own`'s own contrast if that is less; `own` for a grey, or where
// no shade reads.
QColor Readable(const QColor& wanted, const QColor& own, std::initializer_list<QColor> backgrounds);

}  // namespace tarvelo::gui
