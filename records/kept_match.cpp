/*
 * Turns a kept match into bytes and back: the saved-game record, a header line, then tagged text
 * lines. Both directions use the same prefixes and value checks, so a value that fails its check
 * is not written, and on reading leaves its field as it was. Without a record there is no match,
 * while unreadable text after the record does not fail the decoding.
 */
#include "records/kept_match.h"

#include <algorithm>

namespace quonder {
namespace {

constexpr char kHeader[] = "Quonder kept match 1";
// The closing space belongs to the prefix, so cutting the prefix off leaves the bare value:
// "opponent strong" loses 9 characters and gives "strong".
constexpr char kOpponent[] = "opponent ";
constexpr char kMatch[] = "match ";
constexpr char kRoundEnding[] = "round ending";
constexpr char kRoundOver[] = "round over";
constexpr char kUncounted[] = "uncounted ";
constexpr std::size_t kMatchIdDigits = 16;

bool StartsWith(const std::string& line, const char* prefix) {
  // compare stops at the line's end, so a line shorter than the prefix is simply unequal.
  return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsOpponentName(const std::string& name) { return name == "standard" || name == "strong"; }

}  // namespace

bool IsUncountedEnding(const std::string& word) {
  return word == "won" || word == "lost" || word == "even" || word == "given-up";
}

bool IsMatchId(const std::string& id) {
  if (id.size() != kMatchIdDigits) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string EncodeKeptMatch(const KeptMatch& kept) {
  const SavedGameBytes record = EncodeSavedGame(kept.record);
  std::string bytes(record.begin(), record.end());
  bytes += kHeader;
  bytes += '\n';
  if (IsOpponentName(kept.opponent)) bytes += kOpponent + kept.opponent + '\n';
  if (IsMatchId(kept.matchId)) bytes += kMatch + kept.matchId + '\n';
  // Any step but these two writes no line and is read back as InPlay, the field's default.
  if (kept.step == Step::RoundEnding) bytes += std::string(kRoundEnding) + '\n';
  if (kept.step == Step::RoundScored) bytes += std::string(kRoundOver) + '\n';
  if (IsUncountedEnding(kept.uncounted)) bytes += kUncounted + kept.uncounted + '\n';
  return bytes;
}

std::optional<KeptMatch> DecodeKeptMatch(const std::uint8_t* data, std::size_t size) {
  const std::optional<SavedGameRecord> record = DecodeSavedGame(data, size);
  if (!record) return std::nullopt;
  KeptMatch kept;
  kept.record = *record;
  // Relies on DecodeSavedGame refusing fewer than kSavedGameSize bytes, or the subtraction would
  // wrap round. The cap leaves at most 256 bytes of text to look at.
  const std::string text(reinterpret_cast<const char*>(data) + kSavedGameSize,
                         std::min(size, kKeptMatchMaxSize) - kSavedGameSize);
  // The lines count only under the header; a saved game with bytes of its
  // own past the record holds none.
  std::size_t at = 0;
  bool headed = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line cut short says nothing
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!headed) {
      if (line != kHeader) break;
      headed = true;
    } else if (StartsWith(line, kOpponent)) {
      const std::string name = line.substr(std::char_traits<char>::length(kOpponent));
      // Of repeated lines the last valid one counts: "opponent strong" followed by "opponent weak"
      // keeps "strong".
      if (IsOpponentName(name)) kept.opponent = name;
    } else if (StartsWith(line, kMatch)) {
      const std::string id = line.substr(std::char_traits<char>::length(kMatch));
      if (IsMatchId(id)) kept.matchId = id;
    } else if (line == kRoundEnding) {
      kept.step = Step::RoundEnding;
    } else if (line == kRoundOver) {
      kept.step = Step::RoundScored;
    } else if (StartsWith(line, kUncounted)) {
      const std::string word = line.substr(std::char_traits<char>::length(kUncounted));
      if (IsUncountedEnding(word)) kept.uncounted = word;
    }
  }
  return kept;
}

}  // namespace quonder
