// The Calculate command in the window: from the click on the button to all ten result texts
// shown on their widgets.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Calculate.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

namespace {

void BM_CalculateInTheWindow(benchmark::State& bench) {
  tarvelo::gui::MainWindow window;
  window.show();
  auto& s = window.Form().State();
  s.EdtVidRate.Text = "1500";
  s.SoundRate.Text = "128";
  auto* button = window.Control("Button1");
  auto* total = qobject_cast<QLineEdit*>(window.Control("Edit11"));
  int round = 0;
  for (auto _ : bench) {
    // A new time each round, so that every text really changes.
    s.EdtTime.Text = (++round % 2) ? "90" : "60";
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    benchmark::DoNotOptimize(total->text().size());
  }
}
BENCHMARK(BM_CalculateInTheWindow);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
