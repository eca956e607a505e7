#include "engine/strong_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/round_sim.h"
#include "engine/rules.h"

namespace quonder {

namespace {

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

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

// Folds everything `side` can see into one number: its own hand, the table
// and both taken piles in their order, the kvips, which of the other
// side's slots hold a card, the size of the stock, the last taker and the
// turn. Nothing hidden goes in.
std::uint64_t VisibleKey(const GameState& s, std::int32_t side) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  auto add = [&h](std::int64_t v) { h = Mix(h ^ static_cast<std::uint64_t>(v + 0x100)); };
  const Hand& own = side == kComputer ? s.computerHand : s.playerHand;
  const Hand& other = side == kComputer ? s.playerHand : s.computerHand;
  add(side);
  for (CardNumber c : own) add(IsCard(c) ? c : -1);
  for (CardNumber c : other) add(IsCard(c) ? 1 : 0);
  auto pile = [&](const Pile& p, std::int32_t count) {
    const int n = PileCount(count);
    add(n);
    for (int i = 0; i < n; ++i) add(p[i]);
  };
  pile(s.tableCards, s.tableCount);
  pile(s.computerTaken, s.computerTakenCount);
  pile(s.playerTaken, s.playerTakenCount);
  add(s.computerKvips);
  add(s.playerKvips);
  add(PileCount(s.stockCount));
  add(s.lastTaker);
  add(s.turn);
  return h;
}

// The ranks the other side, playing the standard rule, cannot hold now,
// read from the table: plays alternate, so the top card is the other
// side's last, the one two below its play before, and so on; those of the
// current deal (it has played 4 less what it holds) that did not take the
// table show that it held no card of the rank below them, nor a Jack when
// four or more cards lay there. What it holds now it held then.
}  // namespace

std::array<bool, 13> RanksRuledOut(const GameState& s, std::int32_t side) {
  std::array<bool, 13> out{};
  const Hand& other = side == kComputer ? s.playerHand : s.computerHand;
  int holds = 0;
  for (CardNumber c : other) holds += IsCard(c) ? 1 : 0;
  const int count = PileCount(s.tableCount);
  // The four cards dealt face up stay at the bottom until the first capture.
  const bool dealtBelow = s.computerTakenCount == 0 && s.playerTakenCount == 0;
  const int firstPlayed = dealtBelow ? std::min(4, count) : 0;
  for (int j = 0; j < kHandSize - holds; ++j) {
    const int at = count - 1 - 2 * j;
    if (at < firstPlayed || at < 1) break;
    const CardNumber below = s.tableCards[at - 1];
    if (IsCard(below)) out[static_cast<std::size_t>(Rank(below))] = true;
    if (at >= 4) out[kJackRank] = true;
  }
  return out;
}

namespace {

// The side's best margin in `pos`: its own cards searched to the end of the
// current deal, the other side answering by the standard rule; past the
// deal both sides play the standard rule.
int SearchDeal(const RoundSim& pos, int me) {
  RoundSim r = pos;
  while (!r.over && r.deals == 0 && r.toMove != me) r.Play(r.StandardSlot());
  if (r.over) return r.Margin(me);
  if (r.deals > 0) {
    r.PlayOut();
    return r.Margin(me);
  }
  int best = std::numeric_limits<int>::min();
  for (int slot = 0; slot < kHandSize; ++slot) {
    if (!r.HasCard(me, slot)) continue;
    RoundSim next = r;
    next.Play(slot);
    const int v = SearchDeal(next, me);
    if (v > best) best = v;
  }
  return best;
}

// Exact search of the rest of the round, every card known. What follows a
// deal depends only on the open cards, the table, the difference in cards
// taken, the last taker and how far the stock has gone, so positions met
// again through another order of play are looked up, not searched again.
class FullSearch {
 public:
  // Past `deals` later deals both sides play the standard rule.
  FullSearch(int me, int deals) : me_(me), deals_(deals) {}

  int Value(const RoundSim& pos) {
    RoundSim r = pos;
    while (!r.over && r.toMove != me_) r.Play(r.StandardSlot());
    if (r.over) return r.Margin(me_);
    if (r.deals > deals_) {
      r.PlayOut();
      return r.Margin(me_);
    }
    const bool dealStart = r.CardsIn(0) == kHandSize && r.CardsIn(1) == kHandSize;
    Key key{};
    if (dealStart) {
      key = KeyOf(r);
      const auto found = memo_.find(key);
      if (found != memo_.end()) return r.Margin(me_) + found->second;
    }
    int best = std::numeric_limits<int>::min();
    for (int slot = 0; slot < kHandSize; ++slot) {
      if (!r.HasCard(me_, slot)) continue;
      RoundSim next = r;
      next.Play(slot);
      const int v = Value(next);
      if (v > best) best = v;
    }
    if (dealStart) memo_.emplace(key, best - r.Margin(me_));
    return best;
  }

 private:
  struct Key {
    std::uint64_t a;
    std::uint64_t b;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return static_cast<std::size_t>(Mix(k.a ^ Mix(k.b)));
    }
  };
  static Key KeyOf(const RoundSim& r) {
    std::uint64_t a = 0;
    for (std::int8_t n : r.openRanks) a = a * 8 + static_cast<std::uint64_t>(n);
    a = a * 64 + static_cast<std::uint64_t>(r.tableTop + 1);
    a = a * 64 + static_cast<std::uint64_t>(r.tableCount);
    std::uint64_t b = static_cast<std::uint64_t>(r.tablePoints);
    b = b * 64 + static_cast<std::uint64_t>(r.stockNext);
    b = b * 4 + static_cast<std::uint64_t>(r.lastTaker + 1);
    b = b * 128 + static_cast<std::uint64_t>(r.takenCount[0] - r.takenCount[1] + 64);
    b = b * 2 + static_cast<std::uint64_t>(r.toMove);
    return {a, b};
  }

