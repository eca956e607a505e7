// Jack, Queen and King: a framed bust, mirrored head to foot like a real
// court card so it reads the same from either side of the table.
#include "table/cards32/art.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace cards32 {
namespace {

// The frame leaves the corner indices free.
const QRectF kFrame(14.5, 11.5, 42, 73);
// Bust coordinates: the upper half of the frame, 42 x 36.5, centre line x 21.
constexpr qreal kHalfWidth = 42;
constexpr qreal kHalfHeight = 36.5;

const QColor kGold(0xE2, 0xAE, 0x2F);
const QColor kSkin(0xF6, 0xD5, 0xAE);
const QColor kLine(0x2A, 0x20, 0x18);
const QColor kHair(0x6E, 0x42, 0x20);
const QColor kSilver(0xC3, 0xC9, 0xD1);
const QColor kLeaf(0x2E, 0x7D, 0x32);

QColor Tint(int rank) {
  switch (rank) {
    case 10: return QColor(0xE2, 0xEC, 0xF8);  // Jack: pale sky
    case 11: return QColor(0xF8, 0xE4, 0xEE);  // Queen: pale rose
    default: return QColor(0xFB, 0xEF, 0xCB);  // King: pale gold
  }
}

void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, qreal outline = 0.6) {
  p.setBrush(fill);
  p.setPen(outline > 0 ? QPen(kLine, outline) : QPen(Qt::NoPen));
  p.drawPath(path);
}

void Ellipse(QPainter& p, QRectF r, const QColor& fill, qreal outline = 0.6) {
  QPainterPath path;
  path.addEllipse(r);
  Shape(p, path, fill, outline);
}

void Dot(QPainter& p, QPointF c, qreal radius, const QColor& fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(c, radius, radius);
}

QPainterPath Robe() {
  QPainterPath robe;
  robe.moveTo(2, kHalfHeight + 1);
  robe.lineTo(2, 33);
  robe.cubicTo(2, 27, 7, 24, 13, 23);
  robe.lineTo(29, 23);
  robe.cubicTo(35, 24, 40, 27, 40, 33);
  robe.lineTo(40, kHalfHeight + 1);
  robe.closeSubpath();
  return robe;
}

void Face(QPainter& p, QRectF head, bool smile) {
  QPainterPath neck;
  neck.addRect(QRectF(18.6, head.bottom() - 3, 4.8, 5));
  Shape(p, neck, kSkin);
  Ellipse(p, head, kSkin);
  const qreal eyes = head.top() + head.height() * 0.43;
  Dot(p, QPointF(19.1, eyes), 0.7, kLine);
  Dot(p, QPointF(22.9, eyes), 0.7, kLine);
  if (smile) {
    p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 0.7));
    p.setBrush(Qt::NoBrush);
    const qreal mouth = head.top() + head.height() * 0.74;
    QPainterPath lips;
    lips.moveTo(19.6, mouth);
    lips.quadTo(21, mouth + 1, 22.4, mouth);
    p.drawPath(lips);
  }
}

void King(QPainter& p, const QColor& ink) {
  Shape(p, Robe(), ink);
  // Gold clasp down the robe and an ermine collar over the shoulders.
  QPainterPath clasp;
  clasp.addRect(QRectF(19.4, 25, 3.2, 13));
  Shape(p, clasp, kGold, 0.5);
  QPainterPath collar;
  collar.moveTo(9.5, 24.5);
  collar.cubicTo(12, 21.5, 30, 21.5, 32.5, 24.5);
  collar.cubicTo(30, 28.5, 12, 28.5, 9.5, 24.5);
  Shape(p, collar, Qt::white);
  for (QPointF c : {QPointF(13.5, 24.8), QPointF(17.5, 25.8), QPointF(24.5, 25.8),
                    QPointF(28.5, 24.8)})
    Dot(p, c, 0.6, kLine);

  const QRectF head(15.5, 8.5, 11, 13);
  Face(p, head, false);
  // Full beard and moustache.
  QPainterPath beard;
  beard.moveTo(15.6, 15);
  beard.cubicTo(15.6, 23.5, 19, 27.5, 21, 27.5);
  beard.cubicTo(23, 27.5, 26.4, 23.5, 26.4, 15);
  beard.cubicTo(25, 19.5, 23, 17.8, 21, 17.8);
  beard.cubicTo(19, 17.8, 17, 19.5, 15.6, 15);
  beard.closeSubpath();
  Shape(p, beard, kHair);

  // A tall crown with three points.
  QPainterPath crown;
  crown.moveTo(14.6, 10.2);
  crown.lineTo(14.2, 3.8);
  crown.lineTo(17.8, 7.2);
  crown.lineTo(21, 1.4);
  crown.lineTo(24.2, 7.2);
  crown.lineTo(27.8, 3.8);
  crown.lineTo(27.4, 10.2);
  crown.closeSubpath();
  Shape(p, crown, kGold);
  for (QPointF c : {QPointF(14.2, 3.6), QPointF(21, 1.4), QPointF(27.8, 3.6)})
    Dot(p, c, 1.0, kGold);
  Dot(p, QPointF(21, 8.3), 1.2, ink);

  // Sceptre crowned with the suit.
  QPainterPath rod;
  rod.addRect(QRectF(34.3, 13.5, 1.5, 24));
  Shape(p, rod, kGold, 0.5);
}

