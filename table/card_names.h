// Cards and the table in words, for assistive technology.
#pragma once

#include <string>

#include "engine/game_state.h"

namespace quonder {

// "Seven of hearts"; "" for no card.
std::string CardName(CardNumber card);
// What a player sees on the table: the hand by position, the top table card,
// how many cards lie on the table and in the stock, and both scores.
std::string DescribeTable(const GameState& state);

}  // namespace quonder
