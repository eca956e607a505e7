/*
 * Keeps the high-score table on disk, encoded to bytes for writing and decoded again on reading.
 * Opening makes a missing file first, then reads it like one that was already there, so the caller
 * gets what the disk holds.
 */
#include "records/windows/high_score_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "records/io/atomic_file.h"
#include "records/io/plain_file.h"

namespace quonder {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QStringLiteral("Quonder"), text, QMessageBox::Ok, parent);
  // Without this Qt guesses the format, and a text that looks like HTML would be rendered as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

QString HighScoreFilePath(const QString& programDir) {
  return QDir(programDir).filePath(QStringLiteral("HighScores.dat"));
}

bool WriteHighScoreFile(const QString& path, const HighScoreTable& table) {
  const HighScoreBytes bytes = EncodeHighScores(table);
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.data(), bytes.size(),
                             OldTail::Drop)
      .ok();
}

std::optional<HighScoreTable> ReadHighScoreFile(const QString& path) {
  // What is no plain file cannot be read, and is never waited on.
  std::string bytes;
  if (!ReadPlainFile(QFile::encodeName(path).toStdString(), kHighScoreFileSize, bytes).ok()) {
    return std::nullopt;
  }
  // The count of bytes really read goes along, so a short file is not read past its end.
  return DecodeHighScores(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<HighScoreTable> OpenHighScores(const QString& path, const QString& createdText,
                                             QWidget* parent) {
  // Only a missing file gets the defaults; one that exists but cannot be read is left as it is.
  if (!QFileInfo::exists(path)) {
    if (!WriteHighScoreFile(path, DefaultHighScores())) {
      ShowHighScoreFailure(parent);
      return std::nullopt;
    }
    // The box blocks until it is closed, so the read below comes after that.
    ShowBox(parent, QMessageBox::Information, createdText);
  }
  std::optional<HighScoreTable> table = ReadHighScoreFile(path);
  if (!table) ShowHighScoreFailure(parent);
  return table;
}

void ShowHighScoreFailure(QWidget* parent) {
  ShowBox(parent, QMessageBox::NoIcon, QStringLiteral("What the...?!"));
}

}  // namespace quonder