void Queen(QPainter& p, const QColor& ink) {
  // Long hair falls behind the shoulders.
  QPainterPath hair;
  hair.moveTo(15, 8);
  hair.cubicTo(11.5, 14, 11, 22, 12.5, 28);
  hair.lineTo(29.5, 28);
  hair.cubicTo(31, 22, 30.5, 14, 27, 8);
  hair.closeSubpath();
  Shape(p, hair, kHair);

  Shape(p, Robe(), ink);
  QPainterPath neckline;
  neckline.moveTo(15.5, 23);
  neckline.lineTo(21, 31.5);
  neckline.lineTo(26.5, 23);
  neckline.closeSubpath();
  Shape(p, neckline, Qt::white, 0.5);
  for (int i = 0; i < 5; ++i)
    Dot(p, QPointF(17.4 + i * 1.8, 24.6 + (i == 0 || i == 4 ? 0 : i == 2 ? 1.6 : 1.1)), 0.65,
        kGold);

  Face(p, QRectF(15.8, 9, 10.4, 12.5), true);

  // A low crown of arches.
  QPainterPath crown;
  crown.moveTo(15.6, 8.6);
  crown.lineTo(15.6, 4.4);
  crown.quadTo(18.3, 7.4, 21, 3);
  crown.quadTo(23.7, 7.4, 26.4, 4.4);
  crown.lineTo(26.4, 8.6);
  crown.closeSubpath();
  Shape(p, crown, kGold);
  for (QPointF c : {QPointF(15.6, 4.2), QPointF(21, 2.8), QPointF(26.4, 4.2)})
    Dot(p, c, 0.9, Qt::white);

  // A flower in the suit's colour.
  p.setPen(QPen(kLeaf, 0.9));
  p.drawLine(QPointF(7.5, kHalfHeight), QPointF(7.5, 25));
  QPainterPath leaf;
  leaf.moveTo(7.5, 31);
  leaf.quadTo(9.5, 28, 11.5, 29);
  leaf.quadTo(10, 31.5, 7.5, 31);
  Shape(p, leaf, kLeaf, 0);
  for (int i = 0; i < 5; ++i) {
    const qreal a = i * 72.0 * M_PI / 180.0;
    Dot(p, QPointF(7.5 + 2 * std::sin(a), 23.5 - 2 * std::cos(a)), 1.6, ink);
  }
  Dot(p, QPointF(7.5, 23.5), 1.1, kGold);
}

void Jack(QPainter& p, const QColor& ink) {
  // A particoloured tunic: suit colour on one side, gold on the other.
  Shape(p, Robe(), ink, 0);
  p.save();
  p.setClipRect(QRectF(21, 0, kHalfWidth, kHalfHeight + 1), Qt::IntersectClip);
  Shape(p, Robe(), kGold, 0);
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLine, 0.6));
  p.drawPath(Robe());
  QPainterPath collar;
  collar.addRoundedRect(QRectF(14.5, 21.8, 13, 3.4), 1.6, 1.6);
  Shape(p, collar, Qt::white, 0.5);

  // Curls under the cap.
  Ellipse(p, QRectF(14.3, 9.5, 4, 8), kHair, 0.4);
  Ellipse(p, QRectF(23.7, 9.5, 4, 8), kHair, 0.4);
  Face(p, QRectF(16, 9.5, 10, 12), true);

  // A soft cap with a gold band and a feather.
  QPainterPath feather;
  feather.moveTo(25, 7);
  feather.cubicTo(27.5, 2, 32, 0.4, 36.5, 0.6);
  feather.cubicTo(33.5, 2.6, 30, 5.6, 25, 7);
  Shape(p, feather, Qt::white, 0.5);
  QPainterPath cap;
  cap.moveTo(13.4, 11);
  cap.cubicTo(12.6, 5.5, 19.5, 3.6, 24.5, 4.4);
  cap.cubicTo(29, 5.2, 30, 8.6, 28.6, 11);
  cap.closeSubpath();
  Shape(p, cap, ink);
  p.setPen(QPen(kGold, 1.2));
  p.drawLine(QPointF(14, 10.2), QPointF(28.2, 10.2));

  // Halberd over the shoulder.
  QPainterPath shaft;
  shaft.addRect(QRectF(34.6, 8.5, 1.4, 30));
  Shape(p, shaft, QColor(0x8B, 0x5A, 0x2B), 0.4);
  QPainterPath blade;
  blade.moveTo(35.3, 3);
  blade.lineTo(36.6, 8.5);
  blade.lineTo(39.8, 9.5);
  blade.lineTo(39.8, 15.5);
  blade.lineTo(36, 13.5);
  blade.lineTo(34, 8.5);
  blade.closeSubpath();
  Shape(p, blade, kSilver, 0.5);
}

}  // namespace

void PaintCourt(QPainter& p, int rank, int suit) {
  const QColor ink = SuitColour(suit);
  p.fillRect(kFrame, Tint(rank));
  for (int half = 0; half < 2; ++half) {
    p.save();
    if (half == 1) {
      p.translate(kFrame.center());
      p.rotate(180);
      p.translate(-kFrame.center());
    }
    p.setClipRect(QRectF(kFrame.topLeft(), QSizeF(kHalfWidth, kHalfHeight)));
    p.translate(kFrame.topLeft());
    if (rank == 10)
      Jack(p, ink);
    else if (rank == 11)
      Queen(p, ink);
    else
      King(p, ink);
    if (rank == 12) FillSuit(p, suit, QPointF(35.05, 10), 6.5, ink);
    FillSuit(p, suit, QPointF(5.2, 5.4), 6.5, ink);
    p.restore();
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 0.7));
  p.drawLine(QPointF(kFrame.left(), kFrame.center().y()),
             QPointF(kFrame.right(), kFrame.center().y()));
  p.setPen(QPen(ink, 1));
  p.drawRect(kFrame);
}

}  // namespace cards32
