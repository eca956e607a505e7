// The player's record and the match kept over a close, on disk in the data
// folder beside "HighScores.dat". Both are written through the one writer,
// whole or not at all; a file the game cannot use is set aside under a new
// name, never deleted.
#pragma once

#include <QString>

#include <optional>

#include "records/kept_match.h"
#include "records/player_record.h"
#include "records/saved_game.h"

namespace quonder {

// "Record.txt" in the data folder.
QString RecordFilePath(const QString& dataDir);
// "KeptGame.qnd" in the data folder: the match in play, kept as it is
// played, in the saved-game layout with a few lines after it.
QString KeptGamePath(const QString& dataDir);

// Renames a file the game cannot use to the first free name of
// "<name>.damaged", "<name>.damaged-2", ...; the new path, or empty when it
// could not be renamed.
QString SetFileAside(const QString& path);

// The record as the file holds it.
struct OpenedRecord {
  // Empty when the file is missing or was set aside; nullopt when it is
  // there but could be neither read nor set aside.
  std::optional<PlayerRecord> record;
  // The damaged file's new path, when it was set aside.
  QString setAsideAs;
};
OpenedRecord OpenRecordFile(const QString& path);

// Replaces the file with the record; false on failure, the old file intact.
bool WriteRecordFile(const QString& path, const PlayerRecord& record);

// Writes the kept match; false on failure, the old file intact. Where the
// disk has no room for a new copy, the match goes over the old file in the
// room it has; `full` (when given) tells that even that failed for want of
// room.
bool WriteKeptGame(const QString& path, const KeptMatch& kept, bool* full = nullptr);
// The same for a bare record, as an earlier game kept it.
bool WriteKeptGame(const QString& path, const SavedGameRecord& record);

// What a kept file holds: a match the game can play on, with the bytes it
// was read from, or nothing (no file, or one already taken back).
struct KeptGame {
  std::optional<KeptMatch> kept;
  QByteArray bytes;
};
// A file that is short, unreadable or fails the load check (as a match
// kept between two steps of a move) holds nothing; with setAside it is
// renamed out of the way as well. A link to a missing file holds nothing
// and stays as it is. A finished match whose count waits ("uncounted") is
// read whatever its cards.
KeptGame ReadKeptGame(const QString& path, bool setAside);

// What a kept file holds once its match has been taken back, where the file
// cannot simply go: a link (it stays a link) or a folder that keeps its
// files (read-only, the file writable).
inline constexpr char kKeptGameTaken[] = "Quonder: the match kept here has been taken back.\n";
// Takes the kept file out of the way, so that its match comes back once:
// removed, or written over with the mark above through the one writer.
// False when neither can be done.
bool MarkKeptGameTaken(const QString& path);

// The kept-match file of slot n: "KeptGame.qnd" for slot 1, then
// "KeptGame-2.qnd", "KeptGame-3.qnd", ...
QString KeptGameSlotPath(const QString& dataDir, int slot);

}  // namespace quonder
