// The statistics window, the debug console and the player's name.
#include <QLabel>
#include <QMessageBox>

#include "records/player_name.h"
#include "shell/debug_console.h"
#include "shell/language.h"
#include "shell/main_window.h"
#include "shell/spoken_game.h"
#include "shell/statistics_window.h"
#include "shell/window_parts.h"
#include "table/spoken_table.h"

namespace quonder {

void MainWindow::ShowStatistics() {
  {
    StatisticsWindow window(s_, programDir_, this);
    window.exec();
  }
  RepaintTable();
}

void MainWindow::OpenDebugConsole() {
  if (!s_.cheaterMode) {
    if (ShowBox(this, QMessageBox::Question, LoadText(s_, 53), LoadText(s_, 52),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      return;
    }
    s_.cheaterMode = true;
    // A cheater's match is not kept: what is on disk goes.
    match_->DropKept();
    // The word in the language of this moment; a later switch keeps it.
    s_.playerName = LoadText(s_, 20).toStdString();
    SetPlayerNameLabel();
  }
  if (!console_) {
    console_ = new DebugConsole(s_, cards_, this);
    console_->ShowZeroForEmptySlots([this] { return match_->opponent() == Opponent::Strong; });
    // What the table says for a screen reader, the console says too while
    // it is in front.
    if (auto* spoken = findChild<SpokenGame*>(QStringLiteral("spokenGame")); spoken && spoken->table()) {
      connect(spoken->table(), &SpokenTable::said, console_, &DebugConsole::Echo);
    }
  }
  // The surface is untouched: the console is a window of its own.
  console_->Open();
}

DebugConsole* MainWindow::debugConsole() const { return console_; }

void MainWindow::CloseDebugConsole() {
  if (console_) console_->close();
}

void MainWindow::ChangePlayerName() {
  if (s_.cheaterMode) {
    ShowBox(this, QMessageBox::Warning, LoadText(s_, 46), LoadText(s_, 45));
  } else if (const std::optional<QString> typed =
                 AskText(this, LoadText(s_, 44), LoadText(s_, 43))) {
    // Taken as typed, blanks and all, as one line the files can keep;
    // empty (as Cancel gives) keeps the name.
    const std::string name = CleanPlayerName(typed->toStdString());
    if (!name.empty()) {
      s_.playerName = name;
      SetPlayerNameLabel();
    }
  }
  RepaintTable();
}

}  // namespace quonder
