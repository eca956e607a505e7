// Any bytes may sit in the settings file. The game reads it and writes it
// back at every start: the numbers must survive that, and the file must
// settle. The 8-bit text written reads back the same, except where its bytes
// also form UTF-8 (read as the last version's file): then each rewrite is
// shorter than the one before, so repeated starts end on a fixed file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/settings_file.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  const Settings read = ParseSettings(std::string(reinterpret_cast<const char*>(data), size));
  std::string written = FormatSettings(read);
  const Settings again = ParseSettings(written);
  Require(again.animDelay == read.animDelay && again.cardBack == read.cardBack);
  for (int start = 0;; ++start) {
    Require(start < 64);
    const std::string next = FormatSettings(ParseSettings(written));
    if (next == written) break;
    Require(next.size() < written.size());
    written = next;
  }
  return 0;
}
