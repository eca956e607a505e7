// Waiting between frames without spinning: the event loop keeps running so
// frames reach the screen, while clicks and keys wait their turn.
#pragma once

#include <chrono>

namespace quonder {

using Clock = std::chrono::steady_clock;

// Returns at the deadline (at once when it has passed, or once waits have
// been ended). Paint, timer and window events are handled meanwhile; user
// input stays queued in order.
void WaitUntil(Clock::time_point deadline);

// While set (the window is closing), the wait under way returns at once and
// so does every later one, so whatever moves on the table ends without
// delay.
void SetWaitsEnded(bool ended);
bool WaitsEnded();

inline void WaitFor(std::chrono::nanoseconds duration) {
  if (duration.count() > 0) WaitUntil(Clock::now() + duration);
}

// The clicks and keys the waits held back are handled once the program is
// back in its event loop. Call it when the work that waited is done: on X11
// held input otherwise stays put until the next event from the X server,
// which may be the player's next key.
void ReleaseHeldInput();

}  // namespace quonder
