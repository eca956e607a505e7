// Saved games on disk: the 1744-byte record at the start of a file the
// player names.
#pragma once

#include <QString>

#include <optional>

#include "records/saved_game.h"

namespace quonder {

// The record in the first 1744 bytes of the file; nullopt when the file
// cannot be opened or read, is no plain file, or holds fewer bytes. Later
// bytes are ignored.
std::optional<SavedGameRecord> ReadSavedGameFile(const QString& path);

// Writes the record over the first 1744 bytes of the file (made when it is
// absent) and keeps whatever a longer file held after them. The file is
// replaced whole or not at all: a full disk or a crash halfway leaves the
// old file as it was. A folder that takes no new file while the file takes
// writes gets the record written over the old one. False on any failure.
bool WriteSavedGameFile(const QString& path, const SavedGameRecord& record);

}  // namespace quonder
