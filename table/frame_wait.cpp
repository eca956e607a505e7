#include "table/frame_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace quonder {

void WaitUntil(Clock::time_point deadline) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The loop wakes for every event; keep waiting until the deadline.
  for (;;) {
    const nanoseconds left = deadline - Clock::now();
    if (left.count() <= 0) return;
    // Round up so the timer never fires just before the deadline and spins.
    const auto ms = duration_cast<milliseconds>(left + nanoseconds(999'999));
    timer.start(static_cast<int>(ms.count()));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
  }
}

}  // namespace quonder
