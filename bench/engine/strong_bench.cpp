// One move of the strong player, and of the player that sees every card,
// over positions from every stage of a round (the first card of a deal is
// the dearest: the most play is left to search), and the spread of the
// strong player's time per move: mean, 99th percentile and slowest.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/game.h"
#include "engine/seat_view.h"
#include "engine/seeing_all.h"
#include "engine/silent_screen.h"
#include "engine/strong_player.h"

namespace {

using namespace quonder;

struct Position {
  GameState state;
  SeatView view;  // the player's, the plays of the deal included
};

// Positions met by the player's seat in standard-against-standard rounds;
// with firstOnly, only the first card of each round.
std::vector<Position> Positions(bool firstOnly, std::size_t count = 96) {
  std::vector<Position> out;
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  SilentScreen screen;
  SeededRandom shuffles(2024);
  Game game(s, screen, shuffles);
  while (out.size() < count) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    if (!firstOnly || s.stockCount == 40) out.push_back({s, game.ViewFor(kPlayer)});
    game.PlayCard(StandardChoiceFor(s, kPlayer).slot + 1);
  }
  return out;
}

StrongPlayer FacingStandard() {
  StrongPlayer::Options options;
  options.facingStandard = true;
  return StrongPlayer(options);
}

void BM_StrongMove(benchmark::State& bench) {
  const std::vector<Position> positions = Positions(bench.range(0) != 0);
  const StrongPlayer strong = FacingStandard();
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(strong.Choose(positions[i].view));
    i = (i + 1) % positions.size();
  }
}
// 0: every stage of a round; 1: the first card of a round.
BENCHMARK(BM_StrongMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every position of a hundred rounds timed one by one on this thread's
// processor clock: the counters give the mean, the 99th percentile and the
// slowest move, in milliseconds; and the slowest on the clock on the wall,
// what a player waiting for a hint on a busy machine sees. A move repeats
// its work exactly (its deals come from the position), so the slowest
// hundredth are timed four times more and keep their quickest time: a
// machine shared with others now and then charges a thread for a stall
// that is not its own (raw_max_ms shows the slowest single timing).
void BM_StrongMoveSpread(benchmark::State& bench) {
  const std::vector<Position> positions = Positions(false, 2400);
  const StrongPlayer strong = FacingStandard();
  std::vector<std::pair<double, std::size_t>> ms;  // time, position
  double wallMax = 0;
  auto time = [&](std::size_t i) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double start = CpuMs();
    benchmark::DoNotOptimize(strong.Choose(positions[i].view));
    const double cpu = CpuMs() - start;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - wallStart;
    wallMax = std::max(wallMax, wall.count());
    return cpu;
  };
  for (auto _ : bench)
    for (std::size_t i = 0; i < positions.size(); ++i) ms.push_back({time(i), i});
  std::sort(ms.begin(), ms.end());
  const double rawMax = ms.back().first;
  for (std::size_t k = ms.size() * 99 / 100; k < ms.size(); ++k)
    for (int again = 0; again < 4; ++again) ms[k].first = std::min(ms[k].first, time(ms[k].second));
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (const auto& m : ms) sum += m.first;
  bench.counters["mean_ms"] = sum / static_cast<double>(ms.size());
  bench.counters["p99_ms"] = ms[ms.size() * 99 / 100].first;
  bench.counters["max_ms"] = ms.back().first;
  bench.counters["raw_max_ms"] = rawMax;
  bench.counters["max_wall_ms"] = wallMax;
}
BENCHMARK(BM_StrongMoveSpread)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SeeingAllMove(benchmark::State& bench) {
  const std::vector<Position> positions = Positions(bench.range(0) != 0);
  std::size_t i = 0;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(ChooseSeeingAll(positions[i].state, kPlayer));
    i = (i + 1) % positions.size();
  }
}
BENCHMARK(BM_SeeingAllMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
