// The table for a screen reader: a list that holds the hand card by card,
// the table, the stock, the computer's hand, whose turn it is and the
// scores, followed by the last sentences said about the play. A sentence is
// said by adding it as a row and moving the current row onto it: a screen
// reader speaks the focused list's new current row, one row per event.
#pragma once

#include <QListWidget>

#include "engine/game_state.h"

namespace quonder {

class SpokenTable : public QListWidget {
  Q_OBJECT
 public:
  explicit SpokenTable(const GameState& state, QWidget* parent = nullptr);

  // The table rows read the state again (in its language); silent.
  void Refresh();
  // Says one sentence: it becomes the newest row and the current one.
  void Say(const QString& sentence);
  // The rows before the sentences.
  int tableRowCount() const { return tableRows_; }
  // The sentences kept for reading back, oldest first.
  QStringList sentences() const;

  static constexpr int kKeptSentences = 12;

 signals:
  // The player chose hand position n (1 to 4): a digit, or Return or Space
  // on a row of the hand.
  void handChosen(int n);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Letters and digits never jump between rows: the digits play.
  void keyboardSearch(const QString&) override {}

 private:
  const GameState& s_;
  int tableRows_ = 0;
};

}  // namespace quonder
