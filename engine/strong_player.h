// The strong player: chooses a card for either side from what that side may
// know, and the same look-ahead with every card in view, as a yardstick.
//
// How it chooses. What a side cannot see is the other hand and the order of
// the stock; it knows which cards those are (the 52 less its own hand, the
// table and both taken piles) and how many the other hand holds. It deals
// these unseen cards at random into the other hand and the stock many times
// over, and in each such deal scores every card it could play: the rest of
// the current deal is searched card by card (its own choices at their best,
// the other side answering by the standard computer's rule, which is public
// and which it plays exactly when facing the computer), and from the next
// deal on both sides play the standard rule to the end of the round. The
// card with the best round-point margin over all deals is played. Searching
// only to the end of the deal keeps it from trusting cards it merely
// guessed; the same deals serve every candidate, so their comparison is
// fair; and the guesses are drawn from a seed mixed with what the side
// sees, so the choice is a function of the visible position alone. Facing
// the standard computer it also reads the table as that rule wrote it: a
// card the computer laid on the table this deal without taking it says the
// computer held nothing of the rank it covered (nor a Jack, on a table of
// four or more), so its hand is only dealt cards it can still hold.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game_state.h"

namespace quonder {

struct StrongChoice {
  int slot = 0;
  // Its estimate of the round's final point margin after each card in hand
  // (rounded; 0 for an empty slot).
  std::array<std::int32_t, kHandSize> margins{};
};

class StrongPlayer {
 public:
  struct Options {
    std::uint64_t seed = 0x51u;
    int deals = 160;  // random deals of the unseen cards per choice
    // The other side plays the standard computer's rule.
    bool facingStandard = false;
  };
  StrongPlayer() : StrongPlayer(Options()) {}
  explicit StrongPlayer(const Options& options) : options_(options) {}

  // The card for `side` (kComputer or kPlayer), which must hold one. Reads
  // that side's hand, the table, both taken piles and the counts; never the
  // other hand's cards or the stock's.
  StrongChoice Choose(const GameState& state, std::int32_t side) const;

 private:
  Options options_;
};

// The ranks the other side cannot hold if it plays the standard rule, as
// `side` reads them from the table (indexed by rank).
std::array<bool, 13> RanksRuledOut(const GameState& state, std::int32_t side);

// The same search with every card in view: the other hand and the stock
// are read from the state, and the rest of the round is searched card by
// card against the standard rule. No fair player can do better; the duel
// tool uses it to show how much room there is.
StrongChoice ChooseSeeingAll(const GameState& state, std::int32_t side);

}  // namespace quonder
