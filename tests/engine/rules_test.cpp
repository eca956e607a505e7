/*
 * Table-driven checks of the card rules: what a played card does to the table, what a pile is
 * worth and which slot the computer plays. Each parameterized suite takes cases written as card
 * lists, copies them into the engine's fixed-size piles and hands, makes one call and compares the
 * whole result. Plain tests beside them cover counts outside the pile and the points arithmetic.
 * Cases share no state, so each can be run alone or in any order.
 */
#include "engine/rules.h"

#include <gtest/gtest.h>

#include <numeric>

#include "test_support.h"

namespace quonder {
namespace {

using namespace quonder::testing;

struct TableCase {
  // Becomes the last part of the test's name, so it must be unique in its suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<CardNumber> table;  // bottom first; the last card was just played
  TableOutcome outcome;
  // Follows from the outcome alone: the test derives it from the returned outcome, without looking
  // at the table again.
  int kvips;
};

QUONDER_PRINTS_AS_NAME(TableCase)

class ClassifyTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ClassifyTableTest, GivesOutcomeAndKvips) {
  const TableCase& c = GetParam();
  Pile table;
  std::int32_t n = 0;
  SetPile(table, n, c.table);
  const TableOutcome o = ClassifyTable(table, n);
  EXPECT_EQ(o, c.outcome);
  EXPECT_EQ(KvipsOf(o), c.kvips);
}

// A matching rank takes the table, but earns a kvip only when it lands on a lone card: Five on
// Five is 1, Jack on Jack is 2. With a third card beneath, the same Jack pair is a plain
// JackCapture worth 0. Only the card directly under the played one is compared, so Seven, Three,
// Seven captures nothing.
INSTANTIATE_TEST_SUITE_P(
    Situations, ClassifyTableTest,
    ::testing::Values(
        TableCase{"EmptyTable", {}, TableOutcome::NoCapture, 0},
        TableCase{"JackOnEmptyTableStays", {Card(Jack, Clubs)}, TableOutcome::NoCapture, 0},
        TableCase{"JackOnLoneJackIsDoubleKvip", {Card(Jack, Clubs), Card(Jack, Hearts)},
                  TableOutcome::DoubleKvip, 2},
        TableCase{"JackOnLoneOtherCardNoKvip", {Card(Five, Clubs), Card(Jack, Hearts)},
                  TableOutcome::JackCapture, 0},
        TableCase{"MatchOnLoneCardIsKvip", {Card(Five, Clubs), Card(Five, Spades)},
                  TableOutcome::Kvip, 1},
        TableCase{"OtherCardOnLoneJackStays", {Card(Jack, Clubs), Card(Five, Spades)},
                  TableOutcome::NoCapture, 0},
        TableCase{"MatchOnThreeCardPileAboveJack",
                  {Card(Jack, Clubs), Card(Seven, Diamonds), Card(Seven, Spades)},
                  TableOutcome::Capture, 0},
        TableCase{"JackOnJackTopOfBiggerPileNoKvip",
                  {Card(Three, Clubs), Card(Jack, Diamonds), Card(Jack, Spades)},
                  TableOutcome::JackCapture, 0},
        TableCase{"JackOnLongPile",
                  {Card(Two, Clubs), Card(Three, Clubs), Card(Four, Clubs), Card(Five, Clubs),
                   Card(Jack, Diamonds)},
                  TableOutcome::JackCapture, 0},
        TableCase{"MatchBelowTopDoesNotCount",
                  {Card(Seven, Clubs), Card(Three, Clubs), Card(Seven, Hearts)},
                  TableOutcome::NoCapture, 0},
        TableCase{"CardAboveJackNoMatch",
                  {Card(Two, Clubs), Card(Jack, Clubs), Card(Seven, Hearts)},
                  TableOutcome::NoCapture, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyTableTest, CountsOutsideThePileCaptureNothing) {
  Pile table;
  // With a Jack in every place, only the count can decide the outcome: -3 and 53 are turned down,
  // while 52 is still a usable count and gives a capture.
  table.fill(Card(Jack, Clubs));
  EXPECT_EQ(ClassifyTable(table, -3), TableOutcome::NoCapture);
  EXPECT_EQ(ClassifyTable(table, 53), TableOutcome::NoCapture);
  EXPECT_EQ(ClassifyTable(table, 52), TableOutcome::JackCapture);
}

TEST(PilePointsTest, DeckIsWorth22AndExamplePile4) {
  Pile deck;
  // Puts each card number from 0 up into the pile once, making a full deck.
  std::iota(deck.begin(), deck.end(), 0);
  EXPECT_EQ(PilePoints(deck, kDeckSize), 22);

  Pile pile;
  std::int32_t n = 0;
  SetPile(pile, n, {kTenOfDiamonds, kTwoOfClubs, Card(Ace, Hearts), Card(Five, Spades)});
  EXPECT_EQ(PilePoints(pile, n), 4);
  // Only the counted part of the pile is worth anything.
  EXPECT_EQ(PilePoints(pile, 1), 2);
  EXPECT_EQ(PilePoints(pile, -5), 0);
}

TEST(PilePointsTest, RoundPointsAddTenPerKvip) {
  Pile pile;
  std::int32_t n = 0;
  SetPile(pile, n, {Card(Jack, Clubs), Card(Jack, Hearts)});
  // Two kvips give 20, and the two Jacks in the pile add the other 2.
  EXPECT_EQ(RoundPoints(pile, n, 2), 22);
  EXPECT_EQ(RoundPoints(pile, n, 0x7fffffff), 0x7fffffff);  // saturates, no overflow
}

struct ChoiceCase {
  const char* name;
  std::vector<CardNumber> hand;
  std::vector<CardNumber> table;
  std::vector<CardNumber> computerTaken;
  std::vector<CardNumber> playerTaken;
  // The slot counts from 0 and keeps its number when slots before it are empty.
  int slot;
  // Stays all zero when a capture is chosen, since discards are scored only when nothing is taken;
  // empty slots also score 0.
  std::array<std::int32_t, 4> scores;
};

QUONDER_PRINTS_AS_NAME(ChoiceCase)

class ComputerChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ComputerChoiceTest, ChoosesSlotAndScores) {
  const ChoiceCase& c = GetParam();
  // The case replaces only the computer's hand, the table and both taken piles; the rest of the
  // position is the same for every case.
  GameState s = MidRound();
  SetHand(s.computerHand, c.hand);
  SetPile(s.tableCards, s.tableCount, c.table);
  SetPile(s.computerTaken, s.computerTakenCount, c.computerTaken);
  SetPile(s.playerTaken, s.playerTakenCount, c.playerTaken);
  const ComputerChoice choice = ChooseComputerSlot(s);
  EXPECT_EQ(choice.slot, c.slot);
  EXPECT_EQ(choice.discardScores, c.scores);
}

// Marks a gap inside a hand, so that the cards after it keep their slots.
constexpr CardNumber kNone = kNoCard;

// A rank match goes before a Jack, and a Jack takes unlike cards here with four on the table but
// not with three. Otherwise each discard scores the cards of its rank seen in the hand, on the
// table and in both taken piles, plus 10 unless it is a Jack. A King in hand and one taken give
// 12, as do two Fours in hand, and the tie goes to the higher slot, 2. A lone Jack scores 1, so it
// is discarded only when nothing else is held.
INSTANTIATE_TEST_SUITE_P(
    Situations, ComputerChoiceTest,
    ::testing::Values(
        ChoiceCase{"LastMatchingSlotWins",
                   {Card(Seven, Clubs), Card(Two, Hearts), Card(Four, Hearts), Card(Seven, Spades)},
                   {Card(Three, Clubs), Card(Seven, Hearts)}, {}, {}, 3, {0, 0, 0, 0}},
        ChoiceCase{"MatchBeatsJack",
                   {Card(Seven, Clubs), Card(Two, Hearts), Card(Four, Hearts), Card(Jack, Spades)},
                   {Card(Three, Clubs), Card(Five, Clubs), Card(Six, Clubs), Card(Eight, Clubs),
                    Card(Seven, Hearts)},
                   {}, {}, 0, {0, 0, 0, 0}},
        ChoiceCase{"NoJackOnThreeCards",
                   {Card(Jack, Clubs), Card(Five, Hearts)},
                   {Card(Two, Clubs), Card(Three, Clubs), Card(Four, Clubs)}, {}, {}, 1,
                   {1, 11, 0, 0}},
        ChoiceCase{"LastJackTakesFourCards",
                   {Card(Two, Hearts), Card(Jack, Clubs), Card(Jack, Hearts), Card(Nine, Hearts)},
                   {Card(Three, Clubs), Card(Four, Clubs), Card(Five, Clubs), Card(Six, Clubs)},
                   {}, {}, 2, {0, 0, 0, 0}},
        ChoiceCase{"JackMatchesLoneJack",
                   {Card(Two, Hearts), Card(Jack, Clubs), Card(Nine, Hearts)},
                   {Card(Jack, Hearts)}, {}, {}, 1, {0, 0, 0, 0}},
        ChoiceCase{"DiscardMostSeenHigherSlotOnTie",
                   {Card(King, Clubs), Card(Four, Hearts), Card(Four, Spades)}, {}, {},
                   {Card(King, Hearts)}, 2, {12, 12, 12, 0}},
        ChoiceCase{"OnlyJacksPlaysHighestOccupied",
                   {Card(Jack, Clubs), kNone, Card(Jack, Hearts), kNone},
                   {Card(Two, Clubs), Card(Three, Clubs)}, {}, {}, 2, {2, 0, 2, 0}},
        ChoiceCase{"SeenCountsTableAndOwnTakenPile",
                   {Card(Queen, Diamonds), Card(Six, Hearts)},
                   {Card(Queen, Clubs), Card(Three, Clubs)},
                   {Card(Six, Clubs), Card(Six, Spades)}, {}, 1, {12, 13, 0, 0}},
        ChoiceCase{"EmptyLeadingSlotNotChosen",
                   {kNone, kNone, Card(Jack, Hearts), kNone}, {}, {}, {}, 2, {0, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quonder
