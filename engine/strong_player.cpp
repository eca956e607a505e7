#include "engine/strong_player.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/bit_mix.h"
#include "engine/deal_search.h"
#include "engine/round_sim.h"
#include "engine/rules.h"

namespace quonder {

namespace {

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ULL); }
  // Uniform in 0..n - 1 (n small; the bias of the modulo is far below
  // anything the sampling could show).
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Folds the view into one number: its own hand, which of the other side's
// slots hold a card, the table and both taken piles in their order, the
// kvips, the size of the stock, the last taker and the turn.
std::uint64_t VisibleKey(const SeatView& v) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  auto add = [&h](std::int64_t x) { h = Mix(h ^ static_cast<std::uint64_t>(x + 0x100)); };
  add(v.side);
  for (CardNumber c : v.hand) add(IsCard(c) ? c : -1);
  for (bool holds : v.otherHolds) add(holds ? 1 : 0);
  auto pile = [&](const Pile& p, std::int32_t count) {
    const int n = PileCount(count);
    add(n);
    for (int i = 0; i < n; ++i) add(p[i]);
  };
  pile(v.tableCards, v.tableCount);
  pile(v.computerTaken, v.computerTakenCount);
  pile(v.playerTaken, v.playerTakenCount);
  add(v.computerKvips);
  add(v.playerKvips);
  add(PileCount(v.stockCount));
  add(v.lastTaker);
  add(v.turn);
  return h;
}

}  // namespace

// Plays alternate, so the top card is the other side's last, the one two
// below its play before, and so on; those of the current deal (it has
// played 4 less what it holds) that did not take the table show that it
// held no card of the rank below them, nor a Jack when four or more cards
// lay there. What it holds now it held then.
std::array<bool, 13> RanksRuledOut(const SeatView& v, bool jacksSpent) {
  std::array<bool, 13> out{};
  int holds = 0;
  for (bool h : v.otherHolds) holds += h ? 1 : 0;
  const int count = PileCount(v.tableCount);
  // The four cards dealt face up stay at the bottom until the first capture.
  const bool dealtBelow = v.computerTakenCount == 0 && v.playerTakenCount == 0;
  const int firstPlayed = dealtBelow ? std::min(4, count) : 0;
  for (int j = 0; j < kHandSize - holds; ++j) {
    const int at = count - 1 - 2 * j;
    if (at < firstPlayed || at < 1) break;
    const CardNumber below = v.tableCards[at - 1];
    if (IsCard(below)) out[static_cast<std::size_t>(Rank(below))] = true;
    if (jacksSpent && at >= 4) out[kJackRank] = true;
  }
  return out;
}

StrongPlayer::Options StrongPlayer::FirstEdition() {
  Options o;
  o.minDeals = 160;
  o.maxDeals = 160;
  o.reading = Reading::TableTopsFirstEdition;
  o.matchWeight = 0;
  o.playsForMatch = false;
  o.planBySight = false;
  o.readsPassedMatches = false;
  return o;
}

