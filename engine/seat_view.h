// What one side may see, and the state as the other seat sees it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game_state.h"
#include "engine/rules.h"

namespace quonder {

// One card played in the current deal, as both sides saw it land.
struct PlaySeen {
  std::int32_t side = 0;        // kComputer or kPlayer
  CardNumber card = kNoCard;
  int slot = 0;                 // the hand slot it left, 0 to 3
  int tableBefore = 0;          // cards on the table before it landed
  CardNumber covered = kNoCard; // the card it landed on, kNoCard on an empty table
  int took = 0;                 // cards it took, itself included; 0 when it took none
};

// The plays of the deal under way, first to last. A deal has eight plays;
// anything past them is not kept.
struct PlaysSeen {
  std::array<PlaySeen, 2 * kHandSize> plays{};
  int count = 0;

  void Clear() { count = 0; }
  void Add(const PlaySeen& play) {
    if (count < static_cast<int>(plays.size())) plays[static_cast<std::size_t>(count++)] = play;
  }
  // Marks the last play as having taken `n` cards.
  void SetTook(int n) {
    if (count > 0) plays[static_cast<std::size_t>(count - 1)].took = n;
  }
};

// Everything one side may see and nothing else: its own hand, which of
// the other hand's slots hold a card (not the cards), the table, both
// taken piles, the stock's size (not its order), the kvips, points and
// totals, the match's target and round, whose turn it is, the last taker,
// and the plays of this deal.
struct SeatView {
  std::int32_t side = kPlayer;
  Hand hand{};
  std::array<bool, kHandSize> otherHolds{};
  Pile tableCards{};
  std::int32_t tableCount = 0;
  Pile computerTaken{};
  Pile playerTaken{};
  std::int32_t computerTakenCount = 0;
  std::int32_t playerTakenCount = 0;
  std::int32_t stockCount = 0;
  std::int32_t computerKvips = 0;
  std::int32_t playerKvips = 0;
  std::int32_t computerRoundPoints = 0;
  std::int32_t playerRoundPoints = 0;
  std::int32_t computerTotal = 0;
  std::int32_t playerTotal = 0;
  std::int32_t targetPoints = 0;
  std::int32_t roundNumber = 0;
  std::int32_t turn = 0;
  std::int32_t lastTaker = 0;
  PlaysSeen plays;
};

// The view of `side` (kComputer or kPlayer) on the state, with the plays
// of this deal it has watched.
SeatView ViewOf(const GameState& state, std::int32_t side, const PlaysSeen& plays = {});

// The state as the other seat sees it: the two sides' hands, taken piles,
// kvips, points and totals change places, so a rule written for the
// computer's seat can play the player's.
GameState SeatsSwapped(const GameState& state);

// The standard computer's choice for either side.
ComputerChoice StandardChoiceFor(const GameState& state, std::int32_t side);
// The same choice made from that side's view: the rule reads nothing a
// side cannot see.
ComputerChoice StandardChoiceFor(const SeatView& view);

}  // namespace quonder
