// How well each font family fits the window's layout, for choosing the font the package
// depends on. For each family: how many controls' texts do not fit at 11 pixels, the size and
// width (in % of the face's own) that the window narrows it to, and the width of the labels'
// captions against their widths in the layout (drawn for "MS Sans Serif"; 1.00 is as wide,
// above is wider).
//   QT_QPA_PLATFORM=offscreen build-release/bench/font_fit [FAMILY...]   (default: every family)

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <cstdio>

#include "core/Layout.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"
#include "gui/TextFit.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");  // the look without its font keeper
  QStringList families = app.arguments().mid(1);
  if (families.isEmpty()) families = QFontDatabase::families();
  std::printf("%-28s %8s %7s %7s  %s\n", "family", "misfits", "px/%", "width", "misfits at 11 px");
  for (const QString& family : families) {
    QFont font = tarvelo::gui::LookFont();
    font.setFamilies({family});
    QApplication::setFont(font);
    tarvelo::gui::MainWindow window;
    const QStringList misfits = tarvelo::gui::TextsThatDoNotFit(window);
    double drawn = 0, designed = 0;
    for (const auto& row : tarvelo::layout::MainWindowLayout())
      if (row.kind == tarvelo::layout::Kind::Label) {
        drawn += window.ControlAs<QLabel>(row.name).sizeHint().width();
        designed += row.w;
      }
    tarvelo::gui::NarrowUntilTextsFit(window);
    std::printf("%-28s %8lld %3d/%-3d %7.2f  %s\n", qPrintable(family), (long long)misfits.size(),
                window.font().pixelSize(), window.font().stretch(), drawn / designed,
                qPrintable(misfits.join(" | ")));
  }
  return 0;
}
