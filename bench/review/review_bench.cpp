// The review of a whole match to 101 with the review's own number of deals
// per position, on one thread: a typical match of the strong player against
// the standard computer, and the longest of sixteen standard matches (the
// most cards to review). The window promises a match within ten seconds.
// And a whole match to 501, against the standard computer and against the
// strong computer (its own tables): within thirty seconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/match_story.h"
#include "engine/review.h"
#include "engine/strong_player.h"

namespace {

using namespace quonder;

int Standard(const SeatView& view) { return StandardChoiceFor(view).slot; }

MatchStory StrongAgainstStandard() {
  StrongPlayer::Options options;
  options.facingStandard = true;
  const StrongPlayer strong(options);
  return PlayRecordedMatch(101, 31, [&](const SeatView& v) { return strong.Choose(v).slot; }, Standard, true);
}

MatchStory StrongTo501(bool againstStandard) {
  StrongPlayer::Options options;
  options.facingStandard = againstStandard;
  const StrongPlayer strong(options);
  options.seed = 77;
  const StrongPlayer other(options);
  return PlayRecordedMatch(
      501, 31, [&](const SeatView& v) { return strong.Choose(v).slot; },
      [&](const SeatView& v) { return againstStandard ? Standard(v) : other.Choose(v).slot; }, againstStandard);
}

MatchStory LongestStandardMatch() {
  MatchStory longest;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    MatchStory story = PlayRecordedMatch(101, seed, Standard, Standard, true);
    if (PlayerCardCount(story) > PlayerCardCount(longest)) longest = std::move(story);
  }
  return longest;
}

void Review(benchmark::State& bench, const MatchStory& story) {
  std::uint64_t seed = 1;
  for (auto _ : bench) {
    ReviewOptions options;
    options.seed = seed++;
    const MatchReview review = ReviewMatch(story, options);
    benchmark::DoNotOptimize(review.pointsLostPerCard);
  }
  const double cards = PlayerCardCount(story);
  bench.counters["cards"] = cards;
  bench.counters["per_card"] =
      benchmark::Counter(cards * static_cast<double>(bench.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ReviewMatch(benchmark::State& bench) {
  Review(bench, bench.range(0) == 0 ? StrongAgainstStandard() : LongestStandardMatch());
}

void BM_ReviewMatchTo501(benchmark::State& bench) { Review(bench, StrongTo501(bench.range(0) == 1)); }

BENCHMARK(BM_ReviewMatchTo501)
    ->ArgName("against_standard")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK(BM_ReviewMatch)->ArgName("longest")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
