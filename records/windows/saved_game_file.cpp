#include "records/windows/saved_game_file.h"

#include <QFile>

#include "records/io/atomic_file.h"
#include "records/io/plain_file.h"

namespace quonder {

std::optional<SavedGameRecord> ReadSavedGameFile(const QString& path) {
  // A pipe, a device or a folder chosen by name is refused without a wait.
  std::string bytes;
  if (!ReadPlainFile(QFile::encodeName(path).toStdString(), kSavedGameSize, bytes).ok()) {
    return std::nullopt;
  }
  return DecodeSavedGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool WriteSavedGameFile(const QString& path, const SavedGameRecord& record) {
  // The record covers the first 1744 bytes; a longer file keeps the rest.
  const SavedGameBytes bytes = EncodeSavedGame(record);
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.data(), bytes.size(),
                             OldTail::Keep)
      .ok();
}

}  // namespace quonder
