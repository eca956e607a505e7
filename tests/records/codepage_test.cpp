#include "records/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quonder {
namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(Codepage, EveryByteSurvivesTheTripThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Cp1250ToUtf8(Byte(b));
    EXPECT_EQ(Utf8ToCp1250(utf8), Byte(b)) << "byte " << b;
  }
}

TEST(Codepage, KnownLettersOfTheCodePage) {
  const struct {
    int byte;
    const char* utf8;
  } cases[] = {
      {0x8A, "Š"}, {0x8E, "Ž"}, {0x9A, "š"}, {0x9E, "ž"}, {0xC6, "Ć"}, {0xC8, "Č"},
      {0xD0, "Đ"}, {0xE6, "ć"}, {0xE8, "č"}, {0xF0, "đ"}, {0x80, "€"}, {0x84, "„"},
      {0xA1, "ˇ"}, {0xA5, "Ą"}, {0xB9, "ą"}, {0xBC, "Ľ"}, {0xFF, "˙"}, {0xA0, "\u00A0"},
      // Bytes without a letter stand for the C1 control of their number.
      {0x81, "\u0081"}, {0x83, "\u0083"}, {0x88, "\u0088"}, {0x90, "\u0090"}, {0x98, "\u0098"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1250ToUtf8(Byte(c.byte)), c.utf8) << "byte " << c.byte;
    EXPECT_EQ(Utf8ToCp1250(c.utf8), Byte(c.byte)) << c.utf8;
  }
}

TEST(Codepage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  const struct {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"Жика", "????"},                 // Cyrillic is not in cp1250
      {"a\U0001F600b", "a?b"},          // nor is anything beyond the BMP
      {"\u0080", "?"},                  // a C1 control that has a letter's byte
      {"a\xC3", "a?"},                  // cut-off sequence at the end
      {"a\xE2\x82z", "a?z"},            // cut-off sequence before a letter
      {"\xC0\xAF", "??"},               // overlong form of '/'
      {"\xED\xA0\x80", "???"},          // a surrogate
      {"\xF4\x90\x80\x80", "????"},     // beyond U+10FFFF
      {"\x80x\xFF", "?x?"},             // stray continuation and an impossible byte
      {"Ana", "Ana"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.bytes) << c.utf8;
}

TEST(Codepage, NameFieldsArePaddedCutAndTrimmed) {
  const NameField serbian = EncodeNameField("Đorđe Čačić");
  EXPECT_EQ(std::string(serbian.begin(), serbian.end()), "\xD0or\xF0" "e \xC8" "a\xE8i\xE6" "         ");
  EXPECT_EQ(DecodeNameField(serbian), "Đorđe Čačić");

  // The cut falls on a blank, which the decode then drops.
  EXPECT_EQ(DecodeNameField(EncodeNameField("Aleksandar Petrović Njegoš")), "Aleksandar Petrović");
  EXPECT_EQ(DecodeNameField(EncodeNameField("abcdefghijklmnopqrstuvwxy")), "abcdefghijklmnopqrst");
  EXPECT_EQ(DecodeNameField(EncodeNameField("Ana   ")), "Ana");
  EXPECT_EQ(DecodeNameField(EncodeNameField("  Ana")), "  Ana");
  EXPECT_EQ(DecodeNameField(EncodeNameField("")), "");
  NameField blank;
  blank.fill(' ');
  EXPECT_EQ(EncodeNameField(""), blank);
}

// A name field from a saved game or the high-score table comes in as one
// line: NUL and other controls show as nothing, line breaks and tabs as
// blanks, double quotes as apostrophes.
TEST(Codepage, NameFieldsComeInAsOneLine) {
  const struct {
    std::string field;
    std::string name;
  } cases[] = {
      {std::string("An\0a\0\0", 6), "Ana"},
      {"A\n\"Srpski\"", "A 'Srpski'"},
      {"Ana\r\nMika\tB", "Ana  Mika B"},
      {"\x01\x1F\x7F" "Zoe", "Zoe"},
      {std::string("\0\0", 2), ""},
  };
  for (const auto& c : cases) {
    NameField field;
    field.fill(' ');
    std::copy(c.field.begin(), c.field.end(), field.begin());
    EXPECT_EQ(DecodeNameField(field), c.name) << c.name;
  }
}

}  // namespace
}  // namespace quonder
