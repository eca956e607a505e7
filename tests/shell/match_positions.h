// Positions of a match the tests start from, set straight into a state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/game_state.h"

namespace quonder::testing {

// Deals the 52 cards in a fixed scrambled order: `counts` of them to the
// computer's hand, the player's hand, the computer's and the player's taken
// piles, the table and the stock; the cards of `first` lead the order.
void Distribute(GameState& s, const std::array<int, 6>& counts, std::vector<CardNumber> first = {});

// Round 3 of a match to 101, the player to move.
void MidMatch(GameState& s);

// The last card of a round: the Ace of clubs in the player's hand, a King
// on the table that it does not take, the other 50 cards taken.
void LastCardOfARound(GameState& s, std::int32_t rounds);

}  // namespace quonder::testing
