// Saved games and the high-score table.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "records/high_scores.h"
#include "records/saved_game.h"
#include "records/windows/high_score_file.h"
#include "records/windows/hiscores_window.h"
#include "records/windows/saved_game_file.h"
#include "shell/language.h"
#include "shell/main_window.h"
#include "table/fonts.h"
#include "table/playing_surface.h"

namespace quonder {
namespace {

const QString kFileFilter = QStringLiteral("Quonder Savegames (*.qnd)");

int Message(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

// The boxes of this group that have no title of their own.
void Plain(QWidget* parent, const char* text) {
  Message(parent, QMessageBox::NoIcon, QStringLiteral("Quonder"), QString::fromLatin1(text));
}

void ShowViewer(QWidget* owner, const GameState& state, const QString& dataDir) {
  HiscoresWindow window(HighScoreFilePath(dataDir), LoadText(state, 55), owner);
  window.LoadTable();
  window.exec();
}

}  // namespace

std::optional<QString> MainWindow::RunGameFileDialog(bool save) {
  if (!gameFileDialog) {
    gameFileDialog = new QFileDialog(this);
    gameFileDialog->setObjectName(QStringLiteral("gameFileDialog"));
  }
  QFileDialog& dialog = *gameFileDialog;
  dialog.setNameFilter(kFileFilter);
  dialog.selectNameFilter(kFileFilter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No suffix is ever added: the path is used as the player typed it.
  dialog.setDefaultSuffix(QString());
  if (!gameFileName_.isEmpty()) dialog.selectFile(gameFileName_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  gameFileName_ = chosen.first();
  return gameFileName_;
}

void MainWindow::SaveGame() {
  if (busy_ > 0) return;
  if (s_.cheaterMode) {
    Message(this, QMessageBox::Warning, LoadText(s_, 46), LoadText(s_, 47));
    return;
  }
  const std::optional<QString> path =
      ChooseGameFile ? ChooseGameFile(true) : RunGameFileDialog(true);
  if (!path || path->isEmpty()) {
    Plain(this, "Open canceled.");
    return;
  }
  // Failing to write says the same as failing to read.
  if (!WriteSavedGameFile(*path, RecordFromState(s_))) Plain(this, "Error reading game file.");
}

void MainWindow::LoadGame() {
  if (busy_ > 0) return;
  if (s_.gameInProgress &&
      Message(this, QMessageBox::Question, LoadText(s_, 41), LoadText(s_, 48),
              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  const std::optional<QString> path =
      ChooseGameFile ? ChooseGameFile(false) : RunGameFileDialog(false);
  if (!path || path->isEmpty()) {
    Plain(this, "Open canceled.");
    return;
  }
  // A file the game could not play on (a count outside its pile, a round
  // that would get stuck) is refused like a file that cannot be read.
  const std::optional<SavedGameRecord> record = ReadSavedGameFile(*path);
  if (!record || CheckRecord(*record)) {
    Plain(this, "Error reading game file.");
    return;
  }
  if (s_.gameInProgress) CountGivenUpMatch();
  surface->ClearHint();
  ApplyRecord(*record, s_);
  game_->ForgetPlaysSeen();  // none of the loaded deal's plays was seen in this run
  TakeChosenOpponent();
  ShowLoadedScoreLabels();
  // Play resumes with the player's next card; the computer does not move.
  RepaintTable();
}

void MainWindow::ShowLoadedScoreLabels() {
  // Edited files may hold any number: each label shrinks its text to fit.
  SetFittedText(computerTotal, QString::number(s_.computerTotal));
  SetFittedText(playerTotal, QString::number(s_.playerTotal));
  SetFittedText(computerRoundPoints, QString::number(s_.computerRoundPoints));
  SetFittedText(playerRoundPoints, QString::number(s_.playerRoundPoints));
  SetFittedText(computerKvips, QStringLiteral("kvip x ") + QString::number(s_.computerKvips));
  SetFittedText(playerKvips, QStringLiteral("kvip x ") + QString::number(s_.playerKvips));
  SetFittedText(roundCaption, LoadText(s_, 19) + QLatin1Char(' ') + QString::number(s_.roundNumber));
  SetPlayerNameLabel();
}

void MainWindow::ShowHighScores() {
  ShowViewer(this, s_, dataDir_);
  RepaintTable();
}

// The end of a won match outside cheater mode.
void MainWindow::UpdateHighScores() {
  const QString path = HighScoreFilePath(dataDir_);
  const int targetIndex = TargetIndex(s_.chosenTarget);
  const MatchResult match{s_.playerName, s_.playerTotal, s_.computerTotal, s_.roundNumber};
  // A match begun at another target, or one no game could have played (both
  // only from an edited saved game), has no place in the table.
  const bool fileable = targetIndex != 0 && IsPossibleMatch(match);
  if (closePending_) {
    // The window closed during the move that ended the match: the match is
    // filed all the same, without a word.
    std::optional<HighScoreTable> table =
        QFileInfo::exists(path) ? ReadHighScoreFile(path) : DefaultHighScores();
    if (!fileable || !table) return;
    ApplyMatch(*table, targetIndex, match);
    WriteHighScoreFile(path, *table);
    return;
  }
  std::optional<HighScoreTable> table = OpenHighScores(path, LoadText(s_, 55), this);
  if (!table) return;
  QString message = LoadText(s_, 56) + QString::number(s_.chosenTarget) + QStringLiteral(": ");
  if (!fileable) {
    ShowHighScoreFailure(this);
    return;
  }
  const std::array<bool, 4> beaten = ApplyMatch(*table, targetIndex, match);
  bool anyBeaten = false;
  for (int k = 0; k < 4; ++k) {
    if (!beaten[static_cast<std::size_t>(k)]) continue;
    message += LoadText(s_, 57 + k);
    anyBeaten = true;
  }
  // The whole file is written back even when nothing changed.
  if (!WriteHighScoreFile(path, *table)) {
    ShowHighScoreFailure(this);
    return;
  }
  if (!anyBeaten) return;
  Message(this, QMessageBox::Information, QStringLiteral("Quonder"), message);
  ShowViewer(this, s_, dataDir_);
}

}  // namespace quonder
