#include "engine/seat_view.h"

#include <utility>

namespace quonder {

GameState SeatsSwapped(const GameState& state) {
  GameState s = state;
  std::swap(s.computerHand, s.playerHand);
  std::swap(s.computerTaken, s.playerTaken);
  std::swap(s.computerTakenCount, s.playerTakenCount);
  std::swap(s.computerRoundPoints, s.playerRoundPoints);
  std::swap(s.computerTotal, s.playerTotal);
  std::swap(s.computerKvips, s.playerKvips);
  for (int r = 1; r <= kMaxRounds; ++r)
    std::swap(s.roundScores[RoundScoreIndex(r, kComputer)],
              s.roundScores[RoundScoreIndex(r, kPlayer)]);
  auto other = [](std::int32_t side) {
    return side == kComputer ? kPlayer : side == kPlayer ? kComputer : side;
  };
  s.turn = other(s.turn);
  s.lastTaker = other(s.lastTaker);
  return s;
}

ComputerChoice StandardChoiceFor(const GameState& state, std::int32_t side) {
  return ChooseComputerSlot(side == kComputer ? state : SeatsSwapped(state));
}

}  // namespace quonder
