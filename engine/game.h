// The rules of Kvip over a GameState it does not own.
#pragma once

#include <functional>
#include <utility>

#include "game_state.h"
#include "match_story.h"
#include "rules.h"
#include "random_source.h"
#include "screen.h"
#include "seat_view.h"

namespace quonder {

// Where a match stands at a point the game names as one to take it up from.
enum class Step {
  InPlay,       // a card played and the turn passed, or a deal made
  RoundEnding,  // the round's last card played, the round not yet scored
  RoundScored,  // the round scored, its notice not yet shown
};

// Fills the state as the program finds it before the settings are read:
// the board layout, empty piles and hands, zero scores, idle match.
void InitGameState(GameState& state);

class Game {
 public:
  Game(GameState& state, Screen& screen, RandomSource& random);
  // Holds references to the state, the screen and the random source.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // New game, after the question and before the target dialog: clears the
  // round table, the round number, both targets, both totals (and their
  // labels) and cheater mode.
  void ResetMatch();
  // The target chosen in the dialog: 101, 201 or 501.
  void SetTarget(int target);

  void StartRound();
  void Shuffle();
  void Deal();
  // The player plays hand position n (1 to 4); an empty position is ignored.
  void PlayCard(int n);
  void ResolveTable();
  void ComputerMove();

  // Chooses the computer's cards in place of the standard rule from what
  // the computer's seat may see; left empty (as it starts), the standard
  // rule plays.
  using ComputerChooser = std::function<ComputerChoice(const SeatView&)>;
  void SetComputerChooser(ComputerChooser chooser) { chooser_ = std::move(chooser); }

  // Told each time the match stands where it can be taken up again later:
  // after a card has been played and the turn has passed, after each deal,
  // and once a finished round is scored, before its notice. The state and
  // the step then hold everything the rest of the match needs; Resume plays
  // on from them.
  using StepListener = std::function<void(Step step)>;
  void SetStepListener(StepListener listener) { stepped_ = std::move(listener); }

  // Plays on from such a point, as the game would have without the break:
  // the computer's card when it is to play, the next deal, or, with every
  // card played, the round's end (its scores unless they were made, its
  // notice) and what follows it. Nothing when the player is to play.
  void Resume(Step step);

  // The story to tell this match into: each deal, each card (the player's
  // with the view it was played from) and each round's end are appended as
  // they happen. Null (as it starts) keeps none; ResetMatch clears it. The
  // story only listens: the game plays the same with or without it.
  void SetStory(MatchStory* story) { story_ = story; }

  // What `side` may see now, the plays of this deal included.
  SeatView ViewFor(std::int32_t side) const { return ViewOf(s_, side, plays_); }
  const PlaysSeen& Plays() const { return plays_; }
  // The plays of this deal are forgotten at each deal; a state put in place
  // from outside (a loaded game, a kept match) comes with none seen.
  void ForgetPlaysSeen() { plays_.Clear(); }

 private:
  void Played(std::int32_t side, int slot, CardNumber card);
  // Appends an entry of this kind with the round and totals as they stand.
  StoryEntry& Tell(StoryEntry::Kind kind);
  void Stepped(Step step) {
    if (stepped_) stepped_(step);
  }
  // Every card played: the table to whoever took last, the round's scores,
  // then what follows them.
  void EndRound();
  // The notice of a scored round, then the next round, the raised target or
  // the match's end.
  void AfterRound();

  GameState& s_;
  Screen& screen_;
  RandomSource& random_;
  ComputerChooser chooser_;
  StepListener stepped_;
  PlaysSeen plays_;
  MatchStory* story_ = nullptr;
};

}  // namespace quonder
