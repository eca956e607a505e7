#include "shell/settings_store.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <optional>
#include <string>

#include "records/io/atomic_file.h"
#include "records/io/plain_file.h"
#include "records/settings_file.h"

namespace quonder {
namespace {

constexpr int kLines = 4;
// More than a line's value ever holds: the read keeps this much of a line.
constexpr qint64 kLineStart = 8192;
// A file of one enormous line is read this far and no further (a device
// that never ends, /dev/zero say, is not read at all).
constexpr qint64 kMostBytesRead = qint64{64} << 20;

const char* StepName(WriteStep step) {
  switch (step) {
    case WriteStep::Done: return "done";
    case WriteStep::OpenTarget: return "the file cannot be written";
    case WriteStep::ReadOld: return "the old file cannot be read";
    case WriteStep::CreateTemp: return "no new file can be made beside it";
    case WriteStep::Write: return "writing failed";
    case WriteStep::Sync: return "the new bytes could not be forced to the disk";
    case WriteStep::Close: return "closing the new file failed";
    case WriteStep::Rename: return "the new file could not take the old one's place";
    case WriteStep::SyncFolder: return "the folder could not be synced";
    case WriteStep::InPlace: return "writing over the old file failed";
  }
  return "it failed";
}

}  // namespace

QString SettingsStore::path() const { return QDir(folder_).filePath(QStringLiteral("Quonder.ini")); }

std::optional<std::string> ReadSettingsLines(const QString& path) {
  // A pipe, a device or a folder in its place is an unreadable file, and
  // is never waited on.
  ReadOutcome outcome;
  const int fd = OpenPlainFile(QFile::encodeName(path).toStdString(), outcome);
  if (fd < 0) return std::nullopt;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string lines;
  qint64 read = 0;
  for (int line = 0; line < kLines && read < kMostBytesRead; ++line) {
    QByteArray start;
    bool ended = false;
    while (!ended && read < kMostBytesRead) {
      const QByteArray piece = file.readLine(kLineStart);
      if (piece.isEmpty()) break;
      read += piece.size();
      ended = piece.endsWith('\n');
      if (start.size() < kLineStart) start += piece.left(kLineStart - start.size());
    }
    if (start.isEmpty() && !ended) break;  // the end of the file
    lines.append(start.constData(), static_cast<std::size_t>(start.size()));
    if (!start.endsWith('\n')) lines += '\n';
    if (!ended) break;
  }
  return lines;
}

void SettingsStore::LoadSettings(GameState& state) const {
  const Settings read = ParseSettings(ReadSettingsLines(path()));
  state.animDelay = read.animDelay;
  state.cardBack = read.cardBack;
  state.playerName = read.playerName;
  state.languageName = read.languageName;
  SaveSettings(state);
}

std::optional<QString> SettingsStore::SaveSettings(const GameState& state) const {
  Settings out;
  out.animDelay = state.animDelay;
  out.cardBack = state.cardBack;
  out.playerName = state.playerName;
  out.languageName = state.languageName;
  const std::string text = FormatSettings(out);
  const WriteOutcome outcome =
      WriteFileAtomically(QFile::encodeName(path()).toStdString(), text.data(), text.size(), OldTail::Drop);
  if (outcome.ok()) return std::nullopt;
  QString why = QString::fromLatin1(StepName(outcome.step));
  if (outcome.error != 0) why += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(outcome.error));
  return QStringLiteral("the settings could not be saved to %1 (%2)").arg(path(), why);
}

}  // namespace quonder
