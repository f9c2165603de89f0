// The desktop's text size: the scale that a desktop font asks for, and the window at twice the
// size on a screen smaller than it (run at QT_SCALE_FACTOR=2 on the offscreen platform's 800 x
// 600 pixels, 400 x 300 for the window): it stays on the screen, every control and the status
// bar can be scrolled into view, and every text still fits its control.

#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "WindowFixture.h"
#include "core/Layout.h"
#include "gui/Look.h"
#include "gui/TextFit.h"
#include "gui/TextSize.h"

class ScreenTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  void theDesktopsTextSizeGivesTheScale_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("scale");  // 0: none
    QTest::newRow("9 pt, the toolkit's own") << 9.0 << 0 << 0.0;
    QTest::newRow("11 pt, a desktop's normal text") << 11.0 << 0 << 0.0;
    QTest::newRow("12 pt") << 12.0 << 0 << 1.25;
    QTest::newRow("20 pt") << 20.0 << 0 << 2.0;
    QTest::newRow("40 pixels") << 0.0 << 40 << 3.0;
  }
  void theDesktopsTextSizeGivesTheScale() {
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(double, scale);
    QFont font;
    if (pixels > 0)
      font.setPixelSize(pixels);
    else
      font.setPointSizeF(points);
    const std::optional<double> got = tarvelo::gui::DesktopTextScale(font, 96);
    QCOMPARE(got.value_or(0), scale);
  }

  void aWindowLargerThanTheScreenScrollsToEveryControl() {
    if (window->devicePixelRatio() < 2) QSKIP("needs QT_SCALE_FACTOR=2");
    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->geometry()),
             qPrintable(QString("%1 x %2 at %3, %4 on %5 x %6")
                            .arg(window->width())
                            .arg(window->height())
                            .arg(window->x())
                            .arg(window->y())
                            .arg(available.width())
                            .arg(available.height())));
    auto* view = window->findChild<QScrollArea*>("Form1.Scroll");
    QVERIFY(view);
    const auto reachable = [&](QWidget* w) {
      view->ensureWidgetVisible(w, 0, 0);
      const QRect shown(w->mapTo(view->viewport(), QPoint(0, 0)), w->size());
      return view->viewport()->rect().intersects(shown);
    };
    QVERIFY(reachable(Get("StatusBar1")));
    for (const tarvelo::layout::ControlRow& row : tarvelo::layout::MainWindowLayout()) {
      QWidget* w = window->Control(row.name);
      if (w && w->isVisible() && w->window() == window.get()) QVERIFY2(reachable(w), row.name);
    }
    QVERIFY2(tarvelo::gui::TextsThatDoNotFit(*window).isEmpty(),
             qPrintable(tarvelo::gui::TextsThatDoNotFit(*window).join("\n")));
  }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
