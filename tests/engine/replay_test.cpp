// The replay tool against the rules run in process: the same saved game and
// moves must give the same saved game, byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/game.h"
#include "records/saved_game.h"
#include "recording_screen.h"

namespace quonder {
namespace {

using quonder::testing::RecordingScreen;

// Runs the replay program as a separate process and holds its exit code, output and saved file
// against a Game played in this process. ExpectSameAsEngine writes the start state to the input
// file, lets Replay run the program through the shell, and compares the result with what Expected
// gets from the same state and moves. LastDeal supplies a repeatable start near a round's end,
// which some tests adjust so that the last cards bring the notice they want.
struct ToolRun {
  int exitCode;
  std::string out;  // stdout
  std::string err;
};

// A folder of the test's own: ctest runs the replay tests side by side.
std::string FreshFolder() {
  std::string pattern = ::testing::TempDir() + "quonder-replay-XXXXXX";
  // mkdtemp writes the real name over the six X's in place. If it fails, the shared temporary
  // folder is used, where an earlier run's files may lie; SetUp removes them.
  if (!mkdtemp(pattern.data())) return ::testing::TempDir();
  return pattern + "/";
}

class ReplayTest : public ::testing::Test {
 protected:
  std::string dir = FreshFolder();
  std::string in = dir + "replay_in.qnd";
  std::string out = dir + "replay_out.qnd";

  void SetUp() override {
    std::remove(in.c_str());
    std::remove(out.c_str());
  }

  // A file that cannot be opened reads as an empty string, which is how the tests see that nothing
  // was written.
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void WriteIn(const std::string& bytes) { std::ofstream(in, std::ios::binary) << bytes; }
  void WriteIn(const GameState& s) {
    const SavedGameBytes b = EncodeSavedGame(RecordFromState(s));
    WriteIn(std::string(b.begin(), b.end()));
  }

  ToolRun Replay(const std::string& moves) {
    const std::string so = dir + "replay_stdout.txt";
    const std::string se = dir + "replay_stderr.txt";
    const std::string cmd = std::string("'") + QUONDER_REPLAY + "' '" + in + "' '" + moves + "' '" +
                            out + "' >'" + so + "' 2>'" + se + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(so), Slurp(se)};
  }

  // The engine's own answer: the saved game at the first notice, or after
  // the last move.
  static std::pair<std::string, std::string> Expected(const GameState& start,
                                                      const std::string& moves) {
    GameState s;
    InitGameState(s);
    ApplyRecord(RecordFromState(start), s);
    RecordingScreen screen;
    SeededRandom random(0);
    Game game(s, screen, random);
    std::string line;
    SavedGameBytes bytes{};
    screen.onNotice = [&](Notice n) {
      if (!line.empty()) return;
      line = n == Notice::RoundEnd ? "notice round-end"
             : n == Notice::Draw   ? "notice draw"
                                   : "notice match-over";
      // Encoded inside the hook because PlayCard goes on after a round-end notice to start the
      // next round, which would change s before the call returns.
      bytes = EncodeSavedGame(RecordFromState(s));
    };
    for (char c : moves) {
      if (!line.empty()) break;
      game.PlayCard(c - '0');
    }
    if (line.empty()) {
      line = "moves done";
      bytes = EncodeSavedGame(RecordFromState(s));
    }
    return {std::string(bytes.begin(), bytes.end()), line + "\n"};
  }

  // Round 1 of a seeded match to 101, played with the first card in hand
  // until the player holds the round's last four cards.
  static GameState LastDeal() {
    GameState s;
    InitGameState(s);
    s.cardBack = 54;
    s.playerName = "Ana";
    RecordingScreen screen;
    screen.record = false;
    SeededRandom random(77);
    Game game(s, screen, random);
    game.ResetMatch();
    game.SetTarget(101);
    game.StartRound();
    auto held = [&] {
      int n = 0;
      for (CardNumber c : s.playerHand) n += IsCard(c);
      return n;
    };
    // PlayCard also runs the computer's answers and the next deal, so the hand is looked at afresh
    // after each card. The loop stops with the last deal in hand and none of it played by the
    // player.
    while (!(s.stockCount == 0 && held() == 4)) {
      for (int n = 1; n <= 4; ++n)
        if (IsCard(s.playerHand[n - 1])) {
          game.PlayCard(n);
          break;
        }
    }
    return s;
  }

