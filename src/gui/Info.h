#pragma once
// FrmInfo, the movie info window: explains the movie types with example films. It does not
// block the main window; OK and the close box hide it.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tarvelo::gui {

class InfoWindow : public QWidget {
  Q_OBJECT

 public:
  InfoWindow();

  // Shows the window in front and writes its whole text anew, scrolled to the end.
  void ShowAndRewrite();
  QString Text() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* memo_;
  QPushButton* ok_;
};

}  // namespace tarvelo::gui
