// The game told to a screen reader. While assistive technology is active,
// a list of the table (table/spoken_table.h) lies under the playing surface
// and takes its keyboard focus; what the rules show by flights is said
// there in one sentence per event, and the game gives each sentence time to
// be spoken before the next thing happens. With no assistive technology
// nothing of it shows and nothing waits.
#pragma once

#include <QAccessible>
#include <QObject>

#include <chrono>

#include "engine/game_state.h"
#include "table/frame_wait.h"

class QWidget;

namespace quonder {

class PlayingSurface;
class SpokenTable;

class SpokenGame : public QObject, public QAccessible::ActivationObserver {
  Q_OBJECT
 public:
  // The window's playing surface and score labels are found by their
  // object names.
  SpokenGame(const GameState& state, QWidget& window);
  ~SpokenGame() override;

  bool active() const { return active_; }
  // Follows assistive technology coming and going; tests set it directly.
  void SetActive(bool active);
  // How long a sentence takes to speak, per character (tests: zero).
  void SetSpeechPace(std::chrono::milliseconds perCharacter) { pace_ = perCharacter; }

  // What the rules show, as the table screen passes it on: a card flight
  // about to start and just landed, a new round's first deal landed, a
  // notice about to open.
  void BeforeFlight(int fromSlot, int toSlot);
  void AfterFlight(int fromSlot, int toSlot, int card);
  void RoundShown();
  void BeforeNotice();

  SpokenTable* table() const { return table_; }

  void accessibilityActiveChanged(bool active) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void Say(const QString& sentence);
  // Waits until the sentence said last has had time to be spoken.
  void WaitForSpeech();
  void ReturnFocusToTable();

  const GameState& s_;
  QWidget& window_;
  PlayingSurface* surface_ = nullptr;
  SpokenTable* table_ = nullptr;  // a child of the window, under the surface
  bool active_ = false;
  // A captured card is on its way to a pile: that flight says nothing new.
  bool capturePending_ = false;
  std::chrono::milliseconds pace_{60};
  Clock::time_point speechEnds_{};
};

}  // namespace quonder
