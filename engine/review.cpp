#include "engine/review.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/bit_mix.h"
#include "engine/deal_search.h"
#include "engine/match_odds.h"
#include "engine/round_sim.h"
#include "engine/rules.h"
#include "engine/strong_player.h"

namespace quonder {

namespace {

// Deals of the unseen cards per position: the strong player draws 96 to 320
// in play and stops early when its best card is clear; the review draws
// this many for every card, so that a grade does not hang on the draw
// (docs/review.md: the agreement between seeds and the time per match).
constexpr int kDefaultDeals = 1200;

// Grade thresholds: the points of the round a card gives up, and the chance
// of the match, from the costs measured over the standard computer's and
// the strong player's own cards (docs/review.md).
constexpr double kInaccuratePoints = 1.5;
constexpr double kMistakePoints = 4.0;
constexpr double kBlunderPoints = 8.0;
constexpr double kInaccurateChance = 0.03;
constexpr double kMistakeChance = 0.08;
constexpr double kBlunderChance = 0.15;

// A card is played in a decided match when every card leaves the player's
// chance at or below this, or at or above one less this, and the round can
// end the match.
constexpr double kDecidedChance = 0.005;
// The most points a side was seen to take in one round (card points, the
// three for more cards and kvips) is under this: a round can end the match
// only when a side needs no more than this. Far from the target the line
// may read 99.5% (a match to 501 against the standard computer, played on
// as the strong player plays) while the round's points still count.
constexpr std::int64_t kLargestRoundSeen = 100;
// Costs too small to tell from the best card's: in points of the round and
// in chance of the match.
constexpr double kTinyPoints = 0.05;
constexpr double kTinyChance = 0.0005;

// Points added to the player's side before the chance of the match is
// read, for the deal under way and for each later deal: the search plays
// later deals by the standard rule for both sides, where the strong player
// scores more than that rule against the standard computer, and answers
// for the computer by that rule in the deal under way, where the strong
// computer plays better (docs/review.md: measured so that the search's
// chance at a round's first card agrees on average with the round tables'
// chance from the totals).
constexpr SearchAllowance kAllowanceStandard{0.0, 1.0};
constexpr SearchAllowance kAllowanceStrong{-3.3, 0.0};

// The weight of a ten-thousandth of the chance in the review's scores:
// above the widest margin a round can have, so each score splits back.
constexpr int kChanceWeight = 1024;
static_assert(2 * kMostRoundPoints < kChanceWeight, "a margin must not reach a chance unit");

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  int Below(int n) {
    return static_cast<int>(Mix(state_ += 0x9E3779B97F4A7C15ULL) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_;
};

// What each card in hand is expected to bring, over the same guesses.
struct CardWorth {
  int slot = -1;
  double margin = 0;  // the round's final point margin, the player's less the computer's
  double chance = 0;  // the player's chance of the match once the round is scored
  double aimed = 0;   // what the best card is chosen on
  // Each guess's margin and chance, to tell a difference from the noise.
  std::vector<int> margins;
  std::vector<double> chances;
};

// The unseen cards dealt as the strong player guesses them: the other hand
// from its guesses, the stock shuffled from the rest.
std::vector<RoundSim> GuessWorlds(const SeatView& view, const RoundSim& base, bool againstStandard,
                                  std::uint64_t seed, int count) {
  StrongPlayer::Options guessing;
  guessing.facingStandard = againstStandard;
  guessing.seed = seed;
  const std::vector<Hand> hands = StrongPlayer(guessing).GuessOtherHands(view, count);
  const int me = SeatOf(view.side);
  std::array<bool, kDeckSize> placed{};
  for (std::int8_t c : base.hands[me])
    if (c >= 0) placed[static_cast<std::size_t>(c)] = true;
  auto mark = [&](const Pile& pile, std::int32_t n) {
    for (int i = 0; i < PileCount(n); ++i)
      if (IsCard(pile[i])) placed[static_cast<std::size_t>(pile[i])] = true;
  };
  mark(view.tableCards, view.tableCount);
  mark(view.computerTaken, view.computerTakenCount);
  mark(view.playerTaken, view.playerTakenCount);

  SplitMix random(Mix(seed ^ 0x5EEDF00DULL));
  std::vector<RoundSim> worlds;
  worlds.reserve(hands.size());
  std::vector<std::int8_t> rest;
  for (const Hand& hand : hands) {
    RoundSim world = base;
    std::array<bool, kDeckSize> used = placed;
    for (int i = 0; i < kHandSize; ++i) {
      const CardNumber c = hand[static_cast<std::size_t>(i)];
      world.hands[1 - me][static_cast<std::size_t>(i)] = static_cast<std::int8_t>(IsCard(c) ? c : -1);
      if (IsCard(c)) used[static_cast<std::size_t>(c)] = true;
    }
    rest.clear();
    for (int c = 0; c < kDeckSize; ++c)
      if (!used[static_cast<std::size_t>(c)]) rest.push_back(static_cast<std::int8_t>(c));
    const int n = static_cast<int>(rest.size());
    world.stockNext = 0;
    world.stockEnd = std::min(PileCount(view.stockCount), n);
    for (int i = 0; i < world.stockEnd; ++i) {
      std::swap(rest[static_cast<std::size_t>(i)], rest[static_cast<std::size_t>(i + random.Below(n - i))]);
      world.stock[static_cast<std::size_t>(i)] = rest[static_cast<std::size_t>(i)];
    }
    worlds.push_back(world);
  }
  return worlds;
}

// Every card of the player's hand in this view, searched over the same
// guesses as the strong player searches them (its later cards of the deal
// chosen from what it will have seen), the chance of the match read from
// `odds` with the allowance for the deal under way and each later deal.
std::vector<CardWorth> WeighCards(const SeatView& view, bool againstStandard, const MatchOdds& odds,
                                  const SearchAllowance& allowance, std::uint64_t seed, int deals) {
  const int me = SeatOf(view.side);
  RoundSim base = RoundSim::FromView(view);
  base.toMove = me;
  std::vector<CardWorth> out;
  if (base.CardsIn(me) == 0) return out;
  const std::vector<RoundSim> worlds = GuessWorlds(view, base, againstStandard, seed, deals);
  if (worlds.empty()) return out;

  RoundAim margin;
  margin.me = me;
  RoundAim aim = margin;
  aim.odds = &odds;
  aim.before[0] = std::int64_t{view.computerTotal} - view.computerRoundPoints;
  aim.before[1] = std::int64_t{view.playerTotal} - view.playerRoundPoints;
  aim.target = view.targetPoints;
  aim.meLed = (view.roundNumber % 2 == 1) == (view.side == kPlayer);
  aim.dealPoints = allowance.currentDeal;
  aim.laterDealPoints = allowance.perLaterDeal;
  aim.chanceWeight = kChanceWeight;

  const std::size_t n = worlds.size();
  std::vector<int> scored(n);
  for (int slot = 0; slot < kHandSize; ++slot) {
    if (!base.HasCard(me, slot)) continue;
    CardWorth worth;
    worth.slot = slot;
    worth.margins.resize(n);
    worth.chances.resize(n);
    ScoreByWhatItSees(worlds, slot, margin, false, worth.margins.data());
    ScoreByWhatItSees(worlds, slot, aim, false, scored.data());
    double marginSum = 0;
    double chanceSum = 0;
    double scoredSum = 0;
    for (std::size_t w = 0; w < n; ++w) {
      marginSum += worth.margins[w];
      scoredSum += scored[w];
      // Each score is the chance in ten-thousandths, weighed above any
      // margin, with the margin of that search on top.
      const long units = std::lround(static_cast<double>(scored[w]) / kChanceWeight);
      worth.chances[w] = static_cast<double>(units) / RoundAim::kChanceUnits;
      chanceSum += worth.chances[w];
    }
    worth.chance = std::clamp(chanceSum / static_cast<double>(n), 0.0, 1.0);
    // The later deals' allowance, in points as in the chance.
    worth.margin = marginSum / static_cast<double>(n) + allowance.currentDeal +
                   allowance.perLaterDeal * (PileCount(view.stockCount) / 8);
    worth.aimed = scoredSum / static_cast<double>(n);
    out.push_back(std::move(worth));
  }
  return out;
}

// The target the match was played to at each round: it grows by a hundred
// after a round that ends level at or over it.
std::int32_t TargetAfter(std::int32_t target, const StoryEntry& roundEnd) {
  const bool reached = roundEnd.computerTotal >= target || roundEnd.playerTotal >= target;
  if (reached && roundEnd.computerTotal == roundEnd.playerTotal)
    return Saturate(std::int64_t{target} + 100);
  return target;
}

}  // namespace

Grade GradeOf(double pointsLost, double matchChanceLost) {
  auto by = [](double lost, double inaccurate, double mistake, double blunder) {
    if (lost >= blunder) return Grade::Blunder;
    if (lost >= mistake) return Grade::Mistake;
    if (lost >= inaccurate) return Grade::Inaccurate;
    return Grade::Good;
  };
  return std::max(by(pointsLost, kInaccuratePoints, kMistakePoints, kBlunderPoints),
                  by(matchChanceLost, kInaccurateChance, kMistakeChance, kBlunderChance));
}

PositionFacts FactsOf(const SeatView& view, bool againstStandard) {
  PositionFacts facts;
  facts.unseenByRank.fill(4);
  auto seen = [&facts](CardNumber c) {
    if (IsCard(c)) --facts.unseenByRank[static_cast<std::size_t>(Rank(c))];
  };
  for (CardNumber c : view.hand) seen(c);
  const int onTable = PileCount(view.tableCount);
  for (int i = 0; i < onTable; ++i) seen(view.tableCards[static_cast<std::size_t>(i)]);
  for (int i = 0; i < PileCount(view.computerTakenCount); ++i) seen(view.computerTaken[static_cast<std::size_t>(i)]);
  for (int i = 0; i < PileCount(view.playerTakenCount); ++i) seen(view.playerTaken[static_cast<std::size_t>(i)]);
  for (int& n : facts.unseenByRank) n = std::max(n, 0);
  facts.tableCount = onTable;
  facts.tablePoints = PilePoints(view.tableCards, onTable);
  if (!againstStandard) return facts;  // another player may leave a card it could take

  // The standard rule takes the top card with a card of its rank when it
  // holds one (a Jack on a Jack too); failing that, with a Jack on four
  // cards or more; failing that it discards, keeping its Jacks unless it
  // holds nothing else. What it holds now it held at each play of the
  // deal, so each play that took no match says what it lacks.
  constexpr unsigned kAllRanks = (1u << 13) - 1;
  const std::int32_t other = view.side == kPlayer ? kComputer : kPlayer;
  for (int t = 0; t < view.plays.count && t < static_cast<int>(view.plays.plays.size()); ++t) {
    const PlaySeen& p = view.plays.plays[static_cast<std::size_t>(t)];
    if (p.side != other || !IsCard(p.card)) continue;
    const bool topShown = p.tableBefore > 0 && IsCard(p.covered);
    if (topShown && SameRank(p.card, p.covered)) continue;  // a match: it may hold anything
    if (topShown) facts.ranksComputerLacks |= 1u << Rank(p.covered);
    const bool jackRule = topShown && p.tableBefore >= 4;
    if (jackRule && !IsJack(p.card)) facts.ranksComputerLacks |= 1u << kJackRank;
    // A Jack discarded: it held Jacks only.
    if (IsJack(p.card) && !jackRule) facts.ranksComputerLacks |= kAllRanks & ~(1u << kJackRank);
  }
  return facts;
}

SearchAllowance AllowanceFor(bool againstStandard) {
  return againstStandard ? kAllowanceStandard : kAllowanceStrong;
}

namespace {

// The cost of the played card against the best one, where it is not within
// the noise of the guesses: under two standard errors of the difference
// between the two over the same guesses, or too small to tell.
double Cost(double best, double played, const std::vector<double>& bestEach,
            const std::vector<double>& playedEach, double tiny) {
  const double cost = best - played;
  if (cost <= tiny) return 0;
  const std::size_t n = std::min(bestEach.size(), playedEach.size());
  if (n < 2) return cost;
  double sum = 0;
  double squares = 0;
  for (std::size_t w = 0; w < n; ++w) {
    const double d = bestEach[w] - playedEach[w];
    sum += d;
    squares += d * d;
  }
  const double mean = sum / static_cast<double>(n);
  const double variance = std::max(0.0, (squares - mean * sum) / static_cast<double>(n - 1));
  const double error = std::sqrt(variance / static_cast<double>(n));
  return cost < 2 * error ? 0 : cost;
}

std::vector<double> AsDoubles(const std::vector<int>& values) {
  return std::vector<double>(values.begin(), values.end());
}

// Closes a round's mark: its luck and skill, in chance and in points.
void Settle(RoundMark& mark, const std::vector<CardVerdict>& cards) {
  mark.skill = 0;
  mark.skillPoints = 0;
  for (std::size_t k = static_cast<std::size_t>(mark.firstCard); k < cards.size(); ++k) {
    if (cards[k].roundNumber != mark.roundNumber) break;
    mark.skill -= cards[k].matchChanceLost;
    mark.skillPoints -= cards[k].pointsLost;
  }
  mark.luck = mark.chanceAtEnd - mark.chanceAtStart - mark.skill;
  mark.luckPoints = mark.marginAtEnd - mark.marginAtStart - mark.skillPoints;
}

}  // namespace

MatchReview ReviewMatch(const MatchStory& story, const ReviewOptions& options,
                        const std::function<bool(int, int)>& progress,
                        const std::function<void(const CardVerdict&)>& onCard) {
  MatchReview review;
  const int deals = options.dealsPerPosition > 0 ? options.dealsPerPosition : kDefaultDeals;
  const int total = PlayerCardCount(story);
  const bool againstStandard = story.againstStandard;
  const SearchAllowance allowance = options.allowance ? *options.allowance : AllowanceFor(againstStandard);
  std::int32_t target = story.targetPoints;
  auto oddsFor = [againstStandard](std::int64_t t) -> const MatchOdds& {
    return MatchOdds::ForReview(againstStandard, t);
  };
  bool roundOpen = false;
  // The totals as the open round started, by seat (0 computer, 1 player).
  std::int64_t roundStart[2] = {0, 0};
  double lostSum = 0;
  auto playerLeads = [](std::int32_t round) { return round % 2 != 0; };
  auto openRound = [&](std::int32_t roundNumber, std::int64_t computer, std::int64_t player) {
    RoundMark mark;
    mark.firstCard = static_cast<int>(review.cards.size());
    mark.roundNumber = roundNumber;
    mark.chanceFromTotals = oddsFor(target).Before(player, computer, target, playerLeads(roundNumber));
    mark.chanceAtStart = mark.chanceFromTotals;
    mark.chanceAtEnd = mark.chanceAtStart;
    review.rounds.push_back(mark);
    roundStart[0] = computer;
    roundStart[1] = player;
    roundOpen = true;
  };

  for (std::size_t i = 0; i < story.entries.size(); ++i) {
    const StoryEntry& e = story.entries[i];
    if (e.kind == StoryEntry::Kind::Deal) {
      // A deal of a round not yet marked starts one: its first deal, or
      // where the story was taken up.
      if (!roundOpen || review.rounds.empty() || review.rounds.back().roundNumber != e.roundNumber)
        openRound(e.roundNumber, e.computerTotal, e.playerTotal);
      continue;
    }
    if (e.kind == StoryEntry::Kind::RoundEnd) {
      if (!review.rounds.empty() && roundOpen) {
        RoundMark& mark = review.rounds.back();
        mark.chanceAtEnd = oddsFor(target).After(e.playerTotal, e.computerTotal, target, playerLeads(e.roundNumber));
        mark.marginAtEnd = static_cast<double>((std::int64_t{e.playerTotal} - roundStart[1]) -
                                               (std::int64_t{e.computerTotal} - roundStart[0]));
        if (mark.firstCard == static_cast<int>(review.cards.size())) mark.marginAtStart = mark.marginAtEnd;
        mark.finished = true;
        Settle(mark, review.cards);
      }
      target = TargetAfter(target, e);
      roundOpen = false;
      continue;
    }
    if (e.side != kPlayer) continue;
    if (!roundOpen || review.rounds.empty() || review.rounds.back().roundNumber != e.roundNumber) {
      // A story taken up in the middle of a round: its start as the view
      // tells it, the round's points so far taken off the totals.
      if (e.seen.targetPoints > 0) target = e.seen.targetPoints;
      openRound(e.roundNumber, std::int64_t{e.seen.computerTotal} - e.seen.computerRoundPoints,
                std::int64_t{e.seen.playerTotal} - e.seen.playerRoundPoints);
    }

    CardVerdict verdict;
    verdict.entry = static_cast<int>(i);
    verdict.roundNumber = e.roundNumber;
    // Each deal takes eight cards from the stock; the first leaves forty.
    verdict.deal = std::clamp((40 - PileCount(e.seen.stockCount)) / 8 + 1, 1, 6);
    verdict.played = e.card;
    // Each position draws its own guesses, from the seed and the entry.
    const std::uint64_t seed = Mix(options.seed * 0x9E3779B97F4A7C15ULL + i);
    const MatchOdds& odds = oddsFor(e.seen.targetPoints > 0 ? e.seen.targetPoints : target);
    std::vector<CardWorth> worths = WeighCards(e.seen, againstStandard, odds, allowance, seed, deals);
    // The best first: the best chance of the match, the margin breaking
    // ties (both in one score), the lower slot breaking the rest.
    std::stable_sort(worths.begin(), worths.end(),
                     [](const CardWorth& a, const CardWorth& b) { return a.aimed > b.aimed; });
    const CardWorth* played = nullptr;
    for (const CardWorth& w : worths) {
      const CardNumber card = e.seen.hand[static_cast<std::size_t>(w.slot)];
      verdict.choices.push_back({card, w.margin, w.chance});
      if (w.slot == e.slot && card == e.card) played = &w;
    }
    if (!worths.empty()) {
      const CardWorth& best = worths.front();
      verdict.best = e.seen.hand[static_cast<std::size_t>(best.slot)];
      verdict.chanceBefore = best.chance;
      verdict.chanceAfter = played ? played->chance : best.chance;
      verdict.marginBefore = best.margin;
      verdict.marginAfter = played ? played->margin : best.margin;
      bool allLow = true;
      bool allHigh = true;
      for (const CardWorth& w : worths) {
        allLow = allLow && w.chance <= kDecidedChance;
        allHigh = allHigh && w.chance >= 1 - kDecidedChance;
      }
      const std::int64_t roundTarget = e.seen.targetPoints > 0 ? e.seen.targetPoints : target;
      const bool roundCanEndMatch =
          roundTarget - std::max(roundStart[0], roundStart[1]) <= kLargestRoundSeen;
      verdict.decided = roundCanEndMatch && (allLow || allHigh);
      if (!played || played == &best) {
        verdict.equalToBest = played != nullptr;
      } else if (SameRank(verdict.best, verdict.played) &&
                 CardPoints(verdict.best) == CardPoints(verdict.played)) {
        // The same rank and worth: the cards play alike.
        verdict.equalToBest = true;
      } else {
        verdict.pointsLost = std::max(0.0, Cost(best.margin, played->margin, AsDoubles(best.margins),
                                                AsDoubles(played->margins), kTinyPoints));
        verdict.matchChanceLost = std::max(
            0.0, Cost(best.chance, played->chance, best.chances, played->chances, kTinyChance));
        verdict.equalToBest = verdict.pointsLost == 0 && verdict.matchChanceLost == 0;
      }
    }
    verdict.grade = verdict.decided ? Grade::Good : GradeOf(verdict.pointsLost, verdict.matchChanceLost);
    lostSum += verdict.pointsLost;
    if (verdict.decided)
      ++review.decidedCount;
    else
      ++review.gradeCounts[static_cast<std::size_t>(verdict.grade)];
    RoundMark& mark = review.rounds.back();
    if (mark.firstCard == static_cast<int>(review.cards.size())) {
      // The round's start is the chart's line at its first card.
      mark.chanceAtStart = verdict.chanceBefore;
      mark.marginAtStart = verdict.marginBefore;
    }
    mark.chanceAtEnd = verdict.chanceAfter;
    mark.marginAtEnd = verdict.marginAfter;
    review.cards.push_back(std::move(verdict));
    Settle(mark, review.cards);
    if (onCard) onCard(review.cards.back());
    if (progress && !progress(static_cast<int>(review.cards.size()), total)) break;
  }
  review.complete = static_cast<int>(review.cards.size()) == total;
  if (!review.cards.empty()) review.pointsLostPerCard = lostSum / static_cast<double>(review.cards.size());
  if (!review.rounds.empty()) {
    review.chanceAtStart = review.rounds.front().chanceAtStart;
    review.chanceAtEnd = review.rounds.back().chanceAtEnd;
  }
  for (const RoundMark& mark : review.rounds) {
    review.skill += mark.skill;
    review.skillPoints += mark.skillPoints;
    review.luckPoints += mark.luckPoints;
  }
  review.luck = review.chanceAtEnd - review.chanceAtStart - review.skill;
  return review;
}

const char* GradeName(Grade grade) {
  switch (grade) {
    case Grade::Good: return "good";
    case Grade::Inaccurate: return "inaccurate";
    case Grade::Mistake: return "mistake";
    case Grade::Blunder: return "blunder";
  }
  return "good";
}

}  // namespace quonder
