#include "table/modal_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quonder {

namespace {

// A window of the game's own: a dialog or a top-level window, not a menu,
// tool tip or completer list.
bool IsOwnWindow(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return w->isWindow() && (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet);
}

// A window is brought back by mapping it again. Qt's X11 window may
// believe it did that already: a restore asked for while the window manager
// was still iconifying it is ignored by the window manager (openbox), yet
// Qt keeps it as restored and maps it no more. Minimised first on Qt's
// side, it is mapped again for sure.
void Restore(QWidget* top) {
  if (QWindow* handle = top->windowHandle()) handle->setWindowStates(Qt::WindowMinimized);
  top->showNormal();
}

// Brings back the minimised windows a window belongs to; a window of no
// one's brings back every minimised window of the game.
void RestoreOwners(QWidget* window) {
  bool restored = false;
  for (QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
    QWidget* top = owner->window();
    if (top->isMinimized()) Restore(top);
    restored = true;
    owner = top;
  }
  if (restored) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != window && top->isVisible() && IsOwnWindow(top) && top->isMinimized()) Restore(top);
  }
}

void BringBack(const QPointer<QWidget>& window) {
  if (!window || !window->isVisible()) return;
  RestoreOwners(window);
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

ModalKeeper::ModalKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ModalKeeper::~ModalKeeper() { qApp->removeEventFilter(this); }

bool ModalKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::WindowStateChange && type != QEvent::Show) || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!IsOwnWindow(window)) return false;
  if (type == QEvent::Show) {
    // A window opening while the game is minimised (a key held during a
    // move, pressed as the window went down, opens its dialog once the move
    // is over) brings the game back with it: never a dialog alone on the
    // desktop, and the game still down once it closes.
    if (window->isMinimized() || (window->windowType() == Qt::Window && !window->parentWidget())) return false;
    // Before the window is mapped: the game comes back first, and the new
    // window opens over it.
    RestoreOwners(window);
    return false;
  }
  if (!window->isMinimized()) return false;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  // The window manager minimises the modal window and its owner together,
  // in either order; both come back once the state change has been seen.
  const QPointer<QWidget> dialog(modal);
  QTimer::singleShot(0, modal, [dialog] { BringBack(dialog); });
  return false;
}

}  // namespace quonder
