// A screen that draws nothing, waits for nothing and plays nothing: the
// rules on their own, for tools and benchmarks.
#pragma once

#include "engine/screen.h"

namespace quonder {

class SilentScreen : public Screen {
 public:
  void FlyCard(int, int, bool, int) override {}
  void FlightPause(int) override {}
  void ClearSlot(int) override {}
  void DrawBack(int) override {}
  void ResetSurface() override {}
  void RedrawTable() override {}
  void PlayCue(Cue, bool) override {}
  void SetScoreLabel(ScoreLabel, const std::string&) override {}
  void SetLabelRed(ScoreLabel, bool) override {}
  void ShowRoundCaption(int) override {}
  void ShowNotice(Notice) override {}
  void ShowBugMessage() override {}
  void UpdateHighScores() override {}
};

}  // namespace quonder
