// Prints one line for the game-end scripts to compare.
//
//   kept_probe kept FILE    what a kept-match file holds:
//     "none"                       no such file
//     "unplayable <why>"           the bytes hold no match the game takes back
//     "playable round=R dealt=D played=P hand=MASK computer=C stock=S table=T
//      turn=computer|player totals=C:P match=ID over=0|1|2"
//   kept_probe record FILE  the counts of Record.txt over all opponents and
//     targets: "finished=F given_up=G", "none", or "damaged <why>"
//
// dealt counts the cards out of the stock, played those out of the hands
// (the four first table cards aside), so that a match that goes on never
// lowers (round, played, dealt, over). MASK shows the player's hand, "1" for
// a card, from position 1 on: the scripts press a digit that plays.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "records/kept_match.h"
#include "records/player_record.h"
#include "records/saved_game.h"

namespace {

using namespace quonder;

std::optional<std::vector<std::uint8_t>> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int Cards(const Hand& hand) {
  int n = 0;
  for (CardNumber c : hand) n += IsCard(c) ? 1 : 0;
  return n;
}

// How far the round's end has come, in the order it comes: 0 while cards
// are still to play, 1 with its last card played, 2 once it is scored.
int RoundEndOf(Step step) {
  switch (step) {
    case Step::InPlay: return 0;
    case Step::RoundEnding: return 1;
    case Step::RoundScored: return 2;
  }
  return 0;
}

void PrintKept(const std::vector<std::uint8_t>& bytes) {
  const std::optional<KeptMatch> kept = DecodeKeptMatch(bytes.data(), bytes.size());
  if (!kept) {
    std::printf("unplayable short\n");
    return;
  }
  const SavedGameRecord& r = kept->record;
  if (const std::optional<std::string> why = CheckRecordToResume(r)) {
    std::printf("unplayable %s\n", why->c_str());
    return;
  }
  std::string mask;
  for (CardNumber c : r.playerHand) mask += IsCard(c) ? '1' : '0';
  const int dealt = kDeckSize - r.stockCount;
  const int played = dealt - Cards(r.computerHand) - Cards(r.playerHand) - 4;
  std::printf(
      "playable round=%d dealt=%d played=%d hand=%s computer=%d stock=%d table=%d turn=%s "
      "totals=%d:%d match=%s over=%d\n",
      r.roundNumber, dealt, played, mask.c_str(), Cards(r.computerHand), r.stockCount, r.tableCount,
      r.turn == kComputer ? "computer" : "player", r.computerTotal, r.playerTotal,
      kept->matchId.empty() ? "-" : kept->matchId.c_str(), RoundEndOf(kept->step));
}

void PrintRecord(const std::vector<std::uint8_t>& bytes) {
  const auto decoded = DecodePlayerRecord(bytes.data(), bytes.size());
  if (const auto* why = std::get_if<std::string>(&decoded)) {
    std::printf("damaged %s\n", why->c_str());
    return;
  }
  std::int64_t finished = 0, givenUp = 0;
  for (const auto& [opponent, columns] : std::get<PlayerRecord>(decoded).opponents) {
    finished += columns[kAllTargetsColumn].finished;
    givenUp += columns[kAllTargetsColumn].givenUp;
  }
  std::printf("finished=%lld given_up=%lld\n", static_cast<long long>(finished),
              static_cast<long long>(givenUp));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "kept" && what != "record") {
    std::fprintf(stderr, "usage: kept_probe kept|record FILE\n");
    return 2;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(argv[2]);
  if (!bytes) {
    std::printf("none\n");
    return 0;
  }
  if (what == "kept") {
    PrintKept(*bytes);
  } else {
    PrintRecord(*bytes);
  }
  return 0;
}
