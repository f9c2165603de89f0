#include "gui/Look.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace tarvelo::gui {

void ApplyLook(QApplication& app) {
  app.setStyle(QStyleFactory::create("Fusion"));
  app.setPalette(app.style()->standardPalette());
  QFont font("Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setFamilies({"Liberation Sans", "DejaVu Sans", "Arial"});
  font.setPixelSize(11);
  app.setFont(font);
}

}  // namespace tarvelo::gui
