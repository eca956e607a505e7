/*
 * Runs the game engine without a window: a test arranges hands, piles and counters in a GameState,
 * calls one entry of Game, and then compares both the state and the ordered lines that
 * RecordingScreen wrote down. The state is shared by reference, so what a test changes between
 * calls is what the next call works on. One PlayCard can carry the game through the computer's
 * answer, the next deal, the scoring, a notice and the following round, and for that reason
 * several tests copy the state when the notice appears. The last part takes a match up again from
 * its recorded steps and expects the same calls as in the unbroken match.
 */
#include "engine/game.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/rules.h"
#include "recording_screen.h"
#include "test_support.h"

namespace quonder {
namespace {

using namespace quonder::testing;
using Calls = std::vector<std::string>;

// Hands out the draws it was given, one per Uniform call, as k / 52 + a bit.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
  void Seed() override { ++seeds; }
  // The half keeps the value in the middle of its fifty-second, so scaling by 52 and cutting off
  // gives k back whatever the rounding: 5 becomes 5.5 / 52 and returns as 5. The script must hold
  // a draw for each call, because front() on an empty deque is undefined.
  double Uniform() override {
    ++uniforms;
    const int k = draws_.front();
    draws_.pop_front();
    return (k + 0.5) / 52.0;
  }
  int seeds = 0;
  int uniforms = 0;

 private:
  std::deque<int> draws_;
};

// Game works on the state, the screen and the random source of the fixture, and members are
// constructed in the order they are declared, so game has to stay last. In the recorded lines
// places 0 to 3 are the computer's hand, 4 the table, 5 to 8 the player's hand, 9 the stock, 10
// the computer's taken cards and 11 the player's. Card numbers are rank * 4 + suit, with the Ace
// as rank 0, so the Jack of diamonds is 10 * 4 + 1 = 41.
class GameTest : public ::testing::Test {
 protected:
  GameState s = MidRound();
  RecordingScreen screen;
  SeededRandom random{20240611};
  Game game{s, screen, random};
};

// The three fields dirtied first show that old values are overwritten, including a score far into
// the table and a card in the middle of a pile.
TEST_F(GameTest, InitGameStateLeavesAnIdleEmptyTable) {
  s.stock[3] = 7;
  s.roundScores[150] = 9;
  s.cheaterMode = true;
  InitGameState(s);
  EXPECT_EQ(s.boardX, (std::array<std::int32_t, 12>{20, 100, 180, 260, 140, 20, 100, 180, 260, 370,
                                                     370, 370}));
  EXPECT_EQ(s.boardY, (std::array<std::int32_t, 12>{20, 20, 20, 20, 200, 365, 365, 365, 365, 200, 20,
                                                     365}));
  for (const Pile* p : {&s.stock, &s.tableCards, &s.computerTaken, &s.playerTaken})
    for (CardNumber c : *p) EXPECT_EQ(c, kNoCard);
  for (CardNumber c : s.computerHand) EXPECT_EQ(c, kNoCard);
  for (CardNumber c : s.playerHand) EXPECT_EQ(c, kNoCard);
  for (std::int32_t v : s.roundScores) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.animSteps, 24);
  EXPECT_FALSE(s.gameInProgress);
  EXPECT_FALSE(s.cheaterMode);
  EXPECT_TRUE(s.soundOn);
  EXPECT_EQ(s.turn, 0);
  EXPECT_EQ(s.roundNumber, 0);
  EXPECT_EQ(s.lastTaker, 0);
  EXPECT_TRUE(screen.calls.empty());
}

// The script begins 5, 5, 3, 5, 3, of which only the first 5 and the first 3 are new cards. The
// run from 0 to 51 then supplies the rest, with its own 3 and 5 rejected as repeats.
TEST_F(GameTest, ShuffleReseedsAndRedrawsRepeatedCards) {
  std::deque<int> draws{5, 5, 3, 5, 3};
  for (int k = 0; k < 52; ++k) draws.push_back(k);
  ScriptedRandom scripted(draws);
  Game g(s, screen, scripted);
  g.Shuffle();
  Pile expected;
  expected[0] = 5;
  expected[1] = 3;
  int i = 2;
  for (int k = 0; k < 52; ++k)
    if (k != 5 && k != 3) expected[i++] = k;
  EXPECT_EQ(s.stock, expected);
  EXPECT_EQ(scripted.seeds, 1);
  // Five scripted draws and the full run of 52 make 57. The last free slot can only take card 51,
  // which is the last draw, so the shuffle has to use up the script exactly.
  EXPECT_EQ(scripted.uniforms, 57);
}

TEST_F(GameTest, SeededShufflesArePermutationsAndDifferEachTime) {
  game.Shuffle();
  const Pile first = s.stock;
  Pile sorted = first;
  // Once sorted, a pile that holds each card exactly once must read 0 to 51, so a repeated or lost
  // card shows up at the first wrong slot.
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < 52; ++k) EXPECT_EQ(sorted[k], k);
  game.Shuffle();
  // Shuffle seeds its source each time, so this fails if seeding merely restarts the same series.
  EXPECT_NE(s.stock, first);
}

