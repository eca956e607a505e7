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

inline void WaitFor(std::chrono::nanoseconds duration) {
  if (duration.count() > 0) WaitUntil(Clock::now() + duration);
}

}  // namespace quonder
