#include "shell/settings_store.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <string>

#include "records/io/atomic_file.h"
#include "records/settings_file.h"

namespace quonder {

QString SettingsStore::path() const { return QDir(folder_).filePath(QStringLiteral("Quonder.ini")); }

void SettingsStore::LoadSettings(GameState& state) const {
  std::optional<std::string> bytes;
  QFile file(path());
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray data = file.read(1 << 20);
    bytes = data.toStdString();
  }
  const Settings read = ParseSettings(bytes);
  state.animDelay = read.animDelay;
  state.cardBack = read.cardBack;
  state.playerName = read.playerName;
  state.languageName = read.languageName;
  SaveSettings(state);
}

bool SettingsStore::SaveSettings(const GameState& state) const {
  Settings out;
  out.animDelay = state.animDelay;
  out.cardBack = state.cardBack;
  out.playerName = state.playerName;
  out.languageName = state.languageName;
  const std::string text = FormatSettings(out);
  return WriteFileAtomically(QFile::encodeName(path()).toStdString(), text.data(), text.size(),
                             OldTail::Drop)
      .ok();
}

}  // namespace quonder
