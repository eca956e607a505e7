// The review: each of the player's cards judged from the view it was played
// from against the strong player's card, its cost in points and in the
// chance of the match, and the chance of the match round by round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/match_odds.h"
#include "engine/match_story.h"
#include "engine/review.h"
#include "engine/strong_player.h"
#include "test_support.h"

namespace quonder {
namespace {

using namespace testing;

// Round 3 of a match to 101 at 20 all, second deal: a Seven lies alone on
// the table and the player holds the other Seven beside three cards worth
// nothing. Playing the Seven takes the table as a kvip (ten points).
SeatView KvipInHand() {
  SeatView v;
  v.side = kPlayer;
  v.hand = {Card(Seven, Spades), Card(Three, Diamonds), Card(Five, Hearts), Card(Eight, Spades)};
  v.otherHolds = {true, true, true, true};
  SetPile(v.tableCards, v.tableCount, {Card(Seven, Clubs)});
  SetPile(v.computerTaken, v.computerTakenCount,
          {Card(King, Clubs), Card(Queen, Clubs), Card(Nine, Diamonds), Card(Two, Hearts), Card(Six, Diamonds)});
  SetPile(v.playerTaken, v.playerTakenCount,
          {Card(Ten, Hearts), Card(Ten, Spades), Card(Four, Clubs), Card(Four, Spades), Card(Six, Clubs),
           Card(Six, Spades)});
  v.stockCount = 32;
  v.computerRoundPoints = 2;
  v.playerRoundPoints = 2;
  v.computerTotal = 22;
  v.playerTotal = 22;
  v.targetPoints = 101;
  v.roundNumber = 3;
  v.turn = kPlayer;
  v.lastTaker = kComputer;
  return v;
}

MatchStory OneCard(const SeatView& seen, int slot) {
  MatchStory story;
  story.targetPoints = 101;
  StoryEntry deal;
  deal.kind = StoryEntry::Kind::Deal;
  deal.roundNumber = 3;
  deal.computerTotal = 20;
  deal.playerTotal = 20;
  story.entries.push_back(deal);
  StoryEntry card = deal;
  card.kind = StoryEntry::Kind::Card;
  card.side = kPlayer;
  card.slot = slot;
  card.card = seen.hand[static_cast<std::size_t>(slot)];
  card.seen = seen;
  story.entries.push_back(card);
  return story;
}

TEST(ReviewTest, DiscardBesideAKvipCostsItsPointsAndTheKvipCostsNothing) {
  const SeatView seen = KvipInHand();
  for (int slot = 0; slot < kHandSize; ++slot) {
    SCOPED_TRACE("played " + std::to_string(seen.hand[static_cast<std::size_t>(slot)]));
    const MatchReview review = ReviewMatch(OneCard(seen, slot), ReviewOptions{});
    ASSERT_TRUE(review.complete);
    ASSERT_EQ(review.cards.size(), 1u);
    const CardVerdict& v = review.cards.front();
    EXPECT_EQ(v.entry, 1);
    EXPECT_EQ(v.roundNumber, 3);
    EXPECT_EQ(v.deal, 2);
    EXPECT_EQ(v.best, Card(Seven, Spades));
    if (slot == 0) {
      // The strong player's own card: nothing lost, whatever follows.
      EXPECT_EQ(v.pointsLost, 0.0);
      EXPECT_EQ(v.matchChanceLost, 0.0);
      EXPECT_EQ(v.grade, Grade::Good);
    } else {
      EXPECT_GT(v.pointsLost, 6.0);
      EXPECT_GE(v.grade, Grade::Mistake);
    }
    EXPECT_GT(v.chanceBefore, 0.3);
    EXPECT_LT(v.chanceBefore, 0.9);
  }
}

StrongPlayer StrongFacingStandard(std::uint64_t seed) {
  StrongPlayer::Options options;
  options.facingStandard = true;
  options.seed = seed;
  return StrongPlayer(options);
}

TEST(ReviewTest, StrongPlayersOwnCardsCostAboutNothing) {
  const StrongPlayer strong = StrongFacingStandard(7);
  const MatchStory story = PlayRecordedMatch(
      101, 4242, [&](const SeatView& v) { return strong.Choose(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  ReviewOptions options;
  options.seed = 99;
  const MatchReview review = ReviewMatch(story, options);
  ASSERT_TRUE(review.complete);
  ASSERT_EQ(static_cast<int>(review.cards.size()), PlayerCardCount(story));
  ASSERT_GT(review.cards.size(), 40u);
  // The standard computer gives up about 0.4 points a card (docs/review.md).
  EXPECT_LT(review.pointsLostPerCard, 0.15);
  double chanceLost = 0;
  for (const CardVerdict& v : review.cards) chanceLost += v.matchChanceLost;
  EXPECT_LT(chanceLost / static_cast<double>(review.cards.size()), 0.005);
  EXPECT_EQ(review.gradeCounts[static_cast<int>(Grade::Blunder)], 0);
}

TEST(ReviewTest, RoundsStartAndEndAtTheOddsOfTheirTotals) {
  const MatchStory story = PlayRecordedMatch(
      101, 77, [](const SeatView& v) { return StandardChoiceFor(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  ReviewOptions options;
  options.dealsPerPosition = 40;  // the rounds' chances do not hang on the search
  const MatchReview review = ReviewMatch(story, options);
  ASSERT_TRUE(review.complete);

  const MatchOdds& odds = MatchOdds::AgainstStandard();
  std::vector<std::pair<int, int>> startTotals{{0, 0}};  // player's, computer's
  for (const StoryEntry& e : story.entries)
    if (e.kind == StoryEntry::Kind::RoundEnd) startTotals.emplace_back(e.playerTotal, e.computerTotal);
  ASSERT_EQ(review.rounds.size() + 1, startTotals.size());
  for (std::size_t r = 0; r < review.rounds.size(); ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    const RoundMark& mark = review.rounds[r];
    const bool playerLeads = r % 2 == 0;
    EXPECT_EQ(mark.roundNumber, static_cast<int>(r + 1));
    EXPECT_DOUBLE_EQ(mark.chanceAtStart,
                     odds.Before(startTotals[r].first, startTotals[r].second, 101, playerLeads));
    EXPECT_DOUBLE_EQ(mark.chanceAtEnd,
                     odds.After(startTotals[r + 1].first, startTotals[r + 1].second, 101, playerLeads));
    ASSERT_LT(mark.firstCard, static_cast<int>(review.cards.size()));
    EXPECT_EQ(review.cards[static_cast<std::size_t>(mark.firstCard)].roundNumber, mark.roundNumber);
    if (mark.firstCard > 0) {
      EXPECT_EQ(review.cards[static_cast<std::size_t>(mark.firstCard - 1)].roundNumber, mark.roundNumber - 1);
    }
  }
  const auto& [player, computer] = startTotals.back();
  ASSERT_NE(player, computer);
  EXPECT_EQ(review.rounds.back().chanceAtEnd, player > computer ? 1.0 : 0.0);
}

TEST(ReviewTest, ReportsEachCardAndStopsWhenCancelled) {
  const MatchStory story = PlayRecordedMatch(
      101, 5, [](const SeatView& v) { return StandardChoiceFor(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  ReviewOptions options;
  options.dealsPerPosition = 20;
  std::vector<std::pair<int, int>> calls;
  const MatchReview review = ReviewMatch(story, options, [&](int done, int total) {
    calls.emplace_back(done, total);
    return done < 3;
  });
  EXPECT_FALSE(review.complete);
  EXPECT_EQ(review.cards.size(), 3u);
  const int total = PlayerCardCount(story);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, total}, {2, total}, {3, total}}));
}


TEST(ReviewTest, StoryTakenUpMidRoundStartsWhereItWasTakenUp) {
  const MatchStory whole = PlayRecordedMatch(
      101, 77, [](const SeatView& v) { return StandardChoiceFor(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  // Taken up at the player's first card of the third deal of round 2, as a
  // loaded game without its story would be.
  std::size_t from = 0;
  while (from < whole.entries.size() &&
         !(whole.entries[from].kind == StoryEntry::Kind::Card && whole.entries[from].side == kPlayer &&
           whole.entries[from].roundNumber == 2 && whole.entries[from].seen.stockCount == 24))
    ++from;
  ASSERT_LT(from, whole.entries.size());
  MatchStory story = whole;
  story.fromStart = false;
  story.entries.erase(story.entries.begin(), story.entries.begin() + static_cast<std::ptrdiff_t>(from));
  ReviewOptions options;
  options.dealsPerPosition = 20;
  const MatchReview review = ReviewMatch(story, options);
  ASSERT_TRUE(review.complete);
  ASSERT_EQ(static_cast<int>(review.cards.size()), PlayerCardCount(story));
  const CardVerdict& first = review.cards.front();
  EXPECT_EQ(first.entry, 0);
  EXPECT_EQ(first.roundNumber, 2);
  EXPECT_EQ(first.deal, 3);
  ASSERT_FALSE(review.rounds.empty());
  const RoundMark& mark = review.rounds.front();
  EXPECT_EQ(mark.roundNumber, 2);
  EXPECT_EQ(mark.firstCard, 0);
  // The round's start from the totals it began with: the round 1 totals.
  std::pair<int, int> afterRound1{0, 0};
  for (const StoryEntry& e : whole.entries)
    if (e.kind == StoryEntry::Kind::RoundEnd && e.roundNumber == 1) afterRound1 = {e.playerTotal, e.computerTotal};
  EXPECT_DOUBLE_EQ(mark.chanceAtStart,
                   MatchOdds::AgainstStandard().Before(afterRound1.first, afterRound1.second, 101, false));
  if (review.rounds.size() > 1) {
    EXPECT_EQ(review.rounds[1].roundNumber, 3);
  }
}

}  // namespace
}  // namespace quonder
