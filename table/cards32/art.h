// The pictures themselves. Everything is painted in logical card pixels
// (71 x 96); the image's device pixel ratio makes it sharp on dense screens.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace cards32 {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

// Ink of the red and the black suits.
QColor SuitColour(int suit);

// A new opaque image of a blank white card with a thin dark edge, at the
// given device pixel ratio: kCardWidth * ratio by kCardHeight * ratio pixels.
QImage BlankCard(qreal ratio);

// Fills a suit symbol `size` high centred on `centre`; upside down for the
// lower half of a card, as on real cards.
void FillSuit(QPainter& painter, int suit, QPointF centre, qreal size, const QColor& colour,
              bool upside_down = false);

// Paints the face of card 0..51 (rank * 4 + suit) over a blank card.
void PaintFace(QImage& image, int card);

// The framed, two-headed figure of a Jack (10), Queen (11) or King (12).
void PaintCourt(QPainter& painter, int rank, int suit);

// Paints back design 54..65 over a blank card.
void PaintBack(QImage& image, int design);

}  // namespace cards32
