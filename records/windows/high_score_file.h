// "HighScores.dat" on disk, shared by the update at the end of a match and
// by the viewer: both make the file when it is missing and read it whole.
#pragma once

#include <QString>

#include <optional>

#include "records/high_scores.h"

class QWidget;

namespace quonder {

// "HighScores.dat" in the folder of the settings: the program folder
// unless that cannot be written.
QString HighScoreFilePath(const QString& programDir);

// Replaces the file with the twelve records at once: either the whole new
// file is there afterwards or the old one is untouched. False on failure.
bool WriteHighScoreFile(const QString& path, const HighScoreTable& table);

// The table as the file holds it. A file shorter than 432 bytes reads its
// missing records as "Player" with zeros; nullopt when it cannot be read.
std::optional<HighScoreTable> ReadHighScoreFile(const QString& path);

// The table of the file, made first with the default records when there is
// none; making it is announced with createdText (the new-table message in
// the language in force). On any failure the "What the...?!" box has been
// shown and the result is nullopt.
std::optional<HighScoreTable> OpenHighScores(const QString& path, const QString& createdText,
                                             QWidget* parent);

// The box every failure of the high-score file ends with.
void ShowHighScoreFailure(QWidget* parent);

}  // namespace quonder
