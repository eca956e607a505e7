// The debug console: a window beside the main one that shows, twice a second, what
// the player is not meant to see: the computer's hand, its discard scores,
// the counters and both captured piles.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/game_state.h"

class QLabel;
class QListWidget;
class QTimer;

namespace quonder {

class CardLibrary;

// One card as a tick draws it: a face (mode 0) or a back design (mode 1).
struct ConsoleCard {
  int x;
  int y;
  int card;
  int mode;
  bool operator==(const ConsoleCard& o) const {
    return x == o.x && y == o.y && card == o.card && mode == o.mode;
  }
};

// Where captured card i lies when the side's first row is at firstRowY: 26
// cards a row, each 71/6 pixels right of the one before, the second row 30
// pixels lower.
QPoint CapturedCardPosition(int i, int firstRowY);
// Every card of a tick in drawing order, later cards over earlier ones.
std::vector<ConsoleCard> ConsoleCards(const GameState& state);

class DebugConsole : public QWidget {
  Q_OBJECT
 public:
  // A window of its own, owned by `owner`, which it stays beside and
  // closes with.
  DebugConsole(const GameState& state, CardLibrary& cards, QWidget* owner);

  // Shows the console beside its owner, fresh; when it is open already it
  // only comes to the front.
  void Open();
  // Reads the state and shows it, at every tick of the timer. It never
  // writes the state.
  void Tick();
  // While the game makes a move, or a dialog flies its sample card, the
  // console keeps still: ticks that come due during its flights, pauses and
  // waiting cues are folded into one, drawn when the move is over. A notice
  // the move opens is a wait for the player like any other: a tick held
  // back is drawn as it opens, and ticks run while it is up. Holds nest.
  void HoldTicks();
  void ReleaseTicks();

  // While `when` answers true (the match is against the strong computer,
  // whose numbers are a reckoning over the cards it holds), an empty hand
  // slot shows 0 rather than the number of the card that left it.
  void ShowZeroForEmptySlots(std::function<bool()> when) { zeroForEmpty_ = std::move(when); }

  // A sentence the game has said for a screen reader. A screen reader
  // speaks only the active window, so while the console is open it shows
  // and speaks each one itself, in a list that takes its keyboard.
  void Echo(const QString& sentence);

  // What the last tick drew (nothing before the first tick).
  const std::vector<ConsoleCard>& shownCards() const { return shown_; }

  QLabel* computerCardsCaption = nullptr;
  // The score the computer's discard rule gives each hand slot, over it.
  std::array<QLabel*, kHandSize> discardScores{};
  // Each counter shows a fixed prefix before its number, the same in
  // both languages.
  QLabel* tableCount = nullptr;
  QLabel* stockCount = nullptr;
  QLabel* turn = nullptr;
  QLabel* computerCapturedCount = nullptr;
  QLabel* playerCapturedCount = nullptr;
  QLabel* computerCapturedCaption = nullptr;
  QLabel* playerCapturedCaption = nullptr;
  QLabel* computerKvips = nullptr;
  QLabel* playerKvips = nullptr;
  QTimer* tickTimer = nullptr;
  // The sentences echoed (null before the first).
  QListWidget* spokenEcho = nullptr;

 signals:
  // A tick has drawn the state.
  void refreshed();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Keys 1 to 4 play on the owner's table; Escape goes back to it.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowDesignTexts();
  void PlaceBesideOwner();
  void TimerDue();

  const GameState& s_;
  CardLibrary& cards_;
  QWidget* owner_;
  std::vector<ConsoleCard> shown_;
  int held_ = 0;
  QPointer<QWidget> holdingModal_;  // the modal window in front when the hold began
  bool tickDue_ = false;
  std::function<bool()> zeroForEmpty_;
};

}  // namespace quonder
