#include "gui/TextFit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace tarvelo::gui {

namespace {

// A caption as drawn: "&&" shows one ampersand, a single one only underlines the next letter.
QString Shown(QString caption) {
  caption.replace("&&", QString(QChar(0xE000)));
  caption.remove('&');
  return caption.replace(QChar(0xE000), '&');
}

// How far a text drawn from a point reaches to its right: to the end of its ink, not of its
// last letter's advance, which may leave blank space that nobody sees cut.
int Reach(const QWidget& w, const QString& text) {
  return text.isEmpty() ? 0 : w.fontMetrics().tightBoundingRect(text).right() + 1;
}

// Where a label at its place may reach: its container's edge, or the nearest control to its
// right that shares some of its rows.
int LabelRoom(const QLabel& label) {
  const QWidget& parent = *label.parentWidget();
  int right = parent.contentsRect().right() + 1;
  for (const QObject* object : parent.children()) {
    const auto* other = qobject_cast<const QWidget*>(object);
    if (!other || other == &label || other->isWindow() || other->isHidden()) continue;
    const QRect g = other->geometry();
    if (g.left() > label.x() && g.top() < label.geometry().bottom() && g.bottom() > label.y())
      right = std::min(right, g.left());
  }
  return right - label.x();
}

// The room inside an edit box for its text: its width less its frame. The box keeps 2 blank
// pixels on each side of its text, which a text may take: it is then moved by as much, so
// that its end shows (the layout's RC Average box, 49 pixels wide, shows "2000" so, in every
// font of its size).
int EditRoom(const QLineEdit& edit) {
  const QMargins margins = edit.textMargins();
  const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  return edit.width() - 2 * frame - margins.left() - margins.right();
}

// Each text of the control that does not fit, as "'text' width > room".
QStringList Misfits(const QWidget& w) {
  QStringList misfits;
  const auto check = [&](const QString& text, int width, int room) {
    if (width > room) misfits << QString("'%1' %2 > %3").arg(text).arg(width).arg(room);
  };
  if (const auto* label = qobject_cast<const QLabel*>(&w)) {
    if (label->text().isEmpty() || label->wordWrap()) return misfits;
    const QString text = Shown(label->text());
    const int margins =
        2 * label->frameWidth() + std::max(label->indent(), 0) + 2 * label->margin();
    check(text, Reach(w, text) + margins,
          qobject_cast<const QStatusBar*>(w.parentWidget()) ? label->width() : LabelRoom(*label));
  } else if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
    const QString text = Shown(button->text());
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    check(text, Reach(w, text) + icon,
          w.width() - 2 * w.style()->pixelMetric(QStyle::PM_ButtonMargin));
  } else if (const auto* box = qobject_cast<const QAbstractButton*>(&w);
             box && !box->text().isEmpty()) {
    QStyleOptionButton option;
    option.initFrom(box);
    const bool radio = qobject_cast<const QRadioButton*>(box);
    const QRect contents = w.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
    const QString text = Shown(box->text());
    check(text, Reach(w, text), contents.width());
  } else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
    const QString text = Shown(group->title());
    if (!text.isEmpty()) check(text, Reach(w, text) + 8, w.width());
  } else if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
    const int room = EditRoom(*edit);
    check(edit->text(), Reach(w, edit->text()), room);
  } else if (const auto* tabs = qobject_cast<const QTabBar*>(&w)) {
    check("the tab row", tabs->sizeHint().width(), tabs->parentWidget()->width());
  }
  return misfits;
}

}  // namespace

QStringList TextsThatDoNotFit(const QWidget& window) {
  QStringList names;
  for (const QWidget* w : window.findChildren<const QWidget*>()) {
    if (w->isWindow() || w->property(kReaderOnly).toBool()) continue;
    const QString name =
        w->objectName().isEmpty() ? w->parentWidget()->objectName() : w->objectName();
    for (const QString& misfit : Misfits(*w)) names << name + ": " + misfit;
  }
  return names;
}

bool NarrowUntilTextsFit(QWidget& window) {
  if (TextsThatDoNotFit(window).isEmpty()) return true;
  // Narrower letters first, as a condensed face would have them, so that the text keeps its
  // height; then a pixel smaller at a time.
  const QFont wanted = window.font();
  for (int pixels = wanted.pixelSize(); pixels >= 8; --pixels)
    for (const int stretch : {100, 95, 90, 85}) {
      if (pixels == wanted.pixelSize() && stretch == 100) continue;
      QFont font = wanted;
      font.setPixelSize(pixels);
      font.setStretch(stretch);
      window.setFont(font);
      for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->text().isEmpty() && !qobject_cast<QStatusBar*>(label->parentWidget()))
          label->adjustSize();
      if (TextsThatDoNotFit(window).isEmpty()) return true;
    }
  return false;
}

}  // namespace tarvelo::gui
