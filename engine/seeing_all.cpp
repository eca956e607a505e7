#include "engine/seeing_all.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/bit_mix.h"
#include "engine/round_sim.h"

namespace quonder {

namespace {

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
StrongChoice Best(const RoundSim::Cards& hand, const std::array<double, kHandSize>& totals) {
  StrongChoice choice;
  choice.slot = FirstCardSlot(hand);
  double best = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < kHandSize; ++i) {
    if (hand[i] < 0) continue;
    choice.estimates[i] = static_cast<std::int32_t>(std::lround(totals[i]));
    if (totals[i] > best) {
      best = totals[i];
      choice.slot = i;
    }
  }
  return choice;
}

}  // namespace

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
  return Best(base.hands[me], totals);
}

}  // namespace quonder
