#include "table/frame_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace quonder {

namespace {

// One loop and one timer serve every wait; a flight waits some six hundred
// times a deal, and making them afresh each time showed in the processor
// time. A wait inside a wait (an event handled meanwhile that waits too)
// gets its own.
struct Waiter {
  Waiter() {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  }
  QEventLoop loop;
  QTimer timer;
};

void WaitWith(Waiter& w, Clock::time_point deadline) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  // The loop wakes for every event; keep waiting until the deadline.
  for (;;) {
    const nanoseconds left = deadline - Clock::now();
    if (left.count() <= 0) return;
    // Round up so the timer never fires just before the deadline and spins.
    const auto ms = duration_cast<milliseconds>(left + nanoseconds(999'999));
    w.timer.start(static_cast<int>(ms.count()));
    w.loop.exec(QEventLoop::ExcludeUserInputEvents);
    w.timer.stop();
  }
}

}  // namespace

void WaitUntil(Clock::time_point deadline) {
  static bool waiting = false;
  if (waiting) {
    Waiter own;
    WaitWith(own, deadline);
    return;
  }
  static Waiter* shared = new Waiter;  // lives as long as the program
  waiting = true;
  WaitWith(*shared, deadline);
  waiting = false;
}

}  // namespace quonder
