// The match kept in the data folder while it is played: the saved-game
// record first, exactly as a saved game holds it, so that Game > Load opens
// a kept file as it is; then a few lines of ASCII text that only the kept
// match reads (a saved game's reader ignores bytes past its record):
//
//   Quonder kept match 1
//   opponent strong
//   match 5c1e0b7a93d2f604
//   round over
//
// - "opponent": the computer the match is played against, "standard" or
//   "strong";
// - "match": sixteen lower-case hex digits naming this match among all
//   matches, so that the record can tell a match it has already counted;
// - "round ending": the round's last card is played, the round not yet
//   scored; "round over": the round is scored, its notice not yet shown.
//   Without either, a record with every card played holds a finished
//   match.
// - "uncounted won" (or lost, even, given-up): the match is over, or was
//   left, and its count could not be written to the record then; the next
//   start that can writes it, once, and takes the file away. Nothing of it
//   is played on.
// Each line is optional; unknown lines are skipped. A file of an earlier
// game holds the record alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/game.h"
#include "records/saved_game.h"

namespace quonder {

struct KeptMatch {
  SavedGameRecord record;
  std::string opponent;  // empty when the file does not say
  std::string matchId;   // empty when the file does not say
  Step step = Step::InPlay;
  // "won", "lost", "even" or "given-up" for a match over (or left) whose
  // count waits; empty otherwise.
  std::string uncounted;
};

// Whether the word names the end of a finished match as "uncounted" keeps it.
bool IsUncountedEnding(const std::string& word);

std::string EncodeKeptMatch(const KeptMatch& kept);
// The kept match in the bytes; nullopt when they hold no whole record.
std::optional<KeptMatch> DecodeKeptMatch(const std::uint8_t* data, std::size_t size);

// The longest kept file the game reads: the record and its lines.
constexpr std::size_t kKeptMatchMaxSize = kSavedGameSize + 256;

// Whether the text is a match's name as the file keeps it.
bool IsMatchId(const std::string& id);

}  // namespace quonder
