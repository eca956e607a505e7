// The window manager's close of the main window while a modal window is
// open over it. Qt drops such a close (the window is blocked), so a desktop's
// "close all" or its logout would leave the game running with its question
// up; this hands the close to the window as an end from outside instead.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWidget;

namespace quonder {

class BlockedCloseWatch : public QAbstractNativeEventFilter {
 public:
  // Watches the X11 connection for `window`'s close requests; calls `end`
  // (on the window's thread, after the event) for one that comes while a
  // modal window blocks it. Where the platform is not X11 it watches
  // nothing.
  BlockedCloseWatch(QWidget* window, void (*end)(QWidget*));
  ~BlockedCloseWatch() override;
  BlockedCloseWatch(const BlockedCloseWatch&) = delete;
  BlockedCloseWatch& operator=(const BlockedCloseWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  void (*end_)(QWidget*);
  unsigned protocols_ = 0;
  unsigned deleteWindow_ = 0;
};

}  // namespace quonder
