#include "engine/match_odds.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quonder {

namespace {

// How a round's points fell between the two sides, as quonder-duel --rounds
// wrote them (matches to 101, the strong player then playing for the round's
// margin): the card points with the three for more cards, and the kvips,
// each as (first side, second side, rounds seen). The two are taken as
// falling apart from each other.
struct Seen {
  int first;
  int second;
  int rounds;
};

// The strong player first, the standard computer second: 2744 rounds,
// seed 500.
constexpr Seen kStrongCardsAgainstStandard[] = {
    {0, 25, 16}, {1, 24, 11}, {2, 23, 18}, {3, 22, 52}, {4, 21, 62}, {5, 20, 66}, {6, 19, 100},
    {7, 18, 134}, {8, 14, 2}, {8, 17, 150}, {9, 13, 12}, {9, 16, 179}, {10, 12, 18}, {10, 15, 130},
    {11, 11, 20}, {11, 14, 116}, {12, 10, 19}, {12, 13, 82}, {13, 9, 15}, {13, 12, 101},
    {14, 8, 12}, {14, 11, 97}, {15, 7, 5}, {15, 10, 133}, {16, 6, 1}, {16, 9, 155}, {17, 8, 190},
    {18, 7, 201}, {19, 6, 171}, {20, 5, 147}, {21, 4, 122}, {22, 3, 92}, {23, 2, 58}, {24, 1, 32},
    {25, 0, 25},
};
constexpr Seen kStrongKvipsAgainstStandard[] = {
    {0, 0, 797}, {0, 1, 314}, {0, 2, 101}, {0, 3, 21}, {0, 4, 5}, {0, 5, 1}, {0, 6, 1},
    {1, 0, 657}, {1, 1, 212}, {1, 2, 62}, {1, 3, 14}, {1, 4, 3}, {2, 0, 256}, {2, 1, 74},
    {2, 2, 15}, {2, 3, 4}, {2, 4, 3}, {3, 0, 104}, {3, 1, 34}, {3, 2, 9}, {3, 3, 1}, {4, 0, 31},
    {4, 1, 7}, {4, 2, 7}, {5, 0, 8}, {5, 2, 1}, {6, 0, 1}, {7, 0, 1},
};
// The strong player against itself: 1281 rounds, seed 501, each counted
// both ways round.
constexpr Seen kLikeCards[] = {
    {0, 25, 24}, {1, 24, 22}, {2, 23, 24}, {3, 22, 57}, {4, 21, 79}, {5, 20, 106}, {6, 19, 149},
    {7, 15, 2}, {7, 18, 150}, {8, 14, 3}, {8, 17, 165}, {9, 13, 12}, {9, 16, 126}, {10, 12, 17},
    {10, 15, 150}, {11, 11, 16}, {11, 14, 99}, {12, 10, 17}, {12, 13, 88}, {13, 9, 12},
    {13, 12, 88}, {14, 8, 3}, {14, 11, 99}, {15, 7, 2}, {15, 10, 150}, {16, 9, 126}, {17, 8, 165},
    {18, 7, 150}, {19, 6, 149}, {20, 5, 106}, {21, 4, 79}, {22, 3, 57}, {23, 2, 24}, {24, 1, 22},
    {25, 0, 24},
};
constexpr Seen kLikeKvips[] = {
    {0, 0, 1076}, {0, 1, 421}, {0, 2, 130}, {0, 3, 43}, {0, 4, 7}, {0, 5, 3}, {0, 6, 1}, {0, 7, 1},
    {1, 0, 421}, {1, 1, 158}, {1, 2, 40}, {1, 3, 11}, {1, 4, 1}, {2, 0, 130}, {2, 1, 40},
    {2, 2, 8}, {2, 3, 1}, {2, 4, 1}, {3, 0, 43}, {3, 1, 11}, {3, 2, 1}, {4, 0, 7}, {4, 1, 1},
    {4, 2, 1}, {5, 0, 3}, {6, 0, 1}, {7, 0, 1},
};

template <std::size_t N>
std::vector<RoundShare> Shares(const Seen (&seen)[N]) {
  std::vector<RoundShare> out;
  for (const Seen& s : seen) out.push_back({s.first, s.second, static_cast<double>(s.rounds)});
  return out;
}

std::vector<RoundShare> Normalised(const std::vector<RoundShare>& shares, bool dropEmpty) {
  std::vector<RoundShare> out;
  double total = 0;
  for (const RoundShare& r : shares) {
    if (r.weight <= 0 || r.mine < 0 || r.theirs < 0 || (dropEmpty && r.mine + r.theirs == 0)) continue;
    out.push_back(r);
    total += r.weight;
  }
  for (RoundShare& r : out) r.weight /= total;
  return out;
}

}  // namespace

