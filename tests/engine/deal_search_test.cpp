// The search over guessed worlds plays each of the side's cards knowing
// only what it has seen: an answer it has watched, it uses; a card still
// hidden, it cannot.
#include <gtest/gtest.h>

#include <vector>

#include "engine/deal_search.h"
#include "engine/round_sim.h"

namespace quonder {
namespace {

constexpr int kMe = 1;      // the player's seat
constexpr int kOther = 0;   // the computer's

constexpr int Card(int rank, int suit) { return rank * 4 + suit; }
constexpr int kFour = 3, kEight = 7, kNine = 8, kKing = 12;
constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;

// The last cards of a round, the stock spent: the side to move holds the
// Four, Eight and Nine of clubs, and a Four of diamonds on a Two lies on
// the table, so its Four takes the table; `other` is the other hand.
RoundSim LastCards(const RoundSim::Cards& other) {
  RoundSim r;
  r.hands[kMe] = {static_cast<std::int8_t>(Card(kFour, kClubs)),
                  static_cast<std::int8_t>(Card(kEight, kClubs)),
                  static_cast<std::int8_t>(Card(kNine, kClubs)), -1};
  r.hands[kOther] = other;
  r.tableTop = Card(kFour, kDiamonds);
  r.tableCount = 2;
  r.openRanks[1] = 1;
  r.openRanks[kFour] = 1;
  r.toMove = kMe;
  return r;
}

std::vector<int> Scores(const std::vector<RoundSim>& worlds, int slot) {
  RoundAim aim;
  aim.me = kMe;
  std::vector<int> values(worlds.size());
  ScoreByWhatItSees(worlds, slot, aim, false, values.data());
  return values;
}

// Each world searched alone, as if its hidden cards were in sight.
int SearchedAlone(const RoundSim& world, int slot) {
  RoundAim aim;
  aim.me = kMe;
  RoundSim r = world;
  r.Play(slot);
  return SearchOpen(r, aim);
}

// The other side's one card lands alone on the emptied table, and the side
// takes it for a kvip with the card of its rank: a different card in each
// world, which it knows by then.
TEST(DealSearchTest, UsesTheAnswersItHasWatched) {
  const std::vector<RoundSim> worlds = {
      LastCards({static_cast<std::int8_t>(Card(kEight, kHearts)), -1, -1, -1}),
      LastCards({static_cast<std::int8_t>(Card(kNine, kHearts)), -1, -1, -1})};
  const std::vector<int> values = Scores(worlds, 0);
  for (std::size_t w = 0; w < worlds.size(); ++w) {
    EXPECT_EQ(values[w], SearchedAlone(worlds[w], 0)) << "world " << w;
    EXPECT_GE(values[w], 10) << "world " << w;  // the kvip
  }
}

// The other side lays its King and keeps an Eight in one world, a Nine in
// the other. Seeing both, the side would lay on the King the card the
// hidden one cannot take; seeing neither, it must lay the same in both.
TEST(DealSearchTest, CannotUseACardStillHidden) {
  const std::vector<RoundSim> worlds = {
      LastCards({static_cast<std::int8_t>(Card(kEight, kHearts)),
                 static_cast<std::int8_t>(Card(kKing, kSpades)), -1, -1}),
      LastCards({static_cast<std::int8_t>(Card(kNine, kHearts)),
                 static_cast<std::int8_t>(Card(kKing, kSpades)), -1, -1})};
  const std::vector<int> values = Scores(worlds, 0);
  const int alone[2] = {SearchedAlone(worlds[0], 0), SearchedAlone(worlds[1], 0)};
  EXPECT_LE(values[0], alone[0]);
  EXPECT_LE(values[1], alone[1]);
  EXPECT_LT(values[0] + values[1], alone[0] + alone[1]);
  EXPECT_TRUE(values[0] == alone[0] || values[1] == alone[1]);
}

}  // namespace
}  // namespace quonder
