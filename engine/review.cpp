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
  double aimed = 0;   // what the strong player chooses on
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
// chosen from what it will have seen).
std::vector<CardWorth> WeighCards(const SeatView& view, bool againstStandard, std::uint64_t seed,
                                  int deals) {
  const int me = SeatOf(view.side);
  RoundSim base = RoundSim::FromView(view);
  base.toMove = me;
  std::vector<CardWorth> out;
  if (base.CardsIn(me) == 0) return out;
  const std::vector<RoundSim> worlds = GuessWorlds(view, base, againstStandard, seed, deals);
  if (worlds.empty()) return out;

  RoundAim margin;
  margin.me = me;
  RoundAim odds = margin;
  odds.odds = &MatchOdds::AgainstStandard();
  odds.before[0] = std::int64_t{view.computerTotal} - view.computerRoundPoints;
  odds.before[1] = std::int64_t{view.playerTotal} - view.playerRoundPoints;
  odds.target = view.targetPoints;
  odds.meLed = (view.roundNumber % 2 == 1) == (view.side == kPlayer);

  std::vector<int> values(worlds.size());
  auto mean = [&values]() {
    double sum = 0;
    for (int v : values) sum += v;
    return sum / static_cast<double>(values.size());
  };
  for (int slot = 0; slot < kHandSize; ++slot) {
    if (!base.HasCard(me, slot)) continue;
    CardWorth worth;
    worth.slot = slot;
    ScoreByWhatItSees(worlds, slot, margin, false, values.data());
    worth.margin = mean();
    ScoreByWhatItSees(worlds, slot, odds, false, values.data());
    // The odds' score is the chance in ten-thousandths with the margin on
    // top to break ties; the margin comes off again.
    const double scored = mean();
    worth.chance = std::clamp((scored - worth.margin) / RoundAim::kChanceUnits, 0.0, 1.0);
    // Facing the standard computer the strong player plays for the match;
    // facing anyone else, for the margin.
    worth.aimed = againstStandard ? scored : worth.margin;
    out.push_back(worth);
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

PositionFacts FactsOf(const SeatView&, bool) { return {}; }

MatchReview ReviewMatch(const MatchStory& story, const ReviewOptions& options,
                        const std::function<bool(int, int)>& progress,
                        const std::function<void(const CardVerdict&)>& onCard) {
  MatchReview review;
  const int deals = options.dealsPerPosition > 0 ? options.dealsPerPosition : kDefaultDeals;
  const int total = PlayerCardCount(story);
  const MatchOdds& odds = MatchOdds::AgainstStandard();
  std::int32_t target = story.targetPoints;
  bool roundOpen = false;
  double lostSum = 0;
  auto playerLeads = [](std::int32_t round) { return round % 2 != 0; };

  for (std::size_t i = 0; i < story.entries.size(); ++i) {
    const StoryEntry& e = story.entries[i];
    if (e.kind == StoryEntry::Kind::Deal) {
      // A deal of a round not yet marked starts one: its first deal, or
      // where the story was taken up.
      if (!roundOpen || review.rounds.empty() || review.rounds.back().roundNumber != e.roundNumber) {
        RoundMark mark;
        mark.firstCard = static_cast<int>(review.cards.size());
        mark.roundNumber = e.roundNumber;
        mark.chanceAtStart = odds.Before(e.playerTotal, e.computerTotal, target, playerLeads(e.roundNumber));
        mark.chanceAtEnd = mark.chanceAtStart;
        review.rounds.push_back(mark);
        roundOpen = true;
      }
      continue;
    }
    if (e.kind == StoryEntry::Kind::RoundEnd) {
      if (!review.rounds.empty() && roundOpen)
        review.rounds.back().chanceAtEnd =
            odds.After(e.playerTotal, e.computerTotal, target, playerLeads(e.roundNumber));
      target = TargetAfter(target, e);
      roundOpen = false;
      continue;
    }
    if (e.side != kPlayer) continue;
    if (!roundOpen || review.rounds.empty() || review.rounds.back().roundNumber != e.roundNumber) {
      // A story taken up in the middle of a round: its start as the view
      // tells it, the round's points so far taken off the totals.
      if (e.seen.targetPoints > 0) target = e.seen.targetPoints;
      RoundMark mark;
      mark.firstCard = static_cast<int>(review.cards.size());
      mark.roundNumber = e.roundNumber;
      mark.chanceAtStart = odds.Before(std::int64_t{e.seen.playerTotal} - e.seen.playerRoundPoints,
                                       std::int64_t{e.seen.computerTotal} - e.seen.computerRoundPoints,
                                       target, playerLeads(e.roundNumber));
      mark.chanceAtEnd = mark.chanceAtStart;
      review.rounds.push_back(mark);
      roundOpen = true;
    }

    CardVerdict verdict;
    verdict.entry = static_cast<int>(i);
    verdict.roundNumber = e.roundNumber;
    // Each deal takes eight cards from the stock; the first leaves forty.
    verdict.deal = std::clamp((40 - PileCount(e.seen.stockCount)) / 8 + 1, 1, 6);
    verdict.played = e.card;
    // Each position draws its own guesses, from the seed and the entry.
    const std::uint64_t seed = Mix(options.seed * 0x9E3779B97F4A7C15ULL + i);
    const std::vector<CardWorth> worths = WeighCards(e.seen, story.againstStandard, seed, deals);
    const CardWorth* best = nullptr;
    const CardWorth* played = nullptr;
    for (const CardWorth& w : worths) {
      if (!best || w.aimed > best->aimed) best = &w;
      if (w.slot == e.slot && e.seen.hand[static_cast<std::size_t>(w.slot)] == e.card) played = &w;
    }
    if (best) {
      verdict.best = e.seen.hand[static_cast<std::size_t>(best->slot)];
      verdict.chanceBefore = best->chance;
      if (played && played != best) {
        verdict.pointsLost = std::max(0.0, best->margin - played->margin);
        verdict.matchChanceLost = std::max(0.0, best->chance - played->chance);
      }
    }
    verdict.grade = GradeOf(verdict.pointsLost, verdict.matchChanceLost);
    lostSum += verdict.pointsLost;
    ++review.gradeCounts[static_cast<std::size_t>(verdict.grade)];
    review.cards.push_back(verdict);
    if (onCard) onCard(review.cards.back());
    if (progress && !progress(static_cast<int>(review.cards.size()), total)) break;
  }
  review.complete = static_cast<int>(review.cards.size()) == total;
  if (!review.cards.empty()) review.pointsLostPerCard = lostSum / static_cast<double>(review.cards.size());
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
