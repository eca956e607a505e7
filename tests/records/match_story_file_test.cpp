/*
 * Tests the text form of a match story: that stories survive the trip through EncodeMatchStory and
 * DecodeMatchStory, and that malformed text is refused as a whole. Long stories come from recorded
 * play and are compared entry by entry through Fields. Sample gives a short one whose exact text
 * is pinned, and Replaced then spoils single places in it for the refusal cases, so a change of
 * format has to be carried into both.
 */
#include "records/match_story_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/seat_view.h"

namespace quonder {
namespace {

// Every field an entry holds, the view's piles and plays up to their counts.
std::vector<std::int64_t> Fields(const StoryEntry& e) {
  std::vector<std::int64_t> f{static_cast<int>(e.kind), e.roundNumber, e.computerTotal, e.playerTotal, e.side,
                              e.card, e.slot, e.took, e.kvip};
  // Only the player's card entries carry a view in the text, so the view is left out of the
  // comparison for the rest.
  if (e.kind != StoryEntry::Kind::Card || e.side != kPlayer) return f;
  const SeatView& v = e.seen;
  f.push_back(v.side);
  for (CardNumber c : v.hand) f.push_back(c);
  for (bool b : v.otherHolds) f.push_back(b);
  // The count goes in before the cards, so piles split differently cannot flatten to the same
  // list, and cells past the count are ignored.
  auto pile = [&f](const Pile& p, int n) {
    f.push_back(n);
    for (int i = 0; i < n; ++i) f.push_back(p[static_cast<std::size_t>(i)]);
  };
  pile(v.tableCards, v.tableCount);
  pile(v.computerTaken, v.computerTakenCount);
  pile(v.playerTaken, v.playerTakenCount);
  for (std::int32_t n : {v.stockCount, v.computerKvips, v.playerKvips, v.computerRoundPoints, v.playerRoundPoints,
                         v.computerTotal, v.playerTotal, v.targetPoints, v.roundNumber, v.turn, v.lastTaker})
    f.push_back(n);
  f.push_back(v.plays.count);
  for (int i = 0; i < v.plays.count; ++i) {
    const PlaySeen& p = v.plays.plays[static_cast<std::size_t>(i)];
    for (int n : {p.side, p.card, p.slot, p.tableBefore, p.covered, p.took}) f.push_back(n);
  }
  return f;
}

void ExpectSameStory(const MatchStory& a, const MatchStory& b) {
  EXPECT_EQ(a.targetPoints, b.targetPoints);
  EXPECT_EQ(a.fromStart, b.fromStart);
  EXPECT_EQ(a.againstStandard, b.againstStandard);
  // Guards the indexing of b.entries below; a failure here leaves this function only, and the
  // calling test goes on.
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    EXPECT_EQ(Fields(a.entries[i]), Fields(b.entries[i])) << "entry " << i;
}

int StandardSlot(const SeatView& v) { return StandardChoiceFor(v).slot; }

TEST(MatchStoryFile, RecordedMatchesComeBackAsTheyWere) {
  for (const bool fromStart : {true, false}) {
    MatchStory story = PlayRecordedMatch(201, fromStart ? 3 : 4, StandardSlot, StandardSlot, fromStart);
    story.fromStart = fromStart;
    ASSERT_GT(PlayerCardCount(story), 100);
    const std::string bytes = EncodeMatchStory(story);
    // rfind from position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(bytes.rfind("Quonder match story 1\ntarget 201 start ", 0), 0u);
    EXPECT_LE(bytes.size(), kMatchStoryMaxSize);
    const std::optional<MatchStory> back = DecodeMatchStory(bytes);
    ASSERT_TRUE(back);
    ExpectSameStory(story, *back);
    // Writing the story again must give the same bytes, a check that does not depend on what
    // Fields covers.
    EXPECT_EQ(EncodeMatchStory(*back), bytes);
  }
  // A story with no entries yet: a match just begun.
  MatchStory empty;
  empty.targetPoints = 101;
  const std::optional<MatchStory> back = DecodeMatchStory(EncodeMatchStory(empty));
  ASSERT_TRUE(back);
  ExpectSameStory(empty, *back);
}

// A small story with an entry of each kind, as text to spoil line by line.
std::string Sample() {
  MatchStory story;
  story.targetPoints = 101;
  StoryEntry deal;
  deal.kind = StoryEntry::Kind::Deal;
  deal.roundNumber = 1;
  StoryEntry mine = deal;
  mine.kind = StoryEntry::Kind::Card;
  mine.side = kPlayer;
  mine.card = 20;
  mine.slot = 2;
  // Slot 2 holds card 20, in step with the card and slot of the entry; the empty slot's kNoCard is
  // written as -1.
  mine.seen.hand = {1, 2, 20, kNoCard};
  mine.seen.otherHolds = {true, true, true, false};
  mine.seen.tableCards[0] = 7;
  mine.seen.tableCount = 1;
  mine.seen.stockCount = 40;
  mine.seen.targetPoints = 101;
  mine.seen.roundNumber = 1;
  mine.seen.turn = kPlayer;
  PlaySeen play;
  play.side = kComputer;
  play.card = 30;
  play.slot = 3;
  play.tableBefore = 4;
  play.covered = 7;
  mine.seen.plays.Add(play);
  StoryEntry theirs = deal;
  theirs.kind = StoryEntry::Kind::Card;
  theirs.side = kComputer;
  theirs.card = 21;
  theirs.slot = 0;
  theirs.took = 3;
  StoryEntry end = deal;
  end.kind = StoryEntry::Kind::RoundEnd;
  end.computerTotal = 14;
  end.playerTotal = 11;
  story.entries = {deal, mine, theirs, end};
  return EncodeMatchStory(story);
}

TEST(MatchStoryFile, SampleReadsAsWritten) {
  // The P line gives round, both totals, card, slot, took and kvip, then the view: four hand
  // cards, four flags, three piles led by their counts (1 7, 0, 0), eleven numbers from stockCount
  // 40 to lastTaker 0, and one play led by its count. Neither the entry's nor the view's side is
  // written there, so the reader has to supply both.
  EXPECT_EQ(Sample(),
            "Quonder match story 1\n"
            "target 101 start 1 standard 1 entries 4\n"
            "D 1 0 0\n"
            "P 1 0 0 20 2 0 0 1 2 20 -1 1 1 1 0 1 7 0 0 40 0 0 0 0 0 0 101 1 2 0 1 1 30 3 4 7 0\n"
            "C 1 0 0 1 21 0 3 0\n"
            "E 1 14 11\n");
  ASSERT_TRUE(DecodeMatchStory(Sample()));
}

// Changes the first match only. EXPECT is used since ASSERT cannot leave a function that returns a
// value; a pattern that is no longer found fails the test instead of passing unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(MatchStoryFile, RefusesAnythingMalformed) {
  const std::string good = Sample();
  // Numbers have one accepted spelling, so 014, +14 and -0 fail, and 2147483648 is one past the
  // largest 32-bit value. With a table count of 2 the line reads as cards 7 and 0, then an empty
  // pile, then 40 as the next pile's count, for which too few numbers are left. The stray-byte row
  // passes a length of 8, as the literal would otherwise end at its zero byte.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another version", Replaced(good, "story 1", "story 2")},
      {"header alone", "Quonder match story 1\n"},
      {"count above the lines", Replaced(good, "entries 4", "entries 5")},
      {"count below the lines", Replaced(good, "entries 4", "entries 3")},
      {"count past the bound", Replaced(good, "entries 4", "entries 99999999")},
      {"count too long a number", Replaced(good, "entries 4", "entries 4000000000000")},
      {"last line unended", good.substr(0, good.size() - 1)},
      {"line ends in a return", Replaced(good, "D 1 0 0\n", "D 1 0 0\r\n")},
      {"unknown kind", Replaced(good, "D 1 0 0\n", "X 1 0 0\n")},
      {"number too many", Replaced(good, "D 1 0 0\n", "D 1 0 0 0\n")},
      {"number too few", Replaced(good, "E 1 14 11\n", "E 1 14\n")},
      {"two blanks", Replaced(good, "E 1 14 11\n", "E 1  14 11\n")},
      {"leading zero", Replaced(good, "E 1 14 11\n", "E 1 014 11\n")},
      {"plus sign", Replaced(good, "E 1 14 11\n", "E 1 +14 11\n")},
      {"minus zero", Replaced(good, "E 1 14 11\n", "E 1 -0 11\n")},
      {"total past 32 bits", Replaced(good, "E 1 14 11\n", "E 1 2147483648 11\n")},
      {"no card", Replaced(good, "C 1 0 0 1 21", "C 1 0 0 1 52")},
      {"computer's card from the player", Replaced(good, "C 1 0 0 1 21", "C 1 0 0 2 21")},
      {"slot past the hand", Replaced(good, "21 0 3 0\n", "21 4 3 0\n")},
      {"kvip neither 0 nor 1", Replaced(good, "21 0 3 0\n", "21 0 3 2\n")},
      {"hand card past the deck", Replaced(good, "P 1 0 0 20 2 0 0 1 2 20 -1", "P 1 0 0 20 2 0 0 1 2 20 -2")},
      {"table count above its cards", Replaced(good, "1 1 1 0 1 7 0 0 40", "1 1 1 0 2 7 0 0 40")},
      {"table count past the deck", Replaced(good, "1 1 1 0 1 7 0 0 40", "1 1 1 0 53 7 0 0 40")},
      {"view cut short", Replaced(good, " 1 30 3 4 7 0\n", "\n")},
      {"plays past a deal", Replaced(good, " 1 30 3 4 7 0\n", " 9 30 3 4 7 0\n")},
      {"a stray byte", Replaced(good, "D 1 0 0", std::string("D 1 0\0 0", 8))},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeMatchStory(c.bytes)) << c.name;
  EXPECT_FALSE(DecodeMatchStory(nullptr, 0));
  std::string huge = good;
  huge.resize(kMatchStoryMaxSize + 1, '\n');
  EXPECT_FALSE(DecodeMatchStory(huge)) << "past the longest story read";
}

}  // namespace
}  // namespace quonder
