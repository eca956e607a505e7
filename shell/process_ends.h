// The ends asked of the process from outside: SIGTERM, SIGHUP and SIGINT.
// By default each ends the program at once, with nothing kept; here each
// becomes a Qt signal on the thread that made this object, so the game can
// end as a close does.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace quonder {

class ProcessEnds : public QObject {
  Q_OBJECT
 public:
  // Puts the handlers in place, except for a signal the process was started
  // with ignored; one object at a time, as a process has one handler for
  // each signal. Signals that come before Listen() wait.
  explicit ProcessEnds(QObject* parent = nullptr);
  // The signals end the process at once again, as before.
  ~ProcessEnds() override;
  // One object sets the process's handlers; a copy would take them away
  // from under the other when it went.
  ProcessEnds(const ProcessEnds&) = delete;
  ProcessEnds& operator=(const ProcessEnds&) = delete;

  // False when the handlers could not be put in place (no socket pair): the
  // signals then end the process at once, as they always did.
  bool installed() const { return notifier_ != nullptr; }
  // From now on an end asked is reported, one that came earlier at once.
  void Listen();

 signals:
  // SIGTERM, SIGHUP or SIGINT came (several at once are reported once).
  void endAsked(int signalNumber);

 private:
  void TakeSignals();

  QSocketNotifier* notifier_ = nullptr;
};

// The last resort of an end: should the process still be running `ms`
// milliseconds from now (its window's thread held by a disk that does not
// answer, or by a window that would not go), it ends then with status 0.
// Everything the game writes is whole or not at all, so nothing is left
// half done; a process that ends in time is not touched. Once per process.
void EndProcessWithin(int ms);

}  // namespace quonder
