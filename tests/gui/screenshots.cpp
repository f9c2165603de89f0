// Renders each page of the main window, the fit dialog and the movie info window to a PNG:
// calculate.png, fit.png, accuracy.png, audio.png, video.png, about.png, info.png, in the folder
// given (default: the current one); with a palette given as a qt6ct colour scheme
// (tests/gui/palettes/), as a desktop would set it.
//   QT_QPA_PLATFORM=offscreen build/tests/gui/tarvelo_screenshots [FOLDER [SCHEME]]

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "SchemePalette.h"
#include "core/CalcFiles.h"
#include "core/Calculate.h"
#include "core/Headless.h"
#include "gui/AccuracyView.h"
#include "gui/Info.h"
#include "gui/Look.h"
#include "gui/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tarvelo::gui::ApplyLook(app);
  const QDir folder(argc > 1 ? argv[1] : ".");
  if (argc > 2) {
    const auto palette = tarvelo::gui::test::SchemePalette(argv[2]);
    if (!palette) {
      std::fprintf(stderr, "%s is not a colour scheme\n", argv[2]);
      return 1;
    }
    QApplication::setPalette(*palette);
  }
  QDir().mkpath(folder.path());

  tarvelo::gui::MainWindow window;
  window.show();
  tarvelo::TForm1& form = window.Form();
  auto& s = form.State();
  // A finished calculation, so that the results show.
  s.EdtVidRate.Text = "1500";
  s.SoundRate.Text = "128";
  s.EdtTime.Text = "90";
  form.RunEvent(&tarvelo::TForm1::BtnCalculateClick);

  auto shoot = [&](const char* file, QWidget& shown) {
    QApplication::processEvents();
    const QString path = folder.filePath(file);
    if (!shown.grab().save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
  };
  shoot("calculate.png", window);
  // Tools, Fit to Disc as it opens over that calculation.
  window.SetDialogSeam([&](QDialog& dialog) {
    dialog.show();
    shoot("fit.png", dialog);
    return int(QDialog::Rejected);
  });
  window.findChild<QAction*>("FitToDisc1")->trigger();
  // Tools, Accuracy of Finished Files over a folder of four finished calculations.
  QTemporaryDir finished;
  const char* const kFinished[][3] = {{"Deep Blue Sea", "1500", "702"},
                                      {"K-PAX", "1200", "590.4MB"},
                                      {"Resident Evil", "900", "455 MiB"},
                                      {"Unfinished", "1000", ""}};
  for (const auto& [name, rate, actual] : kFinished) {
    tarvelo::Calculation c;
    c.form.State().EdtVidRate.Text = rate;
    c.form.State().SoundRate.Text = "128";
    c.form.State().EdtTime.Text = "100";
    c.form.State().EdtActSize.Text = actual;
    tarvelo::SaveCalcFile(c.form.State(), finished.filePath(QString(name) + ".Tvl").toStdString());
  }
  window.findChild<QAction*>("Accuracy1")->trigger();
  auto* accuracy = window.findChild<tarvelo::gui::AccuracyView*>();
  accuracy->ShowFolder(finished.path());
  shoot("accuracy.png", *accuracy);
  accuracy->hide();
  s.Pages.ActivePageIndex = 1;
  shoot("audio.png", window);
  s.Pages.ActivePageIndex = 2;
  shoot("video.png", window);
  form.RunEvent(&tarvelo::TForm1::About1Click);
  shoot("about.png", window);
  form.RunEvent(&tarvelo::TForm1::MovieInfoClick);
  shoot("info.png", *window.Info());
  return 0;
}
