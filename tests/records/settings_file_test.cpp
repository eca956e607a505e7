#include "records/settings_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quonder {
namespace {

std::string Lines(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
  return a + "\r\n" + b + "\r\n" + c + "\r\n" + d + "\r\n";
}

std::string Quoted(const std::string& delay, const std::string& back, const std::string& name = "Ana",
                   const std::string& language = "Srpski") {
  return Lines("\"" + delay + "\"", "\"" + back + "\"", "\"" + name + "\"", "\"" + language + "\"");
}

TEST(SettingsFile, ReadingTheFileGivesTheseSettings) {
  const struct {
    const char* name;
    std::optional<std::string> file;
    Settings expected;
  } cases[] = {
      {"missing file", std::nullopt, {0, 0, "", ""}},
      {"empty file", std::string(), {0, 0, "", ""}},
      {"as the game writes it", Quoted("50000", "54"), {50000, 54, "Ana", "Srpski"}},
      {"zeros and empty texts", Quoted("0", "0", "", ""), {0, 0, "", ""}},
      {"non-numeric delay", Quoted("fast", "60"), {0, 60, "Ana", "Srpski"}},
      {"number then text", Quoted("  42abc", "57x"), {42, 57, "Ana", "Srpski"}},
      {"plus sign", Quoted("+15", "55"), {15, 55, "Ana", "Srpski"}},
      {"three lines", std::string("\"100\"\r\n\"60\"\r\n\"Mika\"\r\n"), {0, 0, "Mika", ""}},
      {"two lines", std::string("\"100\"\r\n\"60\"\r\n"), {0, 0, "", ""}},
      // A quote inside a name comes back as an apostrophe.
      {"quotes inside the name", Quoted("1", "62", "Ana \"Bo\" X"), {1, 62, "Ana 'Bo' X", "Srpski"}},
      {"one quote only", Lines("\"1\"", "\"62\"", "Ana\"s", "\"Srpski\""), {1, 62, "Ana's", "Srpski"}},
      {"opening quote only", Lines("\"1\"", "\"62\"", "\"Ana", "\"Srpski"), {1, 62, "Ana", "Srpski"}},
      {"no quotes at all", Lines("750", "65", "Ana", "Engleski"), {750, 65, "Ana", "Engleski"}},
      {"text beside the quotes", Lines("x\"9\"y", "\"59\"", "\"Ana\",1", "\"Srpski\""), {9, 59, "Ana", "Srpski"}},
      {"half rounds to even below", Quoted("2.5", "54"), {2, 54, "Ana", "Srpski"}},
      {"half rounds to even above", Quoted("3.5", "54"), {4, 54, "Ana", "Srpski"}},
      {"more than half rounds up", Quoted("2.5001", "54.49"), {3, 54, "Ana", "Srpski"}},
      {"negative halves, out of range", Quoted("-2.5", "-3.5"), {0, 0, "Ana", "Srpski"}},
      {"largest numbers, out of range", Quoted("2147483647", "-2147483648"), {0, 0, "Ana", "Srpski"}},
      // Only what the speed dialog and the card back chooser can set is
      // taken; anything else reads as 0, so the default takes its place.
      {"slowest delay and last back", Quoted("5000000", "65"), {5000000, 65, "Ana", "Srpski"}},
      {"first back", Quoted("0", "54"), {0, 54, "Ana", "Srpski"}},
      {"delay slower than the dialog offers", Quoted("5000001", "55"), {0, 55, "Ana", "Srpski"}},
      {"negative delay", Quoted("-1", "55"), {0, 55, "Ana", "Srpski"}},
      {"back below the designs", Quoted("100", "53"), {100, 0, "Ana", "Srpski"}},
      {"back above the designs", Quoted("100", "99"), {100, 0, "Ana", "Srpski"}},
      {"delay overflows", Quoted("2147483648", "54"), {0, 0, "Ana", "Srpski"}},
      // The delay is set before the card back is read, and stays.
      {"card back overflows", Quoted("50000", "-2147483649"), {50000, 0, "Ana", "Srpski"}},
      // 2^64 + 5: a reader that let the number wrap would take 5.
      {"delay wraps past 64 bits", Quoted("18446744073709551621", "54"), {0, 0, "Ana", "Srpski"}},
      {"rounding overflows", Quoted("2147483647.5", "54"), {0, 0, "Ana", "Srpski"}},
      {"very long number", Quoted("123456789012345678901234567890", "54"), {0, 0, "Ana", "Srpski"}},
      {"LF endings", std::string("\"5\"\n\"56\"\n\"Ana\"\n\"Srpski\"\n"), {5, 56, "Ana", "Srpski"}},
      {"no ending on the last line", std::string("\"5\"\r\n\"56\"\r\n\"Ana\"\r\n\"Srpski\""), {5, 56, "Ana", "Srpski"}},
      {"empty fourth line", std::string("\"5\"\r\n\"56\"\r\n\"Ana\"\r\n\r\n"), {5, 56, "Ana", ""}},
      {"lines after the fourth", Quoted("5", "56") + "\"junk\"\r\n", {5, 56, "Ana", "Srpski"}},
      {"cp1250 name", Quoted("5", "56", "\xD0or\xF0" "e \xC8" "a\xE8i\xE6"), {5, 56, "Đorđe Čačić", "Srpski"}},
      // Every byte is a cp1250 letter, also where the bytes happen to form
      // UTF-8: "ĘŚ" is CA 8C, "ĐŠ" D0 8A.
      {"cp1250 name that is also UTF-8", Quoted("5", "56", "SZCZ\xCA\x8CNIAK \xD0\x8A"),
       {5, 56, "SZCZĘŚNIAK ĐŠ", "Srpski"}},
      // A name is one line of letters: NUL and other controls are dropped, a
      // tab or a lone CR becomes a blank.
      {"controls in the name", Quoted("5", "56", std::string("A\0B\x01" "C\tD\rE", 9)), {5, 56, "ABC D E", "Srpski"}},
      // Only the first 4096 bytes of a line count: a line of a megabyte
      // loses nothing after it, and the name stops at 1000 letters.
      {"delay line of a megabyte", Quoted("50000" + std::string(1 << 20, ' '), "56"), {50000, 56, "Ana", "Srpski"}},
      {"name line of a megabyte", Quoted("5", "56", std::string(1 << 20, 'x')),
       {5, 56, std::string(1000, 'x'), "Srpski"}},
      {"name line of a megabyte with no closing quote",
       Lines("\"5\"", "\"56\"", "\"" + std::string(1 << 20, 'y'), "\"Srpski\""), {5, 56, std::string(1000, 'y'), "Srpski"}},
  };
  for (const auto& c : cases) {
    const Settings s = ParseSettings(c.file);
    EXPECT_EQ(s.animDelay, c.expected.animDelay) << c.name;
    EXPECT_EQ(s.cardBack, c.expected.cardBack) << c.name;
    EXPECT_EQ(s.playerName, c.expected.playerName) << c.name;
    EXPECT_EQ(s.languageName, c.expected.languageName) << c.name;
  }
}

TEST(SettingsFile, WritesFourQuotedLinesEndedByCrLf) {
  EXPECT_EQ(FormatSettings({50000, 54, "Player", "Engleski"}),
            "\"50000\"\r\n\"54\"\r\n\"Player\"\r\n\"Engleski\"\r\n");
  EXPECT_EQ(FormatSettings({}), "\"0\"\r\n\"0\"\r\n\"\"\r\n\"\"\r\n");
  // One byte a letter, in the code page of the saved games and high scores.
  EXPECT_EQ(FormatSettings({-5, 65, "Žika", "Srpski"}), "\"-5\"\r\n\"65\"\r\n\"\x8Eika\"\r\n\"Srpski\"\r\n");
  EXPECT_EQ(FormatSettings({1, 2, "č ć š ž đ Č Ć Š Ž Đ", "Srpski"}),
            "\"1\"\r\n\"2\"\r\n\"\xE8 \xE6 \x9A \x9E \xF0 \xC8 \xC6 \x8A \x8E \xD0\"\r\n\"Srpski\"\r\n");
  // What the code page lacks becomes '?'.
  EXPECT_EQ(FormatSettings({1, 2, "Ωmega ÿ", "Engleski"}), "\"1\"\r\n\"2\"\r\n\"?mega ?\"\r\n\"Engleski\"\r\n");
}

// A name read from the file is written back byte for byte, whatever cp1250
// letters it holds, so it survives every restart.
TEST(SettingsFile, EveryCp1250NameSurvivesARewriteByteForByte) {
  std::string everyLetter;
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b != '"' && b != 0x7F) everyLetter += static_cast<char>(b);
  }
  for (const std::string& name : {everyLetter, std::string("SZCZ\xCA\x8CNIAK"), std::string("\xD0\x8A"),
                                  std::string("\xC4\x90or\xC4\x91" "e")}) {
    const std::string file = Quoted("50000", "54", name, "Srpski");
    EXPECT_EQ(FormatSettings(ParseSettings(file)), file);
  }
}

