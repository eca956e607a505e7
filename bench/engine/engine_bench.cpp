// Whole rounds through the rules with a silent screen and a player who
// always plays the first card in hand.
#include <benchmark/benchmark.h>

#include "engine/game.h"
#include "engine/silent_screen.h"

namespace {

using namespace quonder;

// Counts the rounds; otherwise silent.
class CountingScreen : public SilentScreen {
 public:
  void ShowNotice(Notice) override { ++rounds; }
  std::int64_t rounds = 0;
};

// A cheap generator, so that the rules rather than the seeding of a
// Mersenne twister at every shuffle show in the figure.
class SplitMixRandom : public RandomSource {
 public:
  explicit SplitMixRandom(std::uint64_t seed) : state_(seed) {}
  void Seed() override { state_ += 0x632BE59BD9B4E019ULL; }
  double Uniform() override {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return ToUnit(z ^ (z >> 31));
  }

 private:
  std::uint64_t state_;
};

template <class Random>
void BM_WholeRounds(benchmark::State& bench) {
  GameState s;
  InitGameState(s);
  s.cardBack = 54;
  CountingScreen screen;
  Random random(1);
  Game game(s, screen, random);
  for (auto _ : bench) {
    if (!s.gameInProgress) {
      game.ResetMatch();
      game.SetTarget(501);
      game.StartRound();
    }
    // One player's card; the computer's answer, deals and round ends follow.
    for (int n = 1; n <= kHandSize; ++n) {
      if (IsCard(s.playerHand[n - 1])) {
        game.PlayCard(n);
        break;
      }
    }
  }
  bench.counters["rounds"] = benchmark::Counter(static_cast<double>(screen.rounds),
                                                benchmark::Counter::kIsRate);
}
// As the game shuffles: a reseeded Mersenne twister at every round.
BENCHMARK_TEMPLATE(BM_WholeRounds, SeededRandom);
BENCHMARK_TEMPLATE(BM_WholeRounds, SplitMixRandom);

// The shuffle alone: a fresh seed and the rejection draws.
void BM_Shuffle(benchmark::State& bench) {
  GameState s;
  InitGameState(s);
  CountingScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  for (auto _ : bench) {
    game.Shuffle();
    benchmark::DoNotOptimize(s.stock);
  }
}
BENCHMARK(BM_Shuffle);

}  // namespace

BENCHMARK_MAIN();
