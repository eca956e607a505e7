/*
 * Exercises the high-score table: which of a target's four records a match takes, what a taken
 * record holds, which matches are turned away, and how the table is laid out as bytes. Tests start
 * from DefaultHighScores, may plant records at places given by Index, and let ApplyMatch change
 * the table in place. EncodeHighScores doubles as the means of comparison, so a change in a stored
 * field shows.
 */
#include "records/high_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/codepage.h"

namespace quonder {
namespace {

// Targets count from 1 and each owns four neighbouring records, so target 2 has places 4 to 7.
// Target 0 must not be passed: the result would be negative and wrap to a huge size_t.
constexpr std::size_t Index(int target, ScoreKind kind) {
  return static_cast<std::size_t>((target - 1) * 4 + (static_cast<int>(kind) - 1));
}

HighScoreRecord Stored(std::int32_t player, std::int32_t computer, std::int32_t difference, std::int32_t rounds) {
  return {EncodeNameField("Holder"), player, computer, difference, rounds};
}

TEST(HighScores, TheFourKindsTakeWhatTheyBeat) {
  using B = std::array<bool, 4>;  // Best, Worst, Shortest, Longest
  const HighScoreRecord blank = DefaultHighScores()[0];
  // Only a strictly better value takes a record. With 40 stored, 120 - 80 = 40 leaves Best alone
  // and 121 - 80 = 41 takes it; 5 rounds against a stored 5 take neither Shortest nor Longest. In
  // the last row 60 rounds still take Shortest, because a stored 0 counts as empty there, while
  // the 70 in Longest stays.
  const struct {
    const char* name;
    HighScoreRecord best, worst, shortest, longest;
    MatchResult match;
    B beaten;
  } cases[] = {
      {"first win", blank, blank, blank, blank, {"Ana", 120, 80, 5}, {true, false, true, true}},
      {"first loss", blank, blank, blank, blank, {"Ana", 60, 104, 5}, {false, true, true, true}},
      {"win by the stored margin", Stored(140, 100, 40, 6), blank, blank, blank, {"Ana", 120, 80, 5},
       {false, false, true, true}},
      {"win by one more", Stored(140, 100, 40, 6), blank, blank, blank, {"Ana", 121, 80, 5},
       {true, false, true, true}},
      {"loss by the stored margin", blank, Stored(60, 104, 44, 6), blank, blank, {"Ana", 60, 104, 5},
       {false, false, true, true}},
      {"as many rounds as stored", blank, blank, Stored(110, 70, 40, 5), Stored(110, 70, 40, 5),
       {"Ana", 120, 80, 5}, {true, false, false, false}},
      {"shorter and not longer", blank, blank, Stored(110, 70, 40, 6), Stored(110, 70, 40, 9),
       {"Ana", 120, 80, 5}, {true, false, true, false}},
      {"a stored 0 rounds is always beaten", Stored(500, 0, 500, 0), blank, Stored(500, 0, 500, 0),
       Stored(500, 0, 500, 70), {"Ana", 120, 80, 60}, {false, false, true, false}},
  };
  for (const auto& c : cases) {
    HighScoreTable table = DefaultHighScores();
    table[Index(2, ScoreKind::Best)] = c.best;
    table[Index(2, ScoreKind::Worst)] = c.worst;
    table[Index(2, ScoreKind::Shortest)] = c.shortest;
    table[Index(2, ScoreKind::Longest)] = c.longest;
    const HighScoreTable before = table;
    EXPECT_EQ(ApplyMatch(table, 2, c.match), c.beaten) << c.name;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const bool own = i >= Index(2, ScoreKind::Best) && i <= Index(2, ScoreKind::Longest);
      // The && keeps the subtraction from running for places below 4, where it would wrap and
      // index far outside beaten.
      const bool taken = own && c.beaten[i - Index(2, ScoreKind::Best)];
      if (!taken) {
        EXPECT_EQ(EncodeHighScores({table[i]}), EncodeHighScores({before[i]})) << c.name << " record " << i;
      }
    }
  }
}

TEST(HighScores, ATakenRecordHoldsTheMatch) {
  HighScoreTable table = DefaultHighScores();
  // 104 - 130 is a loss by 26, so every kind but Best is taken. The name is cut at 20 code page
  // bytes, one for each letter here, which ends it after Novog.
  ApplyMatch(table, 1, {"Đorđe Čačić od Novog Sada", 104, 130, 7});
  for (const ScoreKind kind : {ScoreKind::Worst, ScoreKind::Shortest, ScoreKind::Longest}) {
    const HighScoreRecord& r = table[Index(1, kind)];
    EXPECT_EQ(DecodeNameField(r.name), "Đorđe Čačić od Novog");
    EXPECT_EQ(r.playerPoints, 104);
    EXPECT_EQ(r.computerPoints, 130);
    EXPECT_EQ(r.difference, 26);  // the margin as a positive number
    EXPECT_EQ(r.rounds, 7);
  }
  EXPECT_EQ(DecodeNameField(table[Index(1, ScoreKind::Best)].name), "Player");

  // 12 rounds beat the 7 in Longest, whose difference turns from 26 to 200: the whole record is
  // replaced, not just its rounds.
  ApplyMatch(table, 1, {"Ana", 300, 100, 12});
  EXPECT_EQ(table[Index(1, ScoreKind::Best)].difference, 200);
  EXPECT_EQ(table[Index(1, ScoreKind::Longest)].difference, 200);
}

// Only a match the game could have played is filed: 1 to 100 rounds, and
// each total between 0 and 285 points a round. An edited saved game that
// wins at once with a huge total, or in round -2147483648, takes nothing.
TEST(HighScores, AnImpossibleMatchTakesNothing) {
  // The limit grows with the rounds: two rounds allow 2 * 285 = 570 points, so 571 is refused,
  // while 28500 is just allowed in a hundred.
  const struct {
    const char* name;
    MatchResult match;
    bool filed;
  } cases[] = {
      {"ordinary win", {"X", 120, 80, 5}, true},
      {"all a round can score", {"X", 285, 0, 1}, true},
      {"all a hundred rounds can score", {"X", 28500, 27000, 100}, true},
      {"one point more than a round can score", {"X", 286, 0, 1}, false},
      {"computer beyond its rounds", {"X", 10, 571, 2}, false},
      {"largest totals", {"X", 2147483647, -2147483647 - 1, 1}, false},
      {"negative total", {"X", 120, -1, 5}, false},
      {"round 0", {"X", 120, 80, 0}, false},
      {"round 101", {"X", 120, 80, 101}, false},
      {"lowest round number", {"X", 120, 80, -2147483647 - 1}, false},
      {"highest round number", {"X", 120, 80, 2147483647}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPossibleMatch(c.match), c.filed) << c.name;
    // Target 0 takes nothing even from a possible match. For the others the table is fresh, so a
    // possible match takes at least Shortest and Longest, which is why any must equal filed.
    for (const int target : {0, 1, 3}) {
      HighScoreTable table = DefaultHighScores();
      const HighScoreBytes before = EncodeHighScores(table);
      const std::array<bool, 4> beaten = ApplyMatch(table, target, c.match);
      const bool any = beaten[0] || beaten[1] || beaten[2] || beaten[3];
      EXPECT_EQ(any, c.filed && target != 0) << c.name << ", target " << target;
      if (!any) {
        EXPECT_EQ(EncodeHighScores(table), before) << c.name << ", target " << target;
      }
    }
  }
}

TEST(HighScores, TargetIndexComesFromTheChosenTarget) {
  const struct {
    std::int32_t chosen;
    int index;
  } cases[] = {{101, 1}, {201, 2}, {501, 3}, {0, 0}, {301, 0}, {-101, 0}, {100, 0}};
  for (const auto& c : cases) EXPECT_EQ(TargetIndex(c.chosen), c.index) << c.chosen;
}

TEST(HighScores, TheFileHoldsTwelve36ByteRecords) {
  const HighScoreBytes fresh = EncodeHighScores(DefaultHighScores());
  for (std::size_t r = 0; r < 12; ++r) {
    const std::string name(fresh.begin() + static_cast<std::ptrdiff_t>(r * 36),
                           fresh.begin() + static_cast<std::ptrdiff_t>(r * 36 + 20));
    EXPECT_EQ(name, "Player              ");
    for (std::size_t i = r * 36 + 20; i < r * 36 + 36; ++i) EXPECT_EQ(fresh[i], 0);
  }

  HighScoreTable table = DefaultHighScores();
  // Numbers are stored low byte first, after the 20 name bytes: player points fill bytes 200 to
  // 203, computer points 204 to 207, the difference starts at 208 and the rounds at 212. 300 is 1
  // * 256 + 44, so byte 212 holds 44 and byte 213 holds 1.
  table[5] = {EncodeNameField("Šime"), 0x01020304, -1, 7, 300};
  const HighScoreBytes bytes = EncodeHighScores(table);
  EXPECT_EQ(bytes[180], 0x8A);  // record 6 begins at 5 * 36
  EXPECT_EQ(bytes[200], 0x04);
  EXPECT_EQ(bytes[203], 0x01);
  EXPECT_EQ(bytes[204], 0xFF);
  EXPECT_EQ(bytes[207], 0xFF);
  EXPECT_EQ(bytes[208], 7);
  EXPECT_EQ(bytes[212], 300 % 256);
  EXPECT_EQ(bytes[213], 1);
  EXPECT_EQ(EncodeHighScores(DecodeHighScores(bytes.data(), bytes.size())), bytes);
}

TEST(HighScores, MissingRecordsOfAShortFileReadAsDefaults) {
  HighScoreTable table = DefaultHighScores();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Rounds run from 1 to 12 and names from R0 to R11, so no record can be mistaken for a default
    // one, which has 0 rounds and the name Player.
    table[i] = {EncodeNameField("R" + std::to_string(i)), 1, 2, 3, static_cast<std::int32_t>(i) + 1};
  }
  const HighScoreBytes full = EncodeHighScores(table);
  const HighScoreTable defaults = DefaultHighScores();
  // A record counts only when all its 36 bytes are there: 100 bytes give two records and drop 28
  // bytes, 431 give eleven.
  for (const std::size_t size : {std::size_t{0}, std::size_t{35}, std::size_t{36}, std::size_t{100},
                                 std::size_t{431}, std::size_t{432}}) {
    const HighScoreTable read = DecodeHighScores(full.data(), size);
    for (std::size_t i = 0; i < read.size(); ++i) {
      const bool whole = (i + 1) * 36 <= size;
      EXPECT_EQ(read[i].rounds, whole ? table[i].rounds : defaults[i].rounds) << size << " " << i;
      EXPECT_EQ(read[i].name, whole ? table[i].name : defaults[i].name) << size << " " << i;
    }
  }
}

}  // namespace
}  // namespace quonder
