// A round of Kvip reduced to what decides its points, cheap to copy: the
// look-ahead of the strong player plays thousands of these per move. It
// follows the rules of rules.h and game.cpp card for card (tests hold it to
// them): the same captures and kvips, the same deals from the front of the
// stock, the table to the last taker and three points for more cards at
// the end.
#pragma once

#include <array>
#include <cstdint>

#include "engine/card.h"
#include "engine/game_state.h"
#include "engine/seat_view.h"

namespace quonder {

// Sides inside the look-ahead: 0 the computer's seat, 1 the player's.
constexpr int SeatOf(std::int32_t side) { return side == kComputer ? 0 : 1; }

struct RoundSim {
  using Cards = std::array<std::int8_t, kHandSize>;

  // Hands keep the game's slots: the standard rule breaks ties by slot.
  std::array<Cards, 2> hands{};
  std::array<int, 2> takenCount{};
  std::array<int, 2> cardPoints{};
  std::array<int, 2> kvips{};
  std::array<int, 2> bonus{};  // the three points for more cards, at the end
  int tableTop = kNoCard;
  int tableCount = 0;
  int tablePoints = 0;
  // How many cards of each rank lie face up: both taken piles and the table.
  std::array<std::int8_t, 13> openRanks{};
  std::array<std::int8_t, kDeckSize> stock{};
  int stockNext = 0;  // stock[stockNext..stockEnd - 1] are still to be dealt
  int stockEnd = 0;
  int toMove = 0;
  int lastTaker = -1;
  int deals = 0;  // later deals made since this position was set up
  bool over = false;

  // The round as the state holds it, every card seen (hands and stock).
  static RoundSim FromState(const GameState& s);
  // The round as one side sees it: the other hand and the stock are left
  // empty, for whoever guesses them to fill in.
  static RoundSim FromView(const SeatView& v);

  int Points(int seat) const { return cardPoints[seat] + 10 * kvips[seat] + bonus[seat]; }
  int Margin(int seat) const { return Points(seat) - Points(1 - seat); }
  bool HasCard(int seat, int slot) const { return hands[seat][slot] >= 0; }
  int CardsIn(int seat) const;

  // The side to move plays the card in `slot`; then, as the game does, a
  // deal when both hands are empty, or the end of the round.
  void Play(int slot);
  // The slot the standard computer's rule picks for the side to move.
  int StandardSlot() const { return StandardSlotOf(hands[toMove], tableTop, tableCount, openRanks); }
  // The same rule for any hand, table top and count, and face-up ranks.
  static int StandardSlotOf(const Cards& hand, int tableTop, int tableCount,
                            const std::array<std::int8_t, 13>& openRanks);
  // Both sides by the standard rule to the end of the round.
  void PlayOut();
};

}  // namespace quonder
