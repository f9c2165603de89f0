/*
 * Collects the sentences and page changes of one event and says them together in a later turn of
 * the event loop. Say and PageInFront only record and schedule; SayNow puts a new page's name
 * first, joins the rest into said_ and raises the accessibility events, on which a reader asks
 * AnnouncerAccessible for the name.
 */
#include "gui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <utility>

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
  // Null for another class leaves it to the other factories and Qt's own interfaces.
  if (className == QLatin1String("tarvelo::gui::Announcer"))
    if (auto* announcer = qobject_cast<Announcer*>(object))
      return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  // The static is initialised once per process, so a second announcer does not install the factory
  // again.
  static const bool installed = (QAccessible::installFactory(AccessibleOf), true);
  (void)installed;
  setObjectName("Announcer");
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
}

void Announcer::Schedule() {
  // One timer serves the whole batch: until SayNow clears scheduled_, further calls start none.
  if (!scheduled_) QTimer::singleShot(0, this, &Announcer::SayNow);
  scheduled_ = true;
}

void Announcer::Say(const QString& sentence) {
  if (sentence.isEmpty()) return;
  pending_ << sentence;
  Schedule();
}

void Announcer::PageInFront(const QString& page) {
  pageNow_ = page;
  if (!std::exchange(told_, true)) {
    pageSaid_ = page;
    return;
  }
  Schedule();
}

void Announcer::SayNow() {
  scheduled_ = false;
  if (pageNow_ != pageSaid_) {
    pending_.prepend(pageNow_ + " page.");
    pageSaid_ = pageNow_;
  }
  if (pending_.isEmpty()) return;
  // Set before the events, since readers fetch the name in answer to them. "Saved." with a new
  // page Disc gives "Disc page. Saved."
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
