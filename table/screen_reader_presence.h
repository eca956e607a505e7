// Whether a screen reader is listening. Qt's accessibility being on says
// only that the accessibility bus is up (a desktop may keep it up for
// everyone); a screen reader, Orca or any other client, shows itself by the
// events it asks the accessibility registry to send it. That is asked on a
// thread of its own, as a bus that does not answer would block the caller.
#pragma once

#include <QDBusConnection>
#include <QObject>

class QThread;
class QTimer;

namespace quonder {

class ScreenReaderPresence : public QObject {
  Q_OBJECT
 public:
  static ScreenReaderPresence& Instance();

  // Starts watching the registry, once; `changed` follows.
  void Watch();
  bool running() const { return running_; }
  // Tests: a reader present or not, without a bus.
  void SetRunning(bool running);

 signals:
  void changed(bool running);

 private:
  ScreenReaderPresence() = default;
  void Stop();

  bool running_ = false;
  QThread* thread_ = nullptr;
};

// True while a screen reader listens (see ScreenReaderPresence).
inline bool ScreenReaderRunning() { return ScreenReaderPresence::Instance().running(); }

// The watcher on its thread: asks the registry for the listeners it serves
// when one comes or goes, and every few seconds besides.
class RegistryListeners : public QObject {
  Q_OBJECT
 public:
  void Start();

 signals:
  void found(bool listening);

 private slots:
  void Check();

 private:
  bool Connect();

  QDBusConnection bus_{QString()};
  QTimer* poll_ = nullptr;
  bool connected_ = false;
};

}  // namespace quonder
