#include "records/player_name.h"

#include <string>

#include "records/codepage.h"

namespace quonder {

std::string CleanPlayerName(const std::string& utf8) {
  // In cp1250 every letter is one byte, so the rules below work byte by
  // byte and the cut never splits a letter.
  const std::string bytes = Utf8ToCp1250(utf8);
  std::string kept;
  kept.reserve(bytes.size() < kLongestPlayerName ? bytes.size() : kLongestPlayerName);
  for (const char ch : bytes) {
    if (kept.size() == kLongestPlayerName) break;
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\r' || b == '\n' || b == '\t' || b == '\v' || b == '\f') {
      kept += ' ';
    } else if (b == '"') {
      kept += '\'';
    } else if (b < 0x20 || b == 0x7F) {
      continue;
    } else {
      kept += ch;
    }
  }
  return Cp1250ToUtf8(kept);
}

}  // namespace quonder
