#include "table/modal_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quonder {

ModalKeeper::ModalKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ModalKeeper::~ModalKeeper() { qApp->removeEventFilter(this); }

bool ModalKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isWindow() || !window->isMinimized()) return false;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  // The window manager minimises the modal window and its owner together,
  // in either order; both come back once the state change has been seen.
  const QPointer<QWidget> dialog(modal);
  QTimer::singleShot(0, modal, [dialog] {
    if (!dialog || !dialog->isVisible()) return;
    for (QWidget* owner = dialog->parentWidget(); owner; owner = owner->parentWidget()) {
      QWidget* top = owner->window();
      if (top->isMinimized()) top->showNormal();
      owner = top;
    }
    if (dialog->isMinimized()) dialog->showNormal();
    dialog->raise();
    dialog->activateWindow();
  });
  return false;
}

}  // namespace quonder
