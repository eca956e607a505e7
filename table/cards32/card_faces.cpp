// Faces: corner indices, pip layouts and the Ace.
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "table/cards32/art.h"
#include "table/cards32/shapes.h"

namespace cards32 {
namespace {

constexpr qreal kIndexCentreX = 7.5;
constexpr qreal kIndexTop = 3.5;
constexpr qreal kIndexHeight = 10;
constexpr qreal kIndexSuitY = 20.5;
constexpr qreal kIndexSuitSize = 7.5;
constexpr qreal kPipSize = 12.5;

// Rank and suit in the top-left corner; the caller turns the card round
// for the bottom-right one.
void PaintIndex(QPainter& p, int rank, int suit, const QColor& ink) {
  qreal width = 0;
  const QPainterPath glyph = RankPath(rank, &width);
  // The two-character Ten is squeezed to keep the index column narrow.
  const qreal squeeze = rank == 9 ? 0.78 : 1.0;
  const qreal sx = kIndexHeight * squeeze;
  QTransform t;
  t.translate(kIndexCentreX - width * sx / 2, kIndexTop);
  t.scale(sx, kIndexHeight);
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.drawPath(t.map(glyph));
  p.restore();
  FillSuit(p, suit, QPointF(kIndexCentreX, kIndexSuitY), kIndexSuitSize, ink);
}

struct Pip {
  qreal x, y;
};

// Pip centres of Two to Ten, as on every deck: two columns and a middle one.
void PipLayout(int rank, Pip* out, int* count) {
  const qreal l = 21.5, m = 35.5, r = 49.5;
  const qreal top = 19, bottom = 77, mid = 48;
  const qreal third = (bottom - top) / 3;
  int n = 0;
  auto add = [&](qreal x, qreal y) { out[n++] = {x, y}; };
  auto corners = [&] {
    add(l, top);
    add(r, top);
    add(l, bottom);
    add(r, bottom);
  };
  const int pips = rank + 1;
  if (pips == 2 || pips == 3) {
    add(m, top);
    add(m, bottom);
    if (pips == 3) add(m, mid);
  } else if (pips <= 8) {
    corners();
    if (pips == 5) add(m, mid);
    if (pips >= 6) {
      add(l, mid);
      add(r, mid);
    }
    if (pips >= 7) add(m, (top + mid) / 2);
    if (pips == 8) add(m, (mid + bottom) / 2);
  } else {
    corners();
    for (qreal y : {top + third, bottom - third}) {
      add(l, y);
      add(r, y);
    }
    if (pips == 9) {
      add(m, mid);
    } else {
      add(m, top + third / 2);
      add(m, bottom - third / 2);
    }
  }
  *count = n;
}

void PaintAce(QPainter& p, int suit, const QColor& ink) {
  const QPointF centre(35.5, 48);
  if (suit == kSpades) {
    // The Ace of spades is the deck's show card: a larger pip in a ring.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.8));
    p.drawEllipse(centre, 24, 24);
    p.setPen(QPen(ink, 0.5));
    p.drawEllipse(centre, 22.2, 22.2);
    p.restore();
    FillSuit(p, suit, centre, 31, ink);
  } else {
    FillSuit(p, suit, centre, 28, ink);
  }
}

}  // namespace

void PaintFace(QImage& image, int card) {
  const int rank = card / 4;
  const int suit = card % 4;
  const QColor ink = SuitColour(suit);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PaintIndex(p, rank, suit, ink);
  p.save();
  p.translate(kCardWidth, kCardHeight);
  p.rotate(180);
  PaintIndex(p, rank, suit, ink);
  p.restore();

  if (rank == 0) {
    PaintAce(p, suit, ink);
  } else if (rank <= 9) {
    Pip pips[10];
    int count = 0;
    PipLayout(rank, pips, &count);
    for (int i = 0; i < count; ++i)
      FillSuit(p, suit, QPointF(pips[i].x, pips[i].y), kPipSize, ink, pips[i].y > 48.5);
  } else {
    PaintCourt(p, rank, suit);
  }
}

}  // namespace cards32
