// The statistics window: the points of every round of the match, computer against
// player, with a trophy beside the winner of each finished round.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

#include "engine/game_state.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace quonder {

// The last round whose points are settled: while a round is being played
// it is the one before it.
int LastFinishedRound(const GameState& state);
// The side that won round r (kComputer or kPlayer), 0 on equal points.
int RoundWinner(const GameState& state, int round);

class StatisticsWindow : public QDialog {
  Q_OBJECT
 public:
  // programDir is where the trophy icon file lies.
  StatisticsWindow(const GameState& state, const QString& programDir, QWidget* parent);

  // The grid as the player sees it: row 0 is the heading row, column 0 the
  // round labels; rows 1 to RoundNumber hold the rounds.
  int Rows() const;
  QString CellText(int row, int col) const;
  // The picture a cell shows (null when none).
  QIcon CellPicture(int row, int col) const;

  QLabel* title = nullptr;
  QTableWidget* roundTable = nullptr;
  QPushButton* closeButton = nullptr;

 private:
  void Fill(const GameState& state);
  QTableWidgetItem* HeaderItem(const QString& text) const;
  void SetNumber(int row, int col, int value);
  void GiveTrophy(int row, int col);
  void FitCells();

  QString trophyFile_;
};

}  // namespace quonder
