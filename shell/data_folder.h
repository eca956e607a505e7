// Where the settings and high scores live.
#pragma once

#include <QString>

namespace quonder {

// True when a file can really be created in the folder (permission bits
// alone do not tell: a read-only mount, or root on a read-only folder).
bool FolderIsWritable(const QString& folder);

// The program folder when it can be written, as a portable install wants;
// otherwise (installed system-wide) the user's data folder, created when
// missing. Both files are read from where they are written.
QString ChooseDataFolder(const QString& programDir, const QString& userDataDir);

// The user's data folder of the game.
QString UserDataFolder();

}  // namespace quonder
