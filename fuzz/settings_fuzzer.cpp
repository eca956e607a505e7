// Any bytes may sit in the settings file. The game reads it and writes it
// back at every start: the numbers must survive that, the file must settle
// (a rewrite that changes it, cutting a long line, is shorter than the one
// before, so repeated starts end on a fixed file), and it always holds four
// lines.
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
  std::size_t lineEnds = 0;
  for (const char ch : written) lineEnds += ch == '\n';
  Require(lineEnds == 4);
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
