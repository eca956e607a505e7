// The strong player and the look-ahead it plays in: the game keeps the
// plays of each deal, the look-ahead keeps the game's rules, the player
// sees only its side's view, guesses only hands the table allows, plays
// only cards it holds, and finds the card a position plainly calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/game.h"
#include "engine/round_sim.h"
#include "engine/seat_view.h"
#include "engine/seeing_all.h"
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

// What a visit is handed: the whole state, the side to choose and its view.
using Visit = std::function<void(const GameState&, std::int32_t, const SeatView&)>;

// Plays random cards for both sides through the game (the computer's by the
// standard rule when asked), `rounds` rounds, and hands every position
// where a side is to choose to `visit` before the card is played.
void PlayRandomRounds(std::uint64_t seed, int rounds, const Visit& visit,
                      bool standardComputer = false) {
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
  game.SetComputerChooser([&](const SeatView& view) {
    visit(s, kComputer, view);
    if (standardComputer) return StandardChoiceFor(view);
    ComputerChoice choice;
    choice.slot = randomSlot(view.hand);
    return choice;
  });
  while (static_cast<int>(screen.ended.size()) < rounds && !::testing::Test::HasFatalFailure()) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    visit(s, kPlayer, game.ViewFor(kPlayer));
    game.PlayCard(randomSlot(s.playerHand) + 1);
  }
}

