#pragma once
// A combo box whose list, as it drops down, is at least as wide as its widest text, so that a
// text longer than the box (the layout's Variable Bitrate Mode box is 105 pixels wide for
// "1-Pass Quality-based") shows whole in the list.

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>

namespace tarvelo::gui {

class ListCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    QAbstractItemView* list = view();
    const int scrollBar =
        count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
    QComboBox::showPopup();
  }
};

}  // namespace tarvelo::gui