  int me_;
  int deals_;
  std::unordered_map<Key, int, KeyHash> memo_;
};

// How many later deals the search with every card in view goes through
// before the standard rule takes over: the last three deals of a round are
// searched to the end.
constexpr int kSeeingAllDeals = 2;

int FirstCardSlot(const RoundSim::Cards& hand) {
  for (int i = 0; i < kHandSize; ++i)
    if (hand[i] >= 0) return i;
  return 0;
}

// Picks the best total; ties go to the lower slot.
StrongChoice Best(const RoundSim::Cards& hand, const std::array<double, kHandSize>& totals,
                  double per) {
  StrongChoice choice;
  choice.slot = FirstCardSlot(hand);
  double best = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < kHandSize; ++i) {
    if (hand[i] < 0) continue;
    choice.margins[i] = static_cast<std::int32_t>(std::lround(totals[i] / per));
    if (totals[i] > best) {
      best = totals[i];
      choice.slot = i;
    }
  }
  return choice;
}

}  // namespace

StrongChoice StrongPlayer::Choose(const GameState& state, std::int32_t side) const {
  const int me = SeatOf(side);
  RoundSim base = RoundSim::FromState(state);
  base.toMove = me;
  const RoundSim::Cards own = base.hands[me];
  if (base.CardsIn(me) == 0) return {};

  // The cards this side cannot place: not in its hand, on the table or in
  // a taken pile. They lie in the other hand and the stock.
  std::array<bool, kDeckSize> placed{};
  for (std::int8_t c : own)
    if (c >= 0) placed[c] = true;
  auto mark = [&](const Pile& p, std::int32_t count) {
    for (int i = 0; i < PileCount(count); ++i)
      if (IsCard(p[i])) placed[p[i]] = true;
  };
  mark(state.tableCards, state.tableCount);
  mark(state.computerTaken, state.computerTakenCount);
  mark(state.playerTaken, state.playerTakenCount);
  std::vector<std::int8_t> unseen;
  for (int c = 0; c < kDeckSize; ++c)
    if (!placed[c]) unseen.push_back(static_cast<std::int8_t>(c));

  const int other = 1 - me;
  std::vector<int> otherSlots;
  for (int i = 0; i < kHandSize; ++i)
    if (base.hands[other][i] >= 0) otherSlots.push_back(i);
  // A doctored position may claim more hidden cards than there are: the
  // other hand is served first, the stock gets what is left.
  const int handCards = std::min<int>(static_cast<int>(otherSlots.size()),
                                      static_cast<int>(unseen.size()));
  const int stockCards = std::min<int>(PileCount(state.stockCount),
                                       static_cast<int>(unseen.size()) - handCards);

  // Facing the standard rule, the other hand holds only cards that rule
  // could still hold; they are dealt to it from the front.
  int allowedCount = static_cast<int>(unseen.size());
  if (options_.facingStandard) {
    const std::array<bool, 13> ruledOut = RanksRuledOut(state, side);
    const auto allowed = std::stable_partition(unseen.begin(), unseen.end(), [&](std::int8_t c) {
      return !ruledOut[static_cast<std::size_t>(Rank(c))];
    });
    // Should the table say more than the cards allow (a position set up
    // by hand), the reading is dropped.
    if (allowed - unseen.begin() >= handCards)
      allowedCount = static_cast<int>(allowed - unseen.begin());
  }

  SplitMix random(options_.seed ^ VisibleKey(state, side));
  std::array<double, kHandSize> totals{};
  for (int n = 0; n < options_.deals; ++n) {
    // The other hand from the cards it may hold, then the rest at random.
    for (int i = 0; i < handCards; ++i)
      std::swap(unseen[i], unseen[i + random.Below(allowedCount - i)]);
    for (int i = static_cast<int>(unseen.size()) - 1; i > handCards; --i)
      std::swap(unseen[i], unseen[handCards + random.Below(i - handCards + 1)]);
    RoundSim world = base;
    world.hands[other].fill(-1);
    for (int i = 0; i < handCards; ++i) world.hands[other][otherSlots[i]] = unseen[i];
    world.stockNext = 0;
    world.stockEnd = stockCards;
    for (int i = 0; i < stockCards; ++i) world.stock[i] = unseen[handCards + i];
    for (int slot = 0; slot < kHandSize; ++slot) {
      if (own[slot] < 0) continue;
      RoundSim next = world;
      next.Play(slot);
      totals[slot] += SearchDeal(next, me);
    }
  }
  return Best(own, totals, options_.deals);
}

StrongChoice ChooseSeeingAll(const GameState& state, std::int32_t side) {
  const int me = SeatOf(side);
  RoundSim base = RoundSim::FromState(state);
  base.toMove = me;
  if (base.CardsIn(me) == 0) return {};
  FullSearch search(me, kSeeingAllDeals);
  std::array<double, kHandSize> totals{};
  for (int slot = 0; slot < kHandSize; ++slot) {
    if (!base.HasCard(me, slot)) continue;
    RoundSim next = base;
    next.Play(slot);
    totals[slot] = search.Value(next);
  }
  return Best(base.hands[me], totals, 1);
}

}  // namespace quonder
