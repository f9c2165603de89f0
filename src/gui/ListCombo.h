#pragma once
// The window's combo box: editable, with no completer (texts stay exactly as typed) and an
// Enter that adds nothing to the list; its list, as it drops down, is at least as wide as its
// widest text, so that a text longer than the box (the layout's Variable Bitrate Mode box is
// 105 pixels wide for "1-Pass Quality-based") shows whole in the list.

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace tarvelo::gui {

class ListCombo : public QComboBox {
 public:
  // Editable as setEditable(true) makes a box, less two things it builds at once that this box
  // has no use for before its list drops down: the list's frame, built when first shown, and a
  // completer of its own, which the box gives up at once. The box takes no completer when its
  // line edit comes with one; the line edit is given a shared one, and the box is then left
  // with none.
  explicit ListCombo(QWidget* parent) : QComboBox(parent) {
    static QPointer<QCompleter> shared;
    if (!shared) shared = new QCompleter(qApp);
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(shared);
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
  }

  void showPopup() override {
    QAbstractItemView* list = view();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // as an editable box's list
    const int scrollBar =
        count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
    QComboBox::showPopup();
  }
};

}  // namespace tarvelo::gui
