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
// of the 32-bit range leaves itself and the numbers after it 0. Texts are
// cp1250, or UTF-8 where a line is valid UTF-8. A missing file is passed as
// nullopt.
Settings ParseSettings(const std::optional<std::string>& bytes);
// The four lines, the texts in cp1250 ('?' for what it lacks).
std::string FormatSettings(const Settings& settings);

}  // namespace quonder
