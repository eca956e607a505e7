// A screen that keeps every call the rules make, in order, as one line of
// text each, and never waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/screen.h"

namespace quonder::testing {

// Turns the engine's screen calls into lines of text a test can compare, and lets a test look at
// the game in the middle of a call. The name functions give the words for labels, cues and
// notices; RecordingScreen's overrides build a line from them and pass it to Add, and the fly,
// notice and bug calls then run their hook if one is set.
inline const char* LabelName(ScoreLabel l) {
  switch (l) {
    case ScoreLabel::ComputerRoundPoints: return "computerRoundPoints";
    case ScoreLabel::PlayerRoundPoints: return "playerRoundPoints";
    case ScoreLabel::ComputerKvips: return "computerKvips";
    case ScoreLabel::PlayerKvips: return "playerKvips";
    case ScoreLabel::ComputerTotal: return "computerTotal";
    case ScoreLabel::PlayerTotal: return "playerTotal";
  }
  return "?";
}

// The two flight cues are written as Leti and Dolje, not by their enumerator names, so expected
// lines must use those words.
inline const char* CueName(Cue c) {
  switch (c) {
    case Cue::TakeOff: return "Leti";
    case Cue::Landing: return "Dolje";
    case Cue::Kvip: return "Kvip";
    case Cue::Quonder: return "Quonder";
    case Cue::RoundEnd: return "RoundEnd";
    case Cue::GameEnd: return "GameEnd";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, a compiler can
  // warn when a new cue has no case.
  return "?";
}

inline const char* NoticeName(Notice n) {
  switch (n) {
    case Notice::RoundEnd: return "RoundEnd";
    case Notice::Draw: return "Draw";
    case Notice::MatchOver: return "MatchOver";
  }
  return "?";
}

// Calls read like "fly 9>5 up 17", "pause 1", "label computerTotal 12".
class RecordingScreen : public Screen {
 public:
  std::vector<std::string> calls;
  // Hooks for checks made at the moment of a call.
  std::function<void(int from, int to, bool faceUp, int card)> onFly;
  std::function<void(Notice)> onNotice;
  std::function<void()> onBug;

  void FlyCard(int from, int to, bool faceUp, int card) override {
    Add("fly " + std::to_string(from) + ">" + std::to_string(to) + (faceUp ? " up " : " down ") +
        std::to_string(card));
    // An empty std::function throws when called, hence the test. While recording, the line is
    // already in calls when the hook runs.
    if (onFly) onFly(from, to, faceUp, card);
  }
  void FlightPause(int n) override { Add("pause " + std::to_string(n)); }
  void ClearSlot(int slot) override { Add("clear " + std::to_string(slot)); }
  void DrawBack(int slot) override { Add("back " + std::to_string(slot)); }
  void ResetSurface() override { Add("reset"); }
  void RedrawTable() override { Add("redraw"); }
  void PlayCue(Cue cue, bool wait) override {
    Add(std::string("cue ") + CueName(cue) + (wait ? " wait" : " nowait"));
  }
  void SetScoreLabel(ScoreLabel label, const std::string& text) override {
    Add(std::string("label ") + LabelName(label) + " " + text);
  }
  void SetLabelRed(ScoreLabel label, bool red) override {
    Add(std::string(red ? "red " : "black ") + LabelName(label));
  }
  void ShowRoundCaption(int round) override { Add("caption " + std::to_string(round)); }
  void ShowNotice(Notice notice) override {
    Add(std::string("notice ") + NoticeName(notice));
    if (onNotice) onNotice(notice);
  }
  void ShowBugMessage() override {
    Add("bug");
    if (onBug) onBug();
  }
  void UpdateHighScores() override { Add("highscores"); }

  bool record = true;  // off for long runs that only use the hooks

 private:
  // Only the keeping stops when record is off: the line is still built and the hooks still run.
  void Add(std::string line) {
    if (record) calls.push_back(std::move(line));
  }
};

}  // namespace quonder::testing
