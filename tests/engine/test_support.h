// Small builders for hand-made table situations.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/card.h"
#include "engine/game.h"
#include "engine/game_state.h"

namespace quonder::testing {

enum Rank { Ace, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King };
enum Suit { Clubs, Diamonds, Hearts, Spades };

constexpr CardNumber Card(Rank r, Suit s) { return r * 4 + s; }

inline void SetHand(Hand& hand, const std::vector<CardNumber>& cards) {
  hand.fill(kNoCard);
  std::copy(cards.begin(), cards.end(), hand.begin());
}

inline void SetPile(Pile& pile, std::int32_t& count, const std::vector<CardNumber>& cards) {
  pile.fill(kNoCard);
  std::copy(cards.begin(), cards.end(), pile.begin());
  count = static_cast<std::int32_t>(cards.size());
}

inline std::vector<CardNumber> PileCards(const Pile& pile, int count) {
  return {pile.begin(), pile.begin() + count};
}

// A round under way in round 1 of a match to 101, the player to move.
inline GameState MidRound() {
  GameState s;
  InitGameState(s);
  s.cardBack = 54;
  s.gameInProgress = true;
  s.roundNumber = 1;
  s.targetPoints = 101;
  s.chosenTarget = 101;
  s.turn = kPlayer;
  return s;
}

// Parameterised cases print as their names.
#define QUONDER_PRINTS_AS_NAME(Case) \
  inline std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// The calls from the first one equal to `from` on (empty when absent).
inline std::vector<std::string> From(const std::vector<std::string>& calls, const std::string& from) {
  auto it = std::find(calls.begin(), calls.end(), from);
  return {it, calls.end()};
}

// The first n calls (all of them when there are fewer).
inline std::vector<std::string> Head(const std::vector<std::string>& calls, std::size_t n) {
  return {calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(n, calls.size()))};
}

}  // namespace quonder::testing
