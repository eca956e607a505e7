// Whether a kept file holds a match the game can play on: its first 1744
// bytes decode to a saved game that passes the load check, with a card
// still to play. Prints the match's figures; exits 0 when it does.
//
//   kept_match_check FILE
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/card.h"
#include "records/saved_game.h"

namespace {

template <typename Cards>
int CountCards(const Cards& cards) {
  int n = 0;
  for (const auto c : cards) n += quonder::IsCard(c) ? 1 : 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kept_match_check FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::printf("no file %s\n", argv[1]);
    return 1;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<quonder::SavedGameRecord> record = quonder::DecodeSavedGame(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!record) {
    std::printf("%zu bytes: shorter than a saved game\n", bytes.size());
    return 1;
  }
  if (const std::optional<std::string> why = quonder::CheckRecord(*record)) {
    std::printf("refused by the load check: %s\n", why->c_str());
    return 1;
  }
  const int player = CountCards(record->playerHand);
  const int computer = CountCards(record->computerHand);
  std::printf("round %d target %d player %d computer %d stock %d\n", record->roundNumber,
              record->targetPoints, player, computer, record->stockCount);
  if (player + computer + record->stockCount == 0) {
    std::printf("every card has been played\n");
    return 1;
  }
  return 0;
}
