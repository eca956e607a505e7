// "Quonder.ini": four quoted lines ended by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quonder {

struct Settings {
  std::int32_t AnimDelay = 0;
  std::int32_t CardBack = 0;
  std::string PlayerName;    // UTF-8
  std::string LanguageName;
};

// What a read of the file leaves: values read before a failure stay; the
// delay and card back stay 0 unless both numbers could be read. A missing
// file is passed as nullopt.
Settings ParseSettings(const std::optional<std::string>& bytes);
std::string FormatSettings(const Settings& settings);

}  // namespace quonder
