// The review of a whole match to 101 with the review's own number of deals
// per position, on one thread: a typical match of the strong player against
// the standard computer, and the longest of sixteen standard matches (the
// most cards to review). The window promises a match within ten seconds.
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

MatchStory LongestStandardMatch() {
  MatchStory longest;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    MatchStory story = PlayRecordedMatch(101, seed, Standard, Standard, true);
    if (PlayerCardCount(story) > PlayerCardCount(longest)) longest = std::move(story);
  }
  return longest;
}

void BM_ReviewMatch(benchmark::State& bench) {
  const MatchStory story = bench.range(0) == 0 ? StrongAgainstStandard() : LongestStandardMatch();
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
BENCHMARK(BM_ReviewMatch)->ArgName("longest")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
