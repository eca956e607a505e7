// Writes a saved game a card away from the end of a round, for the tests
// that play it on. A seeded match is played by the engine, the player
// always playing the first card it holds, until the last deal is down to
// one card each with the player to move. Prints the hand position (1 to 4)
// of the player's last card.
//
//   round_end_game FILE SEED [ending]
// With "ending", the player starts the round with 150 points from the
// round before, so the round's end is the end of the match.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/game.h"
#include "engine/silent_screen.h"
#include "records/saved_game.h"

using namespace quonder;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: round_end_game FILE SEED [ending]\n");
    return 2;
  }
  const bool ending = argc > 3 && std::strcmp(argv[3], "ending") == 0;
  GameState s;
  InitGameState(s);
  s.playerName = "Ana";
  SilentScreen screen;
  SeededRandom random(std::strtoull(argv[2], nullptr, 10));
  Game game(s, screen, random);
  game.ResetMatch();
  game.SetTarget(101);
  if (ending) {
    s.roundNumber = 1;
    s.roundScores[RoundScoreIndex(1, kPlayer)] = 150;
  }
  game.StartRound();
  for (;;) {
    int held = 0, first = -1;
    for (int i = 0; i < kHandSize; ++i) {
      if (IsCard(s.playerHand[i])) {
        ++held;
        if (first < 0) first = i;
      }
    }
    if (!s.gameInProgress || s.turn != kPlayer || first < 0) {
      std::fprintf(stderr, "round_end_game: the round ended before its last card\n");
      return 1;
    }
    if (s.stockCount == 0 && held == 1) {
      const SavedGameBytes bytes = EncodeSavedGame(RecordFromState(s));
      std::ofstream out(argv[1], std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) return 1;
      std::printf("%d\n", first + 1);
      return 0;
    }
    game.PlayCard(first + 1);
  }
}
