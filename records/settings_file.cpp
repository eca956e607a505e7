#include "records/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "records/codepage.h"
#include "records/player_name.h"

namespace quonder {
namespace {

constexpr int kSettingsLines = 4;
constexpr std::size_t kLongestLine = 4096;

// Lines end with LF; a CR before it belongs to the ending, so files written
// with either ending read the same. Text after the last LF is a line too.
// Only the first kLongestLine bytes of a line count: a line of a megabyte
// costs nothing, and the lines after it are read all the same.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size() && static_cast<int>(lines.size()) < kSettingsLines) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = (end == std::string::npos) ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, std::min(end - start, kLongestLine)));
    start = next;
  }
  return lines;
}

// The text between the first and the last quote of the line. A line that
// opens with a quote and has no other (a value cut at kLongestLine) is the
// text after that quote, so a cut value reads the same after every rewrite;
// any other line without two quotes is taken as it stands.
std::string LineValue(const std::string& line) {
  const std::size_t first = line.find('"');
  const std::size_t last = line.rfind('"');
  if (first == 0 && last == 0) return line.substr(1);
  if (first == std::string::npos || first == last) return line;
  return line.substr(first + 1, last - first - 1);
}

// The file is 8-bit text in cp1250, like the saved games and the high
// scores; every byte is a letter of it, so a name comes back as written.
std::string TextValue(const std::string& line) { return Cp1250ToUtf8(LineValue(line)); }

// A text fit for a line of its own between quotes.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch == '\r' || ch == '\n') ch = ' ';
    if (ch == '"') ch = '\'';
  }
  return out;
}

// The number at the start of the text: blanks skipped, a sign, digits and
// a fraction rounded half to even. Nothing numeric at the start gives 0;
// nullopt when the number does not fit in 32 bits.
std::optional<std::int32_t> NumberValue(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };

  // Anything beyond 2^31 is out of range whatever follows, so the magnitude
  // stops growing there and long digit strings cannot overflow it.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  bool anyDigit = false;
  for (; isDigit(i); ++i) {
    anyDigit = true;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit + 1;
  }
  if (i < n && text[i] == '.') {
    ++i;
    // Only how the fraction compares with one half matters.
    int firstDigit = -1;
    bool restNonZero = false;
    for (; isDigit(i); ++i) {
      anyDigit = true;
      const int d = text[i] - '0';
      if (firstDigit < 0) {
        firstDigit = d;
      } else if (d != 0) {
        restNonZero = true;
      }
    }
    const bool aboveHalf = firstDigit > 5 || (firstDigit == 5 && restNonZero);
    const bool exactHalf = firstDigit == 5 && !restNonZero;
    if (aboveHalf || (exactHalf && magnitude % 2 == 1)) {
      ++magnitude;
      if (magnitude > kLimit) magnitude = kLimit + 1;
    }
  }
  if (!anyDigit) return 0;
  if (magnitude > kLimit || (magnitude == kLimit && !negative)) return std::nullopt;
  if (negative) {
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace

Settings ParseSettings(const std::optional<std::string>& bytes) {
  Settings settings;
  if (!bytes) return settings;
  const std::vector<std::string> lines = SplitLines(*bytes);
  // Name and language are kept as soon as their lines are read; the two
  // numbers only once the whole file was read and both of them fit.
  if (lines.size() > 2) settings.playerName = CleanPlayerName(TextValue(lines[2]));
  if (lines.size() > 3) settings.languageName = TextValue(lines[3]);
  if (lines.size() < kSettingsLines) return settings;
  // The delay first, then the card back: a number out of range ends the
  // read there, and what was set before it stays.
  // A number the game's own dialogs could never set reads as 0, like one
  // that is not there, so the default takes its place.
  const std::optional<std::int32_t> delay = NumberValue(LineValue(lines[0]));
  if (!delay) return settings;
  if (*delay >= 0 && *delay <= kSlowestAnimDelay) settings.animDelay = *delay;
  const std::optional<std::int32_t> back = NumberValue(LineValue(lines[1]));
  if (!back) return settings;
  if (*back >= kFirstBackDesign && *back <= kLastBackDesign) settings.cardBack = *back;
  return settings;
}

std::string FormatSettings(const Settings& settings) {
  const auto line = [](const std::string& value) { return "\"" + value + "\"\r\n"; };
  return line(std::to_string(settings.animDelay)) + line(std::to_string(settings.cardBack)) +
         line(Utf8ToCp1250(CleanPlayerName(settings.playerName))) +
         line(Utf8ToCp1250(OneLine(settings.languageName)));
}

}  // namespace quonder
