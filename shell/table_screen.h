// How the rules reach the main window: card flights over the playing
// surface, pauses, cues, the score panel and the notices.
#pragma once

#include <string>

#include "engine/game_state.h"
#include "engine/screen.h"

class QLabel;
class QWidget;

namespace quonder {

class PlayingSurface;
class Sound;
class SpokenGame;

// The labels of the score panel that the rules write.
struct ScorePanel {
  QLabel* computerRoundPoints = nullptr;
  QLabel* playerRoundPoints = nullptr;
  QLabel* computerKvips = nullptr;
  QLabel* playerKvips = nullptr;
  QLabel* computerTotal = nullptr;
  QLabel* playerTotal = nullptr;
  QLabel* roundCaption = nullptr;
};

class TableScreen : public Screen {
 public:
  // The window parents the notices and is activated again after each.
  TableScreen(GameState& state, QWidget& window, PlayingSurface& surface, Sound& sound,
              const ScorePanel& panel);

  void FlyCard(int fromSlot, int toSlot, bool faceUp, int card) override;
  void FlightPause(int n) override;
  void ClearSlot(int slot) override;
  void DrawBack(int slot) override;
  void ResetSurface() override;
  void RedrawTable() override;
  void PlayCue(Cue cue, bool wait) override;
  void SetScoreLabel(ScoreLabel label, const std::string& text) override;
  void SetLabelRed(ScoreLabel label, bool red) override;
  void ShowRoundCaption(int roundNumber) override;
  void ShowNotice(Notice notice) override;
  void ShowBugMessage() override;
  // The match files its own high scores.
  void UpdateHighScores() override {}

  // The panel's numbers as the state holds them, after a Load or a restore.
  void ShowScores();
  // The leader in round points in red, the other in the window's colour.
  void ShowRoundLeader();

  // The window is closing during a move: from now on the move runs to its
  // end without flights, cues, notices or waits.
  void Hurry() { hurry_ = true; }
  // Tells what the flights show to a screen reader, when one is active.
  void SetSpokenGame(SpokenGame* spoken) { spoken_ = spoken; }

 private:
  QLabel* LabelFor(ScoreLabel label) const;
  void SetRoundCaption(int roundNumber);

  GameState& s_;
  QWidget& window_;
  PlayingSurface& surface_;
  Sound& sound_;
  ScorePanel panel_;
  bool hurry_ = false;
  SpokenGame* spoken_ = nullptr;
};

}  // namespace quonder
