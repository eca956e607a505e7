// The strong player and the look-ahead it plays in: the look-ahead keeps
// the game's rules, the player sees only what its side may see, plays only
// cards it holds, and finds the card a position plainly calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/game.h"
#include "engine/round_sim.h"
#include "engine/seat_view.h"
#include "engine/silent_screen.h"
#include "engine/strong_player.h"
#include "test_support.h"

namespace quonder {
namespace {

using namespace quonder::testing;

// Keeps the round points as they stood when each round-end notice opened.
class RoundEndScreen : public SilentScreen {
 public:
  explicit RoundEndScreen(const GameState& s) : s_(s) {}
  void ShowNotice(Notice) override {
    ended.push_back({s_.computerRoundPoints, s_.playerRoundPoints});
  }
  std::vector<std::array<std::int32_t, 2>> ended;

 private:
  const GameState& s_;
};

// Plays random cards for both sides through the game, `rounds` rounds, and
// hands every position where a side is to choose to `visit` (with that
// side) before the card is played.
void PlayRandomRounds(std::uint64_t seed, int rounds,
                      const std::function<void(const GameState&, std::int32_t)>& visit) {
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  RoundEndScreen screen(s);
  SeededRandom shuffles(seed);
  Game game(s, screen, shuffles);
  std::mt19937 pick(static_cast<std::uint32_t>(seed));
  auto randomSlot = [&](const Hand& hand) {
    std::vector<int> slots;
    for (int i = 0; i < kHandSize; ++i)
      if (IsCard(hand[i])) slots.push_back(i);
    return slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(pick)];
  };
  game.SetComputerChooser([&](const GameState& state) {
    visit(state, kComputer);
    ComputerChoice choice;
    choice.slot = randomSlot(state.computerHand);
    return choice;
  });
  while (static_cast<int>(screen.ended.size()) < rounds && !::testing::Test::HasFatalFailure()) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    visit(s, kPlayer);
    game.PlayCard(randomSlot(s.playerHand) + 1);
  }
}

TEST(RoundSimTest, PicksTheStandardCardForEitherSide) {
  int positions = 0;
  PlayRandomRounds(31, 40, [&](const GameState& s, std::int32_t side) {
    RoundSim r = RoundSim::FromState(s);
    r.toMove = SeatOf(side);
    ASSERT_EQ(r.StandardSlot(), StandardChoiceFor(s, side).slot) << "position " << positions;
    ++positions;
  });
  EXPECT_GT(positions, 40 * 40);
}

// The look-ahead, set up at the first card of a round and fed the same
// cards as the game, ends the round with the game's points.
TEST(RoundSimTest, EndsEachRoundWithTheGamesPoints) {
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  RoundEndScreen screen(s);
  SeededRandom shuffles(77);
  Game game(s, screen, shuffles);
  std::mt19937 pick(5);
  RoundSim sim;
  bool fresh = true;  // the next card is the first of a round
  std::vector<std::array<int, 2>> simulated;
  auto choose = [&](const GameState& state, std::int32_t side) {
    if (fresh) sim = RoundSim::FromState(state);
    fresh = false;
    EXPECT_EQ(sim.toMove, SeatOf(side));
    const Hand& hand = side == kComputer ? state.computerHand : state.playerHand;
    std::vector<int> slots;
    for (int i = 0; i < kHandSize; ++i)
      if (IsCard(hand[i])) slots.push_back(i);
    const int slot = slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(pick)];
    sim.Play(slot);
    if (sim.over) {
      simulated.push_back({sim.Points(0), sim.Points(1)});
      fresh = true;
    }
    return slot;
  };
  game.SetComputerChooser([&](const GameState& state) {
    ComputerChoice c;
    c.slot = choose(state, kComputer);
    return c;
  });
  while (screen.ended.size() < 60 && !::testing::Test::HasFailure()) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    game.PlayCard(choose(s, kPlayer) + 1);
  }
  ASSERT_GE(screen.ended.size(), 60u);
  for (std::size_t i = 0; i < screen.ended.size(); ++i) {
    EXPECT_EQ(simulated[i][0], screen.ended[i][0]) << "round " << i + 1 << ", computer";
    EXPECT_EQ(simulated[i][1], screen.ended[i][1]) << "round " << i + 1 << ", player";
  }
}

