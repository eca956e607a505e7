#include "records/match_story_file.h"

namespace quonder {

std::string EncodeMatchStory(const MatchStory&) { return {}; }

std::optional<MatchStory> DecodeMatchStory(const std::uint8_t*, std::size_t) { return std::nullopt; }

}  // namespace quonder
