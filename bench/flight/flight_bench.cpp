// One card flight on the offscreen platform: how long it takes against its
// nominal time, and how much of that time the processor works.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "engine/game.h"
#include "table/card_library.h"
#include "table/playing_surface.h"
#include "table/timing.h"

namespace {

// Counts the processor time of every thread in the process, so work done off the calling thread is
// charged to the flight too.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_CardFlight(benchmark::State& bench) {
  quonder::CardLibrary cards;
  if (!cards.Load(QStringLiteral(QUONDER_PROGRAM_DIR))) {
    bench.SkipWithError("card library not built");
    return;
  }
  quonder::GameState state;
  quonder::InitGameState(state);
  state.animDelay = static_cast<int>(bench.range(0));
  state.cardBack = 54;
  quonder::PlayingSurface surface(state, cards);
  surface.show();
  surface.ResetSurface();
  // One delay fewer than animSteps: 11 steps would count 10 delays. Taken from the state, so
  // animDelay must be set before this.
  const double nominal =
      std::chrono::duration<double>(quonder::DelayToTime(state.animDelay) * (state.animSteps - 1))
          .count();
  double wall = 0;
  double cpu = 0;
  for (auto _ : bench) {
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    // Stock to the computer's first slot, over the table pile.
    surface.FlyCard(370.f, 200.f, 20.f, 20.f, 1, 17, nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ProcessCpuSeconds() - cpu0;
  }
  // Read after the loop, when the count is final; wall and cpu are sums over all iterations.
  const double n = static_cast<double>(bench.iterations());
  bench.counters["nominal_ms"] = nominal * 1e3;
  bench.counters["wall_ms"] = wall / n * 1e3;
  // A mean of 0.21 s against a nominal 0.20 s gives 5; a nominal of zero reports 0 instead of
  // dividing by it.
  bench.counters["wall_vs_nominal_pct"] = nominal > 0 ? (wall / n / nominal - 1.0) * 100.0 : 0.0;
  // A ratio of two totals, so n cancels out; several busy threads can take it past 100.
  bench.counters["cpu_pct_of_wall"] = wall > 0 ? cpu / wall * 100.0 : 0.0;
}
BENCHMARK(BM_CardFlight)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_CardFlight)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed. A platform
  // already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
