// Cards as the game and the card-drawing library number them.
#pragma once

#include <cstdint>

namespace quonder {

// A card is rank * 4 + suit. Ranks: 0 Ace, 1 Two ... 9 Ten, 10 Jack,
// 11 Queen, 12 King. Suits: 0 clubs, 1 diamonds, 2 hearts, 3 spades.
using CardNumber = std::int32_t;

constexpr CardNumber kNoCard = -1;
constexpr int kDeckSize = 52;
constexpr int kHandSize = 4;
constexpr CardNumber kTenOfDiamonds = 37;
constexpr CardNumber kTwoOfClubs = 4;
constexpr int kJackRank = 10;

// Back designs offered by the card library.
constexpr int kFirstBackDesign = 54;
constexpr int kLastBackDesign = 65;

constexpr int Rank(CardNumber c) { return c / 4; }
constexpr int Suit(CardNumber c) { return c % 4; }
constexpr bool IsCard(CardNumber c) { return c >= 0 && c < kDeckSize; }
constexpr bool IsJack(CardNumber c) { return IsCard(c) && Rank(c) == kJackRank; }
constexpr bool SameRank(CardNumber a, CardNumber b) {
  return IsCard(a) && IsCard(b) && Rank(a) == Rank(b);
}

// Points a captured card is worth: Aces, Jacks, Queens, Kings and Tens one
// each, the Ten of diamonds two, the Two of clubs one.
constexpr int CardPoints(CardNumber c) {
  if (!IsCard(c)) return 0;
  if (c == kTenOfDiamonds) return 2;
  if (c == kTwoOfClubs) return 1;
  const int r = Rank(c);
  return (r == 0 || r >= 9) ? 1 : 0;
}

}  // namespace quonder
