/*
 * Builds the outlines of suits and ranks as unit-sized paths, with y growing downwards, and leaves
 * size, place and colour to the callers. Suits are closed shapes centred on the origin, which
 * FillSuit scales and fills; it keeps the four paths after its first call. Ranks are open pen
 * strokes starting at the top left, which PaintIndex scales and strokes, using the reported width
 * to centre them. The two kinds are not interchangeable: a rank has no area meant for filling.
 */
#include "table/cards32/shapes.h"

#include <QTransform>

namespace cards32 {
namespace {

// Runs from the bottom tip up the left side to the notch at (0, -0.27), then down the right. The
// right half repeats the left with x negated and the points in reverse order, so an edit to one
// side needs its mirror on the other.
QPainterPath Heart() {
  QPainterPath p;
  p.moveTo(0, 0.48);
  p.cubicTo(-0.13, 0.3, -0.5, 0.1, -0.5, -0.17);
  p.cubicTo(-0.5, -0.38, -0.36, -0.48, -0.24, -0.48);
  p.cubicTo(-0.1, -0.48, -0.02, -0.39, 0, -0.27);
  p.cubicTo(0.02, -0.39, 0.1, -0.48, 0.24, -0.48);
  p.cubicTo(0.36, -0.48, 0.5, -0.38, 0.5, -0.17);
  p.cubicTo(0.5, 0.1, 0.13, 0.3, 0, 0.48);
  p.closeSubpath();
  return p;
}

QPainterPath Diamond() {
  QPainterPath p;
  p.moveTo(0, -0.5);
  p.quadTo(0.14, -0.19, 0.39, 0);
  p.quadTo(0.14, 0.19, 0, 0.5);
  p.quadTo(-0.14, 0.19, -0.39, 0);
  p.quadTo(-0.14, -0.19, 0, -0.5);
  p.closeSubpath();
  return p;
}

// The flared foot that spades and clubs stand on. The parts of a suit must
// run the same way round, so that under the winding rule their overlaps fill
// solid; a boolean union would flatten the curves into polygons.
QPainterPath Stem(qreal top) {
  QPainterPath p;
  p.moveTo(-0.035, top);
  p.cubicTo(-0.04, 0.34, -0.1, 0.45, -0.21, 0.5);
  p.lineTo(0.21, 0.5);
  p.cubicTo(0.1, 0.45, 0.04, 0.34, 0.035, top);
  p.closeSubpath();
  return p;
}

QPainterPath Spade() {
  QPainterPath body;
  // Qt's default odd-even rule would leave the overlap of body and stem empty. The stem starts at
  // 0.1, well above the notch at 0.22, so the two do overlap.
  body.setFillRule(Qt::WindingFill);
  body.moveTo(0, -0.5);
  body.cubicTo(-0.13, -0.3, -0.5, -0.12, -0.5, 0.12);
  body.cubicTo(-0.5, 0.3, -0.36, 0.38, -0.24, 0.38);
  body.cubicTo(-0.12, 0.38, -0.04, 0.32, 0, 0.22);
  body.cubicTo(0.04, 0.32, 0.12, 0.38, 0.24, 0.38);
  body.cubicTo(0.36, 0.38, 0.5, 0.3, 0.5, 0.12);
  body.cubicTo(0.5, -0.12, 0.13, -0.3, 0, -0.5);
  body.closeSubpath();
  body.addPath(Stem(0.1));
  return body;
}

QPainterPath Club() {
  const qreal r = 0.215;
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addEllipse(QPointF(0, -0.27), r, r);
  p.addEllipse(QPointF(-0.27, 0.09), r, r);
  p.addEllipse(QPointF(0.27, 0.09), r, r);
  // The lobes do not touch: the upper and a lower centre are 0.45 apart, but two radii make only
  // 0.43. This disc overlaps all three and joins them.
  p.addEllipse(QPointF(0, 0.02), 0.14, 0.14);
  // addEllipse runs clockwise while Stem runs the other way, hence the reversal. Spade's body
  // already runs like Stem and takes it as it is.
  p.addPath(Stem(0.05).toReversed());
  return p;
}

}  // namespace

QPainterPath SuitPath(int suit) {
  switch (suit) {
    case kClubs:
      return Club();
    case kDiamonds:
      return Diamond();
    case kHearts:
      return Heart();
    default:
      return Spade();
  }
}

namespace {

// Digits and letters drawn as pen strokes in a box one unit high; the
// stroke is added by the caller, so glyphs keep a little room at the edges.
QPainterPath Glyph(char c, qreal* width) {
  QPainterPath p;
  *width = 0.62;
  switch (c) {
    case 'A':
      *width = 0.78;
      p.moveTo(0, 1);
      p.lineTo(0.39, 0);
      p.lineTo(0.78, 1);
      // A second moveTo lifts the pen, so the crossbar is a stroke of its own, ending just inside
      // the legs.
      p.moveTo(0.15, 0.64);
      p.lineTo(0.63, 0.64);
      break;
    case '1':
      *width = 0.36;
      p.moveTo(0, 0.2);
      p.lineTo(0.3, 0);
      p.lineTo(0.3, 1);
      break;
    case '2':
      p.moveTo(0.02, 0.22);
      p.cubicTo(0.08, -0.04, 0.6, -0.08, 0.6, 0.27);
      p.cubicTo(0.6, 0.52, 0.2, 0.7, 0, 1);
      p.lineTo(0.64, 1);
      break;
    case '3':
      p.moveTo(0.02, 0.12);
      p.cubicTo(0.2, -0.06, 0.6, -0.02, 0.58, 0.24);
      p.cubicTo(0.56, 0.42, 0.4, 0.46, 0.22, 0.46);
      p.cubicTo(0.45, 0.46, 0.63, 0.56, 0.62, 0.74);
      p.cubicTo(0.6, 1.04, 0.16, 1.06, 0, 0.86);
      break;
    case '4':
      *width = 0.66;
      p.moveTo(0.5, 1);
      p.lineTo(0.5, 0);
      p.lineTo(0, 0.7);
      p.lineTo(0.66, 0.7);
      break;
    case '5':
      p.moveTo(0.58, 0);
      p.lineTo(0.12, 0);
      p.lineTo(0.06, 0.46);
      p.cubicTo(0.3, 0.32, 0.62, 0.4, 0.62, 0.68);
      p.cubicTo(0.62, 1.04, 0.16, 1.06, 0, 0.88);
      break;
    case '6':
      p.moveTo(0.54, 0.05);
      p.cubicTo(0.3, -0.08, 0.02, 0.08, 0.02, 0.62);
      p.addEllipse(QRectF(0.02, 0.38, 0.6, 0.62));
      break;
    case '7':
      p.moveTo(0, 0);
      p.lineTo(0.62, 0);
      p.cubicTo(0.4, 0.3, 0.24, 0.6, 0.2, 1);
      break;
    case '8':
      p.addEllipse(QRectF(0.06, 0, 0.5, 0.46));
      p.addEllipse(QRectF(0.01, 0.46, 0.6, 0.54));
      break;
    case '9':
      p.addEllipse(QRectF(0, 0, 0.6, 0.62));
      p.moveTo(0.6, 0.38);
      p.cubicTo(0.6, 0.92, 0.32, 1.08, 0.06, 0.95);
      break;
    case '0':
      *width = 0.6;
      p.addEllipse(QRectF(0, 0, 0.6, 1));
      break;
    case 'J':
      *width = 0.56;
      p.moveTo(0.16, 0);
      p.lineTo(0.56, 0);
      p.moveTo(0.44, 0);
      p.lineTo(0.44, 0.7);
      p.cubicTo(0.44, 1.05, 0.02, 1.05, 0, 0.72);
      break;
    case 'Q':
      *width = 0.78;
      p.addEllipse(QRectF(0, 0, 0.76, 0.94));
      p.moveTo(0.46, 0.7);
      p.lineTo(0.8, 1.04);
      break;
    case 'K':
      *width = 0.68;
      p.moveTo(0.04, 0);
      p.lineTo(0.04, 1);
      p.moveTo(0.68, 0);
      p.lineTo(0.04, 0.62);
      p.moveTo(0.26, 0.42);
      p.lineTo(0.7, 1);
      break;
    default:
      break;
  }
  return p;
}

}  // namespace

// Expects rank 0 to 12 and a non-null width. Characters are set side by side with a gap of 0.14,
// and the gap after the last is taken off again: for "10", 0.36 + 0.14 + 0.6 = 1.1.
QPainterPath RankPath(int rank, qreal* width) {
  static const char* const kNames[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  QPainterPath out;
  qreal x = 0;
  for (const char* c = kNames[rank]; *c; ++c) {
    qreal w = 0;
    const QPainterPath g = Glyph(*c, &w);
    out.addPath(QTransform::fromTranslate(x, 0).map(g));
    x += w + 0.14;
  }
  *width = x - 0.14;
  return out;
}

}  // namespace cards32