// Compares the whole list of calls, so it also proves that no computer card follows this deal
// although the turn says computer.
TEST_F(GameTest, FirstDealTakesPositionsAndFliesInOrder) {
  s.gameInProgress = false;
  s.turn = kComputer;  // left from the last round; the first deal ignores it
  s.stockCount = 52;
  s.tableCount = 0;
  game.Shuffle();
  const Pile shuffled = s.stock;
  game.Deal();

  Calls expected{"back 9"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.computerHand[i], shuffled[i]);
    EXPECT_EQ(s.playerHand[i], shuffled[i + 4]);
    EXPECT_EQ(s.tableCards[i], shuffled[48 + i]);
    // The two hands are dealt alternately, computer first. The computer's cards fly face down with
    // picture 54, which keeps their numbers out of the log, while the player's fly face up.
    expected.push_back("fly 9>" + std::to_string(i) + " down 54");
    expected.push_back("fly 9>" + std::to_string(i + 5) + " up " + std::to_string(shuffled[i + 4]));
  }
  for (int i = 0; i < 4; ++i) {
    expected.push_back("fly 9>4 up " + std::to_string(shuffled[48 + i]));
    expected.push_back("pause 1");
  }
  EXPECT_EQ(screen.calls, expected);
  EXPECT_EQ(s.tableCount, 4);
  EXPECT_EQ(s.stockCount, 40);
  // The hands take the first eight cards and the table takes the last four, 48 to 51. The 40 cards
  // between them move up by eight: slot 0 now holds shuffled[8], slot 39 holds shuffled[47], and
  // the slots from 40 on are blank.
  for (int j = 0; j < 52; ++j) EXPECT_EQ(s.stock[j], j < 40 ? shuffled[j + 8] : kNoCard) << j;
}

