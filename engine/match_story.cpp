#include "engine/match_story.h"

namespace quonder {

int PlayerCardCount(const MatchStory& story) {
  int n = 0;
  for (const StoryEntry& e : story.entries)
    if (e.kind == StoryEntry::Kind::Card && e.side == kPlayer) ++n;
  return n;
}

}  // namespace quonder
