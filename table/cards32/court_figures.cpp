// Jack, Queen and King: a framed bust, mirrored head to foot like a real
// court card so it reads the same from either side of the table.
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "table/cards32/art.h"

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
    case 10:
      return QColor(0xE2, 0xEC, 0xF8);  // Jack: pale sky
    case 11:
      return QColor(0xF8, 0xE4, 0xEE);  // Queen: pale rose
    default:
      return QColor(0xFB, 0xEF, 0xCB);  // King: pale gold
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
  // Sloping shoulders that fall to a wide hem at the middle of the card.
  QPainterPath robe;
  robe.moveTo(3, kHalfHeight + 1);
  robe.lineTo(4.2, 31);
  robe.cubicTo(5, 26, 9.5, 23.4, 14.5, 23);
  robe.lineTo(27.5, 23);
  robe.cubicTo(32.5, 23.4, 37, 26, 37.8, 31);
  robe.lineTo(39, kHalfHeight + 1);
  robe.closeSubpath();
  return robe;
}

// A band of colour just inside the robe's edge.
void Trim(QPainter& p, const QColor& colour) {
  p.save();
  p.setClipPath(Robe(), Qt::IntersectClip);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 2.2));
  p.drawPath(Robe());
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLine, 0.6));
  p.drawPath(Robe());
}

void Hand(QPainter& p, QPointF at) {
  Ellipse(p, QRectF(at.x() - 1.9, at.y() - 1.7, 3.8, 3.4), kSkin, 0.5);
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

void King(QPainter& p, int suit, const QColor& ink) {
  Shape(p, Robe(), ink);
  Trim(p, kGold);
  for (QPointF c : {QPointF(8.5, 32), QPointF(28.5, 32.5)}) FillSuit(p, suit, c, 3.6, kGold);
  // Gold clasp down the robe and an ermine collar over the shoulders.
  QPainterPath clasp;
  clasp.addRect(QRectF(19.4, 25, 3.2, 13));
  Shape(p, clasp, kGold, 0.5);
  QPainterPath collar;
  collar.moveTo(9, 24.5);
  collar.cubicTo(11.5, 21.2, 30.5, 21.2, 33, 24.5);
  collar.cubicTo(30.5, 28.8, 11.5, 28.8, 9, 24.5);
  Shape(p, collar, Qt::white);
  for (QPointF c : {QPointF(13, 24.8), QPointF(17.2, 26), QPointF(24.8, 26), QPointF(29, 24.8)})
    Dot(p, c, 0.6, kLine);

  const QRectF head(15, 7.5, 12, 14);
  Face(p, head, false);
  // Full beard and moustache.
  QPainterPath beard;
  beard.moveTo(15.1, 14);
  beard.cubicTo(15.1, 23.5, 19, 28.5, 21, 28.5);
  beard.cubicTo(23, 28.5, 26.9, 23.5, 26.9, 14);
  beard.cubicTo(25.5, 19.2, 23, 17.2, 21, 17.2);
  beard.cubicTo(19, 17.2, 16.5, 19.2, 15.1, 14);
  beard.closeSubpath();
  Shape(p, beard, kHair);

  // A tall crown with three points.
  QPainterPath crown;
  crown.moveTo(14.4, 9.6);
  crown.lineTo(14, 3.4);
  crown.lineTo(17.7, 6.6);
  crown.lineTo(21, 0.9);
  crown.lineTo(24.3, 6.6);
  crown.lineTo(28, 3.4);
  crown.lineTo(27.6, 9.6);
  crown.closeSubpath();
  Shape(p, crown, kGold);
  for (QPointF c : {QPointF(14, 3.2), QPointF(28, 3.2)}) Dot(p, c, 1.0, kGold);
  Dot(p, QPointF(21, 7.8), 1.3, ink);

  // Sceptre crowned with the suit, held in the right hand.
  QPainterPath rod;
  rod.addRect(QRectF(34.3, 13.5, 1.5, 24));
  Shape(p, rod, kGold, 0.5);
  FillSuit(p, suit, QPointF(35.05, 10), 6.5, ink);
  Hand(p, QPointF(35.05, 27.5));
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
  Trim(p, Qt::white);
  QPainterPath neckline;
  neckline.moveTo(15.5, 23);
  neckline.lineTo(21, 31.5);
  neckline.lineTo(26.5, 23);
  neckline.closeSubpath();
  Shape(p, neckline, Qt::white, 0.5);
  for (int i = 0; i < 5; ++i)
    Dot(p,
        QPointF(17.4 + i * 1.8, 24.6 + (i == 0 || i == 4 ? 0
                                        : i == 2         ? 1.6
                                                         : 1.1)),
        0.65, kGold);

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

  // A flower in the suit's colour, held up in the left hand.
  const QPointF bloom(6.8, 18.5);
  p.setPen(QPen(kLeaf, 0.9));
  p.drawLine(QPointF(7.6, 29), bloom);
  QPainterPath leaf;
  leaf.moveTo(7.3, 24);
  leaf.quadTo(9.5, 21, 11.5, 22);
  leaf.quadTo(10, 24.5, 7.3, 24);
  Shape(p, leaf, kLeaf, 0);
  for (int i = 0; i < 5; ++i) {
    const qreal a = i * 72.0 * M_PI / 180.0;
    Ellipse(
        p,
        QRectF(bloom.x() + 2.1 * std::sin(a) - 1.7, bloom.y() - 2.1 * std::cos(a) - 1.7, 3.4, 3.4),
        ink, 0.4);
  }
  Dot(p, bloom, 1.2, kGold);
  Hand(p, QPointF(7.6, 28.5));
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
  feather.cubicTo(27, 2.6, 30.5, 1.4, 33.5, 1.6);
  feather.cubicTo(31.5, 3.2, 29, 5.8, 25, 7);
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
  Hand(p, QPointF(35.3, 27));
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
      King(p, suit, ink);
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