// A deal in the middle of a round gives cards to the hands only; the table gets none. Of sixteen
// stock cards, 0 to 3 go to the computer and 4 to 7 to the player, and 8 to 15 move to the front.
TEST_F(GameTest, LaterDealFillsHandsAndMovesStockUp) {
  SetPile(s.stock, s.stockCount, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  game.Deal();
  EXPECT_EQ(s.computerHand, (Hand{0, 1, 2, 3}));
  EXPECT_EQ(s.playerHand, (Hand{4, 5, 6, 7}));
  EXPECT_EQ(s.stockCount, 8);
  // Reads one slot past the new count, to see that the place behind the last card was blanked and
  // not left with an old card.
  EXPECT_EQ(PileCards(s.stock, 9), (std::vector<CardNumber>{8, 9, 10, 11, 12, 13, 14, 15, kNoCard}));
  EXPECT_EQ(s.tableCount, 0);
  EXPECT_EQ(screen.calls, (Calls{"back 9", "fly 9>0 down 54", "fly 9>5 up 4", "fly 9>1 down 54",
                                 "fly 9>6 up 5", "fly 9>2 down 54", "fly 9>7 up 6", "fly 9>3 down 54",
                                 "fly 9>8 up 7"}));

  // The last deal empties the stock.
  s.computerHand.fill(kNoCard);
  // Deal is called directly here, without the cards having been played, so the test empties both
  // hands itself.
  s.playerHand.fill(kNoCard);
  game.Deal();
  EXPECT_EQ(s.stockCount, 0);
  for (CardNumber c : s.stock) EXPECT_EQ(c, kNoCard);
}

TEST_F(GameTest, LaterDealLetsComputerLeadItsRound) {
  s.turn = kComputer;
  SetPile(s.stock, s.stockCount,
          {Card(Two, Clubs), Card(Three, Clubs), Card(Four, Clubs), Card(Five, Clubs),
           Card(Six, Hearts), Card(Seven, Hearts), Card(Eight, Hearts), Card(Nine, Hearts)});
  game.Deal();
  // Nine calls belong to the deal, one for the stock and eight flights. Two more clear the hand
  // place and fly the card, and the last two are the score colours.
  ASSERT_EQ(screen.calls.size(), 9u + 2u + 2u);
  // Four different ranks seen once each: the last slot wins the tie.
  EXPECT_EQ(screen.calls[9], "clear 3");
  // The computer was dealt the first four cards, so its slot 3 holds the Five of clubs, number 4 *
  // 4 + 0 = 16.
  EXPECT_EQ(screen.calls[10], "fly 3>4 up " + std::to_string(Card(Five, Clubs)));
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_EQ(s.tableCount, 1);
}

TEST_F(GameTest, EighthCardOfDealBringsNextDealAndLeaderKeepsLead) {
  // The player led this deal; the computer answers the last card and the
  // next deal follows with the player to move again.
  SetHand(s.playerHand, {Card(Two, Clubs)});
  SetHand(s.computerHand, {Card(Three, Clubs)});
  SetPile(s.tableCards, s.tableCount, {Card(King, Hearts)});
  SetPile(s.stock, s.stockCount,
          {Card(Four, Clubs), Card(Five, Clubs), Card(Six, Clubs), Card(Seven, Clubs),
           Card(Four, Hearts), Card(Five, Hearts), Card(Six, Hearts), Card(Seven, Hearts)});
  game.PlayCard(1);
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_EQ(s.stockCount, 0);
  EXPECT_EQ(s.playerHand, (Hand{Card(Four, Hearts), Card(Five, Hearts), Card(Six, Hearts),
                                Card(Seven, Hearts)}));
  // The King, the player's Two and the computer's Three: nothing matched, and the new deal added
  // no card to the table.
  EXPECT_EQ(s.tableCount, 3);
  // The final call is the deal's last flight, so the computer did not play after it.
  EXPECT_EQ(screen.calls.back(), "fly 9>8 up " + std::to_string(Card(Seven, Hearts)));
}

// StartRound counts the round up before it chooses the leader: 0 becomes 1, which is odd and the
// player's, and 1 becomes 2, which is the computer's. In the second case the computer's first card
// is already played when StartRound returns.
TEST_F(GameTest, OddRoundsPlayerLeadsEvenRoundsComputer) {
  s.gameInProgress = false;
  s.roundNumber = 0;
  game.StartRound();
  EXPECT_EQ(s.roundNumber, 1);
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_TRUE(s.gameInProgress);
  EXPECT_EQ(std::count(s.computerHand.begin(), s.computerHand.end(), kNoCard), 0);
  EXPECT_EQ(s.tableCount, 4);
  EXPECT_EQ(Head(screen.calls, 2), (Calls{"reset", "back 9"}));
  EXPECT_EQ(From(screen.calls, "label computerRoundPoints 0"),
            (Calls{"label computerRoundPoints 0", "label playerRoundPoints 0",
                   "label computerKvips kvip x 0", "label playerKvips kvip x 0",
                   "black playerRoundPoints", "black computerRoundPoints", "caption 1"}));

  screen.calls.clear();
  s.gameInProgress = false;
  game.StartRound();
  EXPECT_EQ(s.roundNumber, 2);
  const Calls afterCaption = From(screen.calls, "caption 2");
  ASSERT_GE(afterCaption.size(), 3u);
  // rfind with position 0 asks whether the line starts with the text. Character 6 of such a line
  // is the hand slot, and the flight that follows must leave from that same slot.
  EXPECT_EQ(afterCaption[1].rfind("clear ", 0), 0u) << "the computer's card follows the caption";
  EXPECT_EQ(afterCaption[2].substr(0, 5), "fly " + afterCaption[1].substr(6, 1));
  EXPECT_EQ(std::count(s.computerHand.begin(), s.computerHand.end(), kNoCard), 1);
  EXPECT_EQ(s.turn, kPlayer);
}

// Round 4 becomes round 5, which the player leads, so no computer card disturbs the freshly
// cleared fields before they are checked.
TEST_F(GameTest, StartRoundClearsRoundButNotTotals) {
  s.gameInProgress = false;
  s.roundNumber = 4;
  s.computerTotal = 50;
  s.playerTotal = 40;
  s.computerRoundPoints = 9;
  s.playerKvips = 2;
  s.lastTaker = kComputer;
  SetPile(s.computerTaken, s.computerTakenCount, {1, 2, 3});
  game.StartRound();
  EXPECT_EQ(s.computerTotal, 50);
  EXPECT_EQ(s.playerTotal, 40);
  EXPECT_EQ(s.playerKvips, 0);
  EXPECT_EQ(s.roundNumber, 5);
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_EQ(s.computerTakenCount, 0);
  EXPECT_EQ(s.computerTaken[0], kNoCard);
  EXPECT_EQ(s.lastTaker, 0);
}

// The player's card lands on a prepared table; the computer holds two
// Sixes, so its answer touches nothing of the player's: it discards, and
// publishes the scores of its discard rule.
struct PlayCase {
  const char* name;
  std::vector<CardNumber> table;
  // The table is listed from the bottom up, so the last entry is the card that the played one has
  // to match.
  CardNumber played;
  std::int32_t playerTaken;  // cards taken by the player's card
  std::int32_t kvips;
  // Covers the player's round points after the capture: the points of the cards taken plus ten for
  // each kvip. Two Jacks are worth one each, and as a double kvip they give 2 + 20 = 22.
  std::int32_t roundPoints;
  const char* cue;  // nullptr: none
  std::array<std::int32_t, 4> discardScores{12, 12, 0, 0};  // both Sixes seen, ten for no Jack
};

QUONDER_PRINTS_AS_NAME(PlayCase)

class PlayerCardTest : public ::testing::TestWithParam<PlayCase> {};

// Each side starts with two cards and plays one, so neither a new deal nor the round's end can mix
// into the counts.
TEST_P(PlayerCardTest, CapturesAndScores) {
  const PlayCase& c = GetParam();
  GameState s = MidRound();
  RecordingScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  SetHand(s.playerHand, {c.played, Card(Eight, Hearts)});
  SetHand(s.computerHand, {Card(Six, Clubs), Card(Six, Hearts)});
  SetPile(s.tableCards, s.tableCount, c.table);
  s.stockCount = 8;
  game.PlayCard(1);
  EXPECT_EQ(s.playerTakenCount, c.playerTaken);
  EXPECT_EQ(s.playerKvips, c.kvips);
  EXPECT_EQ(s.playerRoundPoints, c.roundPoints);
  EXPECT_EQ(s.playerTotal, c.roundPoints);
  EXPECT_EQ(s.lastTaker, c.playerTaken > 0 ? kPlayer : 0);
  // A capture empties the table and the computer's discard then lies there alone. Without a
  // capture both played cards stay on top of what was there: a lone Jack under the player's Five
  // ends as 1 + 2 = 3 cards.
  const std::int32_t onTable = c.playerTaken > 0 ? 1 : static_cast<std::int32_t>(c.table.size()) + 2;
  EXPECT_EQ(s.tableCount, onTable);
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_EQ(s.discardScores, c.discardScores);
  if (c.playerTaken > 0) {
    // The taken pile keeps the table's order from the bottom up, with the capturing card on top.
    std::vector<CardNumber> taken = c.table;
    taken.push_back(c.played);
    EXPECT_EQ(PileCards(s.playerTaken, s.playerTakenCount), taken);
  }
  // The computer only discards in these cases, so any cue in the log comes from the player's card.
  const long cues = std::count_if(screen.calls.begin(), screen.calls.end(),
                                  [](const std::string& l) { return l.rfind("cue", 0) == 0; });
  if (c.cue) {
    EXPECT_EQ(cues, 1);
    EXPECT_FALSE(From(screen.calls, std::string("cue ") + c.cue + " wait").empty());
  } else {
    EXPECT_EQ(cues, 0);
  }
}

// A lone card taken by its own rank is a kvip, and a lone Jack taken by a Jack counts as two. A
// Jack takes any other card or pile without a kvip. In the pile with the Jack at the bottom only
// the Ten on top has to match, and the points are 1 for the Jack, 2 for the Ten of diamonds and 1
// for the Ten of hearts, which makes 4. In the last case a third Six is in sight, which lifts both
// discard scores from 12 to 13.
INSTANTIATE_TEST_SUITE_P(
    Situations, PlayerCardTest,
    ::testing::Values(
        PlayCase{"JackOnEmptyTable", {}, Card(Jack, Clubs), 0, 0, 0, nullptr},
        PlayCase{"Kvip", {Card(Five, Clubs)}, Card(Five, Hearts), 2, 1, 10, "Kvip"},
        PlayCase{"DoubleKvip", {Card(Jack, Clubs)}, Card(Jack, Hearts), 2, 2, 22, "Quonder"},
        PlayCase{"JackOnLoneCard", {Card(Ace, Clubs)}, Card(Jack, Hearts), 2, 0, 2, nullptr},
        PlayCase{"CardOnLoneJack", {Card(Jack, Clubs)}, Card(Five, Hearts), 0, 0, 0, nullptr},
        PlayCase{"MatchOnPileAboveJack", {Card(Jack, Clubs), Card(Ten, Diamonds)},
                 Card(Ten, Hearts), 3, 0, 4, nullptr},
        PlayCase{"JackOnPileWithJackOnTop", {Card(Two, Clubs), Card(Jack, Diamonds)},
                 Card(Jack, Hearts), 3, 0, 3, nullptr},
        PlayCase{"SixOnTheTableRaisesDiscardScores", {Card(Six, Spades), Card(Two, Clubs)},
                 Card(Four, Hearts), 0, 0, 0, nullptr, {13, 13, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, KvipWaitsForItsCueBeforeTheLabels) {
  // Round 3 after rounds of 12 and 9: the total is the stored rounds plus
  // this round's points.
  s.roundNumber = 3;
  // The player's stored rounds give 12 + 9 = 21. The kvip adds 1 + 1 for the Aces and 10 for
  // itself, so the total becomes 33.
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 12;
  s.roundScores[RoundScoreIndex(2, kPlayer)] = 9;
  s.roundScores[RoundScoreIndex(1, kComputer)] = 30;
  s.computerTotal = 30;
  SetHand(s.playerHand, {Card(Eight, Hearts), Card(Ace, Hearts)});
  SetHand(s.computerHand, {Card(Six, Clubs), Card(Six, Hearts)});
  SetPile(s.tableCards, s.tableCount, {Card(Ace, Clubs)});
  s.stockCount = 8;
  game.PlayCard(2);
  // Hand position 2 is place 6, since positions count from 1 and the player's places start at 5.
  // The exact order matters: the cards have reached the taken pile and the cue has been waited for
  // before any number on the screen changes.
  EXPECT_EQ(
      Head(screen.calls, 12),
      (Calls{"clear 6", "fly 6>4 up 2", "pause 1", "clear 4", "fly 4>11 up 2", "back 11",
             "cue Kvip wait", "label playerTotal 33", "label playerRoundPoints 12",
             "label playerKvips kvip x 1", "red playerRoundPoints", "black computerRoundPoints"}));
  EXPECT_EQ(s.playerTotal, 33);
  EXPECT_EQ(s.computerTotal, 30);
  // Both Sixes score the same as discards, and the later slot wins a tie, so it is the Six of
  // hearts that goes.
  EXPECT_EQ(s.tableCards[0], Card(Six, Hearts)) << "the computer's answer on the emptied table";
}

// The Ace, King, Queen and both Tens count one point each, which gives 5, and 12 + 9 + 5 = 26.
// Four cards lay on the table, so this capture is no kvip.
TEST_F(GameTest, TotalIsStoredRoundsPlusRoundPoints) {
  s.roundNumber = 3;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 12;
  s.roundScores[RoundScoreIndex(2, kPlayer)] = 9;
  SetHand(s.playerHand, {Card(Ten, Spades), Card(Eight, Hearts)});
  SetHand(s.computerHand, {Card(Six, Clubs), Card(Six, Hearts)});
  SetPile(s.tableCards, s.tableCount,
          {Card(Ace, Clubs), Card(King, Clubs), Card(Queen, Clubs), Card(Ten, Hearts)});
  s.stockCount = 8;
  game.PlayCard(1);
  EXPECT_EQ(s.playerRoundPoints, 5);
  EXPECT_EQ(s.playerTotal, 26);
  // The pile flies to the player under the picture of the card that took it, here the Ten of
  // spades.
  EXPECT_EQ(screen.calls[4], "fly 4>11 up " + std::to_string(Card(Ten, Spades)));
}

TEST_F(GameTest, ComputerDoubleKvipOnLoneJack) {
  s.turn = kComputer;
  // Old scores from an earlier discard. A capture does not use the discard rule, and it has to
  // leave zeros here and not these fives.
  s.discardScores = {5, 5, 5, 5};
  SetHand(s.computerHand, {Card(Two, Hearts), Card(Jack, Diamonds), Card(Nine, Hearts)});
  SetHand(s.playerHand, {Card(Four, Hearts), Card(Five, Hearts), Card(Seven, Hearts)});
  SetPile(s.tableCards, s.tableCount, {Card(Jack, Clubs)});
  game.ComputerMove();
  EXPECT_EQ(screen.calls, (Calls{"clear 1", "fly 1>4 up 41", "pause 1", "clear 4", "fly 4>10 up 41",
                                 "back 10", "cue Quonder wait", "label computerTotal 22",
                                 "label computerRoundPoints 22", "label computerKvips kvip x 2",
                                 "red computerRoundPoints", "black playerRoundPoints"}));
  EXPECT_EQ(PileCards(s.computerTaken, s.computerTakenCount),
            (std::vector<CardNumber>{Card(Jack, Clubs), Card(Jack, Diamonds)}));
  EXPECT_EQ(s.computerKvips, 2);
  EXPECT_EQ(s.lastTaker, kComputer);
  EXPECT_EQ(s.tableCount, 0);
  EXPECT_EQ(s.tableCards[0], kNoCard);
  EXPECT_EQ(s.discardScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(s.turn, kPlayer);
}

// Only the player is given a card, so the computer's choice falls on an empty slot. The move must
// stop before it changes the turn or the table.
TEST_F(GameTest, EmptyChosenSlotShowsBugAndPlaysNothing) {
  s.turn = kComputer;
  SetHand(s.playerHand, {Card(Four, Hearts)});
  const GameState before = s;
  game.ComputerMove();
  EXPECT_EQ(screen.calls, (Calls{"bug"}));
  EXPECT_EQ(s.turn, before.turn);
  EXPECT_EQ(s.tableCount, 0);
}

TEST_F(GameTest, EmptyOrInvalidHandPositionIsIgnored) {
  SetHand(s.playerHand, {Card(Four, Hearts)});
  // 0, 5 and -1 lie outside the four hand positions, while 2 and 4 are real positions that hold no
  // card. Both kinds are ignored without a single call to the screen.
  for (int n : {0, 2, 4, 5, -1}) game.PlayCard(n);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(s.playerHand[0], Card(Four, Hearts));
  s.tableCount = 52;  // a doctored table with no room left
  game.PlayCard(1);
  EXPECT_TRUE(screen.calls.empty());
}

// Follows the order in which a match is set up. ResetMatch also clears both targets, so SetTarget
// has to come after it and before StartRound.
TEST_F(GameTest, ResetMatchAndTarget) {
  s.roundScores.fill(7);
  s.roundNumber = 6;
  s.computerTotal = 80;
  s.playerTotal = 70;
  s.targetPoints = 301;
  s.chosenTarget = 201;
  s.cheaterMode = true;
  game.ResetMatch();
  for (std::int32_t v : s.roundScores) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.roundNumber, 0);
  EXPECT_EQ(s.computerTotal, 0);
  EXPECT_EQ(s.playerTotal, 0);
  EXPECT_EQ(s.targetPoints, 0);
  EXPECT_EQ(s.chosenTarget, 0);
  EXPECT_FALSE(s.cheaterMode);
  EXPECT_FALSE(s.gameInProgress);
  EXPECT_EQ(screen.calls, (Calls{"label computerTotal 0", "label playerTotal 0"}));
  game.SetTarget(501);
  EXPECT_EQ(s.targetPoints, 501);
  // The two targets are equal only at the start: a draw raises targetPoints, while chosenTarget
  // keeps what was asked for.
  EXPECT_EQ(s.chosenTarget, 501);
  game.StartRound();
  EXPECT_EQ(s.roundNumber, 1);
  EXPECT_EQ(s.turn, kPlayer);
}

// The last two cards of a round: the player's Seven and the computer's
// Nine land on a Three and a Five without capturing.
class RoundEndTest : public GameTest {
 protected:
  void SetUp() override {
    SetHand(s.playerHand, {Card(Seven, Clubs)});
    SetHand(s.computerHand, {Card(Nine, Clubs)});
    SetPile(s.tableCards, s.tableCount, {Card(Three, Clubs), Card(Five, Clubs)});
    s.stockCount = 0;
    // The game goes straight on to the next round when the notice returns and clears the piles and
    // points, so the finished round can only be checked on a copy taken here.
    screen.onNotice = [this](Notice) { atNotice = s; };
  }
  // Keeps the prepared piles, round points and totals in agreement, as they would be in round 1
  // with no earlier scores. Kvips are not included; a test that wants one adds its ten points
  // itself.
  void Taken(const std::vector<CardNumber>& computer, const std::vector<CardNumber>& player) {
    SetPile(s.computerTaken, s.computerTakenCount, computer);
    SetPile(s.playerTaken, s.playerTakenCount, player);
    s.computerRoundPoints = PilePoints(s.computerTaken, s.computerTakenCount);
    s.playerRoundPoints = PilePoints(s.playerTaken, s.playerTakenCount);
    s.computerTotal = s.computerRoundPoints;
    s.playerTotal = s.playerRoundPoints;
  }
  // The round's end as the calls show it, from its pause to the notice.
  Calls EndCalls() const {
    Calls tail = From(screen.calls, "fly 0>4 up " + std::to_string(Card(Nine, Clubs)));
    Calls out;
    for (std::size_t i = 3; i < tail.size(); ++i) {  // after the fly and the colours
      out.push_back(tail[i]);
      if (tail[i].rfind("notice", 0) == 0) break;
    }
    return out;
  }
  GameState atNotice;
};

// The four cards left over carry no points, so the player's two Kings still count 2. With six
// cards against one the player then gets three more, which is why its label is written twice,
// first 2 and then 5.
TEST_F(RoundEndTest, LastTakerReceivesTableAndMoreCardsScoreThree) {
  Taken({Card(Ace, Clubs)}, {Card(King, Clubs), Card(King, Diamonds)});
  s.lastTaker = kPlayer;
  game.PlayCard(1);
  EXPECT_EQ(EndCalls(),
            (Calls{"pause 1", "clear 4", "fly 4>11 up 32", "back 11", "label playerRoundPoints 2",
                   "label playerRoundPoints 5", "label computerTotal 1", "label playerTotal 5",
                   "pause 4", "notice RoundEnd"}));
  EXPECT_EQ(PileCards(atNotice.playerTaken, atNotice.playerTakenCount),
            (std::vector<CardNumber>{Card(King, Clubs), Card(King, Diamonds), Card(Three, Clubs),
                                     Card(Five, Clubs), Card(Seven, Clubs), Card(Nine, Clubs)}));
  EXPECT_EQ(atNotice.tableCount, 0);
  EXPECT_EQ(atNotice.tableCards[0], kNoCard);
  EXPECT_EQ(atNotice.roundScores[RoundScoreIndex(1, kComputer)], 1);
  EXPECT_EQ(atNotice.roundScores[RoundScoreIndex(1, kPlayer)], 5);
  EXPECT_TRUE(atNotice.gameInProgress);
  // The notice closes onto a repainted table and round 2, which the
  // computer leads.
  EXPECT_EQ(Head(From(screen.calls, "notice RoundEnd"), 4),
            (Calls{"notice RoundEnd", "reset", "redraw", "reset"}));
  // The third call after the notice, a second reset, already belongs to this new round.
  EXPECT_EQ(s.roundNumber, 2);
  EXPECT_TRUE(s.gameInProgress);
  EXPECT_EQ(atNotice.computerTotal, 1);
  EXPECT_EQ(atNotice.playerTotal, 5);
}

// With no last taker the four cards stay on the table, and no cards against no cards is a tie, so
// nobody gets the three points.
TEST_F(RoundEndTest, NobodyCapturedLeavesTableToNobody) {
  game.PlayCard(1);
  EXPECT_EQ(EndCalls(), (Calls{"pause 1", "clear 4", "label computerTotal 0", "label playerTotal 0",
                               "pause 4", "notice RoundEnd"}));
  EXPECT_EQ(atNotice.tableCount, 4);
  EXPECT_EQ(atNotice.computerTakenCount + atNotice.playerTakenCount, 0);
  EXPECT_EQ(atNotice.computerRoundPoints + atNotice.playerRoundPoints, 0);
}

// The computer has one card and receives the four on the table, so it ends with five, as many as
// the player.
TEST_F(RoundEndTest, EqualCountsGiveNobodyThree) {
  Taken({Card(Ace, Clubs)}, {Card(King, Clubs), Card(King, Diamonds), Card(Two, Hearts),
                             Card(Two, Spades), Card(Four, Spades)});
  s.lastTaker = kComputer;
  s.computerKvips = 1;
  // One point for the Ace and ten for the kvip set above, which Taken does not count.
  s.computerRoundPoints = 11;
  game.PlayCard(1);
  EXPECT_EQ(EndCalls(), (Calls{"pause 1", "clear 4", "fly 4>10 up 32", "back 10",
                               "label computerRoundPoints 11", "label computerTotal 11",
                               "label playerTotal 2", "pause 4", "notice RoundEnd"}));
  EXPECT_EQ(atNotice.computerTakenCount, 5);
  EXPECT_EQ(atNotice.playerTakenCount, 5);
}

// The Seven of diamonds takes the player's Seven together with the Three and the Five, four cards
// without points. The computer becomes the last taker at that moment, so the closing step still
// pauses and clears the table but has no flight, and four cards against none earn the three
// points.
TEST_F(RoundEndTest, LastCardCapturingLeavesNothingToFly) {
  SetHand(s.computerHand, {Card(Seven, Diamonds)});
  s.lastTaker = kPlayer;
  game.PlayCard(1);
  EXPECT_EQ(atNotice.lastTaker, kComputer);
  EXPECT_EQ(atNotice.computerTakenCount, 4);
  Calls end;
  for (const std::string& line : From(screen.calls, "fly 4>10 up 25")) {
    end.push_back(line);
    if (line == "notice RoundEnd") break;
  }
  EXPECT_EQ(end, (Calls{"fly 4>10 up 25", "back 10", "label computerTotal 0",
                        "label computerRoundPoints 0", "label computerKvips kvip x 0",
                        "black computerRoundPoints", "black playerRoundPoints", "pause 1",
                        "clear 4", "label computerRoundPoints 3", "label computerTotal 3",
                        "label playerTotal 0", "pause 4", "notice RoundEnd"}));
}

struct MatchCase {
  const char* name;
  std::int32_t round;
  std::int32_t target;
  // These include the points of the round being finished, so the test takes playerLastRound off
  // again before it stores the earlier rounds.
  std::int32_t computer;  // totals once the round is stored
  std::int32_t player;
  bool cheater;
  const char* notice;
  bool highScores;
  bool nextRound;
  // Differs from target only after a draw, which raises the target before the notice is shown.
  std::int32_t targetAtNotice;
  // Points the player's last card earns in this (even) round; 0: nobody
  // captures.
  std::int32_t playerLastRound = 0;
};

QUONDER_PRINTS_AS_NAME(MatchCase)

class MatchEndTest : public ::testing::TestWithParam<MatchCase> {};

// Unless a case says otherwise nobody captures in the round, so its points
// are 0; the earlier rounds are kept in round 1.
TEST_P(MatchEndTest, DecidesTheMatch) {
  const MatchCase& c = GetParam();
  GameState s = MidRound();
  RecordingScreen screen;
  SeededRandom random(5);
  Game game(s, screen, random);
  SetHand(s.playerHand, {Card(Seven, Clubs)});
  SetHand(s.computerHand, {Card(Nine, Clubs)});
  SetPile(s.tableCards, s.tableCount, {Card(Three, Clubs), Card(Five, Clubs)});
  s.stockCount = 0;
  s.roundNumber = c.round;
  s.targetPoints = c.target;
  s.chosenTarget = 101;
  s.cheaterMode = c.cheater;
  // Odd rounds are led by the player and even ones by the computer, so the last two cards are
  // played in the order a real round would have.
  s.turn = c.round % 2 ? kPlayer : kComputer;
  s.roundScores[RoundScoreIndex(1, kComputer)] = c.computer;
  // The total is recomputed from the stored rounds plus this one, so a total of 206 with 6 points
  // still to come is stored as 200.
  s.roundScores[RoundScoreIndex(1, kPlayer)] = c.player - c.playerLastRound;
  const auto scoresBefore = s.roundScores;
  GameState atNotice;
  int notices = 0;
  screen.onNotice = [&](Notice) {
    atNotice = s;
    ++notices;
  };
  if (s.turn == kComputer) {
    // The computer leads: it plays first.
    SetHand(s.playerHand, {Card(Nine, Clubs)});
    // The hands are exchanged, so a Seven still lands first and a Nine second, and neither matches
    // the card under it.
    SetHand(s.computerHand, {Card(Seven, Clubs)});
    if (c.playerLastRound != 0) {
      // The player's Seven takes the computer's, an Ace and the Ten of
      // diamonds: 1 + 2 points, and 3 for more cards.
      ASSERT_EQ(c.playerLastRound, 6);
      SetPile(s.tableCards, s.tableCount, {Card(Ace, Clubs), Card(Ten, Diamonds)});
      SetHand(s.playerHand, {Card(Seven, Hearts)});
    }
    game.ComputerMove();
    game.PlayCard(1);
  } else {
    ASSERT_EQ(c.playerLastRound, 0);
    game.PlayCard(1);
  }

  ASSERT_EQ(notices, 1);
  Calls tail = From(screen.calls, std::string("notice ") + c.notice);
  ASSERT_FALSE(tail.empty());
  EXPECT_EQ(atNotice.computerTotal, c.computer);
  EXPECT_EQ(atNotice.playerTotal, c.player);
  EXPECT_EQ(atNotice.targetPoints, c.targetAtNotice);
  EXPECT_TRUE(atNotice.gameInProgress);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "highscores"), c.highScores ? 1 : 0);
  if (c.highScores) {
    EXPECT_EQ(tail[1], "highscores");
  }
  // The table is repainted only after the notice, and after the high scores where they are shown,
  // so the position shifts by one in those cases.
  EXPECT_EQ(tail[c.highScores ? 2 : 1], "reset");
  EXPECT_EQ(tail[c.highScores ? 3 : 2], "redraw");
  EXPECT_EQ(s.chosenTarget, 101);
  EXPECT_EQ(s.targetPoints, c.targetAtNotice);

  // Only rounds 1 to 100 exist; this round's points go into its entries.
  auto expectedScores = scoresBefore;
  // Round 150 has no entries in the score table, so for it the scores must come through unchanged.
  if (c.round >= 1 && c.round <= kMaxRounds) {
    expectedScores[RoundScoreIndex(c.round, kComputer)] = 0;
    expectedScores[RoundScoreIndex(c.round, kPlayer)] = c.playerLastRound;
  }
  EXPECT_EQ(atNotice.roundScores, expectedScores);

  if (c.nextRound) {
    EXPECT_TRUE(s.gameInProgress);
    EXPECT_EQ(s.roundNumber, c.round + 1);
    EXPECT_EQ(tail.size() > 4 ? tail[3] : "", "reset") << "the next round starts";
  } else {
    EXPECT_FALSE(s.gameInProgress);
    EXPECT_EQ(s.roundNumber, c.round);
    EXPECT_EQ(tail.back(), "redraw") << "nothing follows a finished match";
  }
}

// Equal totals at or past the target are a draw that adds 100 to the target: 105 each at 101 plays
// on to 201, and 201 each at 201 plays on to 301. Round 100 overrides this, so a tie there ends
// the match with no winner, no high scores and the target untouched. Cheater mode changes only
// whether the high scores follow.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MatchEndTest,
    ::testing::Values(
        MatchCase{"HigherTotalPastTargetWins", 2, 101, 104, 99, false, "MatchOver", true, false, 101},
        MatchCase{"PlayerWins", 2, 101, 99, 104, false, "MatchOver", true, false, 101},
        MatchCase{"CheaterWinsWithoutHighScores", 2, 101, 104, 99, true, "MatchOver", false, false,
                  101},
        MatchCase{"BelowTargetNextRound", 2, 101, 98, 97, false, "RoundEnd", false, true, 101},
        MatchCase{"EqualBelowTargetIsNoDraw", 2, 101, 50, 50, false, "RoundEnd", false, true, 101},
        MatchCase{"EqualAtTargetRaisesTarget", 2, 101, 105, 105, false, "Draw", false, true, 201},
        MatchCase{"EqualAtRaisedTarget", 4, 201, 201, 201, false, "Draw", false, true, 301},
        MatchCase{"Round99PlaysOn", 99, 501, 300, 200, false, "RoundEnd", false, true, 501},
        MatchCase{"Round100EndsMatch", 100, 501, 300, 200, false, "MatchOver", true, false, 501},
        MatchCase{"Round100EqualEndsWithoutWinner", 100, 501, 300, 300, false, "MatchOver", false,
                  false, 501},
        MatchCase{"Round100EqualPastTargetNoDraw", 100, 101, 150, 150, false, "MatchOver", false,
                  false, 101},
        MatchCase{"Round100CheaterNoHighScores", 100, 501, 300, 200, true, "MatchOver", false, false,
                  501},
        MatchCase{"Round100PointsAreStored", 100, 501, 300, 206, false, "MatchOver", true, false, 501,
                  6},
        MatchCase{"RoundBeyondTableEndsMatch", 150, 501, 300, 200, false, "MatchOver", true, false,
                  501}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes beyond the notice and looks at the round after a draw: it is dealt like any other, with
// four cards on the table and 52 - 8 - 4 = 40 in the stock, and the tied totals are carried over.
TEST_F(GameTest, DrawStartsOrdinaryRound) {
  SetHand(s.playerHand, {Card(Seven, Clubs)});
  SetHand(s.computerHand, {Card(Nine, Clubs)});
  SetPile(s.tableCards, s.tableCount, {Card(Three, Clubs), Card(Five, Clubs)});
  s.stockCount = 0;
  s.roundNumber = 2;
  s.turn = kPlayer;  // any leader will do for the last two cards
  s.roundScores[RoundScoreIndex(1, kComputer)] = 105;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 105;
  game.PlayCard(1);
  EXPECT_EQ(s.targetPoints, 201);
  EXPECT_EQ(s.chosenTarget, 101);
  EXPECT_EQ(s.roundNumber, 3);
  EXPECT_EQ(s.turn, kPlayer);
  EXPECT_EQ(s.tableCount, 4);
  EXPECT_EQ(s.stockCount, 40);
  EXPECT_EQ(s.computerTotal, 105);
}

// Sets the counters to values no played game reaches, such as taken counts of 60 and -4 for a deck
// of 52. Adding to the largest 32-bit number would be undefined for a signed type, so the total
// has to stop at that limit. The round number lies past the last round, so the match ends and no
// next number is needed.
TEST_F(GameTest, HostileNumbersDoNotOverflow) {
  SetHand(s.playerHand, {Card(Seven, Clubs)});
  SetHand(s.computerHand, {Card(Nine, Clubs)});
  SetPile(s.tableCards, s.tableCount, {Card(Three, Clubs), Card(Five, Clubs)});
  s.stockCount = 0;
  s.roundNumber = 0x7fffffff;
  s.roundScores.fill(0x7fffffff);
  s.computerRoundPoints = 0x7fffffff;
  s.playerRoundPoints = -0x7fffffff;
  s.computerTakenCount = 60;
  s.playerTakenCount = -4;
  s.lastTaker = kComputer;
  s.targetPoints = 0x7fffffff;
  game.PlayCard(1);
  EXPECT_EQ(s.computerTotal, 0x7fffffff);
  EXPECT_FALSE(s.gameInProgress);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "notice MatchOver"), 1);
}

}  // namespace
}  // namespace quonder

