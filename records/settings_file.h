// "Quonder.ini": four quoted lines ended by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quonder {

struct Settings {
  std::int32_t animDelay = 0;
  std::int32_t cardBack = 0;
  std::string playerName;    // UTF-8
  std::string languageName;
};

// What a read of the file leaves: values read before a failure stay. The
// delay and card back stay 0 unless all four lines are there; a number out
// of the 32-bit range leaves itself and the numbers after it 0; a delay
// outside 0..5,000,000 or a card back outside 54..65 reads as 0. Texts are
// cp1250; the name is cleaned as every name that enters the game. Only the
// first 4096 bytes of a line count. A missing file is passed as nullopt.
Settings ParseSettings(const std::optional<std::string>& bytes);
// The four lines, the texts in cp1250 ('?' for what it lacks), each on its
// own line whatever it holds: no line break or double quote is written
// inside a value.
std::string FormatSettings(const Settings& settings);

}  // namespace quonder
