// The player's record across matches and the match kept over a close.
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <optional>

#include "records/codepage.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/record_files.h"
#include "records/windows/record_window.h"
#include "resources/record_texts.h"
#include "shell/main_window.h"
#include "shell/opponent_setting.h"
#include "shell/table_screen.h"

namespace quonder {
namespace {

QString Text(const GameState& s, RecordText text) {
  return QString::fromLatin1(RecordTextFor(s.stringBase, text));
}

void Warn(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quonder"), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The record of the file, a damaged file set aside with one message; nullopt
// when the file can be neither read nor set aside.
std::optional<PlayerRecord> OpenRecord(const GameState& s, const QString& path, QWidget* parent) {
  const OpenedRecord opened = OpenRecordFile(path);
  if (!opened.setAsideAs.isEmpty()) {
    Warn(parent, Text(s, RecordText::DamagedRecord).arg(QFileInfo(opened.setAsideAs).fileName()));
  }
  return opened.record;
}

}  // namespace

// The one place that names the opponent of the match: the usual computer
// until the player can choose another.
std::string MainWindow::RecordOpponent() const {
  return opponent() == Opponent::Strong ? kStrongOpponent : kStandardOpponent;
}

void MainWindow::CountFinishedMatch() {
  if (s_.cheaterMode) return;
  if (s_.playerTotal > s_.computerTotal) {
    CountInRecord(MatchEnding::Won);
  } else if (s_.playerTotal < s_.computerTotal) {
    CountInRecord(MatchEnding::Lost);
  } else {
    CountInRecord(MatchEnding::Even);
  }
}

void MainWindow::CountGivenUpMatch() {
  if (!s_.gameInProgress || s_.cheaterMode || !AnyCardPlayed(s_)) return;
  CountInRecord(MatchEnding::GivenUp);
}

// A record that cannot be written stays as it was: the match is not counted,
// and play goes on without a word, as with the settings.
void MainWindow::CountInRecord(MatchEnding ending) {
  const QString path = RecordFilePath(dataDir_);
  std::optional<PlayerRecord> record = OpenRecord(s_, path, this);
  if (!record) return;
  CountMatch(*record, RecordOpponent(), s_.chosenTarget, ending);
  WriteRecordFile(path, *record);
}

void MainWindow::ShowRecord() {
  const QString path = RecordFilePath(dataDir_);
  const std::optional<PlayerRecord> record = OpenRecord(s_, path, this);
  {
    RecordWindow window(record.value_or(PlayerRecord{}), s_.stringBase,
                        [path](const PlayerRecord& r) { return WriteRecordFile(path, r); }, this);
    window.exec();
  }
  RepaintTable();
}

void MainWindow::KeepMatch() {
  // A match is in play from its first deal until its end.
  if (!s_.gameInProgress || s_.roundNumber < 1 || s_.cheaterMode || !s_.cardsReady) return;
  const SavedGameRecord record = RecordFromState(s_);
  // Only what the next start would take back is kept.
  if (CheckRecord(record)) return;
  SaveKeptMatchOpponent(matchOpponent_);
  if (!WriteKeptGame(KeptGamePath(dataDir_), record)) Warn(this, Text(s_, RecordText::MatchNotKept));
}

void MainWindow::RestoreKeptMatch() {
  const std::optional<SavedGameRecord> record = TakeKeptGame(KeptGamePath(dataDir_));
  if (!record) return;
  // The file holds the name cut to 20 code-page characters; the settings
  // hold it whole.
  const std::string wholeName = s_.playerName;
  ApplyRecord(*record, s_);
  game_->ForgetPlaysSeen();  // none of the kept deal's plays was seen in this run
  if (EncodeNameField(wholeName) == record->playerName) s_.playerName = wholeName;
  // It goes on against the computer it was played against.
  TakeOpponent(TakeKeptMatchOpponent(chosenOpponent_));
  ShowLoadedScoreLabels();
  // The leader in round points shows in red, as after every card.
  screen_->SetLabelRed(ScoreLabel::ComputerRoundPoints, s_.computerRoundPoints > s_.playerRoundPoints);
  screen_->SetLabelRed(ScoreLabel::PlayerRoundPoints, s_.playerRoundPoints > s_.computerRoundPoints);
  RepaintTable();
}

}  // namespace quonder
