#include "shell/match.h"

#include <QCryptographicHash>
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
  game_.SetComputerChooser([this](const SeatView& view) {
    const StrongChoice strong = strongComputer_.Choose(view);
    ComputerChoice choice;
    choice.slot = strong.slot;
    choice.discardScores = strong.estimates;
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
  return HintPlayer(matchOpponent_).Choose(game_.ViewFor(kPlayer)).slot;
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

// A match that ends is counted as its notice closes (MatchScreen).
void Match::PlayCard(int n) { game_.PlayCard(n); }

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
  game_.ForgetPlaysSeen();  // none of the loaded deal's plays was seen in this run
  TakeOpponent(chosenOpponent_);
  // Play resumes with the player's next card; the computer does not move.
  return true;
}

void Match::Exit() { CountGivenUpMatch(); }

namespace {

// A loaded file may hold a match with every card played: nothing to go on.
bool CardsLeft(const GameState& state) {
  for (const auto* hand : {&state.computerHand, &state.playerHand}) {
    for (CardNumber c : *hand) {
      if (IsCard(c)) return true;
    }
  }
  return state.stockCount > 0;
}

QByteArray Fingerprint(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Whether the record holds a match that would be under way once loaded.
bool HoldsMatchUnderWay(const SavedGameRecord& record, GameState probe) {
  ApplyRecord(record, probe);
  return CardsLeft(probe);
}

}  // namespace

bool Match::underWay() const { return s_.gameInProgress && CardsLeft(s_); }

void Match::Keep() {
  if (!underWay() || s_.cheaterMode || !s_.cardsReady) return;
  const SavedGameRecord record = RecordFromState(s_);
  // Only what the next start would take back is kept.
  if (CheckRecord(record)) return;
  QString path = KeptGamePath(dataDir_);
  // A match under way there that this run did not take back was kept by
  // another copy of the game since this one started: it is not written over.
  const KeptGame there = ReadKeptGame(path, false);
  const bool aside = there.record && Fingerprint(there.bytes) != takenKept_ &&
                     HoldsMatchUnderWay(*there.record, s_);
  if (aside) path = FreeKeptGamePath(dataDir_);
  if (!WriteKeptGame(path, record)) {
    voice_.MatchNotKept();
    return;
  }
  if (aside) {
    voice_.MatchKeptAside(QFileInfo(path).fileName());
    return;
  }
  SaveKeptMatchOpponent(matchOpponent_);
  // A match kept anew comes back at the next start, whatever came before.
  ForgetTakenKeptMatch();
}

void Match::KeepNow() { Keep(); }

bool Match::RestoreKept() {
  const QString path = KeptGamePath(dataDir_);
  const KeptGame kept = ReadKeptGame(path, true);
  if (!kept.record) return false;
  const QByteArray print = Fingerprint(kept.bytes);
  // Only a match under way comes back; a finished one is taken out of the
  // way all the same.
  const bool underWay = HoldsMatchUnderWay(*kept.record, s_);
  bool sayOnce = false;
  if (!MarkKeptGameTaken(path)) {
    // The file stays as it is: the settings remember that its match came
    // back, so that it comes back once.
    if (!underWay || TakenKeptMatch() == print) return false;
    if (!SaveTakenKeptMatch(print)) {
      voice_.KeptMatchStuck();
      return false;
    }
    sayOnce = true;
  }
  takenKept_ = print;
  if (!underWay) return false;
  // The file holds the name cut to 20 code-page characters; the settings
  // hold it whole.
  const std::string wholeName = s_.playerName;
  ApplyRecord(*kept.record, s_);
  game_.ForgetPlaysSeen();  // none of the kept deal's plays was seen in this run
  if (EncodeNameField(wholeName) == kept.record->playerName) s_.playerName = wholeName;
  // It goes on against the computer it was played against.
  TakeOpponent(TakeKeptMatchOpponent(chosenOpponent_));
  if (sayOnce) voice_.KeptMatchBackOnce();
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
  if (!underWay() || s_.cheaterMode || !AnyCardPlayed(s_)) return;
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
