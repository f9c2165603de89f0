#include "gui/Look.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>

#include "gui/Outlines.h"

namespace tarvelo::gui {

namespace {

// Puts the window's font back when something replaces the application's font after the start,
// as a platform theme that applies a settings tool's font does.
class FontKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationFontChange &&
        QApplication::font() != LookFont())
      QApplication::setFont(LookFont());
    return false;
  }
};

double Luminance(const QColor& colour) {
  const auto channel = [](float c) {
    return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
         0.0722 * channel(rgb.blueF());
}

// The faces that fit the layout at 11 pixels as they are, by bench/font_fit: the package's own,
// the faces of the same widths, then the next closest.
const QStringList kFittingFamilies = {"Liberation Sans", "Arimo",  "Arial",
                                      "FreeSans",        "Roboto", "Nimbus Sans"};

}  // namespace

QFont LookFont() {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  // Without any of them, DejaVu Sans, which the window narrows to fit.
  font.setFamilies(kFittingFamilies + QStringList{"DejaVu Sans"});
  font.setPixelSize(11);
  return font;
}

bool FitsAsItIs(const QFont& font) {
  const QFontInfo face(font);
  return face.pixelSize() == 11 && kFittingFamilies.contains(face.family()) &&
         (font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
}

void ApplyLook(QApplication& app) {
  app.setStyle(new OutlineStyle);  // Fusion, with outlines and focus seen at any contrast
  app.setFont(LookFont());
  app.installEventFilter(new FontKeeper(&app));
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& wanted, const QColor& own,
                std::initializer_list<QColor> backgrounds) {
  const auto least = [&](const QColor& colour) {
    double contrast = 21;
    for (const QColor& background : backgrounds)
      contrast = std::min(contrast, Contrast(colour, background));
    return contrast;
  };
  if (least(wanted) >= kReadableContrast) return wanted;
  // A colour keeps its hue and goes lighter or darker, toward the palette's own text; a grey
  // (the layout's black) is simply the palette's own text colour.
  if (wanted.hslSaturationF() > 0) {
    const double aim = std::max(kReadableContrast, std::min(kChosenContrast, least(own)));
    constexpr int kSteps = 64;
    const float from = wanted.lightnessF(), to = own.lightnessF();
    for (int step = 1; step <= kSteps; ++step) {
      const QColor shade = QColor::fromHslF(wanted.hslHueF(), wanted.hslSaturationF(),
                                            from + (to - from) * float(step) / kSteps);
      if (least(shade) >= aim) return shade;
    }
  }
  return own;
}

}  // namespace tarvelo::gui
