/*
 * Follows a player's record from counting matches, through the text it is stored as, to reading
 * that text back or refusing it. CountMatch updates an opponent's row for the chosen target and
 * the row for all targets together. Encoding turns those rows and the names of counted matches
 * into text, and decoding answers with either a record or the reason for refusal. Much of the
 * checking runs over tables of cases, with expected rows given as seven counts in a fixed order.
 * AnyCardPlayed is tested here too, but it looks at a game state and needs no record.
 */
#include "records/player_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace quonder {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The length comes from the string and not from a closing NUL, so text with a NUL inside reaches
// the decoder whole.
std::variant<PlayerRecord, std::string> Decode(const std::string& text) {
  return DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

using Counts = RecordCounts;  // finished, won, lost, streak, longest won, longest lost, given up

TEST(PlayerRecord, MatchesCountInTheirTargetAndInAll) {
  using E = MatchEnding;
  // In the case across targets the matches are 101 won, 201 won, 101 won, 201 lost. Row 101 ends
  // on a streak of 2, row 201 goes 1 then -1, and the row for all goes 1, 2, 3, -1 and keeps 3 as
  // its longest. A match given up adds to the last count alone, so four matches with one given up
  // make three finished.
  const struct {
    const char* name;
    std::vector<std::pair<std::int32_t, E>> matches;  // chosen target, ending
    Counts at101, at201, all;
  } cases[] = {
      {"nothing yet", {}, {}, {}, {}},
      {"one win", {{101, E::Won}}, {1, 1, 0, 1, 1, 0, 0}, {}, {1, 1, 0, 1, 1, 0, 0}},
      {"a loss ends a winning streak",
       {{101, E::Won}, {101, E::Won}, {101, E::Lost}},
       {3, 2, 1, -1, 2, 1, 0}, {}, {3, 2, 1, -1, 2, 1, 0}},
      {"a win ends a losing streak, the longest stays",
       {{101, E::Lost}, {101, E::Lost}, {101, E::Lost}, {101, E::Won}},
       {4, 1, 3, 1, 1, 3, 0}, {}, {4, 1, 3, 1, 1, 3, 0}},
      {"giving up is no loss but ends the streak",
       {{101, E::Won}, {101, E::Won}, {101, E::GivenUp}, {101, E::Won}},
       {3, 3, 0, 1, 2, 0, 1}, {}, {3, 3, 0, 1, 2, 0, 1}},
      {"even totals at the last round: finished, neither won nor lost",
       {{101, E::Lost}, {101, E::Even}},
       {2, 0, 1, 0, 0, 1, 0}, {}, {2, 0, 1, 0, 0, 1, 0}},
      {"streaks run across targets only in all",
       {{101, E::Won}, {201, E::Won}, {101, E::Won}, {201, E::Lost}},
       {2, 2, 0, 2, 2, 0, 0}, {2, 1, 1, -1, 1, 1, 0}, {4, 3, 1, -1, 3, 1, 0}},
      {"an odd target counts in all alone",
       {{150, E::Won}, {0, E::GivenUp}},
       {}, {}, {1, 1, 0, 0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    PlayerRecord record;
    for (const auto& [target, ending] : c.matches) CountMatch(record, kStandardOpponent, target, ending);
    // Indexing makes an entry of zeros when no match was counted, which is what the first case
    // expects.
    const OpponentRecord got = record.opponents[kStandardOpponent];
    EXPECT_EQ(got[0], c.at101) << c.name;
    EXPECT_EQ(got[1], c.at201) << c.name;
    // No case plays to 501, so its row must stay at zero; a match filed under the wrong target
    // would show here.
    EXPECT_EQ(got[2], Counts{}) << c.name;
    EXPECT_EQ(got[3], c.all) << c.name;
  }
}

TEST(PlayerRecord, OpponentsAreCountedApartAndCountsStopAtTheTop) {
  PlayerRecord record;
  CountMatch(record, kStandardOpponent, 101, MatchEnding::Won);
  CountMatch(record, kStrongOpponent, 101, MatchEnding::Lost);
  EXPECT_EQ(record.opponents[kStandardOpponent][0], (Counts{1, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(record.opponents[kStrongOpponent][0], (Counts{1, 0, 1, -1, 0, 1, 0}));

  // One more win would overflow four of these counts, so each has to stay where it is.
  record.opponents[kStandardOpponent][0] = {kMax, kMax, 0, kMax, kMax, 0, kMax};
  CountMatch(record, kStandardOpponent, 101, MatchEnding::Won);
  EXPECT_EQ(record.opponents[kStandardOpponent][0], (Counts{kMax, kMax, 0, kMax, kMax, 0, kMax}));
  // A losing streak stops at -kMax, one above the lowest 32-bit value, so its length still fits
  // and equals the longest loss.
  record.opponents[kStandardOpponent][0] = {kMax, 0, kMax, -kMax, 0, kMax, 0};
  CountMatch(record, kStandardOpponent, 101, MatchEnding::Lost);
  EXPECT_EQ(record.opponents[kStandardOpponent][0], (Counts{kMax, 0, kMax, -kMax, 0, kMax, 0}));
  // Won and lost never pass the finished matches, which stopped counting.
  record.opponents[kStandardOpponent][0] = {kMax, kMax - 5, 5, 2, 3, 1, 0};
  CountMatch(record, kStandardOpponent, 101, MatchEnding::Won);
  CountMatch(record, kStandardOpponent, 101, MatchEnding::GivenUp);
  EXPECT_EQ(record.opponents[kStandardOpponent][0], (Counts{kMax, kMax - 5, 5, 0, 3, 1, 1}));
  const std::string text = EncodePlayerRecord(record);
  // The decoder refuses a row with more won and lost than finished, so reading this back shows
  // that a full record can still be loaded.
  EXPECT_TRUE(std::holds_alternative<PlayerRecord>(
      DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

TEST(PlayerRecord, WinRateIsRoundedAndAbsentWithoutFinishedMatches) {
  // Halves round up: 1 of 8 is 12.5 and gives 13, 1 of 200 is 0.5 and gives 1, while 1 of 201
  // falls just short and gives 0. With kMax wins, a hundredfold product no longer fits 32 bits.
  // One loss in kMax matches still shows as 100, so 100 does not prove that every match was won.
  const struct {
    std::int32_t finished, won;
    int percent;
  } cases[] = {{0, 0, -1}, {3, 2, 67}, {3, 1, 33}, {8, 1, 13}, {200, 1, 1}, {201, 1, 0},
               {kMax, kMax, 100}, {kMax, kMax - 1, 100}, {kMax, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(WinRatePercent({c.finished, c.won, 0, 0, 0, 0, 0}), c.percent)
        << c.won << " of " << c.finished;
  }
}

TEST(PlayerRecord, RoundTripAsDocumented) {
  // The entries go in as strong, friend_2, standard, but the text does not follow that order. Rows
  // are not compared with one another either: strong has five matches at 201 and none in all, and
  // still reads back.
  PlayerRecord record;
  record.opponents[kStrongOpponent][1] = {5, 1, 4, -3, 1, 3, 2};
  record.opponents["friend_2"][3] = {0, 0, 0, 0, 0, 0, 9};
  record.opponents[kStandardOpponent][0] = {12, 7, 5, 2, 4, 3, 1};
  record.opponents[kStandardOpponent][3] = {kMax, kMax - 5, 5, -2, 1, 2, kMax};
  const std::string text = EncodePlayerRecord(record);
  EXPECT_EQ(text,
            "Quonder record 1\n"
            "# opponent target finished won lost streak longest-won longest-lost given-up\n"
            "standard 101 12 7 5 2 4 3 1\n"
            "standard 201 0 0 0 0 0 0 0\n"
            "standard 501 0 0 0 0 0 0 0\n"
            "standard all 2147483647 2147483642 5 -2 1 2 2147483647\n"
            "friend_2 101 0 0 0 0 0 0 0\n"
            "friend_2 201 0 0 0 0 0 0 0\n"
            "friend_2 501 0 0 0 0 0 0 0\n"
            "friend_2 all 0 0 0 0 0 0 9\n"
            "strong 101 0 0 0 0 0 0 0\n"
            "strong 201 5 1 4 -3 1 3 2\n"
            "strong 501 0 0 0 0 0 0 0\n"
            "strong all 0 0 0 0 0 0 0\n");
  const auto back = Decode(text);
  // std::get would throw if a record were held, but the message is evaluated only when the check
  // fails, and then the variant holds the reason.
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(back)) << std::get<std::string>(back);
  EXPECT_EQ(std::get<PlayerRecord>(back), record);
  // Even an empty record writes its header, without which the decoder would refuse the text.
  EXPECT_EQ(EncodePlayerRecord(PlayerRecord{}),
            "Quonder record 1\n"
            "# opponent target finished won lost streak longest-won longest-lost given-up\n");
}

TEST(PlayerRecord, HandEditedButSoundFilesAreRead) {
  const std::string header = "Quonder record 1\n";
  // A target without a line reads as zeros, as in the last case. The row with four given up and
  // one finished is sound, because matches given up are not among the finished ones.
  const struct {
    const char* name;
    std::string text;
    Counts standard101;
  } cases[] = {
      {"header alone, no newline", "Quonder record 1", {}},
      {"CRLF endings", "Quonder record 1\r\nstandard 101 3 2 1 1 1 1 0\r\n", {3, 2, 1, 1, 1, 1, 0}},
      {"comments, blank lines, tabs and runs of blanks",
       header + "\n# mine\n  \nstandard\t101  3 2 1 1 1 1 0 \n", {3, 2, 1, 1, 1, 1, 0}},
      {"last line without newline", header + "standard 101 1 0 1 -1 0 1 4", {1, 0, 1, -1, 0, 1, 4}},
      {"only another target", header + "standard 501 1 1 0 1 1 0 0", {}},
  };
  for (const auto& c : cases) {
    const auto got = Decode(c.text);
    ASSERT_TRUE(std::holds_alternative<PlayerRecord>(got)) << c.name << ": " << std::get<std::string>(got);
    // A copy that is not const, because indexing may have to add the opponent, as it does for the
    // header alone.
    PlayerRecord record = std::get<PlayerRecord>(got);
    EXPECT_EQ(record.opponents[kStandardOpponent][0], c.standard101) << c.name;
  }
}

TEST(PlayerRecord, DamagedFilesAreRefused) {
  const std::string header = "Quonder record 1\n";
  // A sound row, with 2 won and 1 lost making 3 finished, so a case built from it fails for its
  // one change.
  const std::string line = "standard 101 3 2 1 1 1 1 0\n";
  // The value in the eleven-digit case is only 1, so it is the length that gets it refused. The
  // NUL case passes its length, 28, because a string built from the bare literal would end at the
  // NUL. The last case is one long comment line that exceeds the limit by the 17 bytes of the
  // header, so only its size is wrong.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no header", line},
      {"another version", "Quonder record 2\n" + line},
      {"header in lower case", "quonder record 1\n"},
      {"eight fields", header + "standard 101 3 2 1 1 1 1\n"},
      {"ten fields", header + "standard 101 3 2 1 1 1 1 0 0\n"},
      {"unknown target", header + "standard 301 3 2 1 1 1 1 0\n"},
      {"upper-case opponent", header + "Standard 101 3 2 1 1 1 1 0\n"},
      {"opponent too long", header + std::string(33, 'a') + " 101 0 0 0 0 0 0 0\n"},
      {"negative count", header + "standard 101 -3 0 0 0 0 0 0\n"},
      {"plus sign", header + "standard 101 +3 0 0 0 0 0 0\n"},
      {"not a number", header + "standard 101 3 two 1 1 1 1 0\n"},
      {"past 32 bits", header + "standard 101 2147483648 0 0 0 0 0 0\n"},
      {"eleven digits", header + "standard 101 00000000001 0 0 0 0 0 0\n"},
      {"lone minus", header + "standard 101 3 2 1 - 1 1 0\n"},
      {"more won and lost than finished", header + "standard 101 2 2 1 1 1 1 0\n"},
      {"longest win above the wins", header + "standard 101 3 1 2 1 2 1 0\n"},
      {"longest loss above the losses", header + "standard 101 3 2 1 1 1 2 0\n"},
      {"current win above the longest", header + "standard 101 3 3 0 3 2 0 0\n"},
      {"current loss above the longest", header + "standard 101 3 0 3 -3 0 2 0\n"},
      {"a line twice", header + line + line},
      {"a NUL byte", header + std::string("standard 101 3 2 1 1 1 1 0\0\n", 28)},
      {"a byte outside ASCII", header + "standard 101 3 2 1 1 1 1 0 \xC3\xA9\n"},
      {"too long", header + std::string(kPlayerRecordMaxSize, '#')},
  };
  for (const auto& c : cases) {
    const auto got = Decode(c.text);
    EXPECT_TRUE(std::holds_alternative<std::string>(got)) << c.name;
    // A text accepted by mistake gives a null pointer here, so the failure is reported once and
    // the remaining cases still run.
    if (auto* why = std::get_if<std::string>(&got)) {
      EXPECT_FALSE(why->empty()) << c.name;
    }
  }
}

TEST(PlayerRecord, ACardIsPlayedOnceTheFirstDealIsBroken) {
  GameState dealt;
  dealt.roundNumber = 1;
  // 52 cards less two hands of four and four on the table leave 40.
  dealt.stockCount = 40;
  dealt.computerHand = {0, 1, 2, 3};
  dealt.playerHand = {4, 5, 6, 7};
  GameState played = dealt;
  played.playerHand[2] = kNoCard;
  GameState answered = played;
  answered.computerHand[0] = kNoCard;
  GameState redealt = dealt;
  // Both hands are full again, but 40 - 8 = 32 shows that an earlier deal was played out.
  redealt.stockCount = 32;
  GameState secondRound = dealt;
  // Hands and stock look just like the first deal; only the round number tells that cards were
  // played before.
  secondRound.roundNumber = 2;
  const std::pair<const GameState*, bool> cases[] = {
      {&dealt, false}, {&played, true}, {&answered, true}, {&redealt, true}, {&secondRound, true}};
  for (const auto& [state, expected] : cases) EXPECT_EQ(AnyCardPlayed(*state), expected);
}

}  // namespace
}  // namespace quonder

namespace quonder {
namespace {

TEST(PlayerRecord, CountedMatchesRideOnACommentAndTheLastOnesAreKept) {
  PlayerRecord record;
  CountMatch(record, kStandardOpponent, 101, MatchEnding::Won);
  // Counting a match does not record its name; this separate call does, and WasCounted looks the
  // name up later.
  NoteCountedMatch(record, "00000000000000aa");
  NoteCountedMatch(record, "00000000000000aa");
  NoteCountedMatch(record, "");
  EXPECT_EQ(record.countedMatches, std::vector<std::string>{"00000000000000aa"}) << "once, and never empty";
  const std::string text = EncodePlayerRecord(record);
  EXPECT_NE(text.find("\n# counted 00000000000000aa\n"), std::string::npos) << text;
  const auto back = DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(back));
  EXPECT_EQ(std::get<PlayerRecord>(back), record);
  EXPECT_TRUE(WasCounted(std::get<PlayerRecord>(back), "00000000000000aa"));
  EXPECT_FALSE(WasCounted(std::get<PlayerRecord>(back), "00000000000000ab"));

  // A hand-edited line keeps only what reads as a match's name; the oldest
  // names go first.
  for (int n = 0; n < 40; ++n) {
    // Sixteen digits and the closing NUL.
    char id[17];
    std::snprintf(id, sizeof id, "%016x", n);
    NoteCountedMatch(record, id);
  }
  // The first name and the forty new ones make 41. The front is now number 8, so 8 to 39 remain,
  // 32 names, and "aa" and 0 to 7 have gone.
  ASSERT_EQ(record.countedMatches.size(), kCountedMatchesKept);
  EXPECT_EQ(record.countedMatches.front(), "0000000000000008");
  EXPECT_FALSE(WasCounted(record, "00000000000000aa"));
  // XYZ is dropped without costing its neighbours or the file, extra blanks do no harm, and "#
  // other" stays an ordinary comment.
  const std::string edited = "Quonder record 1\n#   counted  0000000000000001 XYZ 0000000000000002\n# other\n";
  const auto read = DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(edited.data()), edited.size());
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(read));
  EXPECT_EQ(std::get<PlayerRecord>(read).countedMatches,
            (std::vector<std::string>{"0000000000000001", "0000000000000002"}));
}

}  // namespace
}  // namespace quonder
