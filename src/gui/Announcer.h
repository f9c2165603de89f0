#pragma once
// What a screen reader says without the focus moving: the outcome of Calculate, the name of a
// page brought to the front.
//
// The toolkit has no call for it on Linux. Readers speak an object whose role is notification
// the moment it becomes showing, by its name, so the announcer is such an object: a widget of
// no size, whose name is the sentence and which is shown anew for each one. The sentences of
// one turn of the event loop are said together, in order, so that one does not cut off the
// other.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tarvelo::gui {

class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  // Says the sentence once the present event is handled, after those already asked for.
  void Say(const QString& sentence);
  // The page now in front, by its name: said first, once the present event is handled, if it is
  // not the page that was in front when last told (a page that came and went again within one
  // event, as when a check brings its own page back, is not said). The first call only tells.
  void PageInFront(const QString& page);
  // What was said last; what the reader is told the object's name is.
  const QString& Said() const { return said_; }

 private:
  void SayNow();

  void Schedule();

  QStringList pending_;
  QString said_;
  QString pageNow_, pageSaid_;
  bool told_ = false;  // of a page yet
  bool scheduled_ = false;
};

}  // namespace tarvelo::gui
