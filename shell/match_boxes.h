// What the match tells the player, shown in message boxes over the window,
// and the high-score viewer that follows a table beaten.
#pragma once

#include <QMessageBox>
#include <QString>

#include "engine/game_state.h"
#include "shell/match.h"

class QWidget;

namespace quonder {

class MatchBoxes : public MatchVoice {
 public:
  MatchBoxes(const GameState& state, const QString& dataDir, QWidget* parent)
      : s_(state), dataDir_(dataDir), parent_(parent) {}

  void RecordSetAside(const QString& fileName) override;
  void MatchNotKept() override;
  void MatchNotKeptInTime() override;
  void RecordNotWritten() override;
  void KeptMatchBackOnce() override;
  void KeptMatchStuck() override;
  void StoryNotWritten() override;
  void HighScoreTableMade() override;
  void HighScoreFailure() override;
  void HighScoresBeaten(int target, const std::array<bool, 4>& beaten) override;

  // The high-score viewer, over the parent, until the player closes it.
  void ShowHighScores() const;

  // The game is ending: no box opens from now on. What would still matter
  // at the next start (the match not kept) is remembered and told then.
  void Silence() { silent_ = true; }
  // At the start: what the last end could not tell.
  void TellUnsaid();

 private:
  void Box(QMessageBox::Icon icon, const QString& text) const;

  const GameState& s_;
  QString dataDir_;
  QWidget* parent_;
  bool silent_ = false;
};

}  // namespace quonder
