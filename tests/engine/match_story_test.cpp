// The story a game tells of its match: each deal, card and round's end in
// the order they happened, the player's cards with the view the player
// chose from; and a game told into a story plays as one that is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/match_story.h"
#include "engine/random_source.h"
#include "engine/seat_view.h"
#include "recording_screen.h"

namespace quonder {
namespace {

using testing::RecordingScreen;

// Two views alike in everything a player sees: piles and plays up to their
// counts (what lies past a count is no part of the view).
void ExpectSameView(const SeatView& a, const SeatView& b, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.side, b.side);
  EXPECT_EQ(a.hand, b.hand);
  EXPECT_EQ(a.otherHolds, b.otherHolds);
  auto pile = [](const Pile& p, int n) { return std::vector<CardNumber>(p.begin(), p.begin() + n); };
  EXPECT_EQ(a.tableCount, b.tableCount);
  EXPECT_EQ(pile(a.tableCards, a.tableCount), pile(b.tableCards, b.tableCount));
  EXPECT_EQ(a.computerTakenCount, b.computerTakenCount);
  EXPECT_EQ(pile(a.computerTaken, a.computerTakenCount), pile(b.computerTaken, b.computerTakenCount));
  EXPECT_EQ(a.playerTakenCount, b.playerTakenCount);
  EXPECT_EQ(pile(a.playerTaken, a.playerTakenCount), pile(b.playerTaken, b.playerTakenCount));
  const std::vector<std::int32_t> numbersA{a.stockCount, a.computerKvips, a.playerKvips,
                                           a.computerRoundPoints, a.playerRoundPoints, a.computerTotal,
                                           a.playerTotal, a.targetPoints, a.roundNumber, a.turn, a.lastTaker};
  const std::vector<std::int32_t> numbersB{b.stockCount, b.computerKvips, b.playerKvips,
                                           b.computerRoundPoints, b.playerRoundPoints, b.computerTotal,
                                           b.playerTotal, b.targetPoints, b.roundNumber, b.turn, b.lastTaker};
  EXPECT_EQ(numbersA, numbersB);
  ASSERT_EQ(a.plays.count, b.plays.count);
  for (int i = 0; i < a.plays.count; ++i) {
    const PlaySeen& p = a.plays.plays[static_cast<std::size_t>(i)];
    const PlaySeen& q = b.plays.plays[static_cast<std::size_t>(i)];
    EXPECT_EQ(std::vector<int>({p.side, p.card, p.slot, p.tableBefore, p.covered, p.took}),
              std::vector<int>({q.side, q.card, q.slot, q.tableBefore, q.covered, q.took}));
  }
}

// A match to 101 on fixed shuffles, the player always playing its first
// card in hand, the computer its standard rule; with a story when given
// one. The views the player chose from are kept.
struct PlayedMatch {
  GameState state;
  RecordingScreen screen;
  std::vector<SeatView> viewsChosenFrom;
};

void PlayMatch(PlayedMatch& m, MatchStory* story) {
  InitGameState(m.state);
  m.state.cardBack = kFirstBackDesign;
  SeededRandom shuffles(20261218);
  Game game(m.state, m.screen, shuffles);
  game.SetStory(story);
  game.ResetMatch();
  game.SetTarget(101);
  game.StartRound();
  while (m.state.gameInProgress) {
    int slot = 0;
    while (!IsCard(m.state.playerHand[static_cast<std::size_t>(slot)])) ++slot;
    m.viewsChosenFrom.push_back(game.ViewFor(kPlayer));
    game.PlayCard(slot + 1);
  }
}

TEST(MatchStoryTest, TellsEveryDealCardAndRoundEndWithTheViewsThePlayerChoseFrom) {
  PlayedMatch played;
  MatchStory story;
  story.entries.resize(3);  // a story left from before: New clears it
  PlayMatch(played, &story);
  EXPECT_EQ(story.targetPoints, 101);
  EXPECT_TRUE(story.fromStart);

  std::size_t chosen = 0;
  int round = 0;
  int deals = 0;
  int cards = 0;
  int computerTotal = 0;
  int playerTotal = 0;
  for (std::size_t i = 0; i < story.entries.size(); ++i) {
    const StoryEntry& e = story.entries[i];
    SCOPED_TRACE("entry " + std::to_string(i));
    switch (e.kind) {
      case StoryEntry::Kind::Deal:
        if (deals == 0) {
          EXPECT_EQ(e.roundNumber, ++round);
          // Totals carry from the round before.
          EXPECT_EQ(e.computerTotal, computerTotal);
          EXPECT_EQ(e.playerTotal, playerTotal);
        }
        EXPECT_EQ(e.roundNumber, round);
        EXPECT_EQ(cards, 8 * deals);
        ++deals;
        break;
      case StoryEntry::Kind::Card:
        EXPECT_EQ(e.roundNumber, round);
        ++cards;
        if (e.side == kPlayer) {
          ASSERT_LT(chosen, played.viewsChosenFrom.size());
          ExpectSameView(e.seen, played.viewsChosenFrom[chosen++], "player's card");
          EXPECT_EQ(e.seen.hand[static_cast<std::size_t>(e.slot)], e.card);
        } else {
          EXPECT_EQ(e.side, kComputer);
        }
        EXPECT_TRUE(IsCard(e.card));
        EXPECT_TRUE(e.took == 0 || e.took >= 2) << e.took;
        EXPECT_TRUE(!e.kvip || e.took == 2) << "a kvip takes a lone card";
        break;
      case StoryEntry::Kind::RoundEnd:
        EXPECT_EQ(e.roundNumber, round);
        EXPECT_EQ(deals, 6);
        EXPECT_EQ(cards, 48);
        EXPECT_EQ(e.computerTotal - computerTotal,
                  played.state.roundScores[RoundScoreIndex(round, kComputer)]);
        EXPECT_EQ(e.playerTotal - playerTotal, played.state.roundScores[RoundScoreIndex(round, kPlayer)]);
        computerTotal = e.computerTotal;
        playerTotal = e.playerTotal;
        deals = 0;
        cards = 0;
        break;
    }
  }
  EXPECT_EQ(chosen, played.viewsChosenFrom.size());
  EXPECT_EQ(round, played.state.roundNumber);
  EXPECT_EQ(computerTotal, played.state.computerTotal);
  EXPECT_EQ(playerTotal, played.state.playerTotal);
  ASSERT_FALSE(story.entries.empty());
  EXPECT_EQ(story.entries.back().kind, StoryEntry::Kind::RoundEnd);

  // The same shuffles and choices tell the same story.
  PlayedMatch again;
  MatchStory retold;
  PlayMatch(again, &retold);
  ASSERT_EQ(retold.entries.size(), story.entries.size());
  for (std::size_t i = 0; i < story.entries.size(); ++i) {
    const StoryEntry& a = story.entries[i];
    const StoryEntry& b = retold.entries[i];
    EXPECT_EQ(std::vector<int>({static_cast<int>(a.kind), a.roundNumber, a.computerTotal, a.playerTotal, a.side,
                                a.card, a.slot, a.took, a.kvip}),
              std::vector<int>({static_cast<int>(b.kind), b.roundNumber, b.computerTotal, b.playerTotal, b.side,
                                b.card, b.slot, b.took, b.kvip}))
        << "entry " << i;
  }
}

TEST(MatchStoryTest, GameWithAStoryPlaysAsOneWithout) {
  PlayedMatch told;
  MatchStory story;
  PlayMatch(told, &story);
  PlayedMatch untold;
  PlayMatch(untold, nullptr);
  ASSERT_FALSE(story.entries.empty());
  // The same calls to the screen, in the same order, and the same match.
  EXPECT_EQ(told.screen.calls, untold.screen.calls);
  EXPECT_EQ(told.state.roundScores, untold.state.roundScores);
  EXPECT_EQ(told.state.computerTotal, untold.state.computerTotal);
  EXPECT_EQ(told.state.playerTotal, untold.state.playerTotal);
  EXPECT_EQ(told.state.roundNumber, untold.state.roundNumber);
  EXPECT_EQ(told.state.computerTaken, untold.state.computerTaken);
  EXPECT_EQ(told.state.playerTaken, untold.state.playerTaken);
  EXPECT_EQ(told.state.stock, untold.state.stock);
  EXPECT_EQ(told.viewsChosenFrom.size(), untold.viewsChosenFrom.size());
}

}  // namespace
}  // namespace quonder
