// The match's story on disk: beside the kept match in the data folder and
// beside a saved game, in a file of its own that nothing else reads, so the
// kept and saved files stay exactly as other copies of the game read them.
// A story file is outside input like any other: whatever lies in its place
// is read without waiting and refused unless it is a sane story of the
// match it lies beside.
#pragma once

#include <QString>

#include <optional>

#include "engine/game_state.h"
#include "engine/match_story.h"

namespace quonder {

// "<name>.story" beside "<name>.qnd" (any other name gets ".story" added).
QString StoryPathBeside(const QString& gamePath);

// The story in the plain file at path; nullopt when it is missing, no plain
// file, too long or not a well-formed story.
std::optional<MatchStory> ReadStoryFile(const QString& path);
// Replaces the file whole or not at all; false on failure.
bool WriteStoryFile(const QString& path, const MatchStory& story);
// Takes the story out of the way with the match it told: removed, or
// emptied where it is a link (the link stays, as the kept file's does).
void RemoveStoryFile(const QString& path);

// Whether the story ends where the state stands: the same round and totals.
// A story left over from another match, or one a step behind, does not.
bool StoryFits(const MatchStory& story, const GameState& state);
// A story taken up at the state: nothing before it is known.
MatchStory StoryTakenUpAt(const GameState& state);
// The story beside a match file when it fits the state, else one taken up
// at the state.
MatchStory StoryBeside(const QString& gamePath, const GameState& state);

}  // namespace quonder
