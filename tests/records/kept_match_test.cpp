/*
 * Pins down the stored form of a kept match: a saved-game record, then text lines for the
 * opponent, the match id, the step and an uncounted ending. Matches from Sample go through
 * EncodeKeptMatch and back through Decode, while hand-written tails behind a bare record show what
 * the reader makes of odd lines. A short record is refused outright; a line that is not understood
 * costs just its own field.
 */
#include "records/kept_match.h"

#include <gtest/gtest.h>

#include <string>

namespace quonder {
namespace {

// The length goes along with the pointer, so zero bytes inside the record do not end the input.
std::optional<KeptMatch> Decode(const std::string& bytes) {
  return DecodeKeptMatch(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

KeptMatch Sample() {
  KeptMatch kept;
  kept.record.roundNumber = 3;
  kept.record.playerTotal = 42;
  kept.opponent = "strong";
  kept.matchId = "5c1e0b7a93d2f604";
  kept.step = Step::RoundScored;
  return kept;
}

TEST(KeptMatch, TheRecordComesFirstAsASavedGameAndTheLinesAfterIt) {
  const KeptMatch kept = Sample();
  const std::string bytes = EncodeKeptMatch(kept);
  const SavedGameBytes record = EncodeSavedGame(kept.record);
  // Checked with ASSERT because the substr that starts at kSavedGameSize throws when that lies
  // past the end.
  ASSERT_GE(bytes.size(), kSavedGameSize);
  EXPECT_EQ(bytes.substr(0, kSavedGameSize), std::string(record.begin(), record.end()))
      << "Load reads a kept file as a saved game";
  EXPECT_EQ(bytes.substr(kSavedGameSize),
            "Quonder kept match 1\nopponent strong\nmatch 5c1e0b7a93d2f604\nround over\n");
  EXPECT_LE(bytes.size(), kKeptMatchMaxSize);
  const std::optional<KeptMatch> back = Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->opponent, "strong");
  EXPECT_EQ(back->matchId, "5c1e0b7a93d2f604");
  EXPECT_EQ(back->step, Step::RoundScored);
  EXPECT_EQ(back->record.playerTotal, 42);
}

TEST(KeptMatch, WhatTheLinesDoNotSayIsLeftOut) {
  const SavedGameBytes record = EncodeSavedGame(Sample().record);
  const std::string bare(record.begin(), record.end());
  // The header must match up to its line feed before a later line counts, so a missing one or one
  // ending in CR leaves the fields at their defaults. Ids need sixteen lower-case hex digits, so
  // the capital spelling and 12 are both passed over.
  const struct {
    const char* name;
    std::string tail;
    std::string opponent, matchId;
    Step step;
  } cases[] = {
      {"a record alone, as an earlier game kept it", "", "", "", Step::InPlay},
      {"a saved game with bytes of its own after the record", "opponent strong\n", "", "", Step::InPlay},
      {"unknown lines skipped", "Quonder kept match 1\nsomething new\nopponent standard\n", "standard", "", Step::InPlay},
      {"an unknown opponent", "Quonder kept match 1\nopponent friend\n", "", "", Step::InPlay},
      {"a name that is not sixteen hex digits", "Quonder kept match 1\nmatch 5C1E0B7A93D2F604\nmatch 12\n", "", "", Step::InPlay},
      {"a last line cut short", "Quonder kept match 1\nmatch 5c1e0b7a93d2f604\nround ov", "", "5c1e0b7a93d2f604", Step::InPlay},
      {"a round ending", "Quonder kept match 1\nround ending\n", "", "", Step::RoundEnding},
      {"CR before LF is no line of ours", "Quonder kept match 1\r\nround over\n", "", "", Step::InPlay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<KeptMatch> kept = Decode(bare + c.tail);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->opponent, c.opponent);
    EXPECT_EQ(kept->matchId, c.matchId);
    EXPECT_EQ(kept->step, c.step);
  }
  EXPECT_FALSE(Decode(bare.substr(0, kSavedGameSize - 1))) << "no whole record";
}

// A match whose count waits says how it ended; any other word says nothing.
TEST(KeptMatch, AnUncountedEndingIsReadBackAndNothingElse) {
  const SavedGameBytes record = EncodeSavedGame(Sample().record);
  const std::string bare(record.begin(), record.end());
  for (const std::string ending : {"won", "lost", "even", "given-up"}) {
    KeptMatch kept = Sample();
    kept.uncounted = ending;
    const std::optional<KeptMatch> back = Decode(EncodeKeptMatch(kept));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uncounted, ending);
  }
  // The record is whole, so the result is used without a check: the bad word alone is dropped.
  EXPECT_EQ(Decode(bare + "Quonder kept match 1\nuncounted maybe\n")->uncounted, "");
  EXPECT_EQ(Decode(bare + "uncounted won\n")->uncounted, "") << "a line before the header";
  // The writer holds to the known words as the reader does, and leaves the line out for another
  // one.
  KeptMatch plain = Sample();
  plain.uncounted = "maybe";
  EXPECT_EQ(EncodeKeptMatch(plain).find("uncounted"), std::string::npos);
}

}  // namespace
}  // namespace quonder
