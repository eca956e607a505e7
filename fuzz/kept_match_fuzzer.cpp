// Any bytes at all may lie in a kept-match file. Whatever decodes keeps its
// record as a saved game would, and a kept match the resuming check lets
// through plays on from where it stopped (the computer's card, a deal, a
// round's notice) and then on without harm: never stuck with the player to
// move, never the player's card on the computer's turn, never "BUG!!!" (the
// sanitizers watch every index and sum on the way).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/game.h"
#include "engine/random_source.h"
#include "engine/silent_screen.h"
#include "records/kept_match.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

class NoBugScreen : public quonder::SilentScreen {
 public:
  void ShowBugMessage() override { Require(false); }
};

bool Holds(const quonder::Hand& hand) {
  for (const quonder::CardNumber c : hand) {
    if (quonder::IsCard(c)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  const std::optional<KeptMatch> kept = DecodeKeptMatch(data, size);
  Require(kept.has_value() == (size >= kSavedGameSize));
  if (!kept) return 0;
  const SavedGameBytes bytes = EncodeSavedGame(kept->record);
  Require(std::memcmp(bytes.data(), data, kSavedGameSize) == 0);
  // What decodes encodes to lines that decode alike.
  const std::string again = EncodeKeptMatch(*kept);
  const std::optional<KeptMatch> back =
      DecodeKeptMatch(reinterpret_cast<const std::uint8_t*>(again.data()), again.size());
  Require(back && back->opponent == kept->opponent && back->matchId == kept->matchId &&
          back->step == kept->step);

  if (CheckRecordToResume(kept->record)) return 0;
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  ApplyRecord(kept->record, s);
  NoBugScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  game.Resume(kept->step);
  const std::uint8_t* choices = data + kSavedGameSize;
  const std::size_t count = size - kSavedGameSize;
  for (std::size_t move = 0; move < 120 && s.gameInProgress; ++move) {
    // A finished match that was kept waits for nothing.
    if (!Holds(s.playerHand) && !Holds(s.computerHand) && s.stockCount <= 0) break;
    Require(Holds(s.playerHand));
    Require(s.turn != kComputer);
    Require(!CheckRecord(RecordFromState(s)));
    int n = count > 0 ? choices[move % count] % kHandSize : 0;
    while (!IsCard(s.playerHand[static_cast<std::size_t>(n)])) n = (n + 1) % kHandSize;
    game.PlayCard(n + 1);
  }
  return 0;
}
