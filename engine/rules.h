// The rules of Kvip as pure functions: what a landed card does to the
// table, what a pile is worth, which card the computer plays.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "card.h"
#include "game_state.h"

namespace quonder {

enum class TableOutcome {
  NoCapture,
  Capture,      // a match on a pile of three or more cards
  JackCapture,  // a Jack on any pile of two or more cards
  Kvip,         // a match on a lone card
  DoubleKvip,   // a Jack on a lone Jack
};

// The most one side can score in a round: every card point of the deck (22),
// the 3 for more cards, and ten for each kvip. A side plays 24 cards a
// round and each kvip takes one of them, and the four Jacks make at most two
// double kvips, worth one kvip more each: 26 kvips at most.
constexpr int kMostRoundPoints = 22 + 3 + 10 * (24 + 2);

// The outcome of the card just landed on top of table[0..count - 1].
// Counts outside 0..52 capture nothing.
TableOutcome ClassifyTable(const Pile& table, int count);

constexpr bool IsCapture(TableOutcome o) { return o != TableOutcome::NoCapture; }

// How many kvips the outcome adds to the mover's count.
constexpr int KvipsOf(TableOutcome o) {
  return o == TableOutcome::DoubleKvip ? 2 : o == TableOutcome::Kvip ? 1 : 0;
}

// Card points of pile[0..count - 1]; a full deck is worth 22.
int PilePoints(const Pile& pile, int count);

// Card points plus ten for every kvip, saturated to the 32-bit range.
std::int32_t RoundPoints(const Pile& taken, int takenCount, std::int32_t kvips);

// The computer's choice for its next card, and the discard scores it shows
// in the debug console (all zero unless the discard rule chose).
struct ComputerChoice {
  int slot = 0;
  std::array<std::int32_t, kHandSize> discardScores{};
};
ComputerChoice ChooseComputerSlot(const GameState& state);

// Clamps a stored count into 0..52 so that a hostile saved game cannot make
// the rules read outside a pile.
constexpr int PileCount(std::int32_t count) {
  return count < 0 ? 0 : count > kDeckSize ? kDeckSize : count;
}

// Narrows a 64-bit sum into the 32-bit fields, saturating instead of
// wrapping.
std::int32_t Saturate(std::int64_t value);

// The sum of one side's stored rounds 1 to lastRound (only rounds 1 to 100
// exist), computed in 64 bits.
std::int64_t StoredRoundsSum(const GameState& state, std::int32_t side, std::int64_t lastRound);

// "kvip x N", the caption of a kvip label.
std::string KvipCaption(std::int32_t kvips);

}  // namespace quonder