// The standard rule gives the same card from the whole state, from the
// side's view and in the look-ahead, and the same discard scores.
TEST(RoundSimTest, PicksTheStandardCardForEitherSide) {
  int positions = 0;
  PlayRandomRounds(31, 40, [&](const GameState& s, std::int32_t side, const SeatView& view) {
    RoundSim r = RoundSim::FromState(s);
    r.toMove = SeatOf(side);
    const ComputerChoice fromState = StandardChoiceFor(s, side);
    const ComputerChoice fromView = StandardChoiceFor(view);
    ASSERT_EQ(r.StandardSlot(), fromState.slot) << "position " << positions;
    ASSERT_EQ(fromView.slot, fromState.slot) << "position " << positions;
    ASSERT_EQ(fromView.discardScores, fromState.discardScores) << "position " << positions;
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
  game.SetComputerChooser([&](const SeatView&) {
    ComputerChoice c;
    c.slot = choose(s, kComputer);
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

// The view a side has of a state, the plays it watched kept: those are
// open to both sides.
SeatView SameViewOf(const GameState& s, const SeatView& watched) {
  return ViewOf(s, watched.side, watched.plays);
}

// The player as the game sets it up against a person or the strong
// computer, facing the standard computer, and as it first shipped.
struct PlayerCase {
  const char* name;
  StrongPlayer::Options options;
};
QUONDER_PRINTS_AS_NAME(PlayerCase)

StrongPlayer::Options Facing(StrongPlayer::Options o) {
  o.facingStandard = true;
  return o;
}

class HiddenCardTest : public ::testing::TestWithParam<PlayerCase> {};

// Its view holds none of the hidden cards, so dealing them again
// differently changes nothing it does.
TEST_P(HiddenCardTest, SeesNoHiddenCardAndPlaysOnlyItsOwn) {
  StrongPlayer::Options options = GetParam().options;
  options.seed = 12345;
  const StrongPlayer strong(options);
  std::mt19937 rng(99);
  int positions = 0;
  int visits = 0;
  PlayRandomRounds(8, 6, [&](const GameState& s, std::int32_t side, const SeatView& view) {
    if (visits++ % 7 != 0) return;
    ++positions;
    const Hand& own = side == kComputer ? s.computerHand : s.playerHand;
    ASSERT_EQ(view.hand, own);
    const StrongChoice choice = strong.Choose(view);
    ASSERT_TRUE(choice.slot >= 0 && choice.slot < kHandSize);
    ASSERT_TRUE(IsCard(own[choice.slot])) << "slot " << choice.slot;
    for (int i = 0; i < kHandSize; ++i) {
      if (!IsCard(own[i])) {
        EXPECT_EQ(choice.estimates[i], 0);
      }
    }
    for (int k = 0; k < 3; ++k) {
      const StrongChoice again = strong.Choose(SameViewOf(HiddenCardsShuffled(s, side, rng), view));
      ASSERT_EQ(again.slot, choice.slot) << "position " << positions;
      ASSERT_EQ(again.estimates, choice.estimates) << "position " << positions;
    }
  }, options.facingStandard);
  EXPECT_GT(positions, 20);
}
INSTANTIATE_TEST_SUITE_P(
    Players, HiddenCardTest,
    ::testing::Values(PlayerCase{"ReadsNoPlays", StrongPlayer::Options()},
                      PlayerCase{"ReadsEveryPlay", Facing(StrongPlayer::Options())},
                      PlayerCase{"FirstEdition", Facing(StrongPlayer::FirstEdition())}));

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
    const std::array<bool, 13> out = RanksRuledOut(game.ViewFor(kPlayer));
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

// The game's record of a deal's plays, against the cards as they moved:
// each play is a card that left that side's slot, landed on the card then
// on top, and took the table when the rules say so; the record starts
// afresh at each deal, and a state put in place from outside has none.
TEST(SeatViewTest, GameKeepsEachPlayOfTheDeal) {
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  SilentScreen screen;
  SeededRandom shuffles(6);
  Game game(s, screen, shuffles);
  std::vector<PlaySeen> expected;  // the deal's plays as the test saw them
  auto watch = [&](std::int32_t side, const Hand& hand, int slot) {
    PlaySeen p;
    p.side = side;
    p.card = hand[slot];
    p.slot = slot;
    p.tableBefore = s.tableCount;
    p.covered = s.tableCount > 0 ? s.tableCards[s.tableCount - 1] : kNoCard;
    Pile after = s.tableCards;
    after[s.tableCount] = p.card;
    p.took = IsCapture(ClassifyTable(after, s.tableCount + 1)) ? s.tableCount + 1 : 0;
    expected.push_back(p);
  };
  auto same = [](const PlaySeen& a, const PlaySeen& b) {
    return a.side == b.side && a.card == b.card && a.slot == b.slot &&
           a.tableBefore == b.tableBefore && a.covered == b.covered && a.took == b.took;
  };
  auto check = [&](const char* when) {
    const auto held = [](const Hand& h) { return std::count_if(h.begin(), h.end(), IsCard); };
    if (held(s.computerHand) == kHandSize && held(s.playerHand) == kHandSize)
      expected.clear();  // a deal has begun
    const PlaysSeen& log = game.Plays();
    ASSERT_EQ(log.count, static_cast<int>(expected.size())) << when;
    for (int i = 0; i < log.count; ++i)
      ASSERT_TRUE(same(log.plays[i], expected[static_cast<std::size_t>(i)])) << when << ", play " << i;
    const SeatView view = game.ViewFor(kPlayer);
    ASSERT_EQ(view.plays.count, log.count);
    for (int i = 0; i < kHandSize; ++i) ASSERT_EQ(view.otherHolds[i], IsCard(s.computerHand[i]));
  };
  game.SetComputerChooser([&](const SeatView& view) {
    check("before the computer's card");
    const ComputerChoice c = StandardChoiceFor(view);
    watch(kComputer, s.computerHand, c.slot);
    return c;
  });
  int rounds = 0;
  for (int cards = 0; cards < 600 && !::testing::Test::HasFatalFailure(); ++cards) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      EXPECT_EQ(game.Plays().count, 0) << "a new match";
      expected.clear();
      game.SetTarget(501);
      ++rounds;
      game.StartRound();
    }
    check("before the player's card");
    const int slot = StandardChoiceFor(s, kPlayer).slot;
    watch(kPlayer, s.playerHand, slot);
    game.PlayCard(slot + 1);
    if (cards % 50 == 49) {
      game.ForgetPlaysSeen();
      expected.clear();
      check("after the plays were forgotten");
    }
  }
  EXPECT_GT(rounds, 0);
}

// The computer plays by the standard rule; `visit` is handed, at every
// other position of the player's, the player's guesses of the computer's
// hand and the positions as they stood before each play of the deal.
void VisitGuesses(std::uint64_t seed, const StrongPlayer& player, int guesses,
                  const std::function<void(const GameState&, const SeatView&, const std::vector<Hand>&,
                                           const std::vector<GameState>&)>& visit) {
  std::vector<GameState> beforePlay(2 * kHandSize);
  int visits = 0;
  PlayRandomRounds(seed, 12, [&](const GameState& s, std::int32_t side, const SeatView& view) {
    if (view.plays.count < static_cast<int>(beforePlay.size())) beforePlay[view.plays.count] = s;
    if (side != kPlayer || visits++ % 2 != 0) return;
    visit(s, view, player.GuessOtherHands(view, guesses), beforePlay);
  }, true);
}

// Facing the standard computer, a rank the table rules out is in none of
// the player's guesses of that computer's hand, from the first guess of a
// move to the last; the first edition let the stock's shuffle mix them
// back in, and the same count finds it.
TEST(StrongPlayerTest, GuessesHoldNoRankTheTableRulesOut) {
  auto ruledOutHeld = [](const StrongPlayer::Options& options) {
    StrongPlayer::Options o = options;
    o.facingStandard = true;
    int held = 0;
    int positions = 0;
    VisitGuesses(21, StrongPlayer(o), 160,
                 [&](const GameState&, const SeatView& view, const std::vector<Hand>& hands,
                     const std::vector<GameState>&) {
                   const std::array<bool, 13> out = RanksRuledOut(view);
                   ++positions;
                   for (const Hand& h : hands)
                     for (CardNumber c : h) held += IsCard(c) && out[quonder::Rank(c)] ? 1 : 0;
                 });
    EXPECT_GT(positions, 100);
    return held;
  };
  StrongPlayer::Options tops;
  tops.reading = StrongPlayer::Reading::TableTops;
  EXPECT_EQ(ruledOutHeld(tops), 0);
  EXPECT_EQ(ruledOutHeld(StrongPlayer::Options()), 0);
  EXPECT_GT(ruledOutHeld(StrongPlayer::FirstEdition()), 1000);
}

// Facing anyone but the standard computer, only what any player shows is
// read: no guess holds the rank of a card the other side left lying this
// deal, while a Jack it may have kept back on a big pile is still guessed.
// With the reading off, those ranks are guessed as often as any.
TEST(StrongPlayerTest, GuessesOfAnyPlayerHoldNoRankItLeftLying) {
  auto heldOf = [](bool reads, bool jacksSpent) {
    StrongPlayer::Options o;
    o.readsPassedMatches = reads;
    int held = 0;
    VisitGuesses(23, StrongPlayer(o), 160,
                 [&](const GameState&, const SeatView& view, const std::vector<Hand>& hands,
                     const std::vector<GameState>&) {
                   const std::array<bool, 13> out = RanksRuledOut(view, jacksSpent);
                   for (const Hand& h : hands)
                     for (CardNumber c : h) held += IsCard(c) && out[quonder::Rank(c)] ? 1 : 0;
                 });
    return held;
  };
  EXPECT_EQ(heldOf(true, false), 0);
  EXPECT_GT(heldOf(true, true), 0);
  EXPECT_GT(heldOf(false, false), 1000);
}

// Reading every play: each guess is cards the player cannot see, one for
// each of the computer's filled slots, from which the game's own standard
// rule, on the positions as they stood, makes every one of the computer's
// plays of this deal as it made them. The computer's true hand is such a
// hand, so the reading never has to be given up.
TEST(StrongPlayerTest, GuessesReplayEveryStandardPlayOfTheDeal) {
  StrongPlayer::Options o;
  o.facingStandard = true;
  const StrongPlayer player(o);
  int positions = 0;
  int read = 0;
  VisitGuesses(22, player, 40, [&](const GameState& s, const SeatView& view,
                                   const std::vector<Hand>& hands,
                                   const std::vector<GameState>& beforePlay) {
    ++positions;
    std::array<bool, kDeckSize> visible{};
    for (CardNumber c : view.hand)
      if (IsCard(c)) visible[c] = true;
    for (int i = 0; i < s.tableCount; ++i) visible[s.tableCards[i]] = true;
    for (int i = 0; i < s.computerTakenCount; ++i) visible[s.computerTaken[i]] = true;
    for (int i = 0; i < s.playerTakenCount; ++i) visible[s.playerTaken[i]] = true;
    bool computerPlayed = false;
    for (const Hand& h : hands) {
      std::array<bool, kDeckSize> used{};
      for (int i = 0; i < kHandSize; ++i) {
        ASSERT_EQ(IsCard(h[i]), IsCard(s.computerHand[i]));
        if (!IsCard(h[i])) continue;
        ASSERT_FALSE(visible[h[i]] || used[h[i]]) << "card " << h[i];
        used[h[i]] = true;
      }
      for (int i = 0; i < view.plays.count; ++i) {
        const PlaySeen& p = view.plays.plays[i];
        if (p.side != kComputer) continue;
        computerPlayed = true;
        GameState then = beforePlay[static_cast<std::size_t>(i)];
        for (int j = 0; j < kHandSize; ++j)
          if (IsCard(s.computerHand[j])) then.computerHand[j] = h[j];
        ASSERT_EQ(ChooseComputerSlot(then).slot, p.slot) << "position " << positions << ", play " << i;
      }
    }
    read += computerPlayed ? 1 : 0;
  });
  EXPECT_GT(positions, 100);
  EXPECT_GT(read, positions / 2);
}

// Searched in each guess alone, the player's later plays of a deal would
// follow the other hand it guessed, so each guess scores at least as well
// as when it plans them by what it will have seen. Planned by sight, its
// estimates are never higher, they are lower somewhere (it cannot see the
// other hand early in a deal), and in the last deal, where it sees every
// card, they are the same.
TEST(StrongPlayerTest, PlansItsLaterPlaysByWhatItWillHaveSeen) {
  StrongPlayer::Options sight = Facing(StrongPlayer::Options());
  sight.minDeals = 64;
  sight.maxDeals = 64;
  sight.searchLastDeal = false;
  sight.playsForMatch = false;  // estimates in points of margin, not rounded chances
  StrongPlayer::Options each = sight;
  each.planBySight = false;
  int lower = 0;
  int lastDeal = 0;
  PlayRandomRounds(31, 4, [&](const GameState& s, std::int32_t, const SeatView& view) {
    const StrongChoice planned = StrongPlayer(sight).Choose(view);
    const StrongChoice alone = StrongPlayer(each).Choose(view);
    for (int i = 0; i < kHandSize; ++i) EXPECT_LE(planned.estimates[i], alone.estimates[i]) << "slot " << i;
    if (PileCount(s.stockCount) == 0) {
      ++lastDeal;
      EXPECT_EQ(planned.estimates, alone.estimates);
    }
    lower += planned.estimates != alone.estimates ? 1 : 0;
  }, true);
  EXPECT_GT(lastDeal, 20);
  EXPECT_GT(lower, 20);
}

TEST(StrongPlayerTest, PerfectPlayerPlaysOnlyItsOwnCards) {
  int positions = 0;
  int visits = 0;
  PlayRandomRounds(9, 3, [&](const GameState& s, std::int32_t side, const SeatView&) {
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
  const StrongChoice strong = StrongPlayer().Choose(ViewOf(s, kPlayer));
  EXPECT_EQ(hand[strong.slot], c.best);
  EXPECT_EQ(hand[ChooseSeeingAll(s, kPlayer).slot], c.best);
  // Seen from the computer's seat the same position gives the same card.
  const GameState mirrored = SeatsSwapped(s);
  EXPECT_EQ(mirrored.computerHand[StrongPlayer().Choose(ViewOf(mirrored, kComputer)).slot], c.best);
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
