#include "records/windows/record_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string>
#include <variant>

#include "records/io/atomic_file.h"
#include "records/io/plain_file.h"

namespace quonder {
namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The file's first `limit` bytes; nullopt when it cannot be read, `outcome`
// says why. What is no plain file is never waited on.
std::optional<QByteArray> ReadStart(const QString& path, std::size_t limit, ReadOutcome& outcome) {
  std::string bytes;
  outcome = ReadPlainFile(Native(path), limit, bytes);
  if (!outcome.ok()) return std::nullopt;
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QString RecordFilePath(const QString& dataDir) {
  return QDir(dataDir).filePath(QStringLiteral("Record.txt"));
}

QString KeptGamePath(const QString& dataDir) {
  return QDir(dataDir).filePath(QStringLiteral("KeptGame.qnd"));
}

QString SetFileAside(const QString& path) {
  for (int n = 1; n < 1000; ++n) {
    const QString aside =
        path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
    // A symbolic link that points nowhere takes the name all the same.
    if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) continue;
    return std::rename(Native(path).c_str(), Native(aside).c_str()) == 0 ? aside : QString();
  }
  return QString();
}

OpenedRecord OpenRecordFile(const QString& path) {
  // A link that points nowhere is missing; a new record is written through it.
  ReadOutcome outcome;
  const std::optional<QByteArray> bytes = ReadStart(path, kPlayerRecordMaxSize + 1, outcome);
  if (outcome.step == ReadStep::Missing) return {PlayerRecord{}, QString()};
  // A pipe, a folder or a device in its place is as damaged as a file that
  // holds no record: set aside, so that the game neither waits on it nor
  // loses it. A plain file that cannot be read is left alone.
  if (!bytes && outcome.step != ReadStep::NotPlain) return {std::nullopt, QString()};
  if (bytes) {
    auto decoded = DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                      static_cast<std::size_t>(bytes->size()));
    if (auto* record = std::get_if<PlayerRecord>(&decoded)) return {*record, QString()};
  }
  const QString aside = SetFileAside(path);
  if (aside.isEmpty()) return {std::nullopt, QString()};
  return {PlayerRecord{}, aside};
}

bool WriteRecordFile(const QString& path, const PlayerRecord& record) {
  const std::string bytes = EncodePlayerRecord(record);
  return WriteFileAtomically(Native(path), bytes.data(), bytes.size(), OldTail::Drop).ok();
}

bool WriteKeptGame(const QString& path, const KeptMatch& kept, bool* full) {
  const std::string bytes = EncodeKeptMatch(kept);
  return WriteFileAtomicallyOrInPlace(Native(path), bytes.data(), bytes.size(), full).ok();
}

bool WriteKeptGame(const QString& path, const SavedGameRecord& record) {
  const SavedGameBytes bytes = EncodeSavedGame(record);
  return WriteFileAtomically(Native(path), bytes.data(), bytes.size(), OldTail::Drop).ok();
}

KeptGame ReadKeptGame(const QString& path, bool setAside) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return {};
  ReadOutcome outcome;
  const std::optional<QByteArray> bytes = ReadStart(path, kKeptMatchMaxSize, outcome);
  // A link to a file not there yet (a synced folder still filling) holds
  // nothing, and stays a link for the next keep to write through.
  if (outcome.step == ReadStep::Missing) return {};
  if (bytes && *bytes == QByteArray(kKeptGameTaken)) return {};
  std::optional<KeptMatch> kept;
  if (bytes) {
    kept = DecodeKeptMatch(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                           static_cast<std::size_t>(bytes->size()));
  }
  const bool waitsForCount = kept && !kept->uncounted.empty() && IsMatchId(kept->matchId);
  if (!kept || (!waitsForCount && CheckRecordToResume(kept->record))) {
    if (setAside) SetFileAside(path);
    return {};
  }
  return {kept, *bytes};
}

bool MarkKeptGameTaken(const QString& path) {
  // Nothing there (a link to a missing file too): nothing to take back.
  if (!QFileInfo::exists(path)) return true;
  if (!QFileInfo(path).isSymLink() && QFile::remove(path)) return true;
  const std::string mark = kKeptGameTaken;
  return WriteFileAtomically(Native(path), mark.data(), mark.size(), OldTail::Drop).ok();
}

QString KeptGameSlotPath(const QString& dataDir, int slot) {
  if (slot <= 1) return KeptGamePath(dataDir);
  return QDir(dataDir).filePath(QStringLiteral("KeptGame-%1.qnd").arg(slot));
}

}  // namespace quonder
