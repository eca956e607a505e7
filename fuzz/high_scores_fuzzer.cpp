// Any bytes may sit in the high-score file, and a loaded game may bring any
// totals. Reading, updating and writing must hold up for all of them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "records/high_scores.h"

namespace {

// Traps rather than asserts, so a broken rule stops the run even in a build with NDEBUG set.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Builds the value lowest byte first, so an input means the same on any host. The copy keeps the
// bit pattern: four FF bytes give -1.
std::int32_t Int(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  std::int32_t v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  HighScoreTable table = DecodeHighScores(data, size);
  const HighScoreBytes bytes = EncodeHighScores(table);
  // A full-length file must come back byte for byte, whatever it holds. A shorter one need only
  // reach a form that the next check finds stable.
  if (size >= kHighScoreFileSize) Require(std::memcmp(bytes.data(), data, kHighScoreFileSize) == 0);
  Require(EncodeHighScores(DecodeHighScores(bytes.data(), bytes.size())) == bytes);

  // Bytes after the file make up a finished match: target, totals, rounds, name.
  constexpr std::size_t kMatchBytes = 16;
  if (size < kHighScoreFileSize + kMatchBytes) return 0;
  const std::uint8_t* m = data + kHighScoreFileSize;
  MatchResult match;
  match.playerTotal = Int(m + 4);
  match.computerTotal = Int(m + 8);
  match.rounds = Int(m + 12);
  match.playerName.assign(reinterpret_cast<const char*>(m + kMatchBytes), size - kHighScoreFileSize - kMatchBytes);
  const int chosen = TargetIndex(Int(m));
  // An index of 0 means the target has no table; its low byte then picks one, so the input still
  // tests an update: 7 gives 1 + 7 % 3 = 2.
  const int index = chosen != 0 ? chosen : 1 + m[0] % 3;
  const HighScoreTable before = table;
  const std::array<bool, 4> beaten = ApplyMatch(table, index, match);
  const HighScoreBytes was = EncodeHighScores(before);
  const HighScoreBytes now = EncodeHighScores(table);
  for (std::size_t r = 0; r < table.size(); ++r) {
    // Each target owns four records in a row: index 2 has records 4 to 7.
    const bool own = r / 4 == static_cast<std::size_t>(index - 1);
    const bool taken = own && beaten[r % 4];
    if (taken) {
      Require(table[r].rounds == match.rounds && table[r].playerPoints == match.playerTotal &&
              table[r].computerPoints == match.computerTotal);
    } else {
      // Compared in encoded form, so no stored byte of an unbeaten record may change.
      Require(std::memcmp(was.data() + r * kHighScoreRecordSize, now.data() + r * kHighScoreRecordSize,
                          kHighScoreRecordSize) == 0);
    }
  }
  Require(EncodeHighScores(DecodeHighScores(now.data(), now.size())) == now);
  return 0;
}
