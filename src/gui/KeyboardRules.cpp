#include "gui/KeyboardRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tarvelo::gui {

namespace {

bool IsEnter(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

KeyboardRules::KeyboardRules(Window window) : w_(std::move(window)) {
  qApp->installEventFilter(this);
}

KeyboardRules::~KeyboardRules() { qApp->removeEventFilter(this); }

bool KeyboardRules::IsOwnWidget(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget && widget->window() == w_.window;
}

int KeyboardRules::PageForAccessKey(const QKeyEvent* key) const {
  int page;
  switch (key->key()) {
    case Qt::Key_C: page = 0; break;
    case Qt::Key_A: page = 1; break;
    case Qt::Key_V: page = 2; break;
    default: return -2;
  }
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const bool offered = w_.tabOffered(page);
  if (modifiers == Qt::AltModifier) return offered ? page : -1;
  if (modifiers == Qt::NoModifier && offered &&
      qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
    return page;
  return -2;
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);

  // In the About view Enter that no control took presses OK, unless the focus is in the About
  // text or on a button.
  if (watched == w_.window) {
    QWidget* focus = QApplication::focusWidget();
    if (type == QEvent::KeyPress && IsEnter(key) && w_.ok->isVisible() && focus != w_.aboutText() &&
        !qobject_cast<QAbstractButton*>(focus)) {
      w_.ok->click();
      return true;
    }
    return false;
  }
  if (watched != QApplication::focusWidget() || !IsOwnWidget(watched)) return false;

  if (const int page = PageForAccessKey(key); page != -2) {
    event->accept();  // keeps the key from the shortcuts of the tabs and of BtnCalculate
    if (type == QEvent::KeyPress && page >= 0) w_.choosePage(page);
    return true;
  }
  if (!IsEnter(key)) return false;

  // Enter on a push button presses it: the common controls' rule, which a button outside a
  // dialog does not follow by itself.
  if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled()) {
    event->accept();
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) button->click();
    return true;
  }
  if (type != QEvent::KeyPress) return false;

  // Enter in one of the three rate and time boxes runs Calculate; the key goes on.
  QWidget* box = QApplication::focusWidget();
  if (qobject_cast<QLineEdit*>(box) && qobject_cast<QComboBox*>(box->parentWidget()))
    box = box->parentWidget();
  const QString name = box->objectName();
  if (name == "EdtVidRate" || name == "SoundRate" || name == "EdtTime") w_.enterInRateBox();
  return false;
}

}  // namespace tarvelo::gui
