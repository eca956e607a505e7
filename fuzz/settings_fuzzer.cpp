// Any bytes may sit in the settings file. What is read, once written, must
// read back the same, so a run never changes the settings by itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/settings_file.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool Same(const quonder::Settings& a, const quonder::Settings& b) {
  return a.AnimDelay == b.AnimDelay && a.CardBack == b.CardBack && a.PlayerName == b.PlayerName &&
         a.LanguageName == b.LanguageName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  const Settings read = ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = FormatSettings(read);
  const Settings again = ParseSettings(written);
  Require(Same(read, again));
  Require(FormatSettings(again) == written);
  return 0;
}
