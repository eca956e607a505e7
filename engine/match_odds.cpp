#include "engine/match_odds.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace quonder {

namespace {

// How a round's points fell between the two sides, as quonder-duel --rounds
// wrote them (matches to 101, the strong player then playing for the round's
// margin): the card points with the three for more cards, and the kvips,
// each as (first side, second side, rounds seen), by whether the first side
// led the round. Card points and kvips are taken as falling apart.
struct Seen {
  int first;
  int second;
  int rounds;
};

// The strong player first, the standard computer second: 2956 rounds,
// seed 500.
constexpr Seen kStandardCardsLeading[] = {
    {0, 25, 12}, {1, 24, 4}, {2, 23, 10}, {3, 22, 26}, {4, 21, 31}, {5, 20, 40}, {6, 19, 65},
    {7, 18, 80}, {8, 14, 2}, {8, 17, 93}, {9, 13, 7}, {9, 16, 107}, {10, 12, 7}, {10, 15, 79},
    {11, 11, 11}, {11, 14, 63}, {12, 10, 11}, {12, 13, 47}, {13, 9, 10}, {13, 12, 52}, {14, 8, 9},
    {14, 11, 54}, {15, 7, 2}, {15, 10, 65}, {16, 6, 1}, {16, 9, 81}, {17, 8, 94}, {18, 7, 114},
    {19, 6, 75}, {20, 5, 78}, {21, 4, 52}, {22, 3, 49}, {23, 2, 25}, {24, 1, 13}, {25, 0, 5},
};
constexpr Seen kStandardKvipsLeading[] = {
    {0, 0, 500}, {0, 1, 175}, {0, 2, 59}, {0, 3, 11}, {0, 4, 3}, {0, 5, 1}, {1, 0, 344},
    {1, 1, 93}, {1, 2, 32}, {1, 3, 6}, {1, 4, 1}, {2, 0, 130}, {2, 1, 30}, {2, 2, 8}, {2, 3, 2},
    {2, 4, 2}, {3, 0, 41}, {3, 1, 13}, {3, 2, 5}, {3, 3, 1}, {4, 0, 13}, {4, 1, 2}, {5, 0, 2},
};
constexpr Seen kStandardCardsFollowing[] = {
    {0, 25, 4}, {1, 24, 7}, {2, 23, 9}, {3, 22, 28}, {4, 21, 35}, {5, 20, 31}, {6, 19, 46},
    {7, 18, 66}, {8, 14, 1}, {8, 17, 72}, {9, 13, 5}, {9, 16, 90}, {10, 12, 11}, {10, 15, 63},
    {11, 11, 12}, {11, 14, 66}, {12, 10, 8}, {12, 13, 42}, {13, 9, 6}, {13, 12, 52}, {14, 8, 4},
    {14, 11, 48}, {15, 7, 3}, {15, 10, 76}, {16, 6, 1}, {16, 9, 84}, {17, 8, 105}, {18, 7, 106},
    {19, 6, 112}, {20, 5, 83}, {21, 4, 80}, {22, 3, 47}, {23, 2, 36}, {24, 1, 22}, {25, 0, 21},
};
constexpr Seen kStandardKvipsFollowing[] = {
    {0, 0, 375}, {0, 1, 161}, {0, 2, 46}, {0, 3, 12}, {0, 4, 2}, {0, 6, 1}, {1, 0, 363},
    {1, 1, 133}, {1, 2, 34}, {1, 3, 9}, {1, 4, 2}, {2, 0, 145}, {2, 1, 49}, {2, 2, 11}, {2, 3, 2},
    {2, 4, 1}, {3, 0, 69}, {3, 1, 22}, {3, 2, 4}, {4, 0, 18}, {4, 1, 5}, {4, 2, 7}, {5, 0, 8},
    {5, 2, 1}, {6, 0, 1}, {7, 0, 1},
};
// The strong player against itself, for the review of a match against the
// strong computer: 4389 rounds of 800 matches to 101, each counted from
// both sides (the first side's rounds led are the second side's followed),
// made with
//   quonder-duel --matches 500 --seed 500 --rounds FILE1 strong strong
//   quonder-duel --matches 300 --seed 501 --rounds FILE2 strong strong
//   tools/review/round_tables.py --same-player Strong FILE1 FILE2
constexpr Seen kStrongCardsLeading[] = {
    {0, 25, 55}, {1, 24, 47}, {2, 23, 57}, {3, 22, 130}, {4, 18, 1}, {4, 21, 188}, {5, 20, 185},
    {6, 19, 266}, {7, 15, 4}, {7, 18, 262}, {8, 14, 7}, {8, 17, 310}, {9, 13, 10}, {9, 16, 312},
    {10, 12, 16}, {10, 15, 261}, {11, 11, 34}, {11, 14, 227}, {12, 10, 39}, {12, 13, 156},
    {13, 9, 27}, {13, 12, 137}, {14, 8, 14}, {14, 11, 151}, {15, 7, 8}, {15, 10, 200},
    {16, 9, 221}, {17, 8, 230}, {18, 7, 214}, {19, 6, 196}, {20, 5, 142}, {21, 4, 112},
    {22, 3, 87}, {23, 2, 40}, {24, 1, 25}, {25, 0, 18},
};
constexpr Seen kStrongKvipsLeading[] = {
    {0, 0, 1817}, {0, 1, 706}, {0, 2, 255}, {0, 3, 64}, {0, 4, 10}, {0, 5, 3}, {0, 6, 2},
    {0, 7, 1}, {1, 0, 749}, {1, 1, 274}, {1, 2, 76}, {1, 3, 24}, {1, 4, 1}, {1, 5, 1}, {2, 0, 202},
    {2, 1, 81}, {2, 2, 9}, {2, 3, 1}, {2, 4, 4}, {2, 5, 1}, {3, 0, 52}, {3, 1, 19}, {3, 2, 5},
    {3, 3, 1}, {3, 4, 1}, {4, 0, 16}, {4, 1, 8}, {4, 2, 1}, {4, 3, 1}, {5, 0, 3}, {6, 1, 1},
};
constexpr Seen kStrongCardsFollowing[] = {
    {0, 25, 18}, {1, 24, 25}, {2, 23, 40}, {3, 22, 87}, {4, 21, 112}, {5, 20, 142}, {6, 19, 196},
    {7, 15, 8}, {7, 18, 214}, {8, 14, 14}, {8, 17, 230}, {9, 13, 27}, {9, 16, 221}, {10, 12, 39},
    {10, 15, 200}, {11, 11, 34}, {11, 14, 151}, {12, 10, 16}, {12, 13, 137}, {13, 9, 10},
    {13, 12, 156}, {14, 8, 7}, {14, 11, 227}, {15, 7, 4}, {15, 10, 261}, {16, 9, 312},
    {17, 8, 310}, {18, 4, 1}, {18, 7, 262}, {19, 6, 266}, {20, 5, 185}, {21, 4, 188}, {22, 3, 130},
    {23, 2, 57}, {24, 1, 47}, {25, 0, 55},
};
constexpr Seen kStrongKvipsFollowing[] = {
    {0, 0, 1817}, {0, 1, 749}, {0, 2, 202}, {0, 3, 52}, {0, 4, 16}, {0, 5, 3}, {1, 0, 706},
    {1, 1, 274}, {1, 2, 81}, {1, 3, 19}, {1, 4, 8}, {1, 6, 1}, {2, 0, 255}, {2, 1, 76}, {2, 2, 9},
    {2, 3, 5}, {2, 4, 1}, {3, 0, 64}, {3, 1, 24}, {3, 2, 1}, {3, 3, 1}, {3, 4, 1}, {4, 0, 10},
    {4, 1, 1}, {4, 2, 4}, {4, 3, 1}, {5, 0, 3}, {5, 1, 1}, {5, 2, 1}, {6, 0, 2}, {7, 0, 1},
};

template <std::size_t C, std::size_t K>
RoundFall Fall(const Seen (&cards)[C], const Seen (&kvips)[K]) {
  RoundFall fall;
  for (const Seen& s : cards) fall.cardPoints.push_back({s.first, s.second, static_cast<double>(s.rounds)});
  for (const Seen& s : kvips) fall.kvips.push_back({s.first, s.second, static_cast<double>(s.rounds)});
  return fall;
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

MatchOdds::MatchOdds(const RoundFall& mineLeading, const RoundFall& theirsLeading, int reach)
    : reach_(std::max(reach, 101)) {
  // By who leads the round: 0 the other side, 1 this one.
  const std::vector<RoundShare> cards[2] = {Normalised(theirsLeading.cardPoints, true),
                                            Normalised(mineLeading.cardPoints, true)};
  const std::vector<RoundShare> kvips[2] = {Normalised(theirsLeading.kvips, false),
                                            Normalised(mineLeading.kvips, false)};
  int mostCards = 0;
  for (const auto& list : cards)
    for (const RoundShare& c : list) mostCards = std::max({mostCards, c.mine, c.theirs});
  // Points still needed once a round's card points are in, before its
  // kvips: from 1 - mostCards up to reach_.
  const int low = 1 - mostCards;
  const int span = reach_ - low + 1;
  auto at = [&](int mineNeeds, int theirsNeeds) {
    return static_cast<std::size_t>((mineNeeds - low) * span + theirsNeeds - low);
  };

  // A tie at or over the target plays on to a target a hundred further:
  // the first pass counts such a tie as even, the second as the first pass
  // rates the match that follows.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> previous[2] = {std::move(win_[0]), std::move(win_[1])};
    for (auto& table : win_) table.assign(static_cast<std::size_t>(reach_) * reach_, 0.0);
    // The chance once the card points of a round led by `lead` are in and
    // its kvips are to come, by the points then still needed.
    std::vector<double> beforeKvips[2];
    for (auto& table : beforeKvips) table.assign(static_cast<std::size_t>(span) * span, 0.0);
    // The chance once a round is over, the next led by `next`.
    auto settled = [&](int next, int mineNeeds, int theirsNeeds) {
      if (mineNeeds > 0 && theirsNeeds > 0) return win_[next][Index(mineNeeds, theirsNeeds)];
      if (mineNeeds != theirsNeeds) return mineNeeds < theirsNeeds ? 1.0 : 0.0;
      if (previous[next].empty()) return 0.5;
      const int needs = std::clamp(mineNeeds + 100, 1, reach_);
      return previous[next][Index(needs, needs)];
    };
    auto fillBeforeKvips = [&](int lead, int mineNeeds, int theirsNeeds) {
      double chance = 0;
      for (const RoundShare& k : kvips[lead])
        chance += k.weight * settled(1 - lead, mineNeeds - 10 * k.mine, theirsNeeds - 10 * k.theirs);
      beforeKvips[lead][at(mineNeeds, theirsNeeds)] = chance;
    };
    // Where either side is already through, the kvips only settle it.
    for (int lead = 0; lead < 2; ++lead)
      for (int a = low; a <= reach_; ++a)
        for (int b = low; b <= reach_; ++b)
          if (a <= 0 || b <= 0) fillBeforeKvips(lead, a, b);
    // Every round brings card points, so a chance rests only on chances
    // with fewer points needed, worked out before it.
    for (int a = 1; a <= reach_; ++a) {
      for (int b = 1; b <= reach_; ++b) {
        for (int lead = 0; lead < 2; ++lead) {
          double chance = 0;
          for (const RoundShare& c : cards[lead])
            chance += c.weight * beforeKvips[lead][at(a - c.mine, b - c.theirs)];
          win_[lead][Index(a, b)] = chance;
        }
        for (int lead = 0; lead < 2; ++lead) fillBeforeKvips(lead, a, b);
      }
    }
  }
}

double MatchOdds::At(std::int64_t mineNeeds, std::int64_t theirsNeeds, bool mineLeads) const {
  const std::int64_t beyond = std::max(mineNeeds, theirsNeeds) - reach_;
  if (beyond > 0) {
    mineNeeds -= beyond;
    theirsNeeds -= beyond;
  }
  const int a = static_cast<int>(std::max<std::int64_t>(1, mineNeeds));
  const int b = static_cast<int>(std::max<std::int64_t>(1, theirsNeeds));
  return win_[mineLeads ? 1 : 0][Index(a, b)];
}

double MatchOdds::Before(std::int64_t mine, std::int64_t theirs, std::int64_t target, bool mineLeads) const {
  return At(target - mine, target - theirs, mineLeads);
}

double MatchOdds::After(std::int64_t mine, std::int64_t theirs, std::int64_t target, bool mineLed) const {
  if (mine < target && theirs < target) return At(target - mine, target - theirs, !mineLed);
  if (mine != theirs) return mine > theirs ? 1.0 : 0.0;
  return At(target + 100 - mine, target + 100 - theirs, !mineLed);
}

const MatchOdds& MatchOdds::AgainstStandard() {
  static const MatchOdds odds(Fall(kStandardCardsLeading, kStandardKvipsLeading),
                              Fall(kStandardCardsFollowing, kStandardKvipsFollowing));
  return odds;
}

int MatchOdds::ReviewReach(std::int64_t target) {
  // Whole multiples of 128 up to 512: a match to 501 is told apart from
  // its first round; a target past that (none the game offers) reads as
  // 512 points still needed at most.
  constexpr std::int64_t kStep = 128;
  constexpr std::int64_t kMost = 512;
  const std::int64_t rounded = (std::clamp<std::int64_t>(target, 1, kMost) + kStep - 1) / kStep * kStep;
  return static_cast<int>(std::max(kStep, rounded));
}

namespace {

// The standard computer's points added to each round of the review's table
// against it, by weight where a fraction: 0.4 brings the chance at 0 to 0
// to what quonder-duel measured over whole matches to 101, 201 and 501
// (docs/review.md).
constexpr double kReviewStandardHandicap = 0.4;

RoundFall Handicapped(RoundFall fall, double points) {
  const int whole = static_cast<int>(points);
  const double part = points - whole;
  std::vector<RoundShare> cards;
  for (const RoundShare& r : fall.cardPoints) {
    cards.push_back({r.mine, r.theirs + whole, r.weight * (1 - part)});
    if (part > 0) cards.push_back({r.mine, r.theirs + whole + 1, r.weight * part});
  }
  fall.cardPoints = std::move(cards);
  return fall;
}

}  // namespace

RoundFall MatchOdds::ReviewFall(bool againstStandard, bool mineLeading) {
  if (againstStandard)
    return Handicapped(mineLeading ? Fall(kStandardCardsLeading, kStandardKvipsLeading)
                                   : Fall(kStandardCardsFollowing, kStandardKvipsFollowing),
                       kReviewStandardHandicap);
  return mineLeading ? Fall(kStrongCardsLeading, kStrongKvipsLeading)
                     : Fall(kStrongCardsFollowing, kStrongKvipsFollowing);
}

const MatchOdds& MatchOdds::ForReview(bool againstStandard, std::int64_t target) {
  const int reach = ReviewReach(target);
  static std::mutex guard;
  static std::map<std::pair<bool, int>, std::unique_ptr<const MatchOdds>> built;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<const MatchOdds>& odds = built[{againstStandard, reach}];
  if (!odds)
    odds = std::make_unique<const MatchOdds>(ReviewFall(againstStandard, true), ReviewFall(againstStandard, false),
                                             reach);
  return *odds;
}

}  // namespace quonder
