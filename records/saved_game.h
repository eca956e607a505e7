// The saved-game file: one packed 1744-byte little-endian record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/game_state.h"

namespace quonder {

constexpr std::size_t kSavedGameSize = 1744;
constexpr std::size_t kNameFieldSize = 20;

using NameField = std::array<std::uint8_t, kNameFieldSize>;
using SavedGameBytes = std::array<std::uint8_t, kSavedGameSize>;

// The stored fields, in file order. The name is kept as its raw 20 bytes.
struct SavedGameRecord {
  Hand ComputerHand{};
  Hand PlayerHand{};
  Pile ComputerTaken{};
  Pile PlayerTaken{};
  Pile TableCards{};
  Pile Deck{};
  std::int32_t KarataNaStolu = 0;
  std::int32_t KarataUDecku = 0;
  std::int32_t KoIgra = 0;
  std::int32_t ComputerTakenSum = 0;
  std::int32_t PlayerTakenSum = 0;
  std::int32_t ComputerRoundPoints = 0;
  std::int32_t PlayerRoundPoints = 0;
  std::int32_t ComputerTotal = 0;
  std::int32_t PlayerTotal = 0;
  std::int32_t ComputerKvipova = 0;
  std::int32_t PlayerKvipova = 0;
  NameField PlayerName{};
  std::int32_t LastTaker = 0;
  std::int32_t RoundNumber = 0;
  std::array<std::int32_t, 2 * kMaxRounds> RoundScores{};
  std::int32_t TargetPoints = 0;
  std::int32_t ChosenTarget = 0;
};

SavedGameBytes EncodeSavedGame(const SavedGameRecord& record);
// The record in the first 1744 bytes; nullopt when there are fewer.
std::optional<SavedGameRecord> DecodeSavedGame(const std::uint8_t* data, std::size_t size);

// The record of the state as it stands (the name cut or blank-padded to 20).
SavedGameRecord RecordFromState(const GameState& state);
// Copies every stored field into the state, the name without its trailing
// blanks, and marks a round as under way. Nothing else is touched.
void ApplyRecord(const SavedGameRecord& record, GameState& state);

// Why a record cannot be played on, or nullopt when it can.
std::optional<std::string> CheckRecord(const SavedGameRecord& record);

}  // namespace quonder
