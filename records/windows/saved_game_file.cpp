#include "records/windows/saved_game_file.h"

#include <QFile>

#include "records/io/atomic_file.h"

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
  // The record covers the first 1744 bytes; a longer file keeps the rest.
  const SavedGameBytes bytes = EncodeSavedGame(record);
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.data(), bytes.size(),
                             OldTail::Keep)
      .ok();
}

}  // namespace quonder
