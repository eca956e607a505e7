// One move of the strong player, and of the player that sees every card,
// over positions from every stage of a round (the first card of a round is
// the dearest: the most cards are hidden and the most play is left).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/game.h"
#include "engine/seat_view.h"
#include "engine/silent_screen.h"
#include "engine/strong_player.h"

namespace {

using namespace quonder;

// Positions met by the player's seat in standard-against-standard rounds;
// with firstOnly, only the first card of each round.
std::vector<GameState> Positions(bool firstOnly) {
  std::vector<GameState> out;
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  SilentScreen screen;
  SeededRandom shuffles(2024);
  Game game(s, screen, shuffles);
  while (out.size() < 96) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    if (!firstOnly || s.stockCount == 40) out.push_back(s);
    game.PlayCard(StandardChoiceFor(s, kPlayer).slot + 1);
  }
  return out;
}

void BM_StrongMove(benchmark::State& bench) {
  const std::vector<GameState> positions = Positions(bench.range(0) != 0);
  const StrongPlayer strong;
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(strong.Choose(positions[i], kPlayer));
    i = (i + 1) % positions.size();
  }
}
// 0: every stage of a round; 1: the first card of a round.
BENCHMARK(BM_StrongMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SeeingAllMove(benchmark::State& bench) {
  const std::vector<GameState> positions = Positions(bench.range(0) != 0);
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(ChooseSeeingAll(positions[i], kPlayer));
    i = (i + 1) % positions.size();
  }
}
BENCHMARK(BM_SeeingAllMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
