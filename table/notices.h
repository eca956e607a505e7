// The notices at the end of a round, of a drawn match and of a match: no
// title bar, centred on the main window, closed by any click or key; while
// a screen reader runs, by a click, Return, Enter, Space or Escape only. A
// screen reader meets each as an alert named by its whole text, points and
// totals included.
#pragma once

#include <QDialog>

#include <functional>

#include "engine/game_state.h"
#include "engine/screen.h"

class QKeyEvent;
class QLabel;

namespace quonder {

using CuePlayer = std::function<void(Cue)>;

// What the three notices share: the window and how it closes.
class NoticeWindow : public QDialog {
  Q_OBJECT
 public:
  NoticeWindow(QSize size, bool toolBorder, QWidget* parent);
  // The keys that close a notice while a screen reader runs.
  static bool ClosesWithScreenReader(const QKeyEvent& event);

 protected:
  // A centred plain-text label, found by its object name `name`.
  QLabel* AddLabel(const char* name, QRect geometry, double points, bool bold);
  void AddRule(int x1, int x2, int y);
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool toolBorder_;
  QList<QLine> rules_;
};

// Who won the round that has just ended.
class ScoreNotice : public NoticeWindow {
  Q_OBJECT
 public:
  ScoreNotice(const GameState& state, const CuePlayer& cue, QWidget* parent);
  QLabel* roundEndHeading;
  QLabel* roundWinnerLine;
};

// Equal totals past the target; play goes on to a higher one.
class DrawGameNotice : public NoticeWindow {
  Q_OBJECT
 public:
  DrawGameNotice(const GameState& state, QWidget* parent);
  QLabel* drawHeading;
  QLabel* newTargetLine;
};

// Who won the match.
class GameOverNotice : public NoticeWindow {
  Q_OBJECT
 public:
  GameOverNotice(const GameState& state, const CuePlayer& cue, QWidget* parent);
  QLabel* winnerName;  // empty when the totals are level
  QLabel* wonTheGameLine;
  QLabel* matchOverPicture;
};

}  // namespace quonder
