/*
 * Finds out over D-Bus whether any client has asked the accessibility registry for events, and
 * keeps the answer as one flag. Watch needs the application object and puts a RegistryListeners on
 * a worker thread, where Check runs at the start, on a timer and on the registry's signals. Each
 * answer returns through found to SetRunning, and Stop ends the thread when the program quits.
 */
#include "table/screen_reader_presence.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QThread>
#include <QTimer>

namespace quonder {

namespace {

// Stop waits for a call in progress, so a longer limit can also delay quitting.
constexpr int kCallTimeoutMs = 1000;
// A listener that comes or goes announces itself; the poll is only for a
// registry that started after us or a signal lost on the way.
constexpr int kPollMs = 3000;

const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

}  // namespace

ScreenReaderPresence& ScreenReaderPresence::Instance() {
  static ScreenReaderPresence* presence = new ScreenReaderPresence;  // lives as long as the program
  return *presence;
}

void ScreenReaderPresence::SetRunning(bool running) {
  // Every poll reports, changed or not; this keeps changed to real changes.
  if (running == running_) return;
  running_ = running;
  emit changed(running);
}

void ScreenReaderPresence::Watch() {
  if (thread_ || !QCoreApplication::instance()) return;
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("screenReaderPresence"));
  // Has no parent, as Qt refuses to move an object with a parent to another thread.
  auto* listeners = new RegistryListeners;
  listeners->moveToThread(thread_);
  connect(thread_, &QThread::started, listeners, &RegistryListeners::Start);
  connect(thread_, &QThread::finished, listeners, &QObject::deleteLater);
  // Queued, so running_ is written on this object's own thread and needs no lock.
  connect(listeners, &RegistryListeners::found, this, &ScreenReaderPresence::SetRunning,
          Qt::QueuedConnection);
  // Ended with the program's event loop, before the application object goes.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
          &ScreenReaderPresence::Stop);
  thread_->start();
}

void ScreenReaderPresence::Stop() {
  if (!thread_) return;
  thread_->quit();
  // quit takes effect only once a running Check returns to the event loop, and a QThread must not
  // be deleted while it runs.
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

bool RegistryListeners::Connect() {
  // The accessibility bus: named in the environment, or by the session bus.
  QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
  if (address.isEmpty()) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      address = reply.arguments().constFirst().toString();
    }
  }
  if (address.isEmpty()) return false;
  bus_ = QDBusConnection::connectToBus(address, QStringLiteral("quonderScreenReaderPresence"));
  if (!bus_.isConnected()) return false;
  // Check takes no parameters, so whatever the signals carry is dropped and the whole list is
  // asked for again.
  for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"}) {
    bus_.connect(kRegistry, kRegistryPath, kRegistry, QString::fromLatin1(signal), this,
                 SLOT(Check()));
  }
  return true;
}

void RegistryListeners::Start() {
  // Created here and not in a constructor, so that the timer belongs to the worker thread; a
  // QTimer can only be started from its own thread.
  poll_ = new QTimer(this);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, &RegistryListeners::Check);
  poll_->start();
  Check();
}

void RegistryListeners::Check() {
  // A failed connection is tried again at the next poll. Until then, as with an error or a
  // timeout, the answer is false.
  if (!connected_) connected_ = Connect();
  bool listening = false;
  if (connected_) {
    const QDBusMessage reply = bus_.call(
        QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry,
                                       QStringLiteral("GetRegisteredEvents")),
        QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      // a(ss): the listener's bus name and the event it asked for.
      const auto events = reply.arguments().constFirst().value<QDBusArgument>();
      const QString own = bus_.baseService();
      events.beginArray();
      while (!events.atEnd()) {
        QString listener, event;
        events.beginStructure();
        // Both strings must be read to reach the next entry, though only the listener's name
        // counts.
        events >> listener >> event;
        events.endStructure();
        if (listener != own) listening = true;
      }
      events.endArray();
    }
  }
  emit found(listening);
}

}  // namespace quonder
