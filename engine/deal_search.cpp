#include "engine/deal_search.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quonder {

int RoundAim::Value(const RoundSim& r) const {
  const int margin = r.Margin(me);
  if (weight == 0) return margin;
  const std::int64_t mine = before[me] + r.Points(me);
  const std::int64_t theirs = before[1 - me] + r.Points(1 - me);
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
// time.
class SightSearch {
 public:
  SightSearch(const RoundAim& aim, bool lastDealOpen) : aim_(aim), lastDealOpen_(lastDealOpen) {}

  // Plays `slot` in every world (all at the side's turn, all showing it the
  // same table) and scores each world in `values`.
  void AfterPlay(const std::vector<RoundSim>& at, int slot, int* values) const {
    const int me = aim_.me;
    std::vector<RoundSim> next(at);
    // The worlds where the side plays again this deal, by what the other
    // side's answers showed it.
    std::vector<std::pair<std::uint64_t, int>> open;
    for (std::size_t w = 0; w < next.size(); ++w) {
      RoundSim& r = next[w];
      r.Play(slot);
      std::uint64_t seen = 0;
      while (!r.over && r.deals == 0 && r.toMove != me) {
        const int answer = r.StandardSlot();
        seen = (seen << 8) | static_cast<std::uint64_t>(1 + r.hands[r.toMove][answer] * kHandSize + answer);
        r.Play(answer);
      }
      if (!r.over && r.deals == 0) {
        open.emplace_back(seen, static_cast<int>(w));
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
    std::sort(open.begin(), open.end());
    std::vector<RoundSim> group;
    std::vector<int> groupValues;
    for (std::size_t begin = 0; begin < open.size();) {
      std::size_t end = begin;
      group.clear();
      while (end < open.size() && open[end].first == open[begin].first)
        group.push_back(next[static_cast<std::size_t>(open[end++].second)]);
      groupValues.assign(group.size(), 0);
      Best(group, groupValues.data());
      for (std::size_t k = begin; k < end; ++k)
        values[open[k].second] = groupValues[k - begin];
      begin = end;
    }
  }

 private:
  // The side's best card for all these worlds together, each scored.
  void Best(const std::vector<RoundSim>& at, int* values) const {
    const std::size_t n = at.size();
    std::vector<int> trial(n);
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (int slot = 0; slot < kHandSize; ++slot) {
      if (!at.front().HasCard(aim_.me, slot)) continue;
      AfterPlay(at, slot, trial.data());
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
};

}  // namespace

void ScoreByWhatItSees(const std::vector<RoundSim>& worlds, int slot, const RoundAim& aim,
                       bool lastDealOpen, int* values) {
  SightSearch(aim, lastDealOpen).AfterPlay(worlds, slot, values);
}

}  // namespace quonder
