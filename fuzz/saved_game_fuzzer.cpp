// Any bytes at all may be offered as a saved game. Whatever decodes must
// encode back to the same bytes, and a record the check lets through must be
// safe to index the way the game does.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "records/saved_game.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// The game reads a pile's top card, deals from the front of the stock and
// files the round's scores by RoundNumber.
void IndexLikeTheGame(const quonder::GameState& s) {
  using namespace quonder;
  const auto within = [](std::int32_t count, std::size_t size) {
    return count >= 0 && static_cast<std::size_t>(count) <= size;
  };
  Require(within(s.KarataNaStolu, s.TableCards.size()));
  Require(within(s.KarataUDecku, s.Deck.size()));
  Require(within(s.ComputerTakenSum, s.ComputerTaken.size()));
  Require(within(s.PlayerTakenSum, s.PlayerTaken.size()));
  int points = 0;
  for (int i = 0; i < s.ComputerTakenSum; ++i) points += CardPoints(s.ComputerTaken[i]);
  for (int i = 0; i < s.PlayerTakenSum; ++i) points += CardPoints(s.PlayerTaken[i]);
  Require(points <= 22);  // every card at most once
  if (s.KarataNaStolu > 0) Require(IsCard(s.TableCards[s.KarataNaStolu - 1]));
  for (const CardNumber c : s.PlayerHand) Require(c == kNoCard || IsCard(c));
  for (const CardNumber c : s.ComputerHand) Require(c == kNoCard || IsCard(c));
  Require(s.RoundNumber >= 0 && s.RoundNumber <= kMaxRounds);
  Require(s.KoIgra >= 0 && s.KoIgra <= kPlayer);
  Require(s.LastTaker >= 0 && s.LastTaker <= kPlayer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  const std::optional<SavedGameRecord> record = DecodeSavedGame(data, size);
  Require(record.has_value() == (size >= kSavedGameSize));
  if (!record) return 0;

  const SavedGameBytes bytes = EncodeSavedGame(*record);
  Require(std::memcmp(bytes.data(), data, kSavedGameSize) == 0);

  if (CheckRecord(*record)) return 0;
  GameState state;
  ApplyRecord(*record, state);
  Require(state.GameInProgress);
  IndexLikeTheGame(state);
  // Saving what was loaded writes the file that was read.
  Require(EncodeSavedGame(RecordFromState(state)) == bytes);
  return 0;
}
