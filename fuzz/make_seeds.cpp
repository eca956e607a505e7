// Writes the seed files of the fuzz targets: a few files as the game itself
// would leave them. Run from the build folder:
//   ./fuzz/fuzz_make_seeds ../fuzz/corpus
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>

#include "engine/game_state.h"
#include "records/high_scores.h"
#include "engine/game.h"
#include "records/kept_match.h"
#include "records/saved_game.h"
#include "records/settings_file.h"

namespace {

using namespace quonder;

// The stream creates files but not folders, so the corpus subfolders must already exist. A failed
// open leaves the stream failed and the write does nothing, so one check catches both.
bool Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::cerr << "cannot write " << path << "\n";
  return static_cast<bool>(out);
}

bool Write(const std::string& path, const std::string& text) {
  return Write(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The common base of the states below, which set only what differs from a fresh start.
GameState Idle() {
  GameState s;
  InitGameState(s);
  s.playerName = "Player";
  return s;
}

// Round 2 of a match to 201, the computer has led with one card and taken a
// pair before; the player is to move.
GameState MidRound() {
  GameState s = Idle();
  std::array<CardNumber, kDeckSize> deck{};
  // Since 19 and 52 share no factor, each card number comes up exactly once: 5, 24, 43, 10 and so
  // on. The order is fixed, so every run writes the same seeds.
  for (int i = 0; i < kDeckSize; ++i) deck[i] = (i * 19 + 5) % kDeckSize;  // 19 is prime to 52
  // Walks the deck once, so no card lands in two places. With hands of four, 4 + 3 + 3 + 2 + 40
  // uses up all 52.
  int at = 0;
  for (int i = 0; i < kHandSize; ++i) s.playerHand[i] = deck[at++];
  // One card short of a full hand, because the computer has already led.
  for (int i = 0; i < kHandSize - 1; ++i) s.computerHand[i] = deck[at++];
  for (int i = 0; i < 3; ++i) s.tableCards[i] = deck[at++];
  s.tableCount = 3;
  for (int i = 0; i < 2; ++i) s.computerTaken[i] = deck[at++];
  s.computerTakenCount = 2;
  for (int i = 0; i < 40; ++i) s.stock[i] = deck[at++];
  s.stockCount = 40;
  s.turn = kPlayer;
  s.lastTaker = kComputer;
  // Worked out from the two taken cards, so the points agree with the pile if the deck order above
  // is changed.
  s.computerRoundPoints = CardPoints(s.computerTaken[0]) + CardPoints(s.computerTaken[1]);
  s.roundNumber = 2;
  s.roundScores[RoundScoreIndex(1, kComputer)] = 18;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 27;
  // The total already includes the points of the running round, on top of the 18 from round 1.
  s.computerTotal = 18 + s.computerRoundPoints;
  s.playerTotal = 27;
  s.playerName = "Đorđe";
  s.targetPoints = 201;
  s.chosenTarget = 201;
  s.gameInProgress = true;
  return s;
}

// A match to 101 decided in round 4, the last round's cards still on show.
GameState MatchOver() {
  GameState s = Idle();
  for (int i = 0; i < 30; ++i) s.playerTaken[i] = i;
  // Cards 0 to 29 went to the player and 30 to 51 here, so the two piles make up the whole deck.
  for (int i = 0; i < 22; ++i) s.computerTaken[i] = 30 + i;
  s.playerTakenCount = 30;
  s.computerTakenCount = 22;
  s.lastTaker = kPlayer;
  s.turn = kComputer;
  s.roundNumber = 4;
  // These add up to the totals set below: 20 + 31 + 12 + 9 = 72 and 28 + 15 + 40 + 30 = 113. After
  // round 3 it stood 63 to 83, so only round 4 takes a side past 101.
  const int computer[] = {20, 31, 12, 9};
  const int player[] = {28, 15, 40, 30};
  for (int r = 1; r <= 4; ++r) {
    s.roundScores[RoundScoreIndex(r, kComputer)] = computer[r - 1];
    s.roundScores[RoundScoreIndex(r, kPlayer)] = player[r - 1];
  }
  s.computerRoundPoints = 9;
  s.playerRoundPoints = 30;
  s.computerTotal = 72;
  s.playerTotal = 113;
  s.playerName = "Ana";
  s.targetPoints = 101;
  s.chosenTarget = 101;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_seeds CORPUS_FOLDER\n";
    return 2;
  }
  const std::string root = argv[1];
  bool ok = true;

  const std::pair<const char*, GameState> games[] = {
      {"idle.qnd", Idle()}, {"mid_round.qnd", MidRound()}, {"match_over.qnd", MatchOver()}};
  for (const auto& [name, state] : games) {
    const SavedGameRecord record = RecordFromState(state);
    // A state that fails the check is still written, but the run ends with exit code 1.
    if (const auto reason = CheckRecord(record)) {
      std::cerr << name << " is not playable: " << *reason << "\n";
      ok = false;
    }
    const SavedGameBytes bytes = EncodeSavedGame(record);
    // The call stands to the right of &=, so it runs even when ok is already false: one failure
    // does not keep the later seeds from being written.
    ok &= Write(root + "/saved_game/" + name, bytes.data(), bytes.size());
  }

  // Kept matches: the player to play, the computer to play, a round waiting
  // for its notice.
  {
    KeptMatch kept;
    kept.record = RecordFromState(MidRound());
    kept.opponent = "strong";
    kept.matchId = "5c1e0b7a93d2f604";
    ok &= Write(root + "/kept_match/player_to_play.qnd", EncodeKeptMatch(kept));
    kept.record.turn = kComputer;
    // The computer's hand lacks this slot too, so both hands are equally full when the computer is
    // to play.
    kept.record.playerHand[3] = kNoCard;
    kept.opponent = "standard";
    ok &= Write(root + "/kept_match/computer_to_play.qnd", EncodeKeptMatch(kept));
    GameState over = MatchOver();
    // The match is decided, but it counts as running while the round's notice is still to come.
    over.gameInProgress = true;
    kept.record = RecordFromState(over);
    kept.step = Step::RoundScored;
    ok &= Write(root + "/kept_match/round_over.qnd", EncodeKeptMatch(kept));
    for (CardNumber& c : over.tableCards) c = kNoCard;
    over.tableCards[0] = 7;
    over.tableCount = 1;
    over.playerTakenCount = 29;
    kept.record = RecordFromState(over);
    kept.step = Step::RoundEnding;
    ok &= Write(root + "/kept_match/round_ending.qnd", EncodeKeptMatch(kept));
  }

  ok &= Write(root + "/settings/first_start.ini", FormatSettings({}));
  ok &= Write(root + "/settings/usual.ini", FormatSettings({50000, 54, "Player", "Engleski"}));
  // The name holds quotation marks of its own inside a quoted field, and letters outside ASCII.
  ok &= Write(root + "/settings/serbian.ini", FormatSettings({12000, 61, "Đorđe \"Đole\" Čačić", "Srpski"}));
  // The same settings as the last version wrote them, the name in UTF-8.
  ok &= Write(root + "/settings/utf8_last_version.ini",
              std::string("\"12000\"\r\n\"61\"\r\n\"Đorđe \"Đole\" Čačić\"\r\n\"Srpski\"\r\n"));
  // The literal is split after \xC8 because the a that follows is a hex digit and would be read as
  // part of the escape. The name is in single-byte letters and the lines end in a bare LF.
  ok &= Write(root + "/settings/cp1250_lf.ini", std::string("\"2.5\"\n\"-3\"\n\"\xC8" "a\xE8i\xE6\"\n\"Srpski\"\n"));

  HighScoreTable table = DefaultHighScores();
  // Encoded before the matches below change the table.
  const HighScoreBytes fresh = EncodeHighScores(table);
  ok &= Write(root + "/high_scores/fresh.dat", fresh.data(), fresh.size());
  // One match for each target's table: a clear win, a loss, and a narrow win under a long name
  // with a letter outside ASCII.
  ApplyMatch(table, 1, {"Ana", 113, 72, 4});
  ApplyMatch(table, 2, {"Đorđe", 150, 205, 9});
  ApplyMatch(table, 3, {"Aleksandar Petrović Njegoš", 502, 498, 21});
  HighScoreBytes played = EncodeHighScores(table);
  ok &= Write(root + "/high_scores/played.dat", played.data(), played.size());
  // The same table followed by a match (target 201, 230 to 100 in 5 rounds).
  std::string withMatch(played.begin(), played.end());
  // Target, player's total, computer's total and rounds, each lowest byte first, as the high-score
  // fuzzer reads them: 201 becomes C9 00 00 00.
  for (const std::int32_t v : {201, 230, 100, 5}) {
    for (int i = 0; i < 4; ++i) withMatch += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  }
  // The name has no length or end mark; it runs to the end of the input.
  withMatch += "Mika";
  ok &= Write(root + "/high_scores/played_and_match.dat", withMatch);
  // Only the first 100 bytes, as a file cut off early.
  ok &= Write(root + "/high_scores/short.dat", played.data(), 100);
  return ok ? 0 : 1;
}