namespace quonder {
namespace {

// Counts the shuffles, so that a match taken up again later draws the same
// deals from the same series.
class CountingRandom : public RandomSource {
 public:
  explicit CountingRandom(std::uint64_t seed) : inner_(seed) {}
  // Shuffle seeds once each time, so the count equals the number of deals drawn from the stock so
  // far in the match.
  void Seed() override {
    ++seeds;
    inner_.Seed();
  }
  double Uniform() override { return inner_.Uniform(); }
  std::uint64_t seeds = 0;

 private:
  SeededRandom inner_;
};

// The player plays the first card it holds until the match is over.
void PlayOut(GameState& s, Game& game) {
  // PlayCard returns with either the player to move again or the match over, so this loop needs no
  // turn of its own for the computer. A failed assertion leaves only this helper, not the test
  // that called it.
  while (s.gameInProgress) {
    const auto held = std::find_if(s.playerHand.begin(), s.playerHand.end(), IsCard);
    ASSERT_NE(held, s.playerHand.end()) << "the player is to play without a card";
    // The hand is indexed from 0 but PlayCard counts positions from 1.
    game.PlayCard(static_cast<int>(held - s.playerHand.begin()) + 1);
  }
}

// Every point the game says it can be taken up from, in a whole match:
// the same game, started there on a state of its own, plays exactly what
// the unbroken match played from there on, notices, deals and the match's
// end included.
TEST(Resume, FromEveryStepAMatchPlaysOnAsItWouldHaveUnbroken) {
  // Holds everything needed to start again at one step. The state is a copy, since the unbroken
  // match goes on changing its own, and callsBefore marks where the rest of the log begins.
  struct TakenUp {
    GameState state;
    std::size_t callsBefore;
    std::uint64_t seeds;
    Step step;
  };
  for (const std::uint64_t seed : {7u, 2026u}) {
    SCOPED_TRACE(seed);
    GameState s = MidRound();
    s.roundNumber = 0;
    s.gameInProgress = false;
    RecordingScreen screen;
    CountingRandom random(seed);
    Game game(s, screen, random);
    std::vector<TakenUp> steps;
    int roundsOver = 0;
    int roundsEnding = 0;
    // Called while the game is in the middle of its work, so state, log length and seed count
    // belong to the same moment. The comparisons add 0 or 1 to the counters.
    game.SetStepListener([&](Step step) {
      steps.push_back({s, screen.calls.size(), random.seeds, step});
      roundsOver += step == Step::RoundScored;
      roundsEnding += step == Step::RoundEnding;
    });
    game.SetTarget(101);
    game.StartRound();
    PlayOut(s, game);
    // Guards the test itself: a match of one round would never try the passage from one round to
    // the next.
    ASSERT_GT(roundsOver, 1) << "a match of several rounds";
    ASSERT_EQ(roundsEnding, roundsOver) << "each round ends with its last card, then is scored";
    ASSERT_GT(steps.size(), 100u);

    for (const TakenUp& step : steps) {
      GameState again = step.state;
      RecordingScreen replayed;
      // Relies on each seeding moving the series on by one. With seed 7 and two shuffles done, a
      // source started at 9 makes the third shuffle of the unbroken match.
      CountingRandom sameSeries(seed + step.seeds);
      Game resumed(again, replayed, sameSeries);
      // Resume first finishes what was pending at the step, such as an answer, a deal or a notice,
      // and only then can PlayOut continue with the player's cards. If that already ends the
      // match, PlayOut does nothing.
      resumed.Resume(step.step);
      PlayOut(again, resumed);
      const std::vector<std::string> rest(screen.calls.begin() + static_cast<std::ptrdiff_t>(step.callsBefore),
                                          screen.calls.end());
      // Compares the full remainder of the log, so a call made twice or left out at the seam
      // fails, and not just a different result.
      ASSERT_EQ(replayed.calls, rest) << "taken up at call " << step.callsBefore
                                      << (step.step == Step::RoundScored   ? ", a round scored"
                                          : step.step == Step::RoundEnding ? ", a round ending"
                                                                           : "");
      ASSERT_EQ(again.playerTotal, s.playerTotal);
      ASSERT_EQ(again.computerTotal, s.computerTotal);
    }
  }
}

// With the player to move there is nothing pending, so Resume must not repaint, deal or play a
// card.
TEST(Resume, WithThePlayerToPlayNothingHappens) {
  GameState s = MidRound();
  SetHand(s.playerHand, {Card(Five, Clubs)});
  SetHand(s.computerHand, {Card(Six, Clubs)});
  RecordingScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  const GameState before = s;
  game.Resume(Step::InPlay);
  EXPECT_TRUE(screen.calls.empty());
  EXPECT_EQ(s.playerHand, before.playerHand);
}

}  // namespace
}  // namespace quonder
