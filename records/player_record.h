// The player's record across matches, kept in "Record.txt" in the data
// folder: matches finished, won and lost, the streaks and the matches given
// up, for each target and for all targets together, apart for each opponent.
//
// The file is plain ASCII text, one fact a line, lines ending in LF (a CR
// before it is accepted):
//
//   Quonder record 1
//   # opponent target finished won lost streak longest-won longest-lost given-up
//   standard 101 12 7 5 2 4 3 1
//   standard 201 0 0 0 0 0 0 0
//   standard 501 0 0 0 0 0 0 0
//   standard all 12 7 5 2 4 3 1
//
// - The first line is exactly "Quonder record 1".
// - Lines starting with '#' and empty lines are comments.
// - Every other line holds nine fields separated by blanks: the opponent
//   (lower-case letters, digits, '-' or '_', at most 32 of them: "standard"
//   for the computer of the usual rule, "strong" for the stronger one), the
//   target ("101", "201", "501" or "all"), then seven decimal numbers:
//   matches finished, won, lost, the current streak (wins in a row as a
//   positive number, losses in a row as a negative one, 0 for none), the
//   longest winning streak, the longest losing streak and the matches given
//   up.
// - A line missing from the file reads as all zeros; one opponent and
//   target may appear once only.
// - Counts are 0 to 2147483647; won plus lost is at most finished; each
//   longest streak is at most the matches of its kind and at least the
//   current streak of its kind.
// Anything else makes the file damaged: the game sets it aside and starts a
// new record.
//
// One comment line carries data the counts do not show: "# counted" and the
// names of the last matches counted (sixteen hex digits each, blank
// separated), so that a match kept on disk when its count had already been
// written is known as counted and never counted again. A reader that takes
// it for a comment loses nothing but that guard.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/game_state.h"

namespace quonder {

// The opponent the usual computer is filed under, and the stronger one.
inline constexpr char kStandardOpponent[] = "standard";
inline constexpr char kStrongOpponent[] = "strong";

// One column of the record: one target, or all of them together.
struct RecordCounts {
  std::int32_t finished = 0;
  std::int32_t won = 0;
  std::int32_t lost = 0;
  std::int32_t streak = 0;  // > 0 wins in a row, < 0 losses in a row
  std::int32_t longestWinning = 0;
  std::int32_t longestLosing = 0;
  std::int32_t givenUp = 0;
  bool operator==(const RecordCounts& o) const;
  bool operator!=(const RecordCounts& o) const { return !(*this == o); }
};

// Columns in file and window order: 101, 201, 501, all targets.
constexpr int kRecordColumns = 4;
constexpr int kAllTargetsColumn = 3;
using OpponentRecord = std::array<RecordCounts, kRecordColumns>;

// Every opponent's record, by the opponent's key.
struct PlayerRecord {
  std::map<std::string, OpponentRecord> opponents;
  // The names of the last matches counted, oldest first.
  std::vector<std::string> countedMatches;
  bool operator==(const PlayerRecord& o) const {
    return opponents == o.opponents && countedMatches == o.countedMatches;
  }
};

// How many names of counted matches the record remembers: more than the
// copies of the game that could be counting at once.
constexpr std::size_t kCountedMatchesKept = 32;

// Notes a match's name as counted (an empty name is none); the oldest goes
// beyond the kept number.
void NoteCountedMatch(PlayerRecord& record, const std::string& matchId);
bool WasCounted(const PlayerRecord& record, const std::string& matchId);

// How a match left the table.
enum class MatchEnding {
  Won,      // over, the player ahead
  Lost,     // over, the computer ahead
  Even,     // over at the last round the table holds, the totals equal
  GivenUp,  // left by New game, Load or Exit after a card had been played
};

// The column of a chosen target (0 to 2); -1 for a target of no column,
// which only the all-targets column counts.
int RecordColumnOf(std::int32_t chosenTarget);

// Counts one match against `opponent` in the column of its target and in
// the all-targets column. A finished match counts as finished, and as won
// or lost; a win or loss extends its streak and ends the other, an even
// match or a match given up ends the current streak. Counts stop at the
// largest 32-bit number: a column whose finished matches reached it counts
// no more finished matches.
void CountMatch(PlayerRecord& record, const std::string& opponent, std::int32_t chosenTarget,
                MatchEnding ending);

// The share of finished matches won, in whole percent rounded to nearest;
// -1 when none is finished.
int WinRatePercent(const RecordCounts& counts);

// True once a card of the match has left a hand: the first deal of round 1
// leaves four cards in each hand and forty in the stock.
bool AnyCardPlayed(const GameState& state);

// True when the opponent key may stand in the file.
bool IsOpponentKey(const std::string& key);

// The file's bytes. Opponents follow each other "standard" first, then in
// the order of their keys; each has its four lines.
std::string EncodePlayerRecord(const PlayerRecord& record);
// The record the bytes hold, or the reason they are refused.
std::variant<PlayerRecord, std::string> DecodePlayerRecord(const std::uint8_t* data,
                                                           std::size_t size);

// Longest file the game reads; anything longer is damaged.
constexpr std::size_t kPlayerRecordMaxSize = 64 * 1024;

}  // namespace quonder
