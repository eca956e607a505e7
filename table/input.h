// Turning presses and keys on the playing surface into a hand position.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game_state.h"

class QKeyEvent;

namespace quonder {

// The hand position (1 to 4) whose card the press at (x, y) hits, or 0.
// The comparisons are strict: the card's left column and top row and the
// pixels just past its right and bottom edge do not count.
inline int HandPositionAt(const GameState& state, double x, double y) {
  for (int n = 1; n <= kHandSize; ++n) {
    const int slot = kFirstPlayerSlot + n - 1;
    const double left = state.boardX[slot];
    const double top = state.boardY[slot];
    if (left < x && x < left + kCardWidth && top < y && y < top + kCardHeight) return n;
  }
  return 0;
}

// The hand position of a key: the top-row keys 1 to 4 of the main keyboard,
// known by their place whatever the layout, with any modifiers; keypad
// digits and every other key give 0.
int HandPositionForKey(const QKeyEvent& event);

}  // namespace quonder
