// The review of a match: each of the player's cards judged from what the
// player could see then (the same view the hint uses), against the card the
// strong player would have played, searched with more deals than in play.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/match_story.h"

namespace quonder {

enum class Grade { Good, Inaccurate, Mistake, Blunder };

// One card of the hand as the review weighed it: the round's expected
// margin (the player's final round points less the computer's) and the
// player's chance of the match once the round is scored.
struct CardChoice {
  CardNumber card = kNoCard;
  double points = 0;
  double chance = 0;
};

// What the position showed the player, for the words beside a verdict:
// how many cards of each rank (Ace 0 .. King 12) the player had not seen
// (the computer's hand and the stock), the table's count and card points,
// and the ranks the computer's earlier plays of this deal prove it does
// not hold (bit r for rank r; only where the computer's rule makes it
// certain).
struct PositionFacts {
  std::array<int, 13> unseenByRank{};
  int tableCount = 0;
  int tablePoints = 0;
  unsigned ranksComputerLacks = 0;
};

PositionFacts FactsOf(const SeatView& view, bool againstStandard);

struct CardVerdict {
  int entry = 0;  // index into MatchStory::entries
  int roundNumber = 0;
  int deal = 0;  // 1-based within the round
  CardNumber played = kNoCard;
  CardNumber best = kNoCard;
  double pointsLost = 0;       // expected round points given up against the best card (>= 0)
  double matchChanceLost = 0;  // chance of the match given up, 0..1
  double chanceBefore = 0;     // the player's chance of the match before the card, 0..1
  double chanceAfter = 0;      // the played card's chance of the match, 0..1
  Grade grade = Grade::Good;
  // The match was decided whatever card was played (every card's chance at
  // or below 0.5% or at or above 99.5%): the card had no effect on it, its
  // grade is Good and it is counted apart.
  bool decided = false;
  // The played card was as good as the best: the same rank and worth, or a
  // cost within the review's own noise. Its costs are then 0. Also true
  // when the played card is the best.
  bool equalToBest = false;
  // Every card of the hand, the best first.
  std::vector<CardChoice> choices;
  // The round's expected final margin before the card (the best card's)
  // and with the played card.
  double marginBefore = 0;
  double marginAfter = 0;
};

// A round of the match: the index of its first card in MatchReview::cards
// (cards.size() when the player played none in it), and the player's chance
// of the match as it started (the chanceBefore of its first card, the
// chart's line there; the chance from the totals when the player played
// none) and once it was scored (1 or 0 once the match is won or lost;
// under way, the chanceAfter of its last card).
struct RoundMark {
  int firstCard = 0;
  int roundNumber = 0;
  double chanceAtStart = 0;
  double chanceAtEnd = 0;
  bool finished = false;  // false while the round is still under way
  // The change in the player's chance from the round's start to its end
  // (or to the last card, under way) split: skill is what the player's
  // choices cost (0 or less), luck the rest (the cards dealt and the
  // computer's plays).
  double luck = 0;
  double skill = 0;
  // The chance from the totals alone, before the round's cards were dealt
  // (the round tables' figure; chanceAtStart is the search's at the
  // player's first card, which knows the player's hand).
  double chanceFromTotals = 0;
  // The same split in round points: the round's expected margin at the
  // player's first card, its final margin (or, under way, the expected
  // margin after the last card), skillPoints the points the player's
  // choices gave up (0 or less) and luckPoints the rest.
  double marginAtStart = 0;
  double marginAtEnd = 0;
  double luckPoints = 0;
  double skillPoints = 0;
};

struct MatchReview {
  std::vector<CardVerdict> cards;
  std::vector<RoundMark> rounds;
  double pointsLostPerCard = 0;
  std::array<int, 4> gradeCounts{};  // by Grade, decided cards left out
  int decidedCount = 0;              // cards played when the match was decided
  // The whole match (or as far as it was reviewed): its start (the first
  // round's chanceAtStart) and end (1 or 0 once won or lost; else the last
  // round's chanceAtEnd), and the swing between them split into luck and
  // skill (skill the rounds' added up, luck the rest, the deals between
  // rounds included): luck + skill = chanceAtEnd - chanceAtStart.
  double chanceAtStart = 0;
  double chanceAtEnd = 0;
  double luck = 0;
  double skill = 0;
  // The rounds' luck and skill in points, added up.
  double luckPoints = 0;
  double skillPoints = 0;
  bool complete = false;             // false when cancelled
};

// Points the review adds to the player's side for the deal under way and
// for each later deal, so that the search's chance of the match agrees on
// average with the round tables' (docs/review.md).
struct SearchAllowance {
  double currentDeal = 0;
  double perLaterDeal = 0;
};

// The measured allowance facing the standard computer or the strong one.
SearchAllowance AllowanceFor(bool againstStandard);

struct ReviewOptions {
  int dealsPerPosition = 0;  // 0: the review's default
  std::uint64_t seed = 1;
  // Points added to the player's side before the chance of the match is
  // read: the search answers for the computer by the standard rule in the
  // deal under way and plays later deals by that rule for both sides,
  // which is not how the strong player and the strong computer play. Unset,
  // the review's measured allowance for the opponent; set, to measure it.
  std::optional<SearchAllowance> allowance;
};

// The grade of a card from what it cost: points of the round and, where the
// round can decide the match, the chance of the match.
Grade GradeOf(double pointsLost, double matchChanceLost);

// Reviews the player's cards of the story. progress(done, total) is called
// after each card; returning false cancels (the review then holds the
// cards done, complete false). Runs on any thread; reads nothing else.
// onCard, when set, hears each verdict as it is made (on the review's
// thread), before progress.
MatchReview ReviewMatch(const MatchStory& story, const ReviewOptions& options,
                        const std::function<bool(int, int)>& progress = {},
                        const std::function<void(const CardVerdict&)>& onCard = {});

// "good", "inaccurate", "mistake", "blunder": for the tool; the window
// shows its own translated texts.
const char* GradeName(Grade grade);

}  // namespace quonder
