// The whole state of a run: piles, counters, scores, match and settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "card.h"

namespace quonder {

// Sides as they are numbered in turn, lastTaker and roundScores.
constexpr std::int32_t kComputer = 1;
constexpr std::int32_t kPlayer = 2;

constexpr int kMaxRounds = 100;

// The wait between flight frames: the default, and the slowest the speed
// dialog sets (its slider's left end).
constexpr std::int32_t kDefaultAnimDelay = 50000;
constexpr std::int32_t kSlowestAnimDelay = 100 * kDefaultAnimDelay;
constexpr int kSlotCount = 12;

// Layout slots on the playing surface.
constexpr int kTableSlot = 4;
constexpr int kFirstPlayerSlot = 5;
constexpr int kStockSlot = 9;
constexpr int kComputerTakenSlot = 10;
constexpr int kPlayerTakenSlot = 11;

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

using Hand = std::array<CardNumber, kHandSize>;
using Pile = std::array<CardNumber, kDeckSize>;

// One record for the whole run, owned by the application and passed by
// reference to whoever reads or writes it. Flags are plain bools here; the
// files keep their own widths.
struct GameState {
  // The card library's card size, and whether it started.
  std::int32_t cardWidth = 0;
  std::int32_t cardHeight = 0;
  bool cardsReady = false;
  // The two hands, four slots each, -1 where a card has been played.
  Hand computerHand{};
  Hand playerHand{};
  // The piles: each side's captures, the face-up table, the undealt cards.
  // A pile's first `count` slots hold cards, the rest -1.
  Pile computerTaken{};
  Pile playerTaken{};
  Pile tableCards{};
  Pile stock{};
  bool gameInProgress = false;
  std::int32_t stockCount = 0;
  std::int32_t tableCount = 0;
  std::int32_t cardBack = 0;       // the back design, 54 to 65
  std::string languageName;        // "Engleski" or "Srpski", as the settings keep it
  std::int32_t stringBase = 100;   // 100 English, 200 Serbian
  // Where each of the twelve layout slots lies on the surface, in pixels.
  std::array<std::int32_t, kSlotCount> boardX{};
  std::array<std::int32_t, kSlotCount> boardY{};
  std::int32_t animSteps = 24;     // frames of a card flight
  std::int32_t animDelay = 0;      // the wait between frames, in the speed dialog's units
  std::int32_t turn = 0;           // the side to move: kComputer or kPlayer
  // Cards each side has captured this round (the sizes of the taken piles).
  std::int32_t computerTakenCount = 0;
  std::int32_t playerTakenCount = 0;
  // This round's points so far, and the match totals including them.
  std::int32_t computerRoundPoints = 0;
  std::int32_t playerRoundPoints = 0;
  std::int32_t computerTotal = 0;
  std::int32_t playerTotal = 0;
  // Kvips made this round; a double kvip counts twice.
  std::int32_t computerKvips = 0;
  std::int32_t playerKvips = 0;
  std::string playerName;          // UTF-8
  std::int32_t lastTaker = 0;      // the side that captured last this round, 0 for none
  std::int32_t roundNumber = 0;
  // Points of every finished round, side-major: entry (round r, side s) is
  // element (s - 1) * 100 + (r - 1).
  std::array<std::int32_t, 2 * kMaxRounds> roundScores{};
  // What the computer's last choice scored for each of its hand positions.
  std::array<std::int32_t, kHandSize> discardScores{};
  std::int32_t targetPoints = 0;   // the points that end the match; grows by 100 after a tie
  bool soundOn = true;
  bool cheaterMode = false;        // set once the debug console opened this match
  std::int32_t chosenTarget = 0;   // the target picked at the start, for the high scores
};

constexpr int RoundScoreIndex(int round, int side) {
  return (side - 1) * kMaxRounds + (round - 1);
}

}  // namespace quonder
