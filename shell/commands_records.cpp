// Saved games, the high-score table and the player's record.
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "records/windows/record_files.h"
#include "records/windows/record_window.h"
#include "shell/game_file_dialog.h"
#include "shell/language.h"
#include "shell/main_window.h"
#include "shell/match_boxes.h"
#include "shell/table_screen.h"
#include "shell/window_parts.h"
#include "table/fonts.h"
#include "table/playing_surface.h"

namespace quonder {
namespace {

// The boxes of this group that have no title of their own.
void Plain(QWidget* parent, const char* text) {
  ShowBox(parent, QMessageBox::NoIcon, QStringLiteral("Quonder"), QString::fromLatin1(text));
}

}  // namespace

std::optional<QString> MainWindow::ChooseGameFileAndComeBack(bool save) {
  std::optional<QString> path = ChooseGameFile ? ChooseGameFile(save) : fileDialog_->Choose(save);
  // The hidden dialog keeps neither the focus nor the active window, also on
  // a desktop that does not hand them back by itself.
  activateWindow();
  surface->setFocus();
  return path;
}

void MainWindow::SaveGame() {
  if (busy_ > 0) return;
  if (!match_->maySave()) {
    ShowBox(this, QMessageBox::Warning, LoadText(s_, 46), LoadText(s_, 47));
    return;
  }
  const std::optional<QString> path = ChooseGameFileAndComeBack(true);
  if (!path || path->isEmpty()) {
    Plain(this, "Open canceled.");
    return;
  }
  // Failing to write says the same as failing to read.
  if (!match_->Save(*path)) Plain(this, "Error reading game file.");
}

void MainWindow::LoadGame() {
  if (busy_ > 0) return;
  if (s_.gameInProgress &&
      ShowBox(this, QMessageBox::Question, LoadText(s_, 41), LoadText(s_, 48),
              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  const std::optional<QString> path = ChooseGameFileAndComeBack(false);
  if (!path || path->isEmpty()) {
    Plain(this, "Open canceled.");
    return;
  }
  if (!match_->Load(*path)) {
    Plain(this, "Error reading game file.");
    return;
  }
  surface->ClearHint();
  screen_->ShowScores();
  // The leader in round points shows in red, as after every card.
  screen_->ShowRoundLeader();
  SetPlayerNameLabel();
  ShowOpponent();
  RepaintTable();
}

void MainWindow::ShowHighScores() {
  boxes_->ShowHighScores();
  RepaintTable();
}

void MainWindow::ShowRecord() {
  const QString path = match_->recordPath();
  const OpenedRecord opened = OpenRecordFile(path);
  if (!opened.setAsideAs.isEmpty()) boxes_->RecordSetAside(QFileInfo(opened.setAsideAs).fileName());
  {
    RecordWindow window(opened.record, QFileInfo(path).fileName(), s_.stringBase,
                        [this](const PlayerRecord& r) { return match_->ReplaceRecord(r); }, this);
    window.exec();
  }
  RepaintTable();
}

}  // namespace quonder
