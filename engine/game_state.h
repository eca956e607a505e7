// The whole state of a run: piles, counters, scores, match and settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "card.h"

namespace quonder {

// Sides as they are numbered in KoIgra, LastTaker and RoundScores.
constexpr std::int32_t kComputer = 1;
constexpr std::int32_t kPlayer = 2;

constexpr int kMaxRounds = 100;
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
  std::int32_t CardWidth = 0;
  std::int32_t CardHeight = 0;
  bool CardsReady = false;
  Hand ComputerHand{};
  Hand PlayerHand{};
  Pile ComputerTaken{};
  Pile PlayerTaken{};
  Pile TableCards{};
  Pile Deck{};
  bool GameInProgress = false;
  std::int32_t KarataUDecku = 0;   // cards left in the stock
  std::int32_t KarataNaStolu = 0;  // cards on the table
  std::int32_t CardBack = 0;
  std::string LanguageName;        // "Engleski" or "Srpski"
  std::int32_t StringBase = 100;   // 100 English, 200 Serbian
  std::array<std::int32_t, kSlotCount> BoardX{};  // BoardLayout, X column
  std::array<std::int32_t, kSlotCount> BoardY{};  // BoardLayout, Y column
  std::int32_t AnimSteps = 24;
  std::int32_t AnimDelay = 0;
  std::int32_t KoIgra = 0;         // whose turn: 1 computer, 2 player
  std::int32_t ComputerTakenSum = 0;
  std::int32_t PlayerTakenSum = 0;
  std::int32_t ComputerRoundPoints = 0;
  std::int32_t PlayerRoundPoints = 0;
  std::int32_t ComputerTotal = 0;
  std::int32_t PlayerTotal = 0;
  std::int32_t ComputerKvipova = 0;
  std::int32_t PlayerKvipova = 0;
  std::string PlayerName;          // UTF-8
  std::int32_t LastTaker = 0;
  std::int32_t RoundNumber = 0;
  // Side-major: entry (round r, side s) is element (s - 1) * 100 + (r - 1).
  std::array<std::int32_t, 2 * kMaxRounds> RoundScores{};
  std::array<std::int32_t, kHandSize> DiscardScores{};
  std::int32_t TargetPoints = 0;
  bool SoundOn = true;
  bool CheaterMode = false;
  std::int32_t ChosenTarget = 0;
};

constexpr int RoundScoreIndex(int round, int side) {
  return (side - 1) * kMaxRounds + (round - 1);
}

}  // namespace quonder
