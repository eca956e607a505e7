// The state as the other seat sees it: the two sides' hands, taken piles,
// kvips, points and totals change places, so a rule written for the
// computer's seat can play the player's.
#pragma once

#include "engine/game_state.h"
#include "engine/rules.h"

namespace quonder {

GameState SeatsSwapped(const GameState& state);

// The standard computer's choice for either side.
ComputerChoice StandardChoiceFor(const GameState& state, std::int32_t side);

}  // namespace quonder
