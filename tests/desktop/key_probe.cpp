// The playing surface alone in a window, reporting every key it is given
// and the hand position the key chose, so that real key events from a real
// X server can be checked under any keyboard layout.
//
//   key_probe PROGRAM_FOLDER
//
// One line per key, printed when the key is released:
// "SCANCODE TEXT_IN_HEX HAND" (HAND 0 when no card was chosen).
#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

#include "engine/game.h"
#include "table/card_library.h"
#include "table/playing_surface.h"

namespace {

class KeyReport : public QObject {
 public:
  explicit KeyReport(quonder::PlayingSurface* surface) {
    surface->installEventFilter(this);
    connect(surface, &quonder::PlayingSurface::handChosen, this, [this](int n) { chosen_ = n; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat() && key->key() != Qt::Key_Shift) {
        chosen_ = 0;
        text_ = key->text();
      }
    } else if (event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat() && key->key() != Qt::Key_Shift) {
        std::printf("%u %s %d\n", key->nativeScanCode(),
                    text_.isEmpty() ? "-" : text_.toUtf8().toHex().constData(), chosen_);
        std::fflush(stdout);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int chosen_ = 0;
  QString text_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: key_probe PROGRAM_FOLDER\n");
    return 2;
  }
  quonder::CardLibrary cards;
  if (!cards.Load(QString::fromLocal8Bit(argv[1]))) return 2;
  quonder::GameState state;
  quonder::InitGameState(state);
  state.cardBack = 54;
  state.playerHand = {0, 1, 2, 3};
  quonder::PlayingSurface surface(state, cards);
  surface.setWindowTitle(QStringLiteral("Quonder key probe"));
  KeyReport report(&surface);
  surface.show();
  surface.setFocus();
  return QApplication::exec();
}
