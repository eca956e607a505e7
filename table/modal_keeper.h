// A modal window the window manager minimises comes straight back, and a
// window that opens while the game is minimised brings the game back.
#pragma once

#include <QObject>

namespace quonder {

// The game's dialogs ask for no minimise box, but some window managers
// (openbox) give every titled window one whatever it asks, and minimising
// a modal dialog there hides the game with it: nothing is left to click,
// and keys go nowhere. Watching the whole application, this puts a
// minimised modal window, and the window it belongs to, back at once.
class ModalKeeper : public QObject {
 public:
  explicit ModalKeeper(QObject* parent);
  ~ModalKeeper() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quonder
