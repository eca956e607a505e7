// quonder-replay IN.qnd MOVES OUT.qnd
//
// Loads a saved game, plays the player's cards named by MOVES (digits 1 to
// 4, hand positions) exactly as the game would, with the computer's answers,
// re-deals and round ends, and saves the match as it stood when the first
// round-end, draw or match-over notice opened, or after the last move.
// OUT.qnd is written whole or not at all, through the game's own writer.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/silent_screen.h"
#include "records/io/atomic_file.h"
#include "records/saved_game.h"

namespace {

using namespace quonder;

// What the replay's screen throws to stop play the moment a notice opens.
struct NoticeOpened {
  Notice notice;
  SavedGameRecord record;
};

// Draws nothing, waits for nothing, plays nothing.
class ReplayScreen : public SilentScreen {
 public:
  explicit ReplayScreen(const GameState& state) : state_(state) {}
  void ShowNotice(Notice notice) override { throw NoticeOpened{notice, RecordFromState(state_)}; }

 private:
  const GameState& state_;
};

const char* NoticeLine(Notice n) {
  switch (n) {
    case Notice::RoundEnd: return "notice round-end";
    case Notice::Draw: return "notice draw";
    case Notice::MatchOver: return "notice match-over";
  }
  return "notice";
}

int Fail(const std::string& message) {
  std::cerr << "quonder-replay: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: quonder-replay IN.qnd MOVES OUT.qnd");
  const std::string inPath = argv[1];
  const std::string moves = argv[2];
  const std::string outPath = argv[3];
  for (char c : moves) {
    if (c < '1' || c > '4')
      return Fail("MOVES must be hand positions 1 to 4, not '" + std::string(1, c) + "'");
  }

  std::ifstream in(inPath, std::ios::binary);
  if (!in) return Fail("cannot open " + inPath);
  std::vector<std::uint8_t> bytes(kSavedGameSize);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto got = static_cast<std::size_t>(in.gcount());
  if (in.bad()) return Fail("cannot read " + inPath);
  const auto record = DecodeSavedGame(bytes.data(), got);
  if (!record) {
    return Fail(inPath + " holds " + std::to_string(got) + " bytes, not a " +
                std::to_string(kSavedGameSize) + "-byte saved game");
  }
  if (const auto why = CheckRecord(*record)) return Fail(inPath + " cannot be played: " + *why);

  GameState state;
  InitGameState(state);
  ApplyRecord(*record, state);
  ReplayScreen screen(state);
  SeededRandom random(0);  // a notice ends the replay before any shuffle
  Game game(state, screen, random);

  SavedGameRecord result;
  std::string line = "moves done";
  try {
    for (char c : moves) game.PlayCard(c - '0');
    result = RecordFromState(state);
  } catch (const NoticeOpened& opened) {
    result = opened.record;
    line = NoticeLine(opened.notice);
  }

  const SavedGameBytes out = EncodeSavedGame(result);
  const WriteOutcome written = WriteFileAtomically(outPath, out.data(), out.size(), OldTail::Drop);
  if (!written.ok()) return Fail("cannot write " + outPath + ": " + std::strerror(written.error));
  std::cout << line << "\n";
  return 0;
}
