/*
 * Cuts the full game state down to what one side may know, and lets the standard rule, written for
 * the computer's seat, choose for either side. From a full state the player is served by
 * exchanging the sides first; from a view, a scratch state is filled with what the rule reads.
 * Both paths end in ChooseComputerSlot, so they agree on the same position.
 */
#include "engine/seat_view.h"

#include <utility>

namespace quonder {

SeatView ViewOf(const GameState& s, std::int32_t side, const PlaysSeen& plays) {
  SeatView v;
  v.side = side;
  // Any side other than kComputer is read as the player.
  v.hand = side == kComputer ? s.computerHand : s.playerHand;
  const Hand& other = side == kComputer ? s.playerHand : s.computerHand;
  // Only whether each slot is filled crosses over, never which card fills it.
  for (int i = 0; i < kHandSize; ++i) v.otherHolds[i] = IsCard(other[i]);
  v.tableCards = s.tableCards;
  v.tableCount = s.tableCount;
  v.computerTaken = s.computerTaken;
  v.playerTaken = s.playerTaken;
  v.computerTakenCount = s.computerTakenCount;
  v.playerTakenCount = s.playerTakenCount;
  v.stockCount = s.stockCount;
  v.computerKvips = s.computerKvips;
  v.playerKvips = s.playerKvips;
  v.computerRoundPoints = s.computerRoundPoints;
  v.playerRoundPoints = s.playerRoundPoints;
  v.computerTotal = s.computerTotal;
  v.playerTotal = s.playerTotal;
  v.targetPoints = s.targetPoints;
  v.roundNumber = s.roundNumber;
  v.turn = s.turn;
  v.lastTaker = s.lastTaker;
  v.plays = plays;
  return v;
}

// Swapping twice gives back the original state.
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
  // A value naming neither side passes through unchanged.
  auto other = [](std::int32_t side) {
    return side == kComputer ? kPlayer : side == kPlayer ? kComputer : side;
  };
  s.turn = other(s.turn);
  s.lastTaker = other(s.lastTaker);
  return s;
}

ComputerChoice StandardChoiceFor(const GameState& state, std::int32_t side) {
  // Hands change places whole, so the slot chosen after a swap is also the player's real slot.
  return ChooseComputerSlot(side == kComputer ? state : SeatsSwapped(state));
}

ComputerChoice StandardChoiceFor(const SeatView& view) {
  // The rule reads the hand it plays from, the table and both taken piles,
  // which it counts alike whoever took them.
  GameState s;
  s.computerHand = view.hand;
  s.playerHand.fill(kNoCard);
  s.tableCards = view.tableCards;
  s.tableCount = view.tableCount;
  s.computerTaken = view.computerTaken;
  s.playerTaken = view.playerTaken;
  s.computerTakenCount = view.computerTakenCount;
  s.playerTakenCount = view.playerTakenCount;
  return ChooseComputerSlot(s);
}

}  // namespace quonder
