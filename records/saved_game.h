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
  Hand computerHand{};
  Hand playerHand{};
  Pile computerTaken{};
  Pile playerTaken{};
  Pile tableCards{};
  Pile stock{};
  std::int32_t tableCount = 0;
  std::int32_t stockCount = 0;
  std::int32_t turn = 0;
  std::int32_t computerTakenCount = 0;
  std::int32_t playerTakenCount = 0;
  std::int32_t computerRoundPoints = 0;
  std::int32_t playerRoundPoints = 0;
  std::int32_t computerTotal = 0;
  std::int32_t playerTotal = 0;
  std::int32_t computerKvips = 0;
  std::int32_t playerKvips = 0;
  NameField playerName{};
  std::int32_t lastTaker = 0;
  std::int32_t roundNumber = 0;
  std::array<std::int32_t, 2 * kMaxRounds> roundScores{};
  std::int32_t targetPoints = 0;
  std::int32_t chosenTarget = 0;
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
// The same for a record the game kept between two steps of a move, which
// it plays on from as Game::Resume does: the computer may be to play, or a
// deal be due.
std::optional<std::string> CheckRecordToResume(const SavedGameRecord& record);

}  // namespace quonder