namespace {

int FirstCardSlot(const RoundSim::Cards& hand) {
  for (int i = 0; i < kHandSize; ++i)
    if (hand[i] >= 0) return i;
  return 0;
}

using CardSet = std::uint64_t;
constexpr CardSet Bit(int card) { return CardSet{1} << card; }

// One play the other side made by the standard rule this deal, with what
// it saw then.
struct RulePlay {
  RoundSim::Cards knownHand;  // the cards it held then that have been played since
  int slot;
  int tableTop;
  int tableCount;
  std::array<std::int8_t, 13> openRanks;
};

// Guesses of the other hand that the standard rule's plays of this deal
// allow. Each held slot draws from the cards it may hold alone (what no
// play rules out for it); a guess is kept when the rule, given it, makes
// every play as it was made. When no guess passes in a good many tries
// (the other side did not play the rule after all), the plays are read
// slot by slot only.
class HandGuesser {
 public:
  HandGuesser(const SeatView& v, const RoundSim& base, const std::vector<std::int8_t>& unseen,
              const std::vector<int>& slots, const std::array<bool, 13>& ranksOut)
      : slots_(slots) {
    CardSet all = 0;
    for (std::int8_t c : unseen) all |= Bit(c);
    CardSet within = all;
    for (std::int8_t c : unseen)
      if (ranksOut[static_cast<std::size_t>(Rank(c))]) within &= ~Bit(c);
    // Should the table say more than the cards allow (a position set up by
    // hand), the reading is dropped.
    if (std::bitset<kDeckSize>(within).count() < slots_.size()) within = all;
    const std::int32_t otherSide = v.side == kComputer ? kPlayer : kComputer;
    for (std::size_t k = 0; k < slots_.size(); ++k) allowed_[k] = within;
    for (int t = 0; t < v.plays.count; ++t) {
      const PlaySeen& p = v.plays.plays[static_cast<std::size_t>(t)];
      if (p.side != otherSide || !IsCard(p.card) || p.slot < 0 || p.slot >= kHandSize) continue;
      RulePlay rule;
      rule.knownHand.fill(-1);
      rule.openRanks = base.openRanks;
      for (int u = t; u < v.plays.count; ++u) {
        const PlaySeen& later = v.plays.plays[static_cast<std::size_t>(u)];
        if (!IsCard(later.card)) continue;
        std::int8_t& open = rule.openRanks[static_cast<std::size_t>(Rank(later.card))];
        if (open > 0) --open;
        if (later.side == otherSide && later.slot >= 0 && later.slot < kHandSize)
          rule.knownHand[static_cast<std::size_t>(later.slot)] = static_cast<std::int8_t>(later.card);
      }
      rule.slot = p.slot;
      rule.tableTop = p.tableBefore > 0 ? p.covered : kNoCard;
      rule.tableCount = p.tableBefore;
      plays_.push_back(rule);
      // What each held slot cannot hold, by this play alone: a card the
      // rule would have played in its place.
      const bool match = p.tableBefore > 0 && SameRank(p.card, p.covered);
      const bool jackTake = !match && p.tableBefore >= 4 && IsJack(p.card);
      for (std::size_t k = 0; k < slots_.size(); ++k) {
        const bool after = slots_[k] > p.slot;  // the rule takes the last slot that qualifies
        CardSet out = 0;
        for (int c = 0; c < kDeckSize; ++c) {
          const bool matches = p.tableBefore > 0 && SameRank(c, p.covered);
          if (match ? (after && matches)
                    : (matches || (p.tableBefore >= 4 && IsJack(c) && (!jackTake || after))))
            out |= Bit(c);
        }
        allowed_[k] &= ~out;
      }
    }
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      if (allowed_[k] == 0) allowed_[k] = within;  // the plays say more than the cards allow
      for (int c = 0; c < kDeckSize; ++c)
        if (allowed_[k] & Bit(c)) lists_[k].push_back(static_cast<std::int8_t>(c));
    }
  }

  // Fills `hand` (the other hand's slots) with a guess.
  void Guess(SplitMix& random, RoundSim::Cards& hand) {
    if (checking_) {
      for (int attempt = 0; attempt < kTries; ++attempt) {
        if (Draw(random, hand) && Consistent(hand)) {
          ++kept_;
          return;
        }
      }
      if (kept_ == 0) checking_ = false;  // nothing passes: read slot by slot only
    }
    for (int attempt = 0; attempt < kTries; ++attempt)
      if (Draw(random, hand)) return;
    // Slot by slot, without repeats, from what is left.
    CardSet used = 0;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      std::int8_t pick = -1;
      const auto& list = lists_[k];
      for (int n = 0; n < 4 && pick < 0; ++n) {
        const std::int8_t c = list[static_cast<std::size_t>(random.Below(static_cast<int>(list.size())))];
        if (!(used & Bit(c))) pick = c;
      }
      for (std::size_t i = 0; pick < 0 && i < list.size(); ++i)
        if (!(used & Bit(list[i]))) pick = list[i];
      hand[static_cast<std::size_t>(slots_[k])] = pick;
      if (pick >= 0) used |= Bit(pick);
    }
  }

 private:
  static constexpr int kTries = 400;

  bool Draw(SplitMix& random, RoundSim::Cards& hand) const {
    CardSet used = 0;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      const auto& list = lists_[k];
      const std::int8_t c = list[static_cast<std::size_t>(random.Below(static_cast<int>(list.size())))];
      if (used & Bit(c)) return false;
      used |= Bit(c);
      hand[static_cast<std::size_t>(slots_[k])] = c;
    }
    return true;
  }

  bool Consistent(const RoundSim::Cards& guess) const {
    for (const RulePlay& p : plays_) {
      RoundSim::Cards then = p.knownHand;
      for (int s : slots_) then[static_cast<std::size_t>(s)] = guess[static_cast<std::size_t>(s)];
      if (RoundSim::StandardSlotOf(then, p.tableTop, p.tableCount, p.openRanks) != p.slot)
        return false;
    }
    return true;
  }

  std::vector<int> slots_;
  std::array<CardSet, kHandSize> allowed_{};
  std::array<std::vector<std::int8_t>, kHandSize> lists_;
  std::vector<RulePlay> plays_;
  bool checking_ = true;
  int kept_ = 0;
};

