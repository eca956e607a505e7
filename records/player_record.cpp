/*
 * Keeps the player's match statistics per opponent and target, and turns them into a text file's
 * bytes and back. CountMatch adds one ended match to the column of its target and to the
 * all-targets column, while a separate bounded list of match names lets a caller ask whether a
 * match has been counted already. Decoding goes line by line through splitting, number parsing and
 * a consistency check, and the first line that fails ends it with a reason naming that line. The
 * record is changed in memory only; reading and writing the file itself is left to the caller.
 */
#include "records/player_record.h"

#include "records/kept_match.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quonder {
namespace {

constexpr char kHeader[] = "Quonder record 1";
constexpr char kFieldsComment[] =
    "# opponent target finished won lost streak longest-won longest-lost given-up";
constexpr char kCountedComment[] = "# counted";
constexpr const char* kColumnNames[kRecordColumns] = {"101", "201", "501", "all"};
constexpr std::size_t kMaxKeyLength = 32;
// The opponent, the target and the seven numbers.
constexpr int kFieldCount = 9;
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// Stays at the top instead of overflowing. Given-up matches need this because the limit on
// finished matches does not hold them back.
std::int32_t Plus1(std::int32_t n) { return n == kMaxCount ? n : n + 1; }

void Count(RecordCounts& c, MatchEnding ending) {
  // Once the finished matches reach the top, no finished match is counted
  // any more: the counts stay ones that can all be true together.
  if (ending != MatchEnding::GivenUp && c.finished == kMaxCount) return;
  // The plain increments below cannot overflow: finished is under its top here, and won, lost and
  // both streak lengths never exceed finished in a consistent column. A win after three losses
  // takes the streak from -3 straight to 1, and longestLosing keeps the 3.
  switch (ending) {
    case MatchEnding::Won:
      ++c.finished;
      ++c.won;
      c.streak = c.streak > 0 ? c.streak + 1 : 1;
      c.longestWinning = std::max(c.longestWinning, c.streak);
      break;
    case MatchEnding::Lost:
      ++c.finished;
      ++c.lost;
      c.streak = c.streak < 0 ? c.streak - 1 : -1;
      c.longestLosing = std::max(c.longestLosing, -c.streak);
      break;
    case MatchEnding::Even:
      ++c.finished;
      c.streak = 0;
      break;
    // A match given up leaves finished alone, so it does not touch the win rate, but it still
    // breaks a streak.
    case MatchEnding::GivenUp:
      c.givenUp = Plus1(c.givenUp);
      c.streak = 0;
      break;
  }
}

// A decimal number of at most ten digits within 32 bits; a minus sign only
// where `signedOk`.
std::optional<std::int32_t> Number(const std::string& field, bool signedOk) {
  std::size_t at = 0;
  bool negative = false;
  if (signedOk && !field.empty() && field[0] == '-') {
    negative = true;
    at = 1;
  }
  // Ten digits at most keep the sum far inside 64 bits, so the range needs checking only once,
  // after the loop. A lone minus sign has no digits left and is refused here.
  if (at == field.size() || field.size() - at > 10) return std::nullopt;
  std::int64_t value = 0;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Tested before the sign is applied, so the lowest result is -2147483647 and negating a streak
  // always fits in 32 bits.
  if (value > kMaxCount) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -value : value);
}

// Splits at blanks and tabs. A run of them counts as one separator, so no field is ever empty and
// a line of blanks gives none.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

// Why a column's numbers cannot all be true at once; empty when they can.
std::string Contradiction(const RecordCounts& c) {
  if (c.finished < 0 || c.won < 0 || c.lost < 0 || c.longestWinning < 0 || c.longestLosing < 0 ||
      c.givenUp < 0) {
    return "a count below zero";
  }
  // Added in 64 bits, as two large counts from a file could overflow 32.
  if (static_cast<std::int64_t>(c.won) + c.lost > c.finished) return "more won and lost than finished";
  if (c.longestWinning > c.won) return "a winning streak longer than the matches won";
  if (c.longestLosing > c.lost) return "a losing streak longer than the matches lost";
  if (c.streak > c.longestWinning) return "a current winning streak longer than the longest";
  if (c.streak < 0 && -static_cast<std::int64_t>(c.streak) > c.longestLosing) {
    return "a current losing streak longer than the longest";
  }
  return {};
}

}  // namespace

bool RecordCounts::operator==(const RecordCounts& o) const {
  return finished == o.finished && won == o.won && lost == o.lost && streak == o.streak &&
         longestWinning == o.longestWinning && longestLosing == o.longestLosing &&
         givenUp == o.givenUp;
}

int RecordColumnOf(std::int32_t chosenTarget) {
  switch (chosenTarget) {
    case 101: return 0;
    case 201: return 1;
    case 501: return 2;
    default: return -1;
  }
}

void CountMatch(PlayerRecord& record, const std::string& opponent, std::int32_t chosenTarget,
                MatchEnding ending) {
  // An opponent met for the first time gets a row of zeros here.
  OpponentRecord& columns = record.opponents[opponent];
  const int column = RecordColumnOf(chosenTarget);
  if (column >= 0) Count(columns[static_cast<std::size_t>(column)], ending);
  Count(columns[kAllTargetsColumn], ending);
}

int WinRatePercent(const RecordCounts& c) {
  if (c.finished <= 0) return -1;
  // Adding half the divisor before dividing rounds to nearest: 2 won of 3 gives (400 + 3) / 6 =
  // 67. The 64-bit product keeps large counts from overflowing.
  return static_cast<int>((static_cast<std::int64_t>(c.won) * 200 + c.finished) /
                          (2 * static_cast<std::int64_t>(c.finished)));
}

