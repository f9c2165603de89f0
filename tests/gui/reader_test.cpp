// What a screen reader is told: the outcome of Calculate by every route and the page brought to
// the front, said without the focus moving.

#include <QtTest>

#include "WindowFixture.h"
#include "gui/Look.h"

class ReaderTest : public QObject, tarvelo::gui::test::WindowFixture {
  Q_OBJECT

  // What the window says once the present event is handled.
  QString Said() {
    QCoreApplication::processEvents();
    return window->Announced();
  }

 private slots:
  void initTestCase() { tarvelo::gui::ApplyLook(*qApp); }
  void init() { QVERIFY(Open()); }
  void cleanup() { Close(); }

  void calculateIsHeardByEveryRoute_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("the button") << "button";
    QTest::newRow("the Audio tab") << "tab";
  }
  void calculateIsHeardByEveryRoute() {
    QFETCH(QString, route);
    const QString results =
        "Total Size = 1114 Mb, Cd Size 1063 Mb. DivX MPEG-5.00 Pro = 1024 Mb, MPEG Layer-3 = 90 Mb.";
    FillExample();
    QCOMPARE(Said(), QString());
    if (route == "enter") {
      Key(Qt::Key_Return);
      QCOMPARE(Said(), results);
    } else if (route == "button") {
      QTest::mouseClick(Get<QWidget>("Button1"), Qt::LeftButton);
      QCOMPARE(Said(), results);
    } else {
      ClickTab("&Audio");
      QCOMPARE(Said(), "Audio page. " + results);
    }
  }
};

QTEST_MAIN(ReaderTest)
#include "reader_test.moc"
