// A yardstick, not a player: the strong player's search with every card in
// view. It reads the other hand and the stock from the whole state and
// searches the rest of the round card by card against the standard rule,
// so no fair player can do better. The duel tool and the benchmarks use it
// to show how much room is left; the game never does.
#pragma once

#include "engine/game_state.h"
#include "engine/strong_player.h"

namespace quonder {

StrongChoice ChooseSeeingAll(const GameState& state, std::int32_t side);

}  // namespace quonder
