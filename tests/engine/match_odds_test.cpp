// The chance of winning a match, worked out from how rounds fall, against
// races whose odds are known by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/deal_search.h"
#include "engine/match_odds.h"
#include "engine/round_sim.h"

namespace quonder {
namespace {

// Each round one side or the other takes all 25 card points, evenly, and
// nobody makes a kvip: to 101 the match is a race to five rounds won.
// The same rounds whoever leads them.
MatchOdds Alike(const RoundFall& fall) { return MatchOdds(fall, fall); }
MatchOdds CoinRace() { return Alike({{{25, 0, 1}, {0, 25, 1}}, {{0, 0, 1}}}); }

TEST(MatchOddsTest, AgreesWithRacesWorkedOutByHand) {
  const MatchOdds race = CoinRace();
  struct Case {
    std::int64_t mine, theirs;
    double chance;
  };
  // Needing k rounds against n, at even odds: the chance of k wins before
  // n losses (four against five: 163/256).
  for (const Case& c : {Case{0, 0, 0.5}, Case{25, 0, 163.0 / 256}, Case{0, 25, 93.0 / 256},
                        Case{75, 0, 57.0 / 64}, Case{100, 75, 3.0 / 4}, Case{100, 100, 0.5}}) {
    for (bool mineLeads : {false, true})
      EXPECT_NEAR(race.Before(c.mine, c.theirs, 101, mineLeads), c.chance, 1e-12)
          << c.mine << "-" << c.theirs;
  }
  // Kvips add ten points each to the round's cards: here the cards always
  // split 12 to 13 and the side makes a kvip in half the rounds. To 11 the
  // first round decides; to 20 it wins unless the first two rounds bring no
  // kvip (24 to 26); to 30 the third round also saves it from 24 to 26.
  const MatchOdds kvips = Alike({{{12, 13, 1}}, {{1, 0, 1}, {0, 0, 1}}});
  EXPECT_NEAR(kvips.Before(0, 0, 11, true), 0.5, 1e-12);
  EXPECT_NEAR(kvips.Before(0, 0, 20, true), 0.75, 1e-12);
  EXPECT_NEAR(kvips.Before(0, 0, 30, true), 0.875, 1e-12);
  // The lead changes every round: here whoever leads a round gives the
  // other all its points, so the side that does not lead the first round
  // reaches 125 in the ninth while the other stands at 100.
  const MatchOdds lead({{{0, 25, 1}}, {{0, 0, 1}}}, {{{25, 0, 1}}, {{0, 0, 1}}});
  EXPECT_EQ(lead.Before(0, 0, 101, false), 1.0);
  EXPECT_EQ(lead.Before(0, 0, 101, true), 0.0);
  EXPECT_EQ(lead.After(100, 100, 101, true), 1.0);
}

TEST(MatchOddsTest, EndsTiesAndFarTargetsAsTheGameDoes) {
  const MatchOdds race = CoinRace();
  EXPECT_EQ(race.After(125, 100, 101, true), 1.0);
  EXPECT_EQ(race.After(100, 125, 101, false), 0.0);
  // Equal totals over the target play on to a target a hundred further,
  // the next round led by the other side.
  EXPECT_NEAR(race.After(125, 125, 101, true), 0.5, 1e-12);
  const MatchOdds& odds = MatchOdds::AgainstStandard();
  for (bool mineLed : {false, true}) {
    EXPECT_EQ(odds.After(110, 110, 101, mineLed), odds.Before(110, 110, 201, !mineLed));
    EXPECT_EQ(odds.After(90, 60, 101, mineLed), odds.Before(90, 60, 101, !mineLed));
  }
  // Far from the target a lead still counts, and counts the more the
  // nearer the target.
  for (std::int64_t target : {101, 201, 501, 1001}) {
    EXPECT_LT(odds.Before(0, 20, target, true), odds.Before(0, 0, target, true)) << target;
    EXPECT_LT(odds.Before(0, 0, target, true), odds.Before(20, 0, target, true)) << target;
  }
  EXPECT_GT(race.Before(80, 60, 101, true), race.Before(80, 60, 501, true));
  EXPECT_GT(race.Before(80, 60, 501, true), 0.5);
}

// Two sides whose rounds fall alike, each when it leads as the other does
// when it leads: whatever the totals and the lead, their chances add up
// to one. The measured rounds favour the strong player over the standard
// computer.
TEST(MatchOddsTest, ChancesOfTwoSidesAddUp) {
  const RoundFall leading{{{10, 15, 2}, {20, 5, 1}, {13, 12, 1}}, {{0, 0, 3}, {1, 0, 1}, {0, 1, 2}}};
  const RoundFall following{{{15, 10, 2}, {5, 20, 1}, {12, 13, 1}}, {{0, 0, 3}, {0, 1, 1}, {1, 0, 2}}};
  const MatchOdds odds(leading, following);
  for (bool mineLeads : {false, true})
    for (std::int64_t mine : {0, 37, 90, 100})
      for (std::int64_t theirs : {0, 45, 99, 100})
        EXPECT_NEAR(odds.Before(mine, theirs, 101, mineLeads) + odds.Before(theirs, mine, 101, !mineLeads),
                    1.0, 1e-9)
            << mine << "-" << theirs << (mineLeads ? " leading" : " following");
  const MatchOdds& standard = MatchOdds::AgainstStandard();
  for (bool mineLeads : {false, true}) {
    EXPECT_GT(standard.Before(0, 0, 101, mineLeads), 0.7);
    EXPECT_LT(standard.Before(0, 0, 101, mineLeads), 0.9);
  }
}

// A finished round is worth its chance of the match, the margin only
// choosing between rounds that leave the same chance: at 90 to 60, a round
// lost 11 to 14 that wins the match is worth more than one won 10 to 0
// that leaves it to play; by the margin alone it is the other way round.
TEST(MatchOddsTest, RoundAimWeighsTheMatchAboveTheMargin) {
  RoundAim aim;
  aim.me = 1;
  aim.odds = &MatchOdds::AgainstStandard();
  aim.before[0] = 60;
  aim.before[1] = 90;
  aim.target = 101;
  auto value = [&](int mine, int theirs) {
    RoundSim r;
    r.cardPoints[1] = mine;
    r.cardPoints[0] = theirs;
    r.over = true;
    return aim.Value(r);
  };
  EXPECT_EQ(value(11, 14), RoundAim::kChanceUnits - 3);
  EXPECT_LT(value(10, 0), value(11, 14));
  EXPECT_GT(value(10, 0), value(5, 0));
  EXPECT_EQ(value(0, 45), -45);
  aim.odds = nullptr;
  EXPECT_GT(value(10, 0), value(11, 14));
}

// Plays matches round by round from the measured rounds, each round's card
// points and kvips drawn apart as the tables say, the lead changing every
// round and a tie at or over the target playing on a hundred further: the
// share won, for the review's odds to be held to.
double SimulatedChance(bool againstStandard, std::int64_t mine, std::int64_t theirs, std::int64_t target,
                       bool mineLeads, int matches, std::uint64_t seed) {
  struct Draw {
    std::vector<RoundShare> shares;
    std::discrete_distribution<std::size_t> pick;
    explicit Draw(std::vector<RoundShare> s) : shares(std::move(s)) {
      std::vector<double> weights;
      for (const RoundShare& r : shares) weights.push_back(r.weight);
      pick = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }
  };
  // By who leads: 0 the other side, 1 this one.
  const RoundFall falls[2] = {MatchOdds::ReviewFall(againstStandard, false),
                              MatchOdds::ReviewFall(againstStandard, true)};
  Draw cards[2] = {Draw(falls[0].cardPoints), Draw(falls[1].cardPoints)};
  Draw kvips[2] = {Draw(falls[0].kvips), Draw(falls[1].kvips)};
  std::mt19937_64 random(seed);
  int won = 0;
  for (int m = 0; m < matches; ++m) {
    std::int64_t a = mine;
    std::int64_t b = theirs;
    std::int64_t goal = target;
    bool leads = mineLeads;
    for (;;) {
      const int lead = leads ? 1 : 0;
      const RoundShare& c = cards[lead].shares[cards[lead].pick(random)];
      const RoundShare& k = kvips[lead].shares[kvips[lead].pick(random)];
      a += c.mine + 10 * k.mine;
      b += c.theirs + 10 * k.theirs;
      leads = !leads;
      if (a < goal && b < goal) continue;
      if (a != b) break;
      goal += 100;
    }
    if (a > b) ++won;
  }
  return static_cast<double>(won) / matches;
}

// The review's chance at 0 to 0 against the share of matches quonder-duel
// saw won (docs/review.md): each within the duel's 95% interval. The duel
// plays each shuffle twice, PLAYER leading the odd rounds in one match and
// the even ones in the other: where its share of the matches PLAYER led
// round 1 was measured, the chance of the player leading is held to it;
// otherwise the mean of the two leads is held to the share of both.
TEST(MatchOddsTest, ReviewOddsAtTheStartLieWithinTheDuelsIntervals) {
  struct Case {
    bool againstStandard;
    std::int64_t target;
    bool leading;  // the player's lead alone, or both leads
    double low, high;
  };
  for (const Case& c : {
           Case{true, 101, true, 0.7606, 0.8112},  // seed 2026, 1000 matches leading
           Case{true, 201, false, 0.8417, 0.9061},   // seed 2026, 400 matches
           Case{true, 501, false, 0.9361, 0.9862},   // seed 2026, 200 matches
           Case{false, 101, true, 0.4469, 0.5266},   // seeds 500, 501 and 2026, 600 matches leading
           Case{false, 201, false, 0.4363, 0.5735},  // seed 2026, 200 matches
           Case{false, 501, false, 0.3942, 0.5865},  // seed 2026, 100 matches
       }) {
    const MatchOdds& odds = MatchOdds::ForReview(c.againstStandard, c.target);
    const double chance = c.leading ? odds.Before(0, 0, c.target, true)
                                    : (odds.Before(0, 0, c.target, true) + odds.Before(0, 0, c.target, false)) / 2;
    EXPECT_GE(chance, c.low) << (c.againstStandard ? "standard " : "strong ") << c.target;
    EXPECT_LE(chance, c.high) << (c.againstStandard ? "standard " : "strong ") << c.target;
  }
}

// The review's odds, for every target the game offers and uneven totals,
// against matches played out from the same measured rounds.
TEST(MatchOddsTest, ReviewOddsAgreeWithMatchesPlayedFromTheirRounds) {
  struct Case {
    std::int64_t mine, theirs, target;
    bool mineLeads;
  };
  constexpr int kMatches = 20000;
  std::uint64_t seed = 1;
  for (bool againstStandard : {true, false}) {
    for (const Case& c : {Case{0, 0, 101, true}, Case{0, 0, 201, false}, Case{0, 0, 501, true},
                          Case{57, 138, 501, true}, Case{138, 57, 501, false}, Case{90, 60, 101, false},
                          Case{300, 320, 501, true}, Case{480, 470, 501, false}, Case{150, 190, 201, true}}) {
      const double p = SimulatedChance(againstStandard, c.mine, c.theirs, c.target, c.mineLeads, kMatches, ++seed);
      const double chance = MatchOdds::ForReview(againstStandard, c.target).Before(c.mine, c.theirs, c.target,
                                                                                    c.mineLeads);
      // Four standard errors of the simulation.
      EXPECT_NEAR(chance, p, 4 * std::sqrt(p * (1 - p) / kMatches) + 0.002)
          << (againstStandard ? "against standard " : "against strong ") << c.mine << "-" << c.theirs << " to "
          << c.target << (c.mineLeads ? " leading" : " following");
    }
  }
}

// The strong player in play keeps its table of odds to 128 points still
// needed; the review's own tables reach each target whole.
TEST(MatchOddsTest, ReviewTablesReachTheirTarget) {
  EXPECT_EQ(MatchOdds::AgainstStandard().reach(), 128);
  EXPECT_NE(&MatchOdds::ForReview(true, 101), &MatchOdds::AgainstStandard());
  for (bool againstStandard : {true, false}) {
    EXPECT_GE(MatchOdds::ForReview(againstStandard, 201).reach(), 201);
    EXPECT_GE(MatchOdds::ForReview(againstStandard, 501).reach(), 501);
    EXPECT_EQ(&MatchOdds::ForReview(againstStandard, 501), &MatchOdds::ForReview(againstStandard, 501));
  }
  // A target past any the game offers still reads, needs moving down alike.
  const MatchOdds& far = MatchOdds::ForReview(true, 100000);
  EXPECT_GT(far.Before(0, 0, 100000, true), 0.9);
  EXPECT_LT(far.Before(0, 0, 100000, true), 1.0);
}

}  // namespace
}  // namespace quonder