// The cards `side` cannot see, dealt again at random into the same places:
// the other hand's occupied slots and the stock.
GameState HiddenCardsShuffled(const GameState& s, std::int32_t side, std::mt19937& rng) {
  GameState t = s;
  Hand& other = side == kComputer ? t.playerHand : t.computerHand;
  std::vector<CardNumber> hidden;
  for (CardNumber c : other)
    if (IsCard(c)) hidden.push_back(c);
  for (int i = 0; i < t.stockCount; ++i) hidden.push_back(t.stock[i]);
  std::shuffle(hidden.begin(), hidden.end(), rng);
  std::size_t next = 0;
  for (CardNumber& c : other)
    if (IsCard(c)) c = hidden[next++];
  for (int i = 0; i < t.stockCount; ++i) t.stock[i] = hidden[next++];
  return t;
}

// With or without reading the standard rule's plays from the table.
class HiddenCardTest : public ::testing::TestWithParam<bool> {};

TEST_P(HiddenCardTest, SeesNoHiddenCardAndPlaysOnlyItsOwn) {
  StrongPlayer::Options options;
  options.seed = 12345;
  options.facingStandard = GetParam();
  const StrongPlayer strong(options);
  std::mt19937 rng(99);
  int positions = 0;
  int visits = 0;
  PlayRandomRounds(8, 6, [&](const GameState& s, std::int32_t side) {
    if (visits++ % 7 != 0) return;
    ++positions;
    const Hand& own = side == kComputer ? s.computerHand : s.playerHand;
    const StrongChoice choice = strong.Choose(s, side);
    ASSERT_TRUE(choice.slot >= 0 && choice.slot < kHandSize);
    ASSERT_TRUE(IsCard(own[choice.slot])) << "slot " << choice.slot;
    for (int i = 0; i < kHandSize; ++i) {
      if (!IsCard(own[i])) {
        EXPECT_EQ(choice.margins[i], 0);
      }
    }
    for (int k = 0; k < 3; ++k) {
      const StrongChoice again = strong.Choose(HiddenCardsShuffled(s, side, rng), side);
      ASSERT_EQ(again.slot, choice.slot) << "position " << positions;
      ASSERT_EQ(again.margins, choice.margins) << "position " << positions;
    }
  });
  EXPECT_GT(positions, 20);
}
INSTANTIATE_TEST_SUITE_P(BothReadings, HiddenCardTest, ::testing::Bool());

// Both sides by the standard rule: what the player reads from the table
// is never in the computer's hand, and the table often says something.
TEST(StrongPlayerTest, TableReadsOnlyWhatTheStandardRuleCannotHold) {
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  SilentScreen screen;
  SeededRandom shuffles(4);
  Game game(s, screen, shuffles);
  int positions = 0;
  int readings = 0;
  for (; positions < 3000 && !::testing::Test::HasFailure(); ++positions) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    const std::array<bool, 13> out = RanksRuledOut(s, kPlayer);
    for (CardNumber c : s.computerHand) {
      if (IsCard(c)) {
        EXPECT_FALSE(out[quonder::Rank(c)]) << "card " << c << ", position " << positions;
      }
    }
    readings += std::count(out.begin(), out.end(), true) > 0 ? 1 : 0;
    game.PlayCard(StandardChoiceFor(s, kPlayer).slot + 1);
  }
  EXPECT_GT(readings, positions / 4);
}

TEST(StrongPlayerTest, PerfectPlayerPlaysOnlyItsOwnCards) {
  int positions = 0;
  int visits = 0;
  PlayRandomRounds(9, 3, [&](const GameState& s, std::int32_t side) {
    if (visits++ % 5 != 0) return;
    ++positions;
    const Hand& own = side == kComputer ? s.computerHand : s.playerHand;
    const int slot = ChooseSeeingAll(s, side).slot;
    ASSERT_TRUE(slot >= 0 && slot < kHandSize && IsCard(own[slot])) << "slot " << slot;
  });
  EXPECT_GT(positions, 10);
}

