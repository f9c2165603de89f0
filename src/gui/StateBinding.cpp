#include "gui/StateBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Layout.h"
#include "gui/Text.h"

namespace tarvelo::gui {

StateBinding::StateBinding(TForm1& form, QTabWidget& pages, const ControlMap& controls)
    : form_(form), s_(form.State()), pages_(pages), controls_(controls) {
  for (int i = 0; i < 3; ++i) {
    auto& panel = controls_.As<QLabel>("StatusBar1.Panel" + std::to_string(i));
    Apply(&s_.StatusBar.Panels[i],
          [&panel, &text = s_.StatusBar.Panels[i]] { panel.setText(ToQt(text())); });
  }
  BindPages();
  BindPage(-1);
  s_.Subscribe([this](const Member& m) { OnWrite(m); });
}

void StateBinding::BindPage(int page) {
  const auto on = [page](const char* name) { return layout::PageOf(name) == page; };
  for (TComboBox* box : s_.Controls<TComboBox>())
    if (on(box->Name)) BindCombo(*box);
  for (TEdit* box : s_.Controls<TEdit>())
    if (on(box->Name)) BindEdit(*box);
  for (TCheckBox* box : s_.Controls<TCheckBox>())
    if (on(box->Name)) BindCheckBox(*box);
  for (TRadioButton* button : s_.Controls<TRadioButton>())
    if (on(button->Name)) BindRadio(*button);
  for (TLabel* label : s_.Controls<TLabel>())
    if (on(label->Name)) BindCaption(*label);
  for (TButton* button : s_.Controls<TButton>()) {
    if (!on(button->Name)) continue;
    BindVisible(button->Visible, controls_.As<QWidget>(button->Name));
    BindLeft(button->Left, controls_.As<QWidget>(button->Name));
  }
  // Show the state as it stands for what was bound now; every write is followed from then on.
  for (const Member* m : std::exchange(fresh_, {})) appliers_.at(m)();
}

void StateBinding::OnWrite(const Member& m) {
  const auto it = appliers_.find(&m);
  if (it != appliers_.end()) it->second();
}

void StateBinding::Apply(const Member* m, std::function<void()> apply) {
  appliers_.emplace(m, std::move(apply));
  fresh_.push_back(m);
}

void StateBinding::BindCombo(TComboBox& box) {
  auto* combo = &controls_.As<QComboBox>(box.Name);
  Apply(&box.Text, [combo, &box] {
    const QString text = ToQt(box.Text());
    if (combo->currentText() == text) return;  // the user's own typing: keep the cursor
    const QSignalBlocker block(combo);
    combo->setEditText(text);
  });
  Apply(&box.Items, [combo, &box] {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& item : box.Items()) combo->addItem(ToQt(item));
    combo->setCurrentIndex(-1);
    combo->setEditText(ToQt(box.Text()));  // replacing the list keeps the text
  });
  Apply(&box.Enabled, [combo, &box] { combo->setEnabled(box.Enabled()); });
  const bool rateBox = &box == &s_.CmbQuantizerRate || &box == &s_.EdtVidRate;
  BindVisible(box.Visible, *combo,
              rateBox ? std::function<void()>([this] { TieRateLabel(); }) : nullptr);
  if (&box == &s_.CmbQuantizerRate) BindLeft(s_.CmbQuantizerRate.Left, *combo);
  connect(combo, &QComboBox::editTextChanged, this,
          [this, &box](const QString& text) { form_.UserTyped(box, FromQt(text)); });
}

void StateBinding::BindEdit(TEdit& box) {
  auto* edit = &controls_.As<QLineEdit>(box.Name);
  Apply(&box.Text, [edit, &box] {
    const QString text = ToQt(box.Text());
    if (edit->text() == text) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
    edit->setCursorPosition(0);  // a long line shows its beginning
  });
  Apply(&box.Enabled, [edit, &box] { edit->setEnabled(box.Enabled()); });
  // Any change that reaches the widget unblocked is the user's, undo and paste included.
  connect(edit, &QLineEdit::textChanged, this,
          [this, &box](const QString& text) { form_.UserTyped(box, FromQt(text)); });
}

