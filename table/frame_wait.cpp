#include "table/frame_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace quonder {

namespace {

bool g_waitsEnded = false;

// Handles events until the deadline. A timer wakes the loop at the deadline;
// nothing has to end a loop of our own, which would cost one more wake-up
// of the event loop a frame.
void WaitWith(QTimer& timer, Clock::time_point deadline) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  // Every event wakes the loop; keep waiting until the deadline.
  for (;;) {
    const nanoseconds left = deadline - Clock::now();
    if (left.count() <= 0 || g_waitsEnded) break;
    // Round up so the timer never fires just before the deadline and spins.
    const auto ms = duration_cast<milliseconds>(left + nanoseconds(999'999));
    timer.start(static_cast<int>(ms.count()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  timer.stop();
}

QTimer* MakeTimer() {
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  return timer;
}

}  // namespace

// Set from an event the wait under way is handling, so that wait sees the
// flag as soon as the event is done.
void SetWaitsEnded(bool ended) { g_waitsEnded = ended; }

void WaitUntil(Clock::time_point deadline) {
  // One timer serves every wait; a flight waits some six hundred times a
  // deal, and making one afresh each time showed in the processor time. A
  // wait inside a wait (an event handled meanwhile that waits too) gets its
  // own.
  static bool waiting = false;
  if (waiting) {
    std::unique_ptr<QTimer> own(MakeTimer());
    WaitWith(*own, deadline);
    return;
  }
  static QTimer* shared = MakeTimer();  // lives as long as the program
  waiting = true;
  WaitWith(*shared, deadline);
  waiting = false;
}

}  // namespace quonder
