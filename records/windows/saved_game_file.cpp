#include "records/windows/saved_game_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quonder {

std::optional<SavedGameRecord> ReadSavedGameFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(static_cast<qint64>(kSavedGameSize));
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return DecodeSavedGame(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
}

bool WriteSavedGameFile(const QString& path, const SavedGameRecord& record) {
  // The old file is only read here; the new one is built beside it and
  // takes its place on commit, so the old one stays whole until then.
  QFile old(path);
  const bool hadFile = QFileInfo::exists(path);
  if (hadFile && !old.open(QIODevice::ReadOnly)) return false;

  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const SavedGameBytes bytes = EncodeSavedGame(record);
  const auto size = static_cast<qint64>(bytes.size());
  if (out.write(reinterpret_cast<const char*>(bytes.data()), size) != size) return false;

  // A longer file keeps everything after the record, copied piece by piece
  // so a large file never has to fit in memory.
  if (hadFile && old.size() > size) {
    if (!old.seek(size)) return false;
    constexpr qint64 kChunk = 64 * 1024;
    while (!old.atEnd()) {
      const QByteArray chunk = old.read(kChunk);
      if (chunk.isEmpty() || old.error() != QFileDevice::NoError) return false;
      if (out.write(chunk) != chunk.size()) return false;
    }
  }
  return out.commit();
}

}  // namespace quonder
