#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

#include "table/cards32/art.h"
#include "table/cards32/shapes.h"

namespace cards32 {

QColor SuitColour(int suit) {
  return (suit == kDiamonds || suit == kHearts) ? QColor(0xC8, 0x10, 0x2E)
                                                : QColor(0x14, 0x14, 0x18);
}

QImage BlankCard(qreal ratio) {
  // Round up: at a fractional ratio the last device pixel must still be
  // painted, or the card would not be opaque to its edge.
  QImage image(qCeil(kCardWidth * ratio - 1e-6), qCeil(kCardHeight * ratio - 1e-6),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // The edge colour fills the whole image first, so the square corners
  // outside the rounded body are opaque too.
  image.fill(QColor(0x55, 0x55, 0x5A));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(1, 1, kCardWidth - 2, kCardHeight - 2), 3.5, 3.5);
  return image;
}

void FillSuit(QPainter& painter, int suit, QPointF centre, qreal size, const QColor& colour,
              bool upside_down) {
  // Built once: every card shows a dozen or more of them.
  static const QPainterPath kSuits[4] = {SuitPath(0), SuitPath(1), SuitPath(2), SuitPath(3)};
  QTransform t;
  t.translate(centre.x(), centre.y());
  if (upside_down) t.rotate(180);
  t.scale(size, size);
  painter.fillPath(t.map(kSuits[suit & 3]), colour);
}

}  // namespace cards32
