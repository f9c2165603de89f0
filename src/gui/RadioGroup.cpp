#include "gui/RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <map>

namespace tarvelo::gui {

namespace {

// Only the group's checked button, or its first while none is checked, is a Tab stop; a click
// still gives any of them the focus.
void MarkTabStop(const QButtonGroup& group) {
  const QList<QAbstractButton*> buttons = group.buttons();
  QAbstractButton* stop = group.checkedButton();
  if (!stop && !buttons.isEmpty()) stop = buttons.first();
  for (QAbstractButton* button : buttons)
    button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

void GroupedRadioButton::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default: break;
  }
  QButtonGroup* own = group();
  if (!own || step == 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  const QList<QAbstractButton*> buttons = own->buttons();
  const qsizetype count = buttons.size();
  const qsizetype from = buttons.indexOf(this);
  for (qsizetype distance = 1; distance < count; ++distance) {
    QAbstractButton* next = buttons[((from + step * distance) % count + count) % count];
    if (next->isEnabled() && next->isVisible()) {
      next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      next->click();  // the user's choice, as a click is
      break;
    }
  }
  event->accept();
}

// The toolkit makes the button that takes the focus its group's Tab stop; here the checked
// button stays the stop.
void GroupedRadioButton::focusInEvent(QFocusEvent* event) {
  QRadioButton::focusInEvent(event);
  if (QButtonGroup* own = group()) MarkTabStop(*own);
}

// Tab and Shift+Tab leave the group as one control: none of its buttons is a stop on the way.
bool GroupedRadioButton::focusNextPrevChild(bool next) {
  QButtonGroup* own = group();
  if (!own) return QRadioButton::focusNextPrevChild(next);
  for (QAbstractButton* button : own->buttons()) button->setFocusPolicy(Qt::ClickFocus);
  const bool moved = QRadioButton::focusNextPrevChild(next);
  MarkTabStop(*own);
  return moved;
}

void FormRadioGroups(QWidget& root) {
  std::map<QWidget*, QButtonGroup*> groups;
  for (auto* button : root.findChildren<GroupedRadioButton*>()) {
    QButtonGroup*& group = groups[button->parentWidget()];
    if (!group) {
      group = new QButtonGroup(button->parentWidget());
      QObject::connect(group, &QButtonGroup::buttonToggled, group,
                       [group] { MarkTabStop(*group); });
    }
    group->addButton(button);
  }
  for (const auto& [parent, group] : groups) MarkTabStop(*group);
}

}  // namespace tarvelo::gui
