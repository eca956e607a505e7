// What a player's name may hold once it is in the game: the names come from
// the keyboard, the settings file, saved games and the high-score table, and
// go back into the same files.
#pragma once

#include <cstddef>
#include <string>

namespace quonder {

// The longest name the game keeps, in letters (one byte each in the files).
constexpr std::size_t kLongestPlayerName = 1000;

// The name as the game keeps it, from UTF-8: one line of letters the files
// can hold. A line break or tab becomes a blank and a double quote an
// apostrophe (the settings file has no escape for either); NUL and the
// other control characters are dropped; a letter cp1250 lacks becomes '?',
// as it would at the next write; past kLongestPlayerName letters the name
// is cut. A name that went through once comes through unchanged.
std::string CleanPlayerName(const std::string& utf8);

}  // namespace quonder
