#include "shell/match.h"

#include <QFileInfo>

#include "records/codepage.h"
#include "records/high_scores.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/high_score_file.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"

namespace quonder {

Match::Match(GameState& state, Screen& screen, const QString& dataDir, MatchVoice& voice)
    : s_(state),
      dataDir_(dataDir),
      voice_(voice),
      screen_(screen, *this),
      game_(state, screen_, random_) {}

void Match::ReadChosenOpponent() { chosenOpponent_ = LoadOpponentSetting(); }

void Match::ChooseOpponent(Opponent opponent) {
  chosenOpponent_ = opponent;
  SaveOpponentSetting(opponent);
}

// The one place that hands the engine its players: the strong computer's
// chooser and the hint.
void Match::TakeOpponent(Opponent opponent) {
  matchOpponent_ = opponent;
  if (matchOpponent_ == Opponent::Standard) {
    game_.SetComputerChooser(nullptr);
    return;
  }
  // The debug console shows the strong computer's own reckoning over its
  // cards: the round's final point margin it expects after each.
  game_.SetComputerChooser([this](const GameState& state) {
    const StrongChoice strong = strongComputer_.Choose(state, kComputer);
    ComputerChoice choice;
    choice.slot = strong.slot;
    choice.discardScores = strong.margins;
    return choice;
  });
}

StrongPlayer Match::HintPlayer(Opponent computer) {
  StrongPlayer::Options options;
  options.facingStandard = computer == Opponent::Standard;
  return StrongPlayer(options);
}

std::optional<int> Match::Hint() const {
  if (!s_.gameInProgress || s_.turn != kPlayer) return std::nullopt;
  bool holding = false;
  for (CardNumber c : s_.playerHand) holding = holding || IsCard(c);
  if (!holding) return std::nullopt;
  return HintPlayer(matchOpponent_).Choose(s_, kPlayer).slot;
}

bool Match::Leave() {
  if (s_.gameInProgress) {
    CountGivenUpMatch();
    s_.gameInProgress = false;
  }
  const bool cheater = s_.cheaterMode;
  game_.ResetMatch();  // clears cheater mode too
  return cheater;
}

void Match::Begin(int target) {
  game_.SetTarget(target);
  TakeOpponent(chosenOpponent_);
  game_.StartRound();
}

void Match::PlayCard(int n) {
  const bool inProgress = s_.gameInProgress;
  game_.PlayCard(n);
  if (inProgress && !s_.gameInProgress) CountFinishedMatch();
}

bool Match::Save(const QString& path) const {
  return WriteSavedGameFile(path, RecordFromState(s_));
}

bool Match::Load(const QString& path) {
  // A file the game could not play on (a count outside its pile, a round
  // that would get stuck) is refused like a file that cannot be read.
  const std::optional<SavedGameRecord> record = ReadSavedGameFile(path);
  if (!record || CheckRecord(*record)) return false;
  if (s_.gameInProgress) CountGivenUpMatch();
  ApplyRecord(*record, s_);
  TakeOpponent(chosenOpponent_);
  // Play resumes with the player's next card; the computer does not move.
  return true;
}

void Match::Exit() { CountGivenUpMatch(); }

void Match::Keep() {
  // A match is in play from its first deal until its end.
  if (!s_.gameInProgress || s_.roundNumber < 1 || s_.cheaterMode || !s_.cardsReady) return;
  const SavedGameRecord record = RecordFromState(s_);
  // Only what the next start would take back is kept.
  if (CheckRecord(record)) return;
  SaveKeptMatchOpponent(matchOpponent_);
  if (!WriteKeptGame(KeptGamePath(dataDir_), record)) voice_.MatchNotKept();
}

bool Match::RestoreKept() {
  const std::optional<SavedGameRecord> record = TakeKeptGame(KeptGamePath(dataDir_));
  if (!record) return false;
  // The file holds the name cut to 20 code-page characters; the settings
  // hold it whole.
  const std::string wholeName = s_.playerName;
  ApplyRecord(*record, s_);
  if (EncodeNameField(wholeName) == record->playerName) s_.playerName = wholeName;
  // It goes on against the computer it was played against.
  TakeOpponent(TakeKeptMatchOpponent(chosenOpponent_));
  return true;
}

QString Match::recordPath() const { return RecordFilePath(dataDir_); }

// The one place that names the opponent of the match.
std::string Match::RecordOpponent() const {
  return opponent() == Opponent::Strong ? kStrongOpponent : kStandardOpponent;
}

void Match::CountFinishedMatch() {
  if (s_.cheaterMode) return;
  if (s_.playerTotal > s_.computerTotal) {
    CountInRecord(MatchEnding::Won);
  } else if (s_.playerTotal < s_.computerTotal) {
    CountInRecord(MatchEnding::Lost);
  } else {
    CountInRecord(MatchEnding::Even);
  }
}

void Match::CountGivenUpMatch() {
  if (!s_.gameInProgress || s_.cheaterMode || !AnyCardPlayed(s_)) return;
  CountInRecord(MatchEnding::GivenUp);
}

// A record that cannot be written stays as it was: the match is not counted,
// and play goes on without a word, as with the settings.
void Match::CountInRecord(MatchEnding ending) {
  const QString path = recordPath();
  const OpenedRecord opened = OpenRecordFile(path);
  if (!opened.setAsideAs.isEmpty()) voice_.RecordSetAside(QFileInfo(opened.setAsideAs).fileName());
  if (!opened.record) return;
  PlayerRecord record = *opened.record;
  CountMatch(record, RecordOpponent(), s_.chosenTarget, ending);
  WriteRecordFile(path, record);
}

void Match::UpdateHighScores() {
  const QString path = HighScoreFilePath(dataDir_);
  const int targetIndex = TargetIndex(s_.chosenTarget);
  const MatchResult match{s_.playerName, s_.playerTotal, s_.computerTotal, s_.roundNumber};
  // A match begun at another target, or one no game could have played (both
  // only from an edited saved game), has no place in the table.
  const bool fileable = targetIndex != 0 && IsPossibleMatch(match);
  if (hurried_) {
    // The window closed during the move that ended the match: the match is
    // filed all the same, without a word.
    std::optional<HighScoreTable> table =
        QFileInfo::exists(path) ? ReadHighScoreFile(path) : DefaultHighScores();
    if (!fileable || !table) return;
    ApplyMatch(*table, targetIndex, match);
    WriteHighScoreFile(path, *table);
    return;
  }
  // A missing table is made first, with the default records.
  if (!QFileInfo::exists(path)) {
    if (!WriteHighScoreFile(path, DefaultHighScores())) {
      voice_.HighScoreFailure();
      return;
    }
    voice_.HighScoreTableMade();
  }
  std::optional<HighScoreTable> table = ReadHighScoreFile(path);
  if (!table || !fileable) {
    voice_.HighScoreFailure();
    return;
  }
  const std::array<bool, 4> beaten = ApplyMatch(*table, targetIndex, match);
  // The whole file is written back even when nothing changed.
  if (!WriteHighScoreFile(path, *table)) {
    voice_.HighScoreFailure();
    return;
  }
  bool anyBeaten = false;
  for (bool b : beaten) anyBeaten = anyBeaten || b;
  if (anyBeaten) voice_.HighScoresBeaten(s_.chosenTarget, beaten);
}

}  // namespace quonder