bool AnyCardPlayed(const GameState& s) {
  // Only the untouched first deal passes this line and the loop: round 1, forty cards in stock and
  // every hand slot filled. Any other state counts as played.
  if (s.roundNumber != 1 || s.stockCount != 40) return true;
  for (int i = 0; i < kHandSize; ++i) {
    if (!IsCard(s.computerHand[i]) || !IsCard(s.playerHand[i])) return true;
  }
  return false;
}

void NoteCountedMatch(PlayerRecord& record, const std::string& matchId) {
  // A name already in the list keeps its old place; noting it again does not make it newer.
  if (matchId.empty() || WasCounted(record, matchId)) return;
  std::vector<std::string>& counted = record.countedMatches;
  counted.push_back(matchId);
  if (counted.size() > kCountedMatchesKept) counted.erase(counted.begin(), counted.end() - kCountedMatchesKept);
}

bool WasCounted(const PlayerRecord& record, const std::string& matchId) {
  return !matchId.empty() && std::find(record.countedMatches.begin(), record.countedMatches.end(),
                                       matchId) != record.countedMatches.end();
}

bool IsOpponentKey(const std::string& key) {
  // The allowed characters hold no blank and no '#', so a key stays one field and its line is
  // never taken for a comment.
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::string EncodePlayerRecord(const PlayerRecord& record) {
  std::string out = std::string(kHeader) + "\n" + kFieldsComment + "\n";
  if (!record.countedMatches.empty()) {
    out += kCountedComment;
    for (const std::string& id : record.countedMatches) out += ' ' + id;
    out += '\n';
  }
  std::vector<const std::pair<const std::string, OpponentRecord>*> order;
  for (const auto& entry : record.opponents) order.push_back(&entry);
  // The map already yields keys in order; the stable partition moves the standard opponent to the
  // front without disturbing the rest.
  std::stable_partition(order.begin(), order.end(),
                        [](const auto* e) { return e->first == kStandardOpponent; });
  for (const auto* entry : order) {
    for (int col = 0; col < kRecordColumns; ++col) {
      const RecordCounts& c = entry->second[static_cast<std::size_t>(col)];
      out += entry->first + ' ' + kColumnNames[col];
      for (std::int32_t n : {c.finished, c.won, c.lost, c.streak, c.longestWinning,
                             c.longestLosing, c.givenUp}) {
        out += ' ' + std::to_string(n);
      }
      out += '\n';
    }
  }
  return out;
}

std::variant<PlayerRecord, std::string> DecodePlayerRecord(const std::uint8_t* data,
                                                           std::size_t size) {
  if (size > kPlayerRecordMaxSize) return std::string("longer than 64 KiB");
  PlayerRecord record;
  // Marks the columns already read. The record alone cannot tell a line of zeros from a missing
  // one.
  std::map<std::string, std::array<bool, kRecordColumns>> seen;
  std::size_t at = 0;
  int lineNumber = 0;
  while (at < size) {
    std::size_t end = at;
    while (end < size && data[end] != '\n') ++end;
    std::string line(reinterpret_cast<const char*>(data) + at, end - at);
    at = end + 1;
    ++lineNumber;
    // The CR must go before the byte check below, which would refuse it as a control character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    for (char c : line) {
      const auto u = static_cast<unsigned char>(c);
      // Runs before comments are skipped, so a stray byte in a comment also refuses the file.
      if (u >= 0x7f || (u < 0x20 && c != '\t')) return where + "a byte that is not plain text";
    }
    if (lineNumber == 1) {
      if (line != kHeader) return where + "not \"" + kHeader + "\"";
      continue;
    }
    if (!line.empty() && line[0] == '#') {
      const std::vector<std::string> f = Fields(line);
      if (f.size() < 2 || f[0] != "#" || f[1] != "counted") continue;
      for (std::size_t i = 2; i < f.size(); ++i) {
        // A malformed name is skipped rather than refusing the file, and noting drops repeats and
        // the oldest beyond the limit.
        if (IsMatchId(f[i])) NoteCountedMatch(record, f[i]);
      }
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f.size() != kFieldCount) return where + "not nine fields";
    if (!IsOpponentKey(f[0])) return where + "no opponent";
    const auto name = std::find(std::begin(kColumnNames), std::end(kColumnNames), f[1]);
    if (name == std::end(kColumnNames)) return where + "no target";
    const auto column = static_cast<std::size_t>(name - std::begin(kColumnNames));
    std::array<std::int32_t, 7> n{};
    for (std::size_t i = 0; i < n.size(); ++i) {
      // Of the seven numbers only the fourth, the streak, may be negative.
      const std::optional<std::int32_t> v = Number(f[i + 2], i == 3);
      if (!v) return where + "\"" + f[i + 2] + "\" is not a count";
      n[i] = *v;
    }
    const RecordCounts counts{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
    const std::string wrong = Contradiction(counts);
    if (!wrong.empty()) return where + wrong;
    bool& before = seen[f[0]][column];
    if (before) return where + "a second line for " + f[0] + " " + f[1];
    before = true;
    record.opponents[f[0]][column] = counts;
  }
  // No bytes means the loop never ran, so the header was never checked.
  if (lineNumber == 0) return std::string("empty");
  return record;
}

}  // namespace quonder
