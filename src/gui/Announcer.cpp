#include "gui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

namespace tarvelo::gui {

namespace {

// The announcer as the accessibility bus sees it: a notification named by its sentence.
class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const Announcer*>(widget())->Said();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AccessibleOf(const QString& className, QObject* object) {
  if (className == QLatin1String("tarvelo::gui::Announcer"))
    if (auto* announcer = qobject_cast<Announcer*>(object))
      return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool installed = (QAccessible::installFactory(AccessibleOf), true);
  (void)installed;
  setObjectName("Announcer");
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
}

void Announcer::Say(const QString& sentence, bool first) {
  if (sentence.isEmpty()) return;
  if (pending_.isEmpty()) QTimer::singleShot(0, this, &Announcer::SayNow);
  pending_.insert(first ? 0 : pending_.size(), sentence);
}

void Announcer::SayNow() {
  if (pending_.isEmpty()) return;
  said_ = pending_.join(' ');
  pending_.clear();
  if (!QAccessible::isActive()) return;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  // A reader speaks a notification when it becomes showing; it is hidden and shown again.
  QAccessibleEvent hidden(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hidden);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace tarvelo::gui
