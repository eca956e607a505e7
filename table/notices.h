// The notices at the end of a round, of a drawn match and of a match: no
// title bar, centred on the main window, closed by any click or key.
#pragma once

#include <QDialog>

#include <functional>

#include "engine/game_state.h"
#include "engine/screen.h"

class QLabel;

namespace quonder {

using CuePlayer = std::function<void(Cue)>;

// What the three notices share: the window and how it closes.
class NoticeWindow : public QDialog {
  Q_OBJECT
 public:
  NoticeWindow(QSize size, bool toolBorder, QWidget* parent);

 protected:
  QLabel* AddLabel(QRect geometry, double points, bool bold);
  void AddRule(int x1, int x2, int y);
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool toolBorder_;
  QList<QLine> rules_;
};

// frmScore: who won the round that has just ended.
class ScoreNotice : public NoticeWindow {
  Q_OBJECT
 public:
  ScoreNotice(const GameState& state, const CuePlayer& cue, QWidget* parent);
  QLabel* Label1;
  QLabel* Label2;
};

// frmDrawGame: equal totals past the target; play goes on to a higher one.
class DrawGameNotice : public NoticeWindow {
  Q_OBJECT
 public:
  DrawGameNotice(const GameState& state, QWidget* parent);
  QLabel* Label1;
  QLabel* Label2;
};

// frmGameOver: who won the match.
class GameOverNotice : public NoticeWindow {
  Q_OBJECT
 public:
  GameOverNotice(const GameState& state, const CuePlayer& cue, QWidget* parent);
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Picture1;
};

}  // namespace quonder
