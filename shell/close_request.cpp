/*
 * Picks out of the raw X11 events a WM_DELETE_WINDOW message sent to the main window while another
 * modal window is active. The constructor installs the filter only if both atoms were found. A
 * match queues the end function instead of calling it inside the filter, and Qt still gets every
 * event.
 */
#include "shell/close_request.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#ifdef QUONDER_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace quonder {

namespace {

#ifdef QUONDER_HAVE_XCB
// The 1 asks for an existing atom only, so 0 means an unknown name as well as a failed request.
unsigned InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const unsigned atom = reply->atom;
  std::free(reply);
  return atom;
}
#endif

}  // namespace

BlockedCloseWatch::BlockedCloseWatch(QWidget* window, void (*end)(QWidget*))
    : window_(window), end_(end) {
#ifdef QUONDER_HAVE_XCB
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  protocols_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
  deleteWindow_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  if (protocols_ != 0 && deleteWindow_ != 0) qApp->installNativeEventFilter(this);
#endif
}

BlockedCloseWatch::~BlockedCloseWatch() {
  // The constructor's own test, so only an installed filter is removed.
  if (protocols_ != 0 && deleteWindow_ != 0) qApp->removeNativeEventFilter(this);
}

bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef QUONDER_HAVE_XCB
  if (eventType != "xcb_generic_event_t" || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by a client: 0xa1 & 0x7f gives 0x21, a client message.
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_) {
    return false;
  }
  // internalWinId() gives 0 before a native window exists, where winId() would create one.
  if (!window_->internalWinId() || client->window != static_cast<xcb_window_t>(window_->internalWinId())) {
    return false;
  }
  // Unblocked, Qt hands the close to the window as usual.
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == window_) return false;
  // The lambda holds copies, not this, so it can still run after the watch is gone.
  const QPointer<QWidget> window = window_;
  void (*end)(QWidget*) = end_;
  QTimer::singleShot(0, window, [window, end] {
    if (window) end(window);
  });
#else
  static_cast<void>(eventType);
  static_cast<void>(message);
#endif
  return false;
}

}  // namespace quonder
