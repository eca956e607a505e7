// What the rules need from the screen. The game implements it with widgets;
// tests and the replay tool implement it with recorders.
#pragma once

#include <string>

namespace quonder {

enum class Cue { TakeOff, Landing, Kvip, Quonder, RoundEnd, GameEnd };

enum class Notice { RoundEnd, Draw, MatchOver };

// The score-panel labels the rules write.
enum class ScoreLabel {
  ComputerRoundPoints,
  PlayerRoundPoints,
  ComputerKvips,
  PlayerKvips,
  ComputerTotal,
  PlayerTotal,
};

class Screen {
 public:
  virtual ~Screen() = default;

  // A card flies from one layout slot to another. Face down
  // flights pass the back design as the card. The flight plays its own
  // take-off and landing cues.
  virtual void FlyCard(int fromSlot, int toSlot, bool faceUp, int card) = 0;
  // Waits as long as n flights.
  virtual void FlightPause(int n) = 0;
  // Wipes one slot back to the table's background.
  virtual void ClearSlot(int slot) = 0;
  // Draws one card back of the current design in a slot.
  virtual void DrawBack(int slot) = 0;
  virtual void ResetSurface() = 0;
  virtual void RedrawTable() = 0;

  // Plays a cue when sound is on; with wait, returns when it has ended.
  virtual void PlayCue(Cue cue, bool wait) = 0;

  virtual void SetScoreLabel(ScoreLabel label, const std::string& text) = 0;
  virtual void SetLabelRed(ScoreLabel label, bool red) = 0;
  // The round caption: the word for "Round", a blank and the number.
  virtual void ShowRoundCaption(int roundNumber) = 0;

  // Opens a modal notice and returns when the player has closed it.
  virtual void ShowNotice(Notice notice) = 0;
  // The "BUG!!!" message box.
  virtual void ShowBugMessage() = 0;
  // End of a won match, called only outside cheater mode.
  virtual void UpdateHighScores() = 0;
};

}  // namespace quonder