// Deals the unseen cards into the other hand and the stock, one world at a
// time, as the options say.
class WorldDealer {
 public:
  WorldDealer(const StrongPlayer::Options& options, const SeatView& view, const RoundSim& base)
      : base_(base), random_(options.seed ^ VisibleKey(view)) {
    me_ = SeatOf(view.side);
    // The cards this side cannot place: not in its hand, on the table or
    // in a taken pile. They lie in the other hand and the stock.
    std::array<bool, kDeckSize> placed{};
    for (std::int8_t c : base.hands[me_])
      if (c >= 0) placed[c] = true;
    auto mark = [&](const Pile& p, std::int32_t count) {
      for (int i = 0; i < PileCount(count); ++i)
        if (IsCard(p[i])) placed[p[i]] = true;
    };
    mark(view.tableCards, view.tableCount);
    mark(view.computerTaken, view.computerTakenCount);
    mark(view.playerTaken, view.playerTakenCount);
    for (int c = 0; c < kDeckSize; ++c)
      if (!placed[c]) unseen_.push_back(static_cast<std::int8_t>(c));
    for (int i = 0; i < kHandSize; ++i)
      if (view.otherHolds[i]) otherSlots_.push_back(i);
    // A doctored position may claim more hidden cards than there are: the
    // other hand is served first, the stock gets what is left.
    handCards_ = std::min<int>(static_cast<int>(otherSlots_.size()), static_cast<int>(unseen_.size()));
    otherSlots_.resize(static_cast<std::size_t>(handCards_));
    stockCards_ = std::min<int>(PileCount(view.stockCount),
                                static_cast<int>(unseen_.size()) - handCards_);
    allowedCount_ = static_cast<int>(unseen_.size());
    if (options.reading == StrongPlayer::Reading::TableTopsFirstEdition) {
      // Facing the standard rule, the other hand holds only cards that rule
      // could still hold; they are dealt to it from the front.
      if (options.facingStandard) {
        const std::array<bool, 13> ruledOut = RanksRuledOut(view);
        const auto allowed = std::stable_partition(unseen_.begin(), unseen_.end(), [&](std::int8_t c) {
          return !ruledOut[static_cast<std::size_t>(Rank(c))];
        });
        // Should the table say more than the cards allow (a position set up
        // by hand), the reading is dropped.
        if (allowed - unseen_.begin() >= handCards_)
          allowedCount_ = static_cast<int>(allowed - unseen_.begin());
      }
      return;
    }
    // Facing anyone else the plays say nothing sure: at most the ranks of
    // the cards it left lying are read.
    SeatView read = view;
    std::array<bool, 13> ranksOut{};
    if (!options.facingStandard || options.reading == StrongPlayer::Reading::TableTops)
      read.plays.Clear();
    if (options.facingStandard && options.reading == StrongPlayer::Reading::TableTops)
      ranksOut = RanksRuledOut(view);
    if (!options.facingStandard && options.readsPassedMatches) ranksOut = RanksRuledOut(view, false);
    guesser_.emplace(read, base, unseen_, otherSlots_, ranksOut);
    rest_.resize(unseen_.size());
  }

