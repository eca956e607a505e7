// The look-ahead's searches, over rounds whose hidden cards have been
// guessed: what a finished round is worth to a side, a search with every
// card in sight, and a search of the rest of a deal over many guesses at
// once in which the side plays each card knowing only what it has seen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/match_odds.h"
#include "engine/round_sim.h"

namespace quonder {

// What a finished round is worth to `me`: with `odds`, its chance of then
// winning the match, in hundredths of a percent, and its point margin to
// choose between rounds that leave the same chance; else the margin,
// and when it ends the match, `weight` more for a match won and less for
// one lost.
struct RoundAim {
  static constexpr int kChanceUnits = 10000;
  int me = 0;
  int weight = 0;
  const MatchOdds* odds = nullptr;
  std::int64_t before[2] = {0, 0};  // the totals before this round, by seat
  std::int64_t target = 0;
  bool meLed = false;  // whether `me` led this round (the next is the other's)
  // With `odds`: points added to `me`'s total before the chance is read,
  // for the deal under way and for each later deal the search played by
  // the standard rule (the review's allowance for the players being other
  // than the search takes them to be; 0 in play). Fractions weigh the two
  // totals around them.
  double dealPoints = 0;
  double laterDealPoints = 0;
  // With `odds`: how many points of margin each ten-thousandth of the
  // chance outweighs (1 in play; the review takes 1024, more than any
  // margin, so that each score gives back its chance and its margin).
  int chanceWeight = 1;

  int Value(const RoundSim& r) const;
};

// The side's best score once every card is in sight to it (the last deal,
// the other hand being all it has not seen): its own cards searched to the
// end of the round, the other side answering by the standard rule.
int SearchOpen(const RoundSim& pos, const RoundAim& aim);

// Scores `slot` played in each of `worlds` (guesses of one position: all at
// the side's turn, alike in what the side sees) into `values`, one for
// each. The other side answers by the standard rule; the side's later
// plays of the deal are chosen from what it will have seen by then: worlds
// that have shown it the same answers get the same card, the one best over
// all of them (searching each world alone would let it play as if it saw
// the other hand). From the next deal on both sides play the standard
// rule, except that with `lastDealOpen` a world that reaches the last deal
// searches it with SearchOpen.
void ScoreByWhatItSees(const std::vector<RoundSim>& worlds, int slot, const RoundAim& aim,
                       bool lastDealOpen, int* values);

}  // namespace quonder
