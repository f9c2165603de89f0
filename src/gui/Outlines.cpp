#include "gui/Outlines.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "gui/Look.h"

namespace tarvelo::gui {

namespace {

// `wanted` where it stands out from every background by kOutlineAim; otherwise the first
// of its mixes toward `toward` that does, or `toward` itself.
QColor Distinct(const QColor& wanted, const QColor& toward,
                std::initializer_list<QColor> backgrounds) {
  const auto standsOut = [&](const QColor& c) {
    for (const QColor& b : backgrounds)
      if (Contrast(c, b) < kOutlineAim) return false;
    return true;
  };
  constexpr int kSteps = 32;
  for (int step = 0; step <= kSteps; ++step) {
    const double t = double(step) / kSteps;
    const QColor mix =
        QColor::fromRgbF(float(wanted.redF() + (toward.redF() - wanted.redF()) * t),
                         float(wanted.greenF() + (toward.greenF() - wanted.greenF()) * t),
                         float(wanted.blueF() + (toward.blueF() - wanted.blueF()) * t));
    if (standsOut(mix)) return mix;
  }
  return toward;
}

// The outline of an input: Fusion's own shade where it stands out from the window and from the
// input's inside, else nearer the palette's text colour.
QColor OutlineColour(const QPalette& p, const QColor& inside) {
  return Distinct(p.color(QPalette::Window).darker(140), p.color(QPalette::WindowText),
                  {p.color(QPalette::Window), inside});
}

// The focus: the palette's highlight where it stands out from the window, the buttons and tabs
// (drawn in the button colour) and the control's inside.
QColor FocusColour(const QPalette& p, const QColor& inside) {
  return Distinct(p.color(QPalette::Highlight), p.color(QPalette::WindowText),
                  {p.color(QPalette::Window), p.color(QPalette::Button), inside});
}

// A ring of `width` pixels just inside the rectangle.
void Ring(QPainter* painter, const QRect& rect, const QColor& colour, int width = 1) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  const QRect r = rect;
  painter->drawRect(r.left(), r.top(), r.width(), width);
  painter->drawRect(r.left(), r.bottom() - width + 1, r.width(), width);
  painter->drawRect(r.left(), r.top(), width, r.height());
  painter->drawRect(r.right() - width + 1, r.top(), width, r.height());
  painter->restore();
}

// The frame of a box that takes text: its outline, or two pixels of the focus colour.
void BoxFrame(QPainter* painter, const QStyleOption& option) {
  if (!(option.state & QStyle::State_Enabled)) return;
  const QColor inside = option.palette.color(QPalette::Base);
  if (option.state & QStyle::State_HasFocus)
    Ring(painter, option.rect, FocusColour(option.palette, inside), 2);
  else
    Ring(painter, option.rect, OutlineColour(option.palette, inside));
}

}  // namespace

OutlineStyle::OutlineStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void OutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  const bool enabled = option->state & State_Enabled;
  const QPalette& p = option->palette;
  switch (element) {
    case PE_FrameLineEdit: BoxFrame(painter, *option); break;
    case PE_IndicatorCheckBox:
      if (enabled) Ring(painter, option->rect, OutlineColour(p, p.color(QPalette::Base)));
      break;
    case PE_IndicatorRadioButton:
      if (enabled) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(OutlineColour(p, p.color(QPalette::Base)), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
      }
      break;
    case PE_FrameFocusRect:
      Ring(painter, option->rect, FocusColour(p, p.color(QPalette::Window)));
      break;
    default: break;
  }
}

// The tab in front, when the tab row has the focus, is ringed as a focused box is.
void OutlineStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_TabBarTabLabel && (option->state & State_HasFocus))
    Ring(painter, option->rect.adjusted(3, 3, -3, -2),  // the tab in front is drawn lighter
         FocusColour(option->palette, option->palette.color(QPalette::Window).lighter(125)));
}

void OutlineStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control == CC_ComboBox) BoxFrame(painter, *option);
}

}  // namespace tarvelo::gui