  RoundSim Next() {
    RoundSim world = base_;
    const int other = 1 - me_;
    world.hands[other].fill(-1);
    world.stockNext = 0;
    if (!guesser_) {
      // The other hand from the cards it may hold, then the rest at random
      // (which mixes cards ruled out back among the first: the fault this
      // edition is kept for).
      for (int i = 0; i < handCards_; ++i)
        std::swap(unseen_[i], unseen_[i + random_.Below(allowedCount_ - i)]);
      for (int i = static_cast<int>(unseen_.size()) - 1; i > handCards_; --i)
        std::swap(unseen_[i], unseen_[handCards_ + random_.Below(i - handCards_ + 1)]);
      for (int i = 0; i < handCards_; ++i) world.hands[other][otherSlots_[i]] = unseen_[i];
      world.stockEnd = stockCards_;
      for (int i = 0; i < stockCards_; ++i) world.stock[i] = unseen_[handCards_ + i];
      return world;
    }
    guesser_->Guess(random_, world.hands[other]);
    CardSet inHand = 0;
    for (std::int8_t c : world.hands[other])
      if (c >= 0) inHand |= Bit(c);
    int n = 0;
    for (std::int8_t c : unseen_)
      if (!(inHand & Bit(c))) rest_[static_cast<std::size_t>(n++)] = c;
    world.stockEnd = std::min(stockCards_, n);
    for (int i = 0; i < world.stockEnd; ++i) {
      std::swap(rest_[static_cast<std::size_t>(i)], rest_[static_cast<std::size_t>(i + random_.Below(n - i))]);
      world.stock[static_cast<std::size_t>(i)] = rest_[static_cast<std::size_t>(i)];
    }
    return world;
  }

 private:
  const RoundSim& base_;
  SplitMix random_;
  int me_ = 0;
  std::vector<std::int8_t> unseen_;
  std::vector<int> otherSlots_;
  int handCards_ = 0;
  int stockCards_ = 0;
  int allowedCount_ = 0;
  std::optional<HandGuesser> guesser_;
  std::vector<std::int8_t> rest_;
};

// Whether the scores (deal-major, a row of candidates per deal) settle the
// choice: the leader clearly ahead of every other card, or clearly within
// a fraction of a point of it.
bool Settled(const std::vector<int>& scores, int deals, int candidateCount, double closeEnough) {
  std::vector<double> mean(static_cast<std::size_t>(candidateCount), 0.0);
  for (int d = 0; d < deals; ++d)
    for (int k = 0; k < candidateCount; ++k)
      mean[static_cast<std::size_t>(k)] += scores[static_cast<std::size_t>(d * candidateCount + k)];
  const int lead = static_cast<int>(std::max_element(mean.begin(), mean.end()) - mean.begin());
  for (int k = 0; k < candidateCount; ++k) {
    if (k == lead) continue;
    double sum = 0;
    double squares = 0;
    for (int d = 0; d < deals; ++d) {
      const double diff = scores[static_cast<std::size_t>(d * candidateCount + lead)] -
                          scores[static_cast<std::size_t>(d * candidateCount + k)];
      sum += diff;
      squares += diff * diff;
    }
    const double m = sum / deals;
    const double var = std::max(0.0, squares / deals - m * m);
    const double margin = 2.0 * std::sqrt(var / deals);
    if (!(m - margin > 0 || m + margin < closeEnough)) return false;
  }
  return true;
}

}  // namespace

std::vector<Hand> StrongPlayer::GuessOtherHands(const SeatView& view, int count) const {
  RoundSim base = RoundSim::FromView(view);
  base.toMove = SeatOf(view.side);
  WorldDealer dealer(options_, view, base);
  std::vector<Hand> out;
  for (int n = 0; n < count; ++n) {
    const RoundSim world = dealer.Next();
    Hand hand;
    for (int i = 0; i < kHandSize; ++i) hand[i] = world.hands[1 - base.toMove][i];
    out.push_back(hand);
  }
  return out;
}

