// A match's story as a file: lines of ASCII text, versioned, that the
// review reads back. The game keeps it beside the kept match or a saved
// game; nothing else reads it.
//
//   Quonder match story 1
//   target 101 start 1 standard 1 entries N
//   then one line per entry (see match_story_file.cpp)
//
// The decoder refuses anything malformed: a wrong header, a number out of
// its range, a count that disagrees with the lines, a card that is no card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/match_story.h"

namespace quonder {

// The longest story the decoder reads; a match to 501 stays far below it.
constexpr std::size_t kMatchStoryMaxSize = 8u << 20;
// The most entries a story holds: a hundred rounds of 62 entries, with room.
constexpr std::size_t kMatchStoryMaxEntries = 100 * 64;

std::string EncodeMatchStory(const MatchStory& story);
// The story in the bytes; nullopt when they hold anything but a whole,
// well-formed story.
std::optional<MatchStory> DecodeMatchStory(const std::uint8_t* data, std::size_t size);
inline std::optional<MatchStory> DecodeMatchStory(const std::string& bytes) {
  return DecodeMatchStory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace quonder
