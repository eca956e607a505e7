// The three files the game writes, each through its own writer, with a
// generation number in every copy so that a file read back says which write
// it came from, and whether it is whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace quonder::testing {

struct FileKind {
  const char* name;      // "saved_game", "high_scores", "settings", "replay"
  const char* fileName;  // as the game names it in its folder
  // The file as it stood before any test write.
  QByteArray (*oldFile)();
  // The bytes a write of generation g puts at the start of the file.
  QByteArray (*record)(int generation);
  // True when the write of the old file's later bytes leaves them be.
  bool keepsTail;
  // The game's own writer for this file; its answer.
  bool (*write)(const QString& path, int generation);
  // The generation the bytes hold (0 for the old file), or -1 when they
  // are not one whole record of any.
  int (*generationIn)(const QByteArray& file);
  // True when the write runs in a program of its own, where this program's
  // failing system calls cannot reach.
  bool inOtherProgram = false;
};

const std::vector<FileKind>& FileKinds();
const FileKind* FileKindNamed(const std::string& name);

// What the file must hold after a write of generation g landed over `old`.
QByteArray AfterWrite(const FileKind& kind, const QByteArray& old, int generation);

}  // namespace quonder::testing
