#include "gui/Info.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "gui/Icons.h"
#include "gui/OnScreen.h"
#include "gui/TextFit.h"

namespace tarvelo::gui {

namespace {

// The movie types of the Video tab, each with example films; the text is the program's own,
// its spelling ("variaty", "Pottter") included.
// clang-format off
const char* const kLines[] = {
      "         MOVIES",
      "         -------------",
      "Extreme movement/color",
      "---------------------------------------",
      "Few Movies will fall under this field, this field states that a movie has a very high movement and variaty of color's per screen shot, namely a room with lots of distinct objects that have a large spectrum of color's and have movement.",
      "",
      "Movie's like...",
      "A.I",
      "",
      "High action, Lots of color",
      "---------------------------------------",
      "Most of the movie's that you'll be converting will fall under this field. Try to look for lot's of camera movement and quick panning from one person to another and also lot's of body movement.",
      "",
      "Movie's like...",
      "Deep Blue Sea",
      "First Knight",
      "K-PAX",
      "Lord of the rings - The fellowship of the ring",
      "Predator 1",
      "SpiderMan - The Movie",
      "Star Ship Troopers",
      "StarTrek - Generations",
      "",
      "Med action, Story action",
      "--------------------------------------",
      "Movie's were the camera basically pan's smoothly on one person most of the time.",
      "",
      "Movie's like...",
      "Resident Evil",
      "",
      "Low action, Low movement",
      "-------------------------------------------",
      "Movie's were talking is the thing, nothing out of the ordinary happens.",
      "",
      "Movie's like...",
      "Harry Pottter - The Philosopher's Stone",
      "",
      "          CARTOONS",
      "          -------------------",
      "High detailed 3D animation",
      "------------------------------------------",
      "If you've seen Final Fantasy then you'll know what I'm talking about, If you haven't, Shame on you",
      "",
      "Movie's like...",
      "Final Fantasy - The spirit's within",
      "",
      "High movement 2D animation",
      "------------------------------------------",
      "Cartoon's were there is constant smooth body movement, even while the characters are talking to each other.",
      "",
      "Movie's like...",
      "Cowboy Bebop Eps. 1-26 + Movie",
      "Nadesico",
      "",
      "Med movement 2D animation",
      "------------------------------------------",
      "These are cartoon's that have less amounts of body movement and more in the scenes were you'll see Characters standing still and having an conversation",
      "",
      "Movie's like...",
      "DevilMan Ep1.",
      "",
      "NB!! Leave about +- 10Mb for a 700 Mb Movie and about +- 20MB for a 1400 Mb movie.",
};
// clang-format on

}  // namespace

InfoWindow::InfoWindow()
    : QDialog(nullptr, Qt::Window),
      memo_(new QPlainTextEdit(this)),
      ok_(new QPushButton("OK", this)) {
  setObjectName("FrmInfo");
  setWindowTitle("Tarvelo");
  setAccessibleName("Tarvelo: movie types");
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window still ends the program
  memo_->setObjectName("Memo1");
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setTabChangesFocus(true);  // Tab goes on to OK
  // Read, not typed into: the caret still moves, so that the arrows read line by line.
  memo_->setReadOnly(true);
  memo_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  memo_->setAccessibleName("Movie types and example films");
  ok_->setObjectName("BitBtn1");
  ok_->setIcon(CheckMarkIcon());
  ok_->resize(75, 25);
  ok_->setAutoDefault(true);                                  // Enter presses it, as Space does
  connect(ok_, &QPushButton::clicked, this, &QWidget::hide);  // as Escape does
  setTabOrder(memo_, ok_);
  resize(291, 279);
  move(375, 193);
  NarrowUntilTextsFit(*this);
}

void InfoWindow::ShowAndRewrite() {
  if (!isVisible()) KeepOnScreen(*this);
  show();
  raise();
  activateWindow();
  memo_->clear();
  for (const char* line : kLines) {
    // Each line goes at the end of the text, which leaves the caret and the view there.
    memo_->moveCursor(QTextCursor::End);
    if (line != kLines[0]) memo_->insertPlainText("\n");
    memo_->insertPlainText(QString::fromLatin1(line));
  }
  // The window is read from its first line.
  memo_->moveCursor(QTextCursor::Start);
  memo_->ensureCursorVisible();
  memo_->setFocus();
}

QString InfoWindow::Text() const { return memo_->toPlainText(); }

// The memo stays docked to the top edge at 233 pixels; OK keeps its distance to the right
// and bottom edges.
void InfoWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  memo_->setGeometry(0, 0, width(), 233);
  ok_->move(width() - 91, height() - 31);
}

}  // namespace tarvelo::gui
