#include "table/frame_wait.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

namespace quonder {

namespace {

bool g_waitsEnded = false;
bool g_inputDropped = false;
int g_waitDepth = 0;
PassDuringWaits g_passed;

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
      return true;
    default:
      return false;
  }
}

// The player's clicks and keys during a wait, held back in order and handed
// on once no wait runs. The events are taken as they reach a window, before
// any widget sees them; a shortcut waits with its key. Everything else (the
// window system's close request among it, which some window systems queue
// with the input) is handled during the wait.
class HeldInput : public QObject {
 public:
  // A held event on its way back to its window.
  class Parcel : public QEvent {
   public:
    static QEvent::Type Kind() {
      static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
      return kind;
    }
    Parcel(QWindow* target, QEvent* event) : QEvent(Kind()), target(target), event(event) {}
    QPointer<QWindow> target;
    std::unique_ptr<QEvent> event;
  };

  static HeldInput& Instance() {
    static HeldInput* held = new HeldInput;  // lives as long as the program
    return *held;
  }

  void StartWaiting() {
    if (g_waitDepth++ == 0) QCoreApplication::instance()->installEventFilter(this);
  }

  // At the end of the outermost wait the held events go back into the
  // queue, ahead of anything that comes later.
  void StopWaiting() {
    if (--g_waitDepth > 0) return;
    if (g_inputDropped) held_.clear();
    QCoreApplication::instance()->removeEventFilter(this);
    while (!held_.empty()) {
      QCoreApplication::postEvent(this, held_.front().release());
      held_.pop_front();
    }
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (g_passed && g_passed(receiver, event)) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Taken for the focus widget, so no shortcut fires now: the key
      // press follows to its window and is held with it.
      event->accept();
      return true;
    }
    if (!IsInput(event->type()) || !receiver->isWindowType()) return false;
    if (g_inputDropped) return true;
    held_.push_back(std::make_unique<Parcel>(static_cast<QWindow*>(receiver), event->clone()));
    return true;
  }

  void customEvent(QEvent* event) override {
    if (event->type() != Parcel::Kind()) return;
    auto* parcel = static_cast<Parcel*>(event);
    if (g_inputDropped) return;
    if (g_waitDepth > 0) {
      // A wait began before this came through: it waits again.
      held_.push_back(std::make_unique<Parcel>(parcel->target, parcel->event.release()));
      return;
    }
    if (!parcel->target) return;
    // A window a modal one has opened over takes no input, as it would not
    // have taken it when it came.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->windowHandle() != parcel->target) return;
    if (Shortcut(*parcel->target, *parcel->event)) return;
    // No wait runs, so nothing holds this event back; the waits of the move
    // it starts hold whatever comes meanwhile, as any move's do.
    QCoreApplication::sendEvent(parcel->target, parcel->event.get());
  }

 private:
  // A held key press that is a shortcut of its window triggers it, as it
  // would have had it come in while nothing waited.
  static bool Shortcut(QWindow& target, QEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<QKeyEvent&>(event);
    if (key.key() == 0 || key.key() == Qt::Key_unknown) return false;
    const QKeySequence pressed(key.keyCombination());
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() != &target || !top->isEnabled()) continue;
      for (QAction* action : top->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
          action->trigger();
          return true;
        }
      }
      for (QShortcut* shortcut : top->findChildren<QShortcut*>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(pressed)) {
          emit shortcut->activated();
          return true;
        }
      }
    }
    return false;
  }

  friend void quonder::DropHeldInput(bool dropped);
  std::deque<std::unique_ptr<Parcel>> held_;
};

// Handles events until the deadline. A timer wakes the loop at the deadline;
// nothing has to end a loop of our own, which would cost one more wake-up
// of the event loop a frame.
void WaitWith(QTimer& timer, Clock::time_point deadline) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::nanoseconds;
  HeldInput& held = HeldInput::Instance();
  held.StartWaiting();
  // Every event wakes the loop; keep waiting until the deadline.
  for (;;) {
    const nanoseconds left = deadline - Clock::now();
    if (left.count() <= 0 || g_waitsEnded) break;
    // Round up so the timer never fires just before the deadline and spins.
    const auto ms = duration_cast<milliseconds>(left + nanoseconds(999'999));
    timer.start(static_cast<int>(ms.count()));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  timer.stop();
  held.StopWaiting();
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
bool WaitsEnded() { return g_waitsEnded; }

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

void DropHeldInput(bool dropped) {
  g_inputDropped = dropped;
  if (dropped) HeldInput::Instance().held_.clear();
}

void SetPassedDuringWaits(PassDuringWaits pass) { g_passed = std::move(pass); }

void ReleaseHeldInput() {
  // Qt's X11 connection sets held input aside and looks at it again only
  // when the event loop is woken; waking it is enough, and costs nothing
  // when nothing was held.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

}  // namespace quonder
