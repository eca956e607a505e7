// The review: each of the player's cards judged from the view it was played
// from against the strong player's card, its cost in points and in the
// chance of the match, and the chance of the match round by round.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Each round starts where the chart's line stands at its first card, keeps
// the round tables' chance from its totals beside it, and ends at the
// chance its final totals leave; luck and skill split each swing.
TEST(ReviewTest, RoundsStartOnTheLineAndEndAtTheOddsOfTheirTotals) {
  const MatchStory story = PlayRecordedMatch(
      101, 77, [](const SeatView& v) { return StandardChoiceFor(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  ReviewOptions options;
  options.dealsPerPosition = 40;  // the rounds' chances do not hang on the search
  const MatchReview review = ReviewMatch(story, options);
  ASSERT_TRUE(review.complete);

  const MatchOdds& odds = MatchOdds::ForReview(true, 101);
  std::vector<std::pair<int, int>> startTotals{{0, 0}};  // player's, computer's
  for (const StoryEntry& e : story.entries)
    if (e.kind == StoryEntry::Kind::RoundEnd) startTotals.emplace_back(e.playerTotal, e.computerTotal);
  ASSERT_EQ(review.rounds.size() + 1, startTotals.size());
  double skill = 0;
  for (std::size_t r = 0; r < review.rounds.size(); ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    const RoundMark& mark = review.rounds[r];
    const bool playerLeads = r % 2 == 0;
    EXPECT_EQ(mark.roundNumber, static_cast<int>(r + 1));
    EXPECT_TRUE(mark.finished);
    EXPECT_DOUBLE_EQ(mark.chanceFromTotals,
                     odds.Before(startTotals[r].first, startTotals[r].second, 101, playerLeads));
    EXPECT_DOUBLE_EQ(mark.chanceAtEnd,
                     odds.After(startTotals[r + 1].first, startTotals[r + 1].second, 101, playerLeads));
    ASSERT_LT(mark.firstCard, static_cast<int>(review.cards.size()));
    const CardVerdict& first = review.cards[static_cast<std::size_t>(mark.firstCard)];
    EXPECT_EQ(first.roundNumber, mark.roundNumber);
    EXPECT_EQ(mark.chanceAtStart, first.chanceBefore);
    EXPECT_EQ(mark.marginAtStart, first.marginBefore);
    if (mark.firstCard > 0) {
      EXPECT_EQ(review.cards[static_cast<std::size_t>(mark.firstCard - 1)].roundNumber, mark.roundNumber - 1);
    }
    double roundSkill = 0;
    double roundPoints = 0;
    for (const CardVerdict& v : review.cards) {
      if (v.roundNumber != mark.roundNumber) continue;
      roundSkill -= v.matchChanceLost;
      roundPoints -= v.pointsLost;
    }
    EXPECT_NEAR(mark.skill, roundSkill, 1e-12);
    EXPECT_NEAR(mark.skillPoints, roundPoints, 1e-9);
    EXPECT_NEAR(mark.luck + mark.skill, mark.chanceAtEnd - mark.chanceAtStart, 1e-12);
    EXPECT_NEAR(mark.luckPoints + mark.skillPoints, mark.marginAtEnd - mark.marginAtStart, 1e-9);
    // The final margin is the round's points, as scored.
    EXPECT_EQ(mark.marginAtEnd, (startTotals[r + 1].first - startTotals[r].first) -
                                    (startTotals[r + 1].second - startTotals[r].second));
    skill += mark.skill;
  }
  const auto& [player, computer] = startTotals.back();
  ASSERT_NE(player, computer);
  EXPECT_EQ(review.rounds.back().chanceAtEnd, player > computer ? 1.0 : 0.0);
  // The match's swing, from the line's first point to the result.
  EXPECT_EQ(review.chanceAtStart, review.rounds.front().chanceAtStart);
  EXPECT_EQ(review.chanceAtEnd, player > computer ? 1.0 : 0.0);
  EXPECT_NEAR(review.skill, skill, 1e-12);
  EXPECT_NEAR(review.luck + review.skill, review.chanceAtEnd - review.chanceAtStart, 1e-12);
  EXPECT_LE(review.skill, 0.0);
}

// A match left in the middle of a round: the round is under way, its end
// and the match's the chance the last card left.
TEST(ReviewTest, RoundUnderWayEndsAtItsLastCard) {
  MatchStory story = PlayRecordedMatch(
      101, 77, [](const SeatView& v) { return StandardChoiceFor(v).slot; },
      [](const SeatView& v) { return StandardChoiceFor(v).slot; }, true);
  std::size_t cut = 0;
  while (cut < story.entries.size() &&
         !(story.entries[cut].kind == StoryEntry::Kind::Card && story.entries[cut].roundNumber == 2 &&
           story.entries[cut].seen.stockCount == 24))
    ++cut;
  ASSERT_LT(cut, story.entries.size());
  story.entries.resize(cut + 1);
  ReviewOptions options;
  options.dealsPerPosition = 40;
  const MatchReview review = ReviewMatch(story, options);
  ASSERT_TRUE(review.complete);
  ASSERT_EQ(review.rounds.size(), 2u);
  EXPECT_TRUE(review.rounds[0].finished);
  const RoundMark& open = review.rounds[1];
  EXPECT_FALSE(open.finished);
  EXPECT_EQ(open.chanceAtEnd, review.cards.back().chanceAfter);
  EXPECT_NEAR(open.luck + open.skill, open.chanceAtEnd - open.chanceAtStart, 1e-12);
  EXPECT_EQ(review.chanceAtEnd, review.cards.back().chanceAfter);
  EXPECT_NEAR(review.luck + review.skill, review.chanceAtEnd - review.chanceAtStart, 1e-12);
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
  EXPECT_DOUBLE_EQ(mark.chanceFromTotals,
                   MatchOdds::ForReview(true, 101).Before(afterRound1.first, afterRound1.second, 101, false));
  EXPECT_EQ(mark.chanceAtStart, first.chanceBefore);
  if (review.rounds.size() > 1) {
    EXPECT_EQ(review.rounds[1].roundNumber, 3);
  }
}

// The last deal of a round: the player holds `hand`, `table` lies on the
// table, the computer holds `computerHand` (unseen), every other card is in
// the taken piles (the player's first), and the totals are as given.
SeatView LastDeal(const std::vector<CardNumber>& hand, const std::vector<CardNumber>& table,
                  const std::vector<CardNumber>& computerHand, std::int32_t playerTotal,
                  std::int32_t computerTotal) {
  SeatView v;
  v.side = kPlayer;
  SetHand(v.hand, hand);
  for (std::size_t i = 0; i < computerHand.size(); ++i) v.otherHolds[i] = true;
  SetPile(v.tableCards, v.tableCount, table);
  std::vector<CardNumber> rest;
  for (CardNumber c = 0; c < kDeckSize; ++c) {
    auto in = [c](const std::vector<CardNumber>& cards) {
      return std::find(cards.begin(), cards.end(), c) != cards.end();
    };
    if (!in(hand) && !in(table) && !in(computerHand)) rest.push_back(c);
  }
  const std::vector<CardNumber> mine(rest.begin(), rest.begin() + 22);
  const std::vector<CardNumber> theirs(rest.begin() + 22, rest.end());
  SetPile(v.playerTaken, v.playerTakenCount, mine);
  SetPile(v.computerTaken, v.computerTakenCount, theirs);
  v.stockCount = 0;
  v.playerRoundPoints = PilePoints(v.playerTaken, v.playerTakenCount);
  v.computerRoundPoints = PilePoints(v.computerTaken, v.computerTakenCount);
  v.playerTotal = playerTotal;
  v.computerTotal = computerTotal;
  v.targetPoints = 101;
  v.roundNumber = 5;
  v.turn = kPlayer;
  v.lastTaker = kComputer;
  return v;
}

// In the last deal a Seven lies alone and the player holds the other
// Seven: the kvip is ten points, a discard gives them up. When the totals
// leave the match decided whichever card is played, the discard is not
// graded: it is counted apart, whatever it gives up in points. Far from
// the target, where no round can end the match, the line may read over
// 99.5% but the round's points still count.
TEST(ReviewTest, CardInADecidedMatchIsNotGraded) {
  const std::vector<CardNumber> hand{Card(Seven, Spades), Card(Three, Diamonds), Card(Five, Hearts),
                                     Card(Eight, Spades)};
  const std::vector<CardNumber> table{Card(Seven, Clubs)};
  const std::vector<CardNumber> computer{Card(Four, Hearts), Card(Nine, Clubs), Card(Two, Spades),
                                         Card(Queen, Diamonds)};
  struct Case {
    const char* name;
    std::int32_t player, computer;
    std::int32_t target;
    bool decided;
  };
  for (const Case& c : {Case{"lost whatever it plays", 30, 150, 101, true},
                        Case{"won whatever it plays", 150, 30, 101, true},
                        Case{"still open", 70, 80, 101, false},
                        Case{"far ahead, far from the target", 400, 100, 501, false}}) {
    SCOPED_TRACE(c.name);
    SeatView seen = LastDeal(hand, table, computer, c.player, c.computer);
    seen.targetPoints = c.target;
    MatchStory story = OneCard(seen, 1);
    story.targetPoints = c.target;
    story.entries.front().playerTotal = c.player - seen.playerRoundPoints;
    story.entries.front().computerTotal = c.computer - seen.computerRoundPoints;
    const MatchReview review = ReviewMatch(story, ReviewOptions{});
    ASSERT_EQ(review.cards.size(), 1u);
    const CardVerdict& v = review.cards.front();
    EXPECT_EQ(v.best, Card(Seven, Spades));
    EXPECT_GT(v.pointsLost, 8.0);
    EXPECT_EQ(v.decided, c.decided);
    if (c.decided) {
      EXPECT_EQ(v.grade, Grade::Good);
      EXPECT_EQ(review.decidedCount, 1);
      EXPECT_EQ(review.gradeCounts, (std::array<int, 4>{0, 0, 0, 0}));
    } else {
      if (c.target == 501) {
        EXPECT_GE(v.chanceAfter, 0.995);
      }
      EXPECT_EQ(v.grade, Grade::Blunder);
      EXPECT_EQ(review.decidedCount, 0);
      EXPECT_EQ(review.gradeCounts[static_cast<int>(Grade::Blunder)], 1);
    }
  }
}

// Two Fives (no points either) play alike: whichever is played, it is as
// good as the best and costs nothing; every card is weighed, the best
// first.
TEST(ReviewTest, CardOfTheBestCardsRankAndWorthIsEqualToIt) {
  const SeatView seen = LastDeal({Card(Five, Clubs), Card(Five, Diamonds), Card(King, Hearts)}, {Card(Nine, Clubs)},
                                 {Card(Four, Hearts), Card(Nine, Diamonds), Card(Two, Spades)}, 40, 40);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    const MatchReview review = ReviewMatch(OneCard(seen, slot), ReviewOptions{});
    ASSERT_EQ(review.cards.size(), 1u);
    const CardVerdict& v = review.cards.front();
    ASSERT_EQ(v.choices.size(), 3u);
    EXPECT_EQ(v.choices.front().card, v.best);
    EXPECT_EQ(v.chanceBefore, v.choices.front().chance);
    for (std::size_t k = 1; k < v.choices.size(); ++k)
      EXPECT_LE(v.choices[k].chance, v.choices[k - 1].chance);
    const bool aFive = slot < 2;
    if (aFive && quonder::Rank(v.best) == Five) {
      EXPECT_TRUE(v.equalToBest);
      EXPECT_EQ(v.pointsLost, 0.0);
      EXPECT_EQ(v.matchChanceLost, 0.0);
      EXPECT_EQ(v.grade, Grade::Good);
    }
    for (const CardChoice& c : v.choices) {
      if (c.card == v.played) {
        EXPECT_EQ(v.chanceAfter, c.chance);
      }
    }
  }
  // Whichever Five is best, the two Fives lie side by side, the other one
  // equal to it.
  const MatchReview review = ReviewMatch(OneCard(seen, 0), ReviewOptions{});
  const CardVerdict& v = review.cards.front();
  ASSERT_EQ(quonder::Rank(v.best), Five) << "a King the computer cannot take is worth keeping";
  const MatchReview other = ReviewMatch(OneCard(seen, 1), ReviewOptions{});
  EXPECT_TRUE(v.equalToBest);
  EXPECT_TRUE(other.cards.front().equalToBest);
}

// The facts beside a verdict: the cards not seen by rank, the table, and
// what the standard computer's plays of this deal prove it lacks.
TEST(ReviewTest, FactsOfAPositionReadOnlyWhatTheRuleMakesCertain) {
  SeatView v;
  v.side = kPlayer;
  SetHand(v.hand, {Card(Nine, Hearts), Card(Nine, Spades), Card(Ten, Diamonds)});
  SetPile(v.tableCards, v.tableCount, {Card(Nine, Clubs), Card(Two, Clubs), Card(Jack, Hearts)});
  SetPile(v.playerTaken, v.playerTakenCount, {Card(Ace, Clubs), Card(Ace, Hearts)});
  SetPile(v.computerTaken, v.computerTakenCount, {Card(King, Spades)});
  v.otherHolds = {true, true, true, false};
  const PositionFacts none = FactsOf(v, true);
  EXPECT_EQ(none.unseenByRank,
            (std::array<int, 13>{2, 3, 4, 4, 4, 4, 4, 4, 1, 3, 3, 4, 3}));
  EXPECT_EQ(none.tableCount, 3);
  EXPECT_EQ(none.tablePoints, 2);  // the Two of clubs and the Jack
  EXPECT_EQ(none.ranksComputerLacks, 0u);

  auto bit = [](int rank) { return 1u << rank; };
  constexpr unsigned kAllButJacks = ((1u << 13) - 1) & ~(1u << kJackRank);
  struct Case {
    const char* name;
    CardNumber played;
    int tableBefore;
    CardNumber covered;
    unsigned lacks;
  };
  const Case cases[] = {
      {"left a Nine lying on two cards", Card(Four, Hearts), 2, Card(Nine, Diamonds), bit(Nine)},
      {"left a Nine lying on four: no Jack either", Card(Four, Hearts), 4, Card(Nine, Diamonds),
       bit(Nine) | bit(Jack)},
      {"took a Nine with a Nine", Card(Nine, Diamonds), 3, Card(Nine, Hearts), 0},
      {"took four cards with a Jack", Card(Jack, Clubs), 4, Card(Nine, Diamonds), bit(Nine)},
      {"left a Jack lying: a Jack would have taken it", Card(Four, Hearts), 1, Card(Jack, Diamonds), bit(Jack)},
      {"discarded a Jack on an empty table: Jacks only", Card(Jack, Clubs), 0, kNoCard, kAllButJacks},
      {"discarded a Jack beside two cards: Jacks only", Card(Jack, Clubs), 2, Card(Nine, Diamonds),
       kAllButJacks},
      {"discarded on an empty table", Card(Four, Hearts), 0, kNoCard, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeatView after = v;
    after.plays.Clear();
    PlaySeen play;
    play.side = kComputer;
    play.card = c.played;
    play.slot = 3;
    play.tableBefore = c.tableBefore;
    play.covered = c.covered;
    after.plays.Add(play);
    // The player's own plays say nothing of the computer's hand.
    PlaySeen own = play;
    own.side = kPlayer;
    own.card = Card(Four, Clubs);
    after.plays.Add(own);
    EXPECT_EQ(FactsOf(after, true).ranksComputerLacks, c.lacks);
    // The strong computer may leave a card it could take.
    EXPECT_EQ(FactsOf(after, false).ranksComputerLacks, 0u);
  }
  // Plays add up.
  SeatView both = v;
  both.plays.Add({kComputer, Card(Four, Hearts), 0, 2, Card(Nine, Diamonds), 0});
  both.plays.Add({kComputer, Card(Six, Hearts), 1, 5, Card(Queen, Diamonds), 0});
  EXPECT_EQ(FactsOf(both, true).ranksComputerLacks, bit(Nine) | bit(Queen) | bit(Jack));
}

// The grade thresholds, pinned at their edges: the worse of the two costs.
TEST(ReviewTest, GradeThresholds) {
  struct Case {
    double points, chance;
    Grade grade;
  };
  for (const Case& c : {Case{0, 0, Grade::Good}, Case{1.49, 0.0299, Grade::Good},
                        Case{1.5, 0, Grade::Inaccurate}, Case{0, 0.03, Grade::Inaccurate},
                        Case{3.99, 0.0799, Grade::Inaccurate}, Case{4, 0, Grade::Mistake},
                        Case{0, 0.08, Grade::Mistake}, Case{7.99, 0.1499, Grade::Mistake},
                        Case{8, 0, Grade::Blunder}, Case{0, 0.15, Grade::Blunder},
                        Case{1, 0.2, Grade::Blunder}, Case{20, 0.01, Grade::Blunder}})
    EXPECT_EQ(GradeOf(c.points, c.chance), c.grade) << c.points << " points, " << c.chance;
}

}  // namespace
}  // namespace quonder