  void ExpectSameAsEngine(const GameState& start, const std::string& moves, const char* line) {
    WriteIn(start);
    const ToolRun run = Replay(moves);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto [bytes, expectedLine] = Expected(start, moves);
    EXPECT_EQ(run.out, expectedLine);
    // The literal line guards against the tool and Expected being wrong in the same way.
    EXPECT_EQ(run.out, std::string(line) + "\n");
    EXPECT_EQ(Slurp(out), bytes);
  }
};

TEST_F(ReplayTest, MovesWithinARound) {
  GameState s = LastDeal();
  ExpectSameAsEngine(s, "12", "moves done");
  ExpectSameAsEngine(s, "1111", "moves done");  // empty positions are ignored
  ExpectSameAsEngine(s, "", "moves done");
}

TEST_F(ReplayTest, StopsAtRoundEndNotice) {
  GameState s = LastDeal();
  // Extra moves after the round's last card are never played.
  ExpectSameAsEngine(s, "432144", "notice round-end");
}

TEST_F(ReplayTest, StopsAtMatchOverAndDrawNotices) {
  GameState s = LastDeal();
  s.roundNumber = 3;
  s.roundScores[RoundScoreIndex(1, kComputer)] = 200;
  // Totals must stay the stored rounds plus the running points. 200 is already past the target of
  // 101, so the match can end with this round.
  s.computerTotal = 200 + s.computerRoundPoints;
  s.playerTotal = s.playerRoundPoints;
  ExpectSameAsEngine(s, "1234", "notice match-over");

  // Earlier rounds chosen so that both totals end at 150.
  GameState probe = LastDeal();
  GameState played;
  {
    RecordingScreen screen;
    screen.onNotice = [&](Notice) { played = probe; };
    SeededRandom random(0);
    Game game(probe, screen, random);
    for (int n = 1; n <= 4; ++n) game.PlayCard(n);
  }
  s = LastDeal();
  s.roundNumber = 3;
  // LastDeal's fixed seed makes probe and s the same deal. If the computer ends the probe with 12
  // round points, round 1 gets 138; with 9 of them scored so far its total starts at 147, and the
  // last 3 bring it to 150. The player's side works the same way, giving a tie above 101.
  s.roundScores[RoundScoreIndex(1, kComputer)] = 150 - played.computerRoundPoints;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 150 - played.playerRoundPoints;
  s.computerTotal = s.roundScores[RoundScoreIndex(1, kComputer)] + s.computerRoundPoints;
  s.playerTotal = s.roundScores[RoundScoreIndex(1, kPlayer)] + s.playerRoundPoints;
  ExpectSameAsEngine(s, "1234", "notice draw");
}

TEST_F(ReplayTest, RefusesBadInputWithoutWriting) {
  GameState s = LastDeal();
  WriteIn(s);
  for (const char* moves : {"15", "1a", "0", " 1"}) {
    const ToolRun run = Replay(moves);
    EXPECT_EQ(run.exitCode, 2) << moves;
    EXPECT_FALSE(run.err.empty());
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(Slurp(out).empty()) << "nothing written for " << moves;
  }

  WriteIn(std::string(100, '\0'));
  EXPECT_EQ(Replay("1").exitCode, 2);
  std::remove(in.c_str());
  EXPECT_EQ(Replay("1").exitCode, 2);

  // A table count larger than the deck. WriteIn encodes it as it stands, so the refusal has to
  // come from the tool.
  s.tableCount = 60;
  WriteIn(s);
  const ToolRun run = Replay("1");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("KarataNaStolu"), std::string::npos) << run.err;
  EXPECT_TRUE(Slurp(out).empty());

  const int status = std::system((std::string("'") + QUONDER_REPLAY + "' only-one >/dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace quonder
