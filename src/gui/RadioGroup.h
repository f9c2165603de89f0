#pragma once
// Radio buttons with one parent form one group, for the mark and for the keyboard alike, as
// dialog boxes treat them: Tab stops at a group once, at its checked button (its first button
// while none is checked), and the arrow keys move to the next or previous button of the same
// group, round its ends, and choose it. Tab leaves the group from whichever of its buttons has
// the focus, also one that code has just unchecked. Buttons of a group inside another group's box
// stay out of it.

#include <QRadioButton>

class QButtonGroup;

namespace tarvelo::gui {

class GroupedRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
};

// Gathers the grouped radio buttons under `root` into one exclusive group per parent.
void FormRadioGroups(QWidget& root);

}  // namespace tarvelo::gui
