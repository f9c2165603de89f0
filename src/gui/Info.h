#pragma once
// FrmInfo, the movie info window: explains the movie types with example films. It does not
// block the main window; OK, Escape and the close box hide it. A screen reader meets a dialog
// named for what it explains, and its text read-only from the top, line by line.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvelo::gui {

class InfoWindow : public QDialog {
  Q_OBJECT

 public:
  InfoWindow();

  // Shows the window in front and writes its whole text anew, with the caret and the view at
  // its start.
  void ShowAndRewrite();
  QString Text() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* memo_;
  QPushButton* ok_;
};

}  // namespace tarvelo::gui