// A check box or radio button: the widget has already changed its own mark when the user's
// click arrives; it goes back to the state's mark, and the state's write (with its reaction)
// then sets it.
template <class Mark, class Button>
void StateBinding::BindMark(Mark& mark, Button* button, std::function<void()> userClick) {
  Apply(&mark, [button, &mark] {
    const QSignalBlocker block(button);
    button->setChecked(mark());
  });
  connect(button, &Button::clicked, this, [&mark, button, userClick = std::move(userClick)] {
    {
      const QSignalBlocker block(button);
      button->setChecked(mark());
    }
    userClick();
  });
}

void StateBinding::BindCheckBox(TCheckBox& box) {
  BindMark(box.Checked, &controls_.As<QCheckBox>(box.Name),
           [this, &box] { form_.UserClicked(box); });
}

void StateBinding::BindRadio(TRadioButton& button) {
  BindMark(button.Checked, &controls_.As<QRadioButton>(button.Name),
           [this, &button] { form_.UserChose(button); });
}

void StateBinding::BindVisible(Value<bool>& visible, QWidget& widget, std::function<void()> after) {
  Apply(&visible, [&widget, &visible, after = std::move(after)] {
    widget.setVisible(visible());
    if (after) after();
  });
}

void StateBinding::TieRateLabel() {
  const char* shown = s_.CmbQuantizerRate.Visible() ? s_.CmbQuantizerRate.Name : s_.EdtVidRate.Name;
  controls_.As<QLabel>(s_.LabVidRate.Name).setBuddy(&controls_.As<QWidget>(shown));
}

void StateBinding::BindLeft(Value<int>& left, QWidget& widget) {
  Apply(&left, [&widget, &left] { widget.move(left(), widget.y()); });
}

void StateBinding::BindCaption(TLabel& label) {
  auto* widget = &controls_.As<QLabel>(label.Name);
  Apply(&label.Caption, [widget, &label] {
    widget->setText(ToQt(label.Caption()));
    widget->adjustSize();  // a label grows with its caption
  });
}

// The page control: the tabs offered and the page in front follow the state; the user's change
// of tab is forwarded as the page-change event. A withdrawn tab is taken off the tab row, not
// merely hidden, so that no key, wheel or screen reader can reach it; its page stays with the
// page control and comes back at its place among the offered tabs.
void StateBinding::BindPages() {
  for (int page = 0; page < TCalcState::kPageCount; ++page) {
    sheets_[page] = pages_.widget(page);
    captions_[page] = pages_.tabText(page);
    Apply(&s_.Sheet(page).TabVisible, [this] { ShowPages(); });
  }
  Apply(&s_.Pages.ActivePageIndex, [this] { ShowPages(); });
  connect(&pages_, &QTabWidget::currentChanged, this, [this](int index) {
    const auto it = std::find(std::begin(sheets_), std::end(sheets_), pages_.widget(index));
    if (it != std::end(sheets_)) form_.UserChosePage(int(it - std::begin(sheets_)));
  });
}

void StateBinding::ShowPages() {
  const QSignalBlocker block(pages_);
  int at = 0;  // the place of the next offered tab on the row
  for (int page = 0; page < TCalcState::kPageCount; ++page) {
    const int index = pages_.indexOf(sheets_[page]);
    if (s_.Sheet(page).TabVisible()) {
      if (index < 0) pages_.insertTab(at, sheets_[page], captions_[page]);
      ++at;
    } else if (index >= 0) {
      pages_.removeTab(index);
    }
  }
  // A page asked for while its tab is withdrawn cannot come to the front; the one in front
  // stays until its tab is offered again.
  const int page = s_.Pages.ActivePageIndex();
  if (page >= 0 && page < TCalcState::kPageCount && pages_.indexOf(sheets_[page]) >= 0)
    pages_.setCurrentWidget(sheets_[page]);
}

}  // namespace tarvelo::gui
