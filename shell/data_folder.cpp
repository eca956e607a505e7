/*
 * Tests the program folder by creating a throwaway file in it, and falls back to the per-user
 * folder if that fails.
 */
#include "shell/data_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quonder {

bool FolderIsWritable(const QString& folder) {
  if (!QDir(folder).exists()) return false;
  // Qt makes the XXXXXX unique and deletes the file when probe is destroyed.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quonder-write-probe-XXXXXX")));
  return probe.open();
}

QString ChooseDataFolder(const QString& programDir, const QString& userDataDir) {
  if (FolderIsWritable(programDir)) return programDir;
  QDir().mkpath(userDataDir);
  return userDataDir;
}

QString UserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace quonder