StrongChoice StrongPlayer::Choose(const SeatView& view) const {
  const int me = SeatOf(view.side);
  RoundSim base = RoundSim::FromView(view);
  base.toMove = me;
  const RoundSim::Cards own = base.hands[me];
  if (base.CardsIn(me) == 0) return {};

  RoundAim aim;
  aim.me = me;
  aim.weight = options_.matchWeight;
  aim.before[0] = std::int64_t{view.computerTotal} - view.computerRoundPoints;
  aim.before[1] = std::int64_t{view.playerTotal} - view.playerRoundPoints;
  aim.target = view.targetPoints;
  // The player's seat leads the odd rounds.
  aim.meLed = (view.roundNumber % 2 == 1) == (view.side == kPlayer);
  if (options_.playsForMatch && options_.facingStandard) aim.odds = &MatchOdds::AgainstStandard();
  // A difference too small to choose on: a quarter of a point of margin,
  // or a tenth of a percent of the match.
  const double closeEnough = aim.odds ? RoundAim::kChanceUnits / 1000.0 : 0.25;

  std::vector<int> candidates;
  for (int slot = 0; slot < kHandSize; ++slot)
    if (own[slot] >= 0) candidates.push_back(slot);
  const int candidateCount = static_cast<int>(candidates.size());
  const int minDeals = std::max(1, options_.minDeals);
  const int maxDeals = std::max(minDeals, options_.maxDeals);
  // The score of each candidate in each deal, deal-major.
  std::vector<int> scores;
  scores.reserve(static_cast<std::size_t>(maxDeals) * candidates.size());
  WorldDealer dealer(options_, view, base);
  constexpr int kBatch = 16;
  int deals = 0;
  if (options_.planBySight) {
    // The worlds are searched together, so the deals come in stages, each
    // searched whole: the fewest first, then twice as many, then the most.
    std::vector<RoundSim> worlds;
    std::vector<int> values;
    int want = candidateCount == 1 ? std::min(kBatch, maxDeals) : minDeals;
    for (;;) {
      while (static_cast<int>(worlds.size()) < want) worlds.push_back(dealer.Next());
      deals = want;
      values.assign(static_cast<std::size_t>(deals), 0);
      scores.assign(static_cast<std::size_t>(deals * candidateCount), 0);
      for (int k = 0; k < candidateCount; ++k) {
        ScoreByWhatItSees(worlds, candidates[static_cast<std::size_t>(k)], aim, options_.searchLastDeal,
                          values.data());
        for (int d = 0; d < deals; ++d)
          scores[static_cast<std::size_t>(d * candidateCount + k)] = values[static_cast<std::size_t>(d)];
      }
      if (deals >= maxDeals || candidateCount == 1) break;
      if (Settled(scores, deals, candidateCount, closeEnough)) break;
      want = std::min(maxDeals, 2 * deals);
    }
  } else {
    // Each world searched alone: as a search of one world, its later cards
    // follow that world's hidden cards.
    std::vector<RoundSim> world(1);
    int value = 0;
    for (;;) {
      world.front() = dealer.Next();
      for (int slot : candidates) {
        ScoreByWhatItSees(world, slot, aim, false, &value);
        scores.push_back(value);
      }
      ++deals;
      if (deals >= maxDeals) break;
      if (deals % kBatch != 0) continue;
      if (candidateCount == 1) break;  // nothing to choose between
      if (deals < minDeals) continue;
      if (Settled(scores, deals, candidateCount, closeEnough)) break;
    }
  }

  // The best total; ties go to the lower slot.
  StrongChoice choice;
  choice.slot = FirstCardSlot(own);
  double best = -std::numeric_limits<double>::infinity();
  for (int k = 0; k < candidateCount; ++k) {
    double total = 0;
    for (int d = 0; d < deals; ++d) total += scores[static_cast<std::size_t>(d * candidateCount + k)];
    const int slot = candidates[static_cast<std::size_t>(k)];
    const double unit = aim.odds ? RoundAim::kChanceUnits / 100.0 : 1.0;  // a percent, or a point
    choice.estimates[slot] = static_cast<std::int32_t>(std::lround(total / deals / unit));
    if (total > best) {
      best = total;
      choice.slot = slot;
    }
  }
  return choice;
}

}  // namespace quonder
