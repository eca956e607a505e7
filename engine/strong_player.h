// The strong player: chooses a card for either side from that side's view
// of the table, and nothing else.
//
// How it chooses. What a side cannot see is the other hand and the order of
// the stock; it knows which cards those are (the 52 less its own hand, the
// table and both taken piles) and how many the other hand holds. It deals
// these unseen cards at random into the other hand and the stock many times
// over, and scores every card it could play over all these deals together:
// the rest of the current deal is searched card by card, the other side
// answering by the standard computer's rule (which is public, and which it
// plays exactly when facing the computer), its own later cards chosen as it
// will choose them then, from what it will have seen (deals that have shown
// it the same answers get the same card, the best over all of them), and
// from the next deal on both sides play the standard rule to the end of the
// round. Facing the standard computer, each finished round is scored by the
// chance it leaves of winning the match, as rounds between the two fall
// (match_odds.h), the point margin only telling apart rounds that leave the
// same chance: it keeps a lead it needs and takes a risk it must. Facing
// anyone else, of whom no such measure holds, a round is scored by its
// point margin and, when it ends the match, by whether the match is won.
// The card with the best score
// over all deals is played. Searching only to the end of the deal keeps it
// from trusting cards it merely guessed; the same deals serve every
// candidate, so their comparison is fair; more deals are drawn while the
// best cards are close; and the guesses are drawn from a seed mixed with
// what the side sees, so the choice is a function of the view alone.
//
// Facing the standard computer it also reads that computer's plays of this
// deal: the rule is fixed, so of the hands the computer could hold only
// those from which the rule would have made every one of those plays (the
// card, the slot, what it took) are dealt to it. Facing anyone else it
// reads only what any player shows: a card left lying on the table this
// deal says the other side held none of the rank it covered, for a player
// takes a pile it can match.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/seat_view.h"

namespace quonder {

struct StrongChoice {
  int slot = 0;
  // What it expects of each card in hand (rounded; 0 for an empty slot):
  // playing for the match, its chance in a hundred of winning it; else the
  // round's final point margin.
  std::array<std::int32_t, kHandSize> estimates{};
};

class StrongPlayer {
 public:
  // How the other side's hand is guessed when it plays the standard rule.
  enum class Reading {
    // From the cards the rule laid on the table without taking; the first
    // edition, which let the stock's shuffle mix ruled-out cards back in
    // from the second deal of a move's guesses on.
    TableTopsFirstEdition,
    // The same reading, the ruled-out cards kept out of every guess.
    TableTops,
    // Every play of the deal: a guessed hand must give back each of them.
    EveryPlay,
  };
  struct Options {
    std::uint64_t seed = 0x51u;
    // Random deals of the unseen cards per choice: at least minDeals, then
    // more while the best cards are close, up to maxDeals (planning by
    // sight, twice minDeals and then maxDeals, each searched whole; else 16
    // more at a time).
    int minDeals = 96;
    int maxDeals = 320;
    // The other side plays the standard computer's rule.
    bool facingStandard = false;
    Reading reading = Reading::EveryPlay;
    // Points a round that ends the match is worth beyond its margin, won
    // or lost; 0 plays for the margin alone.
    int matchWeight = 30;
    // Facing the standard computer, each finished round is worth its
    // chance of then winning the match, as rounds between the two fall
    // (matchWeight unused there).
    bool playsForMatch = true;
    // Its own later plays of the deal are chosen from what it will have
    // seen by then, alike in every guess that shows it the same; off, each
    // guess is searched alone, as if its hidden cards were known.
    bool planBySight = true;
    // With its plays planned by sight, a guess that reaches the last deal
    // plays that deal out by search too: every card is in sight by then.
    bool searchLastDeal = false;
    // Facing anyone else, the other hand is guessed without the ranks of
    // the cards it left lying this deal: a player takes a pile it can
    // match. Off, its plays are not read at all.
    bool readsPassedMatches = true;
  };
  // The player as it first shipped: 160 deals, the table tops read, the
  // margin alone. Kept to measure the present one against.
  static Options FirstEdition();

  StrongPlayer() : StrongPlayer(Options()) {}
  explicit StrongPlayer(const Options& options) : options_(options) {}

  // The card for the side whose view this is; it must hold one.
  StrongChoice Choose(const SeatView& view) const;
  // The other hands its first `count` guesses deal, as Choose deals them
  // (the other side's empty slots stay empty).
  std::vector<Hand> GuessOtherHands(const SeatView& view, int count) const;

 private:
  Options options_;
};

// The ranks the other side cannot hold if it plays the standard rule, as
// the view's side reads them from the cards on the table (indexed by rank).
// With jacksSpent false only the ranks of the cards it did not take are
// read: what any player who takes whatever it can match would show.
std::array<bool, 13> RanksRuledOut(const SeatView& view, bool jacksSpent = true);

}  // namespace quonder
