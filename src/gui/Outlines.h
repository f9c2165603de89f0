#pragma once
// The outlines of the inputs and the focus, seen at any contrast: the style of the look (Fusion)
// draws them in shades of the window's colour, which on a dark or high-contrast palette fade
// into the background (an empty edit box or an unticked check box could not be told from the
// window). This style draws them over Fusion's in a colour of the palette's own kind that stands
// out by at least 3:1 from the colours on both sides, as accessibility guidelines ask of the
// parts of a control; the focus in the palette's highlight, likewise. Group frames, which take
// no input, keep Fusion's drawing.

#include <QProxyStyle>

namespace tarvelo::gui {

class OutlineStyle : public QProxyStyle {
 public:
  OutlineStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

// The least contrast of an outline or a focus indicator against the colours next to it; and what
// the style aims at against the palette's colours, so that the shades a frame or a group box
// lays beside them (a few steps off the palette's) still leave the least.
inline constexpr double kOutlineContrast = 3;
inline constexpr double kOutlineAim = 3.6;

}  // namespace tarvelo::gui