struct ClearCase {
  const char* name;
  std::vector<CardNumber> hand;   // the player's, to move
  std::vector<CardNumber> table;  // bottom first
  std::vector<CardNumber> gone;   // already in the computer's taken pile
  int stock;
  std::vector<CardNumber> other;  // the computer's hand, when it matters
  CardNumber best;
};
QUONDER_PRINTS_AS_NAME(ClearCase)

// The position of a case: the computer holds as many cards as the player,
// the stock as many as the case says, and whatever is left lies in the
// player's taken pile, taken from ranks the case does not name.
GameState PositionOf(const ClearCase& c) {
  GameState s = MidRound();
  std::array<bool, kDeckSize> used{};
  std::array<bool, 13> named{};
  for (const auto* list : {&c.hand, &c.table, &c.gone, &c.other})
    for (CardNumber card : *list) {
      used[card] = true;
      named[quonder::Rank(card)] = true;
    }
  std::vector<CardNumber> rest;
  for (CardNumber card = 0; card < kDeckSize; ++card)
    if (!used[card]) rest.push_back(card);
  std::mt19937 rng(3);
  std::shuffle(rest.begin(), rest.end(), rng);
  std::stable_partition(rest.begin(), rest.end(), [&](CardNumber x) { return named[quonder::Rank(x)]; });
  SetHand(s.playerHand, c.hand);
  SetPile(s.tableCards, s.tableCount, c.table);
  SetPile(s.computerTaken, s.computerTakenCount, c.gone);
  const auto take = [&](std::size_t n) {
    std::vector<CardNumber> out(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
  };
  SetHand(s.computerHand, c.other.empty() ? take(c.hand.size()) : c.other);
  SetPile(s.stock, s.stockCount, take(static_cast<std::size_t>(c.stock)));
  SetPile(s.playerTaken, s.playerTakenCount, rest);
  s.lastTaker = kPlayer;
  return s;
}

class ClearPositionTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearPositionTest, StrongAndPerfectPlayersFindTheCard) {
  const ClearCase& c = GetParam();
  const GameState s = PositionOf(c);
  const Hand& hand = s.playerHand;
  const StrongChoice strong = StrongPlayer().Choose(s, kPlayer);
  EXPECT_EQ(hand[strong.slot], c.best);
  EXPECT_EQ(hand[ChooseSeeingAll(s, kPlayer).slot], c.best);
  // Seen from the computer's seat the same position gives the same card.
  const GameState mirrored = SeatsSwapped(s);
  EXPECT_EQ(mirrored.computerHand[StrongPlayer().Choose(mirrored, kComputer).slot], c.best);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ClearPositionTest,
    ::testing::Values(
        ClearCase{"KvipOnOffer",
                  {Card(Three, Diamonds), Card(Five, Spades), Card(Seven, Hearts), Card(Nine, Clubs)},
                  {Card(Seven, Clubs)}, {}, 32, {}, Card(Seven, Hearts)},
        ClearCase{"DoubleKvipOnOffer",
                  {Card(Two, Hearts), Card(Six, Spades), Card(Eight, Diamonds), Card(Jack, Diamonds)},
                  {Card(Jack, Clubs)}, {}, 24, {}, Card(Jack, Diamonds)},
        // Whoever does not take the table now, the other side's Jack will.
        ClearCase{"JackTakesABigTable",
                  {Card(Three, Hearts), Card(Jack, Spades)},
                  {Card(Ace, Clubs), Card(King, Diamonds), Card(Queen, Hearts), Card(Ten, Diamonds),
                   Card(Five, Clubs), Card(Six, Diamonds)},
                  {}, 0, {Card(Jack, Hearts), Card(Eight, Diamonds)}, Card(Jack, Spades)},
        ClearCase{"MatchTakesThePoints",
                  {Card(Four, Hearts), Card(Eight, Diamonds), Card(Five, Spades), Card(Nine, Hearts)},
                  {Card(Two, Clubs), Card(Ace, Hearts), Card(Eight, Spades)}, {}, 8, {},
                  Card(Eight, Diamonds)},
        ClearCase{"DiscardNoKvipCanAnswer",
                  {Card(Four, Diamonds), Card(King, Clubs)},
                  {},
                  {Card(King, Diamonds), Card(King, Hearts), Card(King, Spades)}, 0, {},
                  Card(King, Clubs)}));

}  // namespace
}  // namespace quonder
