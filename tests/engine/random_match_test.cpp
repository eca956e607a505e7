// Whole matches with random deals and a random player, checking after
// every card that nothing is lost, doubled or miscounted.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/game.h"
#include "engine/rules.h"
#include "recording_screen.h"

namespace quonder {
namespace {

using quonder::testing::RecordingScreen;

// Plays seeded matches through the real engine and audits the shared GameState from inside the
// engine's own screen calls. PlayRandomMatches sets its hooks on the screen, then for each match
// resets, sets the target, starts the round and feeds in random cards until the game stops; the
// hooks fire while those calls are still running. They recount hands, piles and points and add to
// MatchStats, which the two tests compare with what a full run must give. A failed check ends the
// run early.
int HandCount(const Hand& h) {
  int n = 0;
  for (CardNumber c : h) n += IsCard(c) ? 1 : 0;
  return n;
}

// Every card in exactly one place; past its count a pile holds only -1.
void ExpectEveryCardOnce(const GameState& s) {
  // Indexed by card number, so IsCard has to pass before each increment. An ASSERT inside the
  // lambda leaves only the lambda: the other piles are still counted, and the last loop then
  // reports a card seen 0 times as lost or 2 times as doubled.
  std::array<int, kDeckSize> seen{};
  auto pile = [&](const Pile& p, int count, const char* name) {
    ASSERT_GE(count, 0) << name;
    ASSERT_LE(count, kDeckSize) << name;
    for (int i = 0; i < kDeckSize; ++i) {
      if (i < count) {
        ASSERT_TRUE(IsCard(p[i])) << name << " " << i;
        ++seen[p[i]];
      } else {
        ASSERT_EQ(p[i], kNoCard) << name << " " << i;
      }
    }
  };
  pile(s.tableCards, s.tableCount, "table");
  pile(s.stock, s.stockCount, "stock");
  pile(s.computerTaken, s.computerTakenCount, "computer's pile");
  pile(s.playerTaken, s.playerTakenCount, "player's pile");
  for (const Hand* h : {&s.computerHand, &s.playerHand})
    for (CardNumber c : *h)
      if (c != kNoCard) {
        ASSERT_TRUE(IsCard(c));
        ++seen[c];
      }
  for (int c = 0; c < kDeckSize; ++c) ASSERT_EQ(seen[c], 1) << "card " << c;
}

// roundsDone says how many rounds of the table to add up. In round 3 a check during play passes 2
// and adds the running round points; the check at the notice passes 3, whose sum already holds
// them, so adding them again would count the round twice.
void ExpectTotalsFromRounds(const GameState& s, std::int64_t roundsDone) {
  EXPECT_EQ(s.computerTotal, StoredRoundsSum(s, kComputer, roundsDone) +
                                 (roundsDone < s.roundNumber ? s.computerRoundPoints : 0));
  EXPECT_EQ(s.playerTotal, StoredRoundsSum(s, kPlayer, roundsDone) +
                               (roundsDone < s.roundNumber ? s.playerRoundPoints : 0));
}

struct MatchStats {
  int cards = 0;
  int rounds = 0;
  int matchesOver = 0;
  int draws = 0;
  int bugs = 0;
};

// Plays whole matches of a random player against the computer, checking
// after every card that every card is in exactly one place, both hands obey
// the turn, the round points are the card points plus kvips, and the totals
// are the sums of the round table. Targets come from `target(match)`.
MatchStats PlayRandomMatches(int matches, std::uint64_t seed,
                             const std::function<int(int, std::mt19937&)>& target) {
  GameState s;
  InitGameState(s);
  s.cardBack = 54;
  RecordingScreen screen;
  screen.record = false;
  SeededRandom random(seed);
  Game game(s, screen, random);
  std::mt19937 player(static_cast<std::uint32_t>(seed * 7 + 1));
  MatchStats stats;

  screen.onFly = [&](int from, int to, bool, int) {
    const bool played = to == kTableSlot && from != kStockSlot;
    if (!played) return;
    ++stats.cards;
    // The mover has just taken the card out of its hand.
    const bool computer = from < kTableSlot;
    ASSERT_EQ(s.turn, computer ? kComputer : kPlayer);
    // The card in flight is added back. When both start with four, the leader passes as 4 against
    // 4 and the one who answers as 4 against 3; 3 against 4 would mean a card played out of turn.
    const int mover = HandCount(computer ? s.computerHand : s.playerHand) + 1;
    const int other = HandCount(computer ? s.playerHand : s.computerHand);
    ASSERT_TRUE(mover == other || mover == other + 1) << mover << " against " << other;
    ExpectEveryCardOnce(s);
    ASSERT_EQ(s.computerRoundPoints,
              PilePoints(s.computerTaken, s.computerTakenCount) + 10 * s.computerKvips);
    ASSERT_EQ(s.playerRoundPoints,
              PilePoints(s.playerTaken, s.playerTakenCount) + 10 * s.playerKvips);
    ExpectTotalsFromRounds(s, s.roundNumber - 1);
  };
  screen.onNotice = [&](Notice notice) {
    ++stats.rounds;
    ExpectEveryCardOnce(s);
    EXPECT_EQ(s.stockCount, 0);
    EXPECT_EQ(HandCount(s.computerHand) + HandCount(s.playerHand), 0);
    // Three points go to the larger pile, and only at the round's end, which is why the check in
    // onFly leaves them out. Equal piles give neither side anything.
    const auto more = [](std::int32_t a, std::int32_t b) { return a > b ? 3 : 0; };
    EXPECT_EQ(s.computerRoundPoints, PilePoints(s.computerTaken, s.computerTakenCount) +
                                         10 * s.computerKvips +
                                         more(s.computerTakenCount, s.playerTakenCount));
    EXPECT_EQ(s.playerRoundPoints, PilePoints(s.playerTaken, s.playerTakenCount) +
                                       10 * s.playerKvips +
                                       more(s.playerTakenCount, s.computerTakenCount));
    ExpectTotalsFromRounds(s, s.roundNumber);
    const bool reached = s.computerTotal >= s.targetPoints || s.playerTotal >= s.targetPoints;
    switch (notice) {
      case Notice::RoundEnd: EXPECT_FALSE(reached); break;
      case Notice::Draw:
        ++stats.draws;
        EXPECT_EQ(s.computerTotal, s.playerTotal);
        // Bounds how far the target may stand above the tied total when the notice comes: at 150
        // all, a target of 201 passes and 251 fails.
        EXPECT_GE(s.computerTotal, s.targetPoints - 100);
        break;
      case Notice::MatchOver:
        ++stats.matchesOver;
        EXPECT_TRUE(reached || s.roundNumber >= kMaxRounds);
        break;
    }
  };
  screen.onBug = [&] { ++stats.bugs; };

  for (int match = 0; match < matches; ++match) {
    game.ResetMatch();
    game.SetTarget(target(match, player));
    game.StartRound();
    while (s.gameInProgress) {
      EXPECT_EQ(s.turn, kPlayer);
      std::vector<int> slots;
      for (int i = 0; i < kHandSize; ++i)
        if (IsCard(s.playerHand[i])) slots.push_back(i + 1);
      EXPECT_FALSE(slots.empty());
      // An empty list must not reach the draw below, where size() - 1 would wrap round. Leaving on
      // a failure also keeps a broken game from looping on.
      if (slots.empty() || ::testing::Test::HasFailure()) return stats;
      game.PlayCard(slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(player)]);
    }
    EXPECT_EQ(stats.matchesOver, match + 1);
    // Measured against the chosen target, since a drawn match can raise targetPoints on the way.
    EXPECT_TRUE(s.computerTotal >= s.chosenTarget || s.playerTotal >= s.chosenTarget);
    if (::testing::Test::HasFailure()) return stats;
  }
  return stats;
}

TEST(RandomMatchTest, EveryCardAccountedForThroughWholeMatches) {
  const int targets[] = {101, 201, 501};
  const MatchStats stats =
      PlayRandomMatches(150, 424242, [&](int match, std::mt19937&) { return targets[match % 3]; });
  EXPECT_EQ(stats.bugs, 0);
  EXPECT_GT(stats.rounds, 150 * 3);
  // Four cards a round reach the table without passing through a hand, so a deck of 52 gives 48
  // plays a round.
  EXPECT_EQ(stats.cards, stats.rounds * (kDeckSize - 4)) << "every card dealt to a hand was played";
}

// The long soak: ten thousand matches to random targets, drawn matches and
// their raised targets included.
TEST(RandomMatchTest, SoakOfTenThousandMatches) {
  const int targets[] = {101, 201, 501};
  const MatchStats stats = PlayRandomMatches(10000, 20261215, [&](int, std::mt19937& rng) {
    return targets[std::uniform_int_distribution<int>(0, 2)(rng)];
  });
  EXPECT_EQ(stats.matchesOver, 10000);
  EXPECT_EQ(stats.bugs, 0);
  EXPECT_GT(stats.draws, 0) << "no drawn match was played through";
  EXPECT_EQ(stats.cards, stats.rounds * (kDeckSize - 4));
}

}  // namespace
}  // namespace quonder
