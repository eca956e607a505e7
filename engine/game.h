// The rules of Kvip over a GameState it does not own.
#pragma once

#include <functional>
#include <utility>

#include "game_state.h"
#include "rules.h"
#include "random_source.h"
#include "screen.h"
#include "seat_view.h"

namespace quonder {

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
  // after a card has been played and the turn has passed (unless it was the
  // round's last), after each deal, and once a finished round is scored,
  // before its notice (roundOver). The state then holds everything the rest
  // of the match needs; Resume plays on from it.
  using StepListener = std::function<void(bool roundOver)>;
  void SetStepListener(StepListener listener) { stepped_ = std::move(listener); }

  // Plays on from such a point, as the game would have without the break:
  // the computer's card when it is to play, the next deal, or, with every
  // card played, the finished round's notice and what follows it. Nothing
  // when the player is to play.
  void Resume();

  // What `side` may see now, the plays of this deal included.
  SeatView ViewFor(std::int32_t side) const { return ViewOf(s_, side, plays_); }
  const PlaysSeen& Plays() const { return plays_; }
  // The plays of this deal are forgotten at each deal; a state put in place
  // from outside (a loaded game, a kept match) comes with none seen.
  void ForgetPlaysSeen() { plays_.Clear(); }

 private:
  void Played(std::int32_t side, int slot, CardNumber card);
  void Stepped(bool roundOver) {
    if (stepped_) stepped_(roundOver);
  }
  // The notice of a scored round, then the next round, the raised target or
  // the match's end.
  void AfterRound();

  GameState& s_;
  Screen& screen_;
  RandomSource& random_;
  ComputerChooser chooser_;
  StepListener stepped_;
  PlaysSeen plays_;
};

}  // namespace quonder
