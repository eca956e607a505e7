// Vector shapes shared by the faces: suit symbols and rank characters.
#pragma once

#include <QPainterPath>

namespace cards32 {

enum Suit { kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3 };

// A filled suit symbol centred on the origin, one unit high.
QPainterPath SuitPath(int suit);

// The rank's index character(s) as an open outline to be stroked, in a box
// one unit high with its top-left corner at the origin. The width of the box
// is returned through `width`.
QPainterPath RankPath(int rank, qreal* width);

}  // namespace cards32
