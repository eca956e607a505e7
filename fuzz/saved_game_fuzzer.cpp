// Any bytes at all may be offered as a saved game. Whatever decodes must
// encode back to the same bytes, and a record the check lets through must
// play on without harm: the game is played on from it, the player's choices
// taken from the bytes after the record, and must never get stuck with the
// player to move, play the player's card on the computer's turn, show
// "BUG!!!", or save a file it would refuse (the sanitizers watch every index
// and sum on the way).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/game.h"
#include "engine/random_source.h"
#include "engine/silent_screen.h"
#include "records/codepage.h"
#include "records/saved_game.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// "BUG!!!" is a move the computer could not make.
class NoBugScreen : public quonder::SilentScreen {
 public:
  void ShowBugMessage() override { Require(false); }
};

void PlayOn(quonder::GameState& s, const std::uint8_t* choices, std::size_t count) {
  using namespace quonder;
  NoBugScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  const auto holds = [](const Hand& hand) {
    for (const CardNumber c : hand) {
      if (IsCard(c)) return true;
    }
    return false;
  };
  // A finished match: nothing to play.
  if (!holds(s.playerHand) && !holds(s.computerHand) && s.stockCount <= 0) return;
  for (std::size_t move = 0; move < 120 && s.gameInProgress; ++move) {
    Require(holds(s.playerHand));
    Require(s.tableCount >= 0 && s.tableCount < kDeckSize);
    Require(s.turn != kComputer);
    Require(!CheckRecord(RecordFromState(s)));
    // The chosen position, or the next one holding a card.
    int n = count > 0 ? choices[move % count] % kHandSize : 0;
    while (!IsCard(s.playerHand[static_cast<std::size_t>(n)])) n = (n + 1) % kHandSize;
    game.PlayCard(n + 1);
  }
  Require(!CheckRecord(RecordFromState(s)));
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
  InitGameState(state);
  state.cardBack = kFirstBackDesign;
  ApplyRecord(*record, state);
  Require(state.gameInProgress);
  // Saving what was loaded writes the file that was read, the name as the
  // game keeps names (one line, no control characters).
  SavedGameRecord kept = *record;
  kept.playerName = EncodeNameField(DecodeNameField(record->playerName));
  Require(EncodeSavedGame(RecordFromState(state)) == EncodeSavedGame(kept));
  PlayOn(state, data + kSavedGameSize, size - kSavedGameSize);
  return 0;
}
