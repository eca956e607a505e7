// Any bytes at all may lie in a story file beside a saved game. What
// decodes encodes to bytes that decode alike, and the review of what
// decodes (however its views were doctored) runs without harm; the
// sanitizers watch every index on the way.
#include <cstddef>
#include <cstdint>

#include "engine/review.h"
#include "records/match_story_file.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quonder;
  const std::optional<MatchStory> story = DecodeMatchStory(data, size);
  if (!story) return 0;
  const std::string bytes = EncodeMatchStory(*story);
  const std::optional<MatchStory> back = DecodeMatchStory(bytes);
  Require(back.has_value());
  Require(EncodeMatchStory(*back) == bytes);

  // A few cards, searched thinly: enough to reach every path of the review.
  ReviewOptions options;
  options.dealsPerPosition = 3;
  const MatchReview review = ReviewMatch(*story, options, [](int done, int) { return done < 3; });
  Require(review.cards.size() <= 3);
  for (const CardVerdict& v : review.cards) {
    Require(v.pointsLost >= 0 && v.matchChanceLost >= 0 && v.matchChanceLost <= 1);
    Require(v.chanceBefore >= 0 && v.chanceBefore <= 1);
  }
  return 0;
}
