// Ends that do not come from the window: a signal, a session manager.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "shell/main_window.h"
#include "shell/match_boxes.h"
#include "table/frame_wait.h"
#include "table/target_dialog.h"

namespace quonder {

namespace {

// Leaves a modal window as a player who wants the game to end would: by
// its Cancel, or its close box, which answers a question as No would and a
// message as OK would.
void LeaveModal(QWidget& modal) {
  if (auto* target = qobject_cast<TargetDialog*>(&modal)) {
    // It has no way out but OK: the match starts to the points chosen so
    // far, and the close keeps it.
    target->okButton->click();
    return;
  }
  // A dialog's own Cancel also undoes what it changed on the way, as the
  // speed dialog's slider does; that dialog has no close box at all.
  if (auto* cancel = modal.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))) {
    if (cancel->isVisible() && cancel->isEnabled()) {
      cancel->click();
      return;
    }
  }
  const QPointer<QWidget> watched(&modal);
  watched->close();
  // A box that refuses its close box (no button it could stand for) still
  // ends: nothing it would have answered is worth the game staying up.
  if (watched && watched->isVisible()) {
    if (auto* dialog = qobject_cast<QDialog*>(watched.data())) dialog->done(QDialog::Rejected);
  }
}

// Once the game has begun to end, a modal window that still opens (one that
// what was left open goes on to open) is left as soon as it shows, as the
// end left those open before it.
class EndGuard : public QObject {
 public:
  explicit EndGuard(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
  ~EndGuard() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) return false;
    const QPointer<QWidget> opened(window);
    QTimer::singleShot(0, window, [opened] {
      if (opened && opened->isVisible()) LeaveModal(*opened);
    });
    return false;
  }
};

}  // namespace

void MainWindow::BeginEnd() {
  if (ending_) return;
  ending_ = true;
  DropHeldInput(true);
  // Nothing is told in a box now: what still matters is told at the next
  // start.
  boxes_->Silence();
  match_->Hurry();
  new EndGuard(this);
  emit endBegun();
}

void MainWindow::EndAsClosed() {
  BeginEnd();
  // A menu left open goes first, then the modal windows, the topmost
  // first: each one's event loop ends once the program is back in it, and
  // whatever opened it goes on from there. Closed already (a second
  // signal, or the close box came first), a window still open is left all
  // the same, and the window is not closed again.
  QList<QPointer<QWidget>> left;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (left.contains(popup)) break;
    left.append(popup);
    popup->close();
  }
  while (QWidget* modal = QApplication::activeModalWidget()) {
    // One that would not go stays; the window closes all the same.
    if (left.contains(modal)) break;
    left.append(modal);
    LeaveModal(*modal);
  }
  if (isHidden()) return;
  // As by the close box. Outside a move the match is kept and the settings
  // written now; during one, the move runs to its end at once and the
  // window closes after it.
  if (close()) {
    // Closed outside a move: a flight still running (the speed dialog's
    // sample) lands at once rather than holding the exit back.
    SetWaitsEnded(true);
  }
}

void MainWindow::KeepForSession() { match_->KeepNow(); }

}  // namespace quonder
