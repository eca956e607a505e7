#include "engine/deal_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace quonder {

int RoundAim::Value(const RoundSim& r) const {
  const std::int64_t mine = before[me] + r.Points(me);
  const std::int64_t theirs = before[1 - me] + r.Points(1 - me);
  const int margin = r.Margin(me);
  if (odds) {
    double chance = 0;
    const double shift = dealPoints + laterDealPoints * r.deals;
    if (shift == 0) {
      chance = odds->After(mine, theirs, target, meLed);
    } else {
      const double whole = std::floor(shift);
      const double part = shift - whole;
      const std::int64_t shifted = mine + static_cast<std::int64_t>(whole);
      chance = (1 - part) * odds->After(shifted, theirs, target, meLed);
      if (part > 0) chance += part * odds->After(shifted + 1, theirs, target, meLed);
    }
    return static_cast<int>(std::lround(kChanceUnits * chance)) * chanceWeight + margin;
  }
  if (weight == 0) return margin;
  if ((mine < target && theirs < target) || mine == theirs) return margin;
  return margin + (mine > theirs ? weight : -weight);
}

int SearchOpen(const RoundSim& pos, const RoundAim& aim) {
  RoundSim r = pos;
  while (!r.over && r.toMove != aim.me) r.Play(r.StandardSlot());
  if (r.over) return aim.Value(r);
  int best = std::numeric_limits<int>::min();
  for (int slot = 0; slot < kHandSize; ++slot) {
    if (!r.HasCard(aim.me, slot)) continue;
    RoundSim next = r;
    next.Play(slot);
    best = std::max(best, SearchOpen(next, aim));
  }
  return best;
}

namespace {

// The search behind ScoreByWhatItSees, one level of the side's plays at a
// time; each level keeps its buffers, so a search allocates once.
class SightSearch {
 public:
  SightSearch(const RoundAim& aim, bool lastDealOpen) : aim_(aim), lastDealOpen_(lastDealOpen) {}

  // Plays `slot` in every world (all at the side's turn, all showing it the
  // same table) and scores each world in `values`.
  void AfterPlay(const std::vector<const RoundSim*>& at, int slot, int* values, std::size_t depth) {
    Level& level = levels_[depth];
    const int me = aim_.me;
    level.next.resize(at.size());
    // The worlds where the side plays again this deal, by what the other
    // side's answers showed it.
    level.open.clear();
    for (std::size_t w = 0; w < at.size(); ++w) {
      RoundSim& r = level.next[w];
      r = *at[w];
      r.Play(slot);
      std::uint64_t seen = 0;
      while (!r.over && r.deals == 0 && r.toMove != me) {
        const int answer = r.StandardSlot();
        seen = (seen << 8) | static_cast<std::uint64_t>(1 + r.hands[r.toMove][answer] * kHandSize + answer);
        r.Play(answer);
      }
      if (!r.over && r.deals == 0) {
        level.open.emplace_back(seen, static_cast<int>(w));
        continue;
      }
      if (r.over) {
        values[w] = aim_.Value(r);
      } else if (lastDealOpen_ && r.stockNext == r.stockEnd) {
        values[w] = SearchOpen(r, aim_);
      } else {
        r.PlayOut();
        values[w] = aim_.Value(r);
      }
    }
    std::sort(level.open.begin(), level.open.end());
    for (std::size_t begin = 0; begin < level.open.size();) {
      std::size_t end = begin;
      level.group.clear();
      while (end < level.open.size() && level.open[end].first == level.open[begin].first)
        level.group.push_back(&level.next[static_cast<std::size_t>(level.open[end++].second)]);
      level.groupValues.assign(level.group.size(), 0);
      Best(level.group, level.groupValues.data(), depth + 1);
      for (std::size_t k = begin; k < end; ++k)
        values[level.open[k].second] = level.groupValues[k - begin];
      begin = end;
    }
  }

 private:
  struct Level {
    std::vector<RoundSim> next;
    std::vector<std::pair<std::uint64_t, int>> open;
    std::vector<const RoundSim*> group;
    std::vector<int> groupValues;
    std::vector<int> trial;
  };

  // The side's best card for all these worlds together, each scored.
  void Best(const std::vector<const RoundSim*>& at, int* values, std::size_t depth) {
    std::vector<int>& trial = levels_[depth].trial;
    trial.resize(at.size());
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (int slot = 0; slot < kHandSize; ++slot) {
      if (!at.front()->HasCard(aim_.me, slot)) continue;
      AfterPlay(at, slot, trial.data(), depth);
      std::int64_t sum = 0;
      for (int v : trial) sum += v;
      if (sum > best) {
        best = sum;
        std::copy(trial.begin(), trial.end(), values);
      }
    }
  }

  RoundAim aim_;
  // Whether a world that reaches the last deal searches it too.
  bool lastDealOpen_;
  // One for each card the side can play in a deal.
  std::array<Level, kHandSize + 1> levels_;
};

}  // namespace

void ScoreByWhatItSees(const std::vector<RoundSim>& worlds, int slot, const RoundAim& aim,
                       bool lastDealOpen, int* values) {
  std::vector<const RoundSim*> at;
  at.reserve(worlds.size());
  for (const RoundSim& w : worlds) at.push_back(&w);
  SightSearch(aim, lastDealOpen).AfterPlay(at, slot, values, 0);
}

}  // namespace quonder
