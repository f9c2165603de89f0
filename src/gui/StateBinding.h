#pragma once
// The binding between TCalcState and the widgets, both ways.
//
// A write to a state member is shown at once on its widget, with the widget's signals blocked
// so that the change does not come back as the user's. A signal that arrives unblocked is the
// user's: it is written to the state and the control's handler runs, through TForm1.
//
// A control not built yet has nothing to show; the state holds its values, and the control
// shows them when its page is built and bound (PageBuilder).

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Calculate.h"
#include "gui/ControlMap.h"

class QComboBox;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace tarvelo::gui {

class StateBinding : public QObject {
 public:
  // Binds the page control, the status bar and the rest of the window's frame (page -1).
  StateBinding(TForm1& form, QTabWidget& pages, const ControlMap& controls);

  // Binds the controls of a page just built, once, which then show the state's values.
  void BindPage(int page);

 private:
  void OnWrite(const Member& m);
  void Apply(const Member* m, std::function<void()> apply);
  void BindCombo(TComboBox& box);
  void BindEdit(TEdit& box);
  template <class Mark, class Button>
  void BindMark(Mark& mark, Button* button, std::function<void()> userClick);
  void BindCheckBox(TCheckBox& box);
  void BindRadio(TRadioButton& button);
  // Shows or hides the widget; then runs `after`, if any.
  void BindVisible(Value<bool>& visible, QWidget& widget, std::function<void()> after = {});
  // The caption "Video Rate:" or "Quantizer" names for screen readers whichever of the two boxes
  // stands in its place.
  void TieRateLabel();
  void BindLeft(Value<int>& left, QWidget& widget);
  void BindCaption(TLabel& label);
  void BindPages();
  void ShowPages();

  TForm1& form_;
  TCalcState& s_;
  QTabWidget& pages_;
  const ControlMap& controls_;
  std::unordered_map<const Member*, std::function<void()>> appliers_;
  std::vector<const Member*> fresh_;  // bound since the state was last shown
  // The pages and their tab captions, offered or not.
  QWidget* sheets_[TCalcState::kPageCount] = {};
  QString captions_[TCalcState::kPageCount];
};

}  // namespace tarvelo::gui
