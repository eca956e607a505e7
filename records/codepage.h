// Names in files are one byte a character in Windows code page 1250, which
// holds the Serbian Latin letters; the game keeps them as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/saved_game.h"

namespace quonder {

// Each character becomes its cp1250 byte, or '?' when cp1250 lacks it
// (invalid UTF-8 bytes too).
std::string Utf8ToCp1250(const std::string& utf8);
std::string Cp1250ToUtf8(const std::string& bytes);

// A 20-byte blank-padded name field from a UTF-8 name (cut after 20).
NameField EncodeNameField(const std::string& utf8);
// The UTF-8 name of a field, trailing blanks removed, cleaned as every name
// that enters the game (records/player_name.h).
std::string DecodeNameField(const NameField& field);

}  // namespace quonder
