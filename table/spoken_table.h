// The table for a screen reader: a list that holds the hand card by card,
// the table, the stock, the computer's hand, whose turn it is and the
// scores, followed by the last sentences said about the play. A sentence is
// said by adding it as a row and moving the current row onto it: a screen
// reader speaks the focused list's new current row, one row per event.
// A screen reader speaks only the last of two moves that come close
// together, so a sentence waits until the row said before it (a sentence,
// or a row the player moved onto) has had its time to be spoken.
#pragma once

#include <QListWidget>
#include <QStringList>

#include <chrono>

#include "engine/game_state.h"
#include "table/frame_wait.h"

class QTimer;

namespace quonder {

class SpokenTable : public QListWidget {
  Q_OBJECT
 public:
  explicit SpokenTable(const GameState& state, QWidget* parent = nullptr);

  // The table rows read the state again (in its language); silent.
  void Refresh();
  // Says one sentence: it becomes the newest row and the current one, at
  // once or, while a row said before is still being spoken, after it.
  void Say(const QString& sentence);
  // How long a row takes to speak, per character (tests: zero).
  void SetPace(std::chrono::milliseconds perCharacter) { pace_ = perCharacter; }
  std::chrono::milliseconds pace() const { return pace_; }
  // When everything said so far, waiting sentences included, has been
  // spoken; a row the player reads moves it later.
  Clock::time_point quietAt() const;
  // The player pressed a key: the screen reader stops what it is saying to
  // echo it. Sentences still waiting follow in their turn.
  void SpeechInterrupted();
  // The time a row of this text takes to speak.
  std::chrono::milliseconds SpeakingTime(const QString& text) const;
  // The rows before the sentences.
  int tableRowCount() const { return tableRows_; }
  // The sentences kept for reading back, oldest first.
  QStringList sentences() const;

  static constexpr int kKeptSentences = 12;

 signals:
  // The player chose hand position n (1 to 4): a digit, or Return or Space
  // on a row of the hand.
  void handChosen(int n);
  // A sentence has become the current row.
  void said(const QString& sentence);
  // R: the last sentence again; B: one sentence further back in this deal.
  void repeatAsked();
  void backAsked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Letters and digits never jump between rows: the digits play.
  void keyboardSearch(const QString&) override {}

 private:
  void ShowNow(const QString& sentence);
  void SayWaiting();

  const GameState& s_;
  int tableRows_ = 0;
  std::chrono::milliseconds pace_{0};
  // The row said last is being spoken until then.
  Clock::time_point speakingUntil_{};
  QStringList waiting_;
  QTimer* waitingTimer_ = nullptr;
};

}  // namespace quonder