MatchOdds::MatchOdds(const std::vector<RoundShare>& cardPoints, const std::vector<RoundShare>& kvips) {
  const std::vector<RoundShare> cards = Normalised(cardPoints, true);
  const std::vector<RoundShare> kvipShares = Normalised(kvips, false);
  int mostCards = 0;
  for (const RoundShare& c : cards) mostCards = std::max({mostCards, c.mine, c.theirs});
  // Points still needed once a round's card points are in, before its
  // kvips: from 1 - mostCards up to kReach.
  const int low = 1 - mostCards;
  const int span = kReach - low + 1;

  // A tie at or over the target plays on to a target a hundred further:
  // the first pass counts such a tie as even, the second as the first pass
  // rates the match that follows.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<double> previous = std::move(win_);
    win_.assign(static_cast<std::size_t>(kReach) * kReach, 0.0);
    // The chance once a round's card points are in and its kvips are to
    // come, by the points then still needed.
    std::vector<double> beforeKvips(static_cast<std::size_t>(span) * span, 0.0);
    auto settled = [&](int mineNeeds, int theirsNeeds) {
      if (mineNeeds > 0 && theirsNeeds > 0) return win_[Index(mineNeeds, theirsNeeds)];
      if (mineNeeds != theirsNeeds) return mineNeeds < theirsNeeds ? 1.0 : 0.0;
      if (previous.empty()) return 0.5;
      const int needs = std::clamp(mineNeeds + 100, 1, kReach);
      return previous[Index(needs, needs)];
    };
    auto fillBeforeKvips = [&](int mineNeeds, int theirsNeeds) {
      double chance = 0;
      for (const RoundShare& k : kvipShares)
        chance += k.weight * settled(mineNeeds - 10 * k.mine, theirsNeeds - 10 * k.theirs);
      beforeKvips[static_cast<std::size_t>((mineNeeds - low) * span + theirsNeeds - low)] = chance;
    };
    // Where either side is already through, the kvips only settle it.
    for (int a = low; a <= kReach; ++a)
      for (int b = low; b <= kReach; ++b)
        if (a <= 0 || b <= 0) fillBeforeKvips(a, b);
    // Every round brings card points, so a chance rests only on chances
    // with fewer points needed, worked out before it.
    for (int a = 1; a <= kReach; ++a) {
      for (int b = 1; b <= kReach; ++b) {
        double chance = 0;
        for (const RoundShare& c : cards)
          chance += c.weight *
                    beforeKvips[static_cast<std::size_t>((a - c.mine - low) * span + b - c.theirs - low)];
        win_[Index(a, b)] = chance;
        fillBeforeKvips(a, b);
      }
    }
  }
}

double MatchOdds::At(std::int64_t mineNeeds, std::int64_t theirsNeeds) const {
  const std::int64_t beyond = std::max(mineNeeds, theirsNeeds) - kReach;
  if (beyond > 0) {
    mineNeeds -= beyond;
    theirsNeeds -= beyond;
  }
  const std::int64_t a = std::max<std::int64_t>(1, mineNeeds);
  const std::int64_t b = std::max<std::int64_t>(1, theirsNeeds);
  return win_[Index(static_cast<int>(a), static_cast<int>(b))];
}

double MatchOdds::Before(std::int64_t mine, std::int64_t theirs, std::int64_t target) const {
  return At(target - mine, target - theirs);
}

double MatchOdds::After(std::int64_t mine, std::int64_t theirs, std::int64_t target) const {
  if (mine < target && theirs < target) return At(target - mine, target - theirs);
  if (mine != theirs) return mine > theirs ? 1.0 : 0.0;
  return At(target + 100 - mine, target + 100 - theirs);
}

const MatchOdds& MatchOdds::AgainstStandard() {
  static const MatchOdds odds(Shares(kStrongCardsAgainstStandard), Shares(kStrongKvipsAgainstStandard));
  return odds;
}

const MatchOdds& MatchOdds::AgainstItsLike() {
  static const MatchOdds odds(Shares(kLikeCards), Shares(kLikeKvips));
  return odds;
}

}  // namespace quonder
