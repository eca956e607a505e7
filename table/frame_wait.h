// Waiting between frames without spinning: the event loop keeps running so
// frames reach the screen, while clicks and keys wait their turn.
#pragma once

#include <chrono>
#include <functional>

class QEvent;
class QObject;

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

// Input a wait lets through at once instead of holding it back: while set,
// each key event the test accepts (a window's key press or release, or the
// shortcut check before it) goes its usual way during waits. Unset, every
// key waits its turn.
using PassDuringWaits = std::function<bool(QObject* receiver, QEvent* event)>;
void SetPassedDuringWaits(PassDuringWaits pass);

// The clicks and keys the waits held back are handled once the program is
// back in its event loop. Call it when the work that waited is done: on X11
// held input otherwise stays put until the next event from the X server,
// which may be the player's next key.
void ReleaseHeldInput();

// While set (the game is ending), the clicks and keys held back so far are
// dropped, and so is every one a wait holds from then on, so that none of
// them opens a question or starts a move once the window has begun to
// close. Unset, input is held and handed on as before.
void DropHeldInput(bool dropped);

}  // namespace quonder