// The player's name can never add a line to the file, nor end its own line
// early: line breaks become blanks, quotes apostrophes.
TEST(SettingsFile, ANameNeverAddsALine) {
  const std::string written = FormatSettings({50000, 54, "A\n\"Srpski\r\n\"\"", "Engleski"});
  EXPECT_EQ(written, "\"50000\"\r\n\"54\"\r\n\"A 'Srpski  ''\"\r\n\"Engleski\"\r\n");
  const Settings back = ParseSettings(written);
  EXPECT_EQ(back.playerName, "A 'Srpski  ''");
  EXPECT_EQ(back.languageName, "Engleski");
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  const Settings cases[] = {
      {50000, 54, "Player", "Engleski"},
      {5000000, 65, "Ana 'Bo' '", "Srpski"},
      {1, 55, "'", ""},
      {3, 56, "Name of more than twenty letters, whole", "Engleski"},
      {5, 57, "Čedomir đak ŽŠ", "Srpski"},
      {7, 58, "čćšžđ ČĆŠŽĐ", "Srpski"},
      {9, 59, "Đurđa Ćirić-Žužić", "Srpski"},
  };
  for (const Settings& s : cases) {
    const Settings back = ParseSettings(FormatSettings(s));
    EXPECT_EQ(back.animDelay, s.animDelay);
    EXPECT_EQ(back.cardBack, s.cardBack);
    EXPECT_EQ(back.playerName, s.playerName);
    EXPECT_EQ(back.languageName, s.languageName);
  }
}

}  // namespace
}  // namespace quonder
