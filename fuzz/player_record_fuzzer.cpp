// Any bytes may sit in the record file. Whatever the game reads it must be
// able to count on and write back as a file it reads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "records/player_record.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

std::variant<quonder::PlayerRecord, std::string> Decode(const std::string& text) {
  return quonder::DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  auto decoded = DecodePlayerRecord(data, size);
  auto* record = std::get_if<PlayerRecord>(&decoded);
  if (!record) {
    Require(!std::get<std::string>(decoded).empty());
    return 0;
  }
  const std::string text = EncodePlayerRecord(*record);
  auto again = Decode(text);
  Require(std::holds_alternative<PlayerRecord>(again) && std::get<PlayerRecord>(again) == *record);

  // The last bytes pick matches to count on it: every ending, every target.
  constexpr std::int32_t kTargets[] = {101, 201, 501, 150};
  constexpr MatchEnding kEndings[] = {MatchEnding::Won, MatchEnding::Lost, MatchEnding::Even,
                                      MatchEnding::GivenUp};
  for (std::size_t i = size > 8 ? size - 8 : 0; i < size; ++i) {
    const std::string opponent = data[i] & 0x80 ? kStrongOpponent : kStandardOpponent;
    CountMatch(*record, opponent, kTargets[data[i] & 3], kEndings[(data[i] >> 2) & 3]);
    auto counted = Decode(EncodePlayerRecord(*record));
    Require(std::holds_alternative<PlayerRecord>(counted) &&
            std::get<PlayerRecord>(counted) == *record);
  }
  return 0;
}
