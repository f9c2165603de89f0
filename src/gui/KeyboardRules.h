#pragma once
// The main window's keyboard rules that the toolkit does not keep by itself:
//   - Alt with C, A or V chooses that tab, also when it is already in front; so does the plain
//     letter while the focus is on a button, check box or radio button. The letter of a
//     withdrawn tab does nothing, and the page control takes the letter C before the
//     Calculate button, whose caption has the same letter.
//   - Enter on a push button presses it, as Space does.
//   - Enter in the video rate, sound rate or play time box runs Calculate; the key goes on.
//   - In the About view Enter presses OK, unless the focus is in the About text or on a button.
// The rules see every key of the window before its controls do.

#include <QObject>
#include <functional>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace tarvelo::gui {

class KeyboardRules : public QObject {
 public:
  // What the rules ask of the window and do through it.
  struct Window {
    QWidget* window;
    QPushButton* ok;                            // BitBtn1, shown in the About view
    std::function<const QWidget*()> aboutText;  // RichEdit1 once built, else nullptr
    std::function<bool(int page)> tabOffered;
    std::function<void(int page)> choosePage;  // the user's choice of a tab
    std::function<void()> enterInRateBox;      // the key-down reaction to Enter
  };
  explicit KeyboardRules(Window window);
  ~KeyboardRules() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int PageForAccessKey(const QKeyEvent* key) const;  // -1: a withdrawn tab; -2: no access key
  bool IsOwnWidget(QObject* object) const;

  Window w_;
};

}  // namespace tarvelo::gui
