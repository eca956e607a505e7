/*
 * Turns the high score table into its fixed-size file bytes and back, and enters finished matches
 * into it. Decoding starts from a default table and overwrites the records the file holds whole,
 * so a missing or short file still yields a full table. ApplyMatch then changes that table in
 * place, using an index from TargetIndex to find the target's four records, and encoding writes
 * the result out. The zeros of a default record matter to those comparisons, since they stand for
 * a record nobody has set yet.
 */
#include "records/high_scores.h"

#include <cstdint>
#include <limits>

#include "engine/rules.h"
#include "records/codepage.h"

namespace quonder {
namespace {

constexpr std::size_t kPlayerPointsAt = kNameFieldSize;
constexpr std::size_t kComputerPointsAt = kPlayerPointsAt + 4;
constexpr std::size_t kDifferenceAt = kComputerPointsAt + 4;
constexpr std::size_t kRoundsAt = kDifferenceAt + 4;
// These checks pin the file layout, so a change to a field size stops the build instead of making
// existing files unreadable.
static_assert(kPlayerPointsAt == 20 && kComputerPointsAt == 24 && kDifferenceAt == 28 && kRoundsAt == 32);
static_assert(kRoundsAt + 4 == kHighScoreRecordSize);
static_assert(kHighScoreFileSize == 432);

// Lowest byte first, whatever the byte order of the machine; going through unsigned keeps the
// shifts well defined for negative values.
void Put(std::uint8_t* out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

std::int32_t Get(const std::uint8_t* data) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  if (u <= 0x7FFFFFFFu) return static_cast<std::int32_t>(u);
  // The upper half is moved into range before the cast, so no conversion overflows: 0xFFFFFFFF
  // gives 0x7FFFFFFF - 0x7FFFFFFF - 1 = -1.
  return static_cast<std::int32_t>(u - 0x80000000u) - 0x7FFFFFFF - 1;
}

// Totals come from a loaded game and may be anything a file holds, so the
// margins are worked out in 64 bits and stored as near as 32 bits allow.
std::int32_t Clamped(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

}  // namespace

HighScoreTable DefaultHighScores() {
  HighScoreTable table;
  for (HighScoreRecord& record : table) record.name = EncodeNameField("Player");
  return table;
}

HighScoreBytes EncodeHighScores(const HighScoreTable& table) {
  HighScoreBytes out{};
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::uint8_t* at = out.data() + r * kHighScoreRecordSize;
    const HighScoreRecord& record = table[r];
    for (std::size_t i = 0; i < kNameFieldSize; ++i) at[i] = record.name[i];
    Put(at + kPlayerPointsAt, record.playerPoints);
    Put(at + kComputerPointsAt, record.computerPoints);
    Put(at + kDifferenceAt, record.difference);
    Put(at + kRoundsAt, record.rounds);
  }
  return out;
}

// Bytes past the twelfth record are ignored. With 100 bytes, two records are read (72 bytes) and
// the third, which needs 108, keeps its defaults.
HighScoreTable DecodeHighScores(const std::uint8_t* data, std::size_t size) {
  HighScoreTable table = DefaultHighScores();
  if (data == nullptr) return table;
  for (std::size_t r = 0; r < table.size(); ++r) {
    // A cut-off record is as good as a missing one.
    if ((r + 1) * kHighScoreRecordSize > size) break;
    const std::uint8_t* at = data + r * kHighScoreRecordSize;
    HighScoreRecord& record = table[r];
    for (std::size_t i = 0; i < kNameFieldSize; ++i) record.name[i] = at[i];
    record.playerPoints = Get(at + kPlayerPointsAt);
    record.computerPoints = Get(at + kComputerPointsAt);
    record.difference = Get(at + kDifferenceAt);
    record.rounds = Get(at + kRoundsAt);
  }
  return table;
}

// 0 marks a target without records; ApplyMatch turns it away, so such a match leaves the table
// alone.
int TargetIndex(std::int32_t chosenTarget) {
  switch (chosenTarget) {
    case 101: return 1;
    case 201: return 2;
    case 501: return 3;
    default: return 0;
  }
}

bool IsPossibleMatch(const MatchResult& match) {
  if (match.rounds < 1 || match.rounds > kMaxRounds) return false;
  const std::int64_t most = std::int64_t{kMostRoundPoints} * match.rounds;
  const auto possible = [most](std::int32_t total) { return total >= 0 && total <= most; };
  return possible(match.playerTotal) && possible(match.computerTotal);
}

std::array<bool, 4> ApplyMatch(HighScoreTable& table, int targetIndex, const MatchResult& match) {
  std::array<bool, 4> beaten{};
  if (targetIndex < 1 || targetIndex > 3 || !IsPossibleMatch(match)) return beaten;
  // Positive when the player won. A first match of 101 to 60 in 5 rounds has margin 41 and takes
  // Best, Shortest and Longest, but not Worst, as -41 is not above 0.
  const std::int64_t margin = std::int64_t{match.playerTotal} - match.computerTotal;
  const std::int64_t absMargin = margin < 0 ? -margin : margin;
  const NameField name = EncodeNameField(match.playerName);
  for (int k = 1; k <= 4; ++k) {
    HighScoreRecord& record = table[static_cast<std::size_t>((targetIndex - 1) * 4 + (k - 1))];
    bool takes = false;
    // Shortest and Longest keep the size of the margin whoever won; Best and Worst replace it with
    // their own signed one.
    std::int64_t difference = absMargin;
    // Every comparison is strict: equalling a record leaves it to its holder.
    switch (static_cast<ScoreKind>(k)) {
      case ScoreKind::Best:
        takes = margin > record.difference;
        difference = margin;
        break;
      case ScoreKind::Worst:
        takes = -margin > record.difference;
        difference = -margin;
        break;
      case ScoreKind::Shortest:
        // A fresh record holds 0 rounds, which no match could be shorter than.
        takes = match.rounds < record.rounds || record.rounds == 0;
        break;
      case ScoreKind::Longest:
        takes = match.rounds > record.rounds;
        break;
    }
    if (!takes) continue;
    beaten[static_cast<std::size_t>(k - 1)] = true;
    record.name = name;
    record.playerPoints = match.playerTotal;
    record.computerPoints = match.computerTotal;
    record.difference = Clamped(difference);
    record.rounds = match.rounds;
  }
  return beaten;
}

}  // namespace quonder
