// Reading and writing "Quonder.ini" in the program folder.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "engine/game_state.h"

namespace quonder {

class SettingsStore {
 public:
  explicit SettingsStore(QString folder) : folder_(std::move(folder)) {}

  // Reads the file into the delay, card back, name and language (as much of
  // it as can be read; nothing is reported), then writes it back at once.
  void LoadSettings(GameState& state) const;
  // Writes the four settings as they stand. A file that cannot be written
  // keeps its old contents whole; the answer then says why, in one line.
  std::optional<QString> SaveSettings(const GameState& state) const;
  QString path() const;

 private:
  QString folder_;
};

// The start of each of the file's first four lines, as much of them as the
// settings read, however long the lines are; nullopt when there is no file
// to read.
std::optional<std::string> ReadSettingsLines(const QString& path);

}  // namespace quonder
