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

  // Says the sentence once the present event is handled, after those already asked for; or,
  // first, before them (where the sentence tells what the others are about).
  void Say(const QString& sentence, bool first = false);
  // What was said last; what the reader is told the object's name is.
  const QString& Said() const { return said_; }

 private:
  void SayNow();

  QStringList pending_;
  QString said_;
};

}  // namespace tarvelo::gui
