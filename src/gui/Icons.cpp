/*
 * Paints the program's pictures with QPainter instead of loading image files. The disc, sound,
 * film and info painters work from the size given, the last three on a grid of 32 units, and
 * PageIcon picks one by page and keeps the result in Qt's pixmap cache. CheckMarkIcon and AppIcon
 * build a new icon at each call from several pixmaps.
 */
#include "gui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace tarvelo::gui {

namespace {

QPixmap Blank(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined until filled; transparent lets the background show
  // around the shape.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A compact disc: silver rim, rainbow sheen and the hole.
void PaintDisc(QPainter& p, int size) {
  // One pixel in from each edge, so that the outline is not cut off.
  const QRectF r(1, 1, size - 2, size - 2);
  QConicalGradient sheen(r.center(), 45);
  sheen.setColorAt(0.0, QColor(220, 220, 235));
  sheen.setColorAt(0.2, QColor(160, 200, 255));
  sheen.setColorAt(0.4, QColor(240, 240, 200));
  sheen.setColorAt(0.6, QColor(255, 190, 220));
  sheen.setColorAt(0.8, QColor(190, 255, 210));
  // The same colour as at 0.0: the sheen closes its circle without a visible seam.
  sheen.setColorAt(1.0, QColor(220, 220, 235));
  p.setPen(QPen(QColor(90, 90, 110), 1));
  p.setBrush(sheen);
  p.drawEllipse(r);
  p.setBrush(QColor(245, 245, 245));
  // The radii follow the size: at 32 pixels the light hub is about 5.1 and the ring inside it 2.2.
  // Both lie over the sheen, so the hole is painted and not transparent.
  p.drawEllipse(r.center(), size * 0.16, size * 0.16);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(r.center(), size * 0.07, size * 0.07);
}

// A loudspeaker with two sound waves.
void PaintSound(QPainter& p, int size) {
  const double s = size / 32.0;
  QPainterPath speaker;
  speaker.moveTo(4 * s, 12 * s);
  speaker.lineTo(10 * s, 12 * s);
  speaker.lineTo(17 * s, 5 * s);
  speaker.lineTo(17 * s, 27 * s);
  speaker.lineTo(10 * s, 20 * s);
  speaker.lineTo(4 * s, 20 * s);
  speaker.closeSubpath();
  p.setPen(QPen(QColor(30, 40, 90), 1.2 * s));
  p.setBrush(QColor(70, 110, 200));
  p.drawPath(speaker);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(30, 40, 90), 2 * s, Qt::SolidLine, Qt::RoundCap));
  // Angles are in sixteenths of a degree: from -50 degrees through 100 to +50, an arc that bulges
  // to the right, away from the speaker.
  p.drawArc(QRectF(14 * s, 10 * s, 8 * s, 12 * s), -50 * 16, 100 * 16);
  p.drawArc(QRectF(14 * s, 5 * s, 14 * s, 22 * s), -50 * 16, 100 * 16);
}

// A strip of film with sprocket holes.
void PaintFilm(QPainter& p, int size) {
  const double s = size / 32.0;
  p.setPen(QPen(QColor(20, 20, 20), s));
  p.setBrush(QColor(45, 45, 50));
  p.drawRoundedRect(QRectF(3 * s, 2 * s, 26 * s, 28 * s), 2 * s, 2 * s);
  p.setBrush(QColor(120, 180, 240));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(9 * s, 5 * s, 14 * s, 10 * s));
  p.setBrush(QColor(240, 170, 80));
  p.drawRect(QRectF(9 * s, 17 * s, 14 * s, 10 * s));
  p.setBrush(QColor(235, 235, 235));
  // The holes start at 4 and step by 4.3, so the sixth runs from 25.5 to 28 and stays within the
  // film, which ends at 30.
  for (int i = 0; i < 6; ++i) {
    const double y = (4 + i * 4.3) * s;
    p.drawRect(QRectF(4.5 * s, y, 2.5 * s, 2.5 * s));
    p.drawRect(QRectF(25 * s, y, 2.5 * s, 2.5 * s));
  }
}

// An "i" in a blue disc, in the few flat colours of a 16-colour icon.
void PaintInfo(QPainter& p, int size) {
  const double s = size / 32.0;
  p.setPen(QPen(QColor(0, 0, 128), s));
  p.setBrush(QColor(0, 0, 255));
  p.drawEllipse(QRectF(2 * s, 2 * s, 28 * s, 28 * s));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(14 * s, 6.5 * s, 4 * s, 4 * s));
  p.drawRect(QRectF(14 * s, 13 * s, 4 * s, 12 * s));
}

// The points are fixed for the 18-pixel pixmap of CheckMarkIcon and do not scale; another size
// there needs other points here.
void PaintCheckMark(QPainter& p, const QColor& color) {
  QPainterPath tick;
  tick.moveTo(3, 9);
  tick.lineTo(7, 13.5);
  tick.lineTo(15, 4);
  p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
}

// The pictures of the tab pages, in the order of the tabs.
enum class CornerPicture { Disc, Sound, Film, Info };
constexpr CornerPicture kPagePictures[] = {CornerPicture::Disc, CornerPicture::Sound,
                                           CornerPicture::Film, CornerPicture::Info};

}  // namespace

// Each picture is painted once and shared by the four corners of its page (Qt's pixmap cache
// holds it; a pixmap copy shares its pixels).
QPixmap PageIcon(int page) {
  // The page is used as an index unchecked, so it must be 0 to 3.
  const CornerPicture picture = kPagePictures[page];
  // The cache is shared by the whole application, hence the prefix.
  const QString key = QStringLiteral("tarvelo-corner-%1").arg(static_cast<int>(picture));
  QPixmap pixmap;
  // The cache may drop a picture when it is full; it is then painted again below.
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = Blank(32);
  {
    // The inner block ends the painter before the pixmap is copied into the cache.
    QPainter p(&pixmap);
    // Smoothed edges would add blended shades to the flat colours of the info picture.
    p.setRenderHint(QPainter::Antialiasing, picture != CornerPicture::Info);
    switch (picture) {
      case CornerPicture::Disc: PaintDisc(p, 32); break;
      case CornerPicture::Sound: PaintSound(p, 32); break;
      case CornerPicture::Film: PaintFilm(p, 32); break;
      case CornerPicture::Info: PaintInfo(p, 32); break;
    }
  }
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QIcon CheckMarkIcon() {
  QIcon icon;
  for (const auto& [mode, color] : {std::pair{QIcon::Normal, QColor(0, 128, 0)},
                                    std::pair{QIcon::Disabled, QColor(160, 160, 160)}}) {
    QPixmap pixmap = Blank(18);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    PaintCheckMark(p, color);
    // Painting must be finished before the icon takes its copy.
    p.end();
    icon.addPixmap(pixmap, mode);
  }
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  // Painted anew for each size, not scaled from one, so the rim stays one pixel wide in all four.
  for (const int size : {16, 32, 48, 64}) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    PaintDisc(p, size);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tarvelo::gui
