#include "shell/match.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

#include "records/codepage.h"
#include "records/high_scores.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/high_score_file.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"
#include "shell/review_story.h"

namespace quonder {

namespace {
// How long a close or Exit waits for the kept file to land, and a count for
// another copy's hold on the record.
// A close is over within a second: a disk that has not answered by then
// does not hold it.
constexpr int kCloseWaitMs = 450;
constexpr int kRecordLockWaitMs = 2000;
// How long the window waits for file work whose outcome it tells (the
// record's count, the high scores): on a disk that answers, the outcome is
// told at once, as it always was; past this, as soon as it is known, and
// the window goes on meanwhile.
constexpr int kAnswerWaitMs = 300;
// The kept-match slots a start looks through.
constexpr int kSlots = 64;
}  // namespace

Match::Match(GameState& state, Screen& screen, const QString& dataDir, MatchVoice& voice)
    : s_(state),
      dataDir_(dataDir),
      voice_(voice),
      screen_(screen, *this),
      game_(state, screen_, random_),
      locks_(std::make_shared<FolderLocks>(QFile::encodeName(dataDir).toStdString())) {
  game_.SetStepListener([this](Step step) { Stepped(step); });
  game_.SetStory(&story_);
  tellTimer_.setInterval(50);
  QObject::connect(&tellTimer_, &QTimer::timeout, [this] { TellReady(); });
}

void Match::ReadChosenOpponent() { chosenOpponent_ = LoadOpponentSetting(); }

void Match::ChooseOpponent(Opponent opponent) {
  chosenOpponent_ = opponent;
  SaveOpponentSetting(opponent);
}

// The one place that hands the engine its players: the strong computer's
// chooser and the hint.
void Match::TakeOpponent(Opponent opponent) {
  matchOpponent_ = opponent;
  story_.againstStandard = opponent == Opponent::Standard;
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
  PostDrop();
  resumePending_ = false;
  const bool cheater = s_.cheaterMode;
  game_.ResetMatch();  // clears cheater mode too
  return cheater;
}

void Match::Begin(int target) {
  game_.SetTarget(target);
  TakeOpponent(chosenOpponent_);
  NameNewMatch();
  game_.StartRound();
}

// A match that ends is counted as its notice closes (MatchScreen).
void Match::PlayCard(int n) { game_.PlayCard(n); }

bool Match::Save(const QString& path) const {
  if (!WriteSavedGameFile(path, RecordFromState(s_))) return false;
  // The story goes beside it; one that cannot be written must not leave an
  // older story there to be taken for this match's.
  const QString storyPath = StoryPathBeside(path);
  if (!WriteStoryFile(storyPath, story_)) RemoveStoryFile(storyPath);
  return true;
}

bool Match::Load(const QString& path) {
  // A file the game could not play on (a count outside its pile, a round
  // that would get stuck) is refused like a file that cannot be read.
  const std::optional<SavedGameRecord> record = ReadSavedGameFile(path);
  if (!record || CheckRecord(*record)) return false;
  if (s_.gameInProgress) CountGivenUpMatch();
  ApplyRecord(*record, s_);
  game_.ForgetPlaysSeen();  // none of the loaded deal's plays was seen in this run
  // Without its story beside it, the loaded match is told from here on.
  story_ = StoryBeside(path, s_);
  TakeOpponent(chosenOpponent_);
  resumePending_ = false;
  // The loaded match is a match of its own, kept from here on.
  NameNewMatch();
  if (underWay() && !s_.cheaterMode) {
    PostKeep(Step::InPlay);
  } else {
    PostDrop();
  }
  // Play resumes with the player's next card; the computer does not move.
  return true;
}

void Match::Exit() {
  CountGivenUpMatch();
  PostDrop();
  WaitForKeptFile(kCloseWaitMs);
}

namespace {

bool HandsHoldCards(const GameState& state) {
  for (const auto* hand : {&state.computerHand, &state.playerHand}) {
    for (CardNumber c : *hand) {
      if (IsCard(c)) return true;
    }
  }
  return false;
}

// A loaded file may hold a match with every card played: nothing to go on.
bool CardsLeft(const GameState& state) { return HandsHoldCards(state) || state.stockCount > 0; }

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

void Match::NameNewMatch() {
  std::random_device device;
  std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  id ^= static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) * 0x9E3779B97F4A7C15ull;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(id));
  matchId_ = digits;
  // A kept file that could not be changed held the match before; this one is
  // kept as far as the folder lets it.
  keptReadOnly_ = false;
  storyFailed_ = std::make_shared<std::atomic<bool>>(false);
  storyFailureSaid_ = false;
}

void Match::ChooseSlot() {
  if (slot_ != 0) return;
  // The first slot nobody holds that keeps a match to take back, else the
  // first slot nobody holds; a slot another copy holds is left be.
  int firstFree = 0;
  for (int n = 1; n <= kSlots; ++n) {
    if (n == avoidSlot_ || locks_->HeldElsewhere(n)) continue;
    const QString path = KeptGameSlotPath(dataDir_, n);
    const bool there = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (there && ReadKeptGame(path, false).kept) {
      if (!locks_->TryHoldSlot(n)) continue;
      slot_ = n;
      return;
    }
    if (firstFree == 0) firstFree = n;
  }
  for (int n = firstFree == 0 ? 1 : firstFree; n <= kSlots; ++n) {
    if (n != avoidSlot_ && locks_->TryHoldSlot(n)) {
      slot_ = n;
      return;
    }
  }
  slot_ = 1;  // every slot held: as a lone copy
}

QString Match::SlotPath() const { return KeptGameSlotPath(dataDir_, slot_ == 0 ? 1 : slot_); }

KeptMatch Match::KeptOfState(Step step) const {
  KeptMatch kept;
  kept.record = RecordFromState(s_);
  kept.opponent = RecordOpponent();
  kept.matchId = matchId_;
  kept.step = step;
  return kept;
}

void Match::PostKeep(Step step) {
  LeaveSlotToItsCount();
  ChooseSlot();
  const KeptMatch kept = KeptOfState(step);
  // Only what the next start would take back is kept.
  if (CheckRecordToResume(kept.record)) return;
  const QString path = SlotPath();
  // The story lands after the kept file, in the same job: the kept file's
  // timing stays as it was, and a story that missed the last step is
  // refused at the taking back (StoryFits) rather than misread.
  // The slot stays this copy's even when its lock file was taken away.
  writer_.Post([path, kept, story = story_, locks = locks_, storyFailed = storyFailed_,
                left = leftToCount_] {
    if (left->load()) return false;
    locks->Renew();
    const bool keptWritten = WriteKeptGame(path, kept);
    if (keptWritten && !WriteStoryFile(StoryPathBeside(path), story)) storyFailed->store(true);
    return keptWritten;
  }, true);
}

void Match::PostDrop() {
  LeaveSlotToItsCount();
  if (slot_ == 0 || keptReadOnly_) return;
  const QString path = SlotPath();
  writer_.Post([path, left = leftToCount_] {
    if (left->load()) return false;
    RemoveStoryFile(StoryPathBeside(path));
    return MarkKeptGameTaken(path);
  }, false);
}

void Match::Stepped(Step step) {
  if (!s_.cardsReady || !s_.gameInProgress || keptReadOnly_) return;
  if (!storyFailureSaid_ && storyFailed_->load()) {
    storyFailureSaid_ = true;
    voice_.StoryNotWritten();
  }
  if (s_.cheaterMode) {
    PostDrop();
  } else {
    PostKeep(step);
  }
}

void Match::DropKept() { PostDrop(); }

bool Match::WaitForKeptFile(int waitMs) { return writer_.WaitIdle(waitMs); }

bool Match::WriteAtClose(BackgroundWriter::Job job, int waitMs) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  writer_.Post([job = std::move(job), done] {
    const bool ok = job();
    done->store(ok);
    return ok;
  }, false);
  return writer_.WaitIdle(waitMs) && done->load();
}

void Match::Keep() {
  // A cheater's match is not kept, however cheater mode came about.
  if (s_.cheaterMode) PostDrop();
  const bool keeping = underWay() && !s_.cheaterMode && s_.cardsReady;
  const KeptMatch kept = KeptOfState(Step::InPlay);
  // Only what the next start would take back is kept.
  const bool wanted = keeping && !CheckRecordToResume(kept.record);
  auto written = std::make_shared<std::atomic<bool>>(false);
  if (wanted) {
    LeaveSlotToItsCount();
    ChooseSlot();
    // The last word, after whatever is still on its way, and on the
    // writer's thread: a disk that does not answer holds the close no
    // longer than its wait.
    writer_.Post([path = SlotPath(), kept, story = story_, written, left = leftToCount_] {
      if (left->load() || !WriteKeptGame(path, kept)) return false;
      written->store(true);
      WriteStoryFile(StoryPathBeside(path), story);
      return true;
    }, false);
  }
  const bool landed = writer_.WaitIdle(kCloseWaitMs);
  if (!wanted) return;
  if (!landed) {
    voice_.MatchNotKeptInTime();
    return;
  }
  if (!written->load()) {
    voice_.MatchNotKept();
    return;
  }
  keptReadOnly_ = false;
  // A match kept anew comes back at the next start, whatever came before.
  ForgetTakenKeptMatch();
}

void Match::KeepNow() { Keep(); }

bool Match::RestoreKept() {
  if (s_.gameInProgress) return false;
  ChooseSlot();
  const QString path = SlotPath();
  const KeptGame kept = ReadKeptGame(path, true);
  if (!kept.kept) return false;
  KeptMatch match = *kept.kept;
  if (!match.uncounted.empty()) {
    // A finished match whose count could not be written: counted now, once,
    // and its file goes. Where the record still cannot take it, the file
    // stays for a later start, and this copy keeps its matches elsewhere.
    if (CountLeftOver(match)) {
      RemoveStoryFile(StoryPathBeside(path));
      MarkKeptGameTaken(path);
    } else {
      locks_->ReleaseSlot(slot_);
      avoidSlot_ = slot_;
      slot_ = 0;
    }
    return false;
  }
  // A match the record has counted is over, whatever its file says; one with
  // every card played is over unless its round waits for its end.
  const OpenedRecord opened = OpenRecordFile(recordPath());
  // A damaged record is set aside as it is read, here as anywhere: said once.
  if (!opened.setAsideAs.isEmpty()) voice_.RecordSetAside(QFileInfo(opened.setAsideAs).fileName());
  const bool counted = opened.record && WasCounted(*opened.record, match.matchId);
  if (counted || !(HoldsMatchUnderWay(match.record, s_) || match.step != Step::InPlay)) {
    RemoveStoryFile(StoryPathBeside(path));
    MarkKeptGameTaken(path);
    return false;
  }
  // It goes on against the computer it was played against: the file says
  // which, or, kept by an earlier game, the settings do.
  Opponent opponent = TakeKeptMatchOpponent(chosenOpponent_);
  if (match.opponent == kStrongOpponent) opponent = Opponent::Strong;
  if (match.opponent == kStandardOpponent) opponent = Opponent::Standard;
  if (!IsMatchId(match.matchId)) {
    NameNewMatch();
    match.matchId = matchId_;
  }
  match.opponent = opponent == Opponent::Strong ? kStrongOpponent : kStandardOpponent;
  // It goes on where it stood, and this copy writes over its file from now
  // on. Where the file cannot be written over it comes back once all the
  // same.
  keptReadOnly_ = false;
  // A disk with no room for it leaves the file as it is: it holds this very
  // match, and is written over as play goes on once there is room. It is
  // never taken away here, being the match's one copy on disk.
  bool full = false;
  if (!WriteKeptGame(path, match, &full) && !full && !TakeBackOnce(kept)) return false;
  matchId_ = match.matchId;
  // The file holds the name cut to 20 code-page characters; the settings
  // hold it whole.
  const std::string wholeName = s_.playerName;
  ApplyRecord(match.record, s_);
  game_.ForgetPlaysSeen();  // none of the kept deal's plays was seen in this run
  if (EncodeNameField(wholeName) == match.record.playerName) s_.playerName = wholeName;
  // Without its story, the match is told from where it was taken up.
  story_ = StoryBeside(path, s_);
  TakeOpponent(opponent);
  // Stopped between two steps of a move: the rest of it plays once the
  // window is up.
  resumePending_ = s_.turn == kComputer || !HandsHoldCards(s_);
  resumeFrom_ = match.step;
  return true;
}

bool Match::TakeBackOnce(const KeptGame& kept) {
  const QString path = SlotPath();
  const QByteArray print = Fingerprint(kept.bytes);
  // Out of the way, the match is kept anew as soon as the folder lets it.
  if (MarkKeptGameTaken(path)) return true;
  // The file stays as it is: the settings remember that its match came
  // back, so that it comes back once; nothing is kept over it.
  if (TakenKeptMatch() == print) return false;
  keptReadOnly_ = true;
  if (!SaveTakenKeptMatch(print)) {
    keptReadOnly_ = false;
    voice_.KeptMatchStuck();
    return false;
  }
  voice_.KeptMatchBackOnce();
  return true;
}

void Match::Resume() {
  if (!resumePending_) return;
  resumePending_ = false;
  game_.Resume(resumeFrom_);
}

QString Match::recordPath() const { return RecordFilePath(dataDir_); }

bool Match::ReplaceRecord(PlayerRecord record) {
  const bool locked = locks_->LockRecord(kRecordLockWaitMs);
  if (const std::optional<PlayerRecord> there = OpenRecordFile(recordPath()).record) {
    for (const std::string& id : there->countedMatches) NoteCountedMatch(record, id);
  }
  const bool written = WriteRecordFile(recordPath(), record);
  if (locked) locks_->UnlockRecord();
  return written;
}

// The one place that names the opponent of the match.
std::string Match::RecordOpponent() const {
  return opponent() == Opponent::Strong ? kStrongOpponent : kStandardOpponent;
}

namespace {

struct CountOutcome {
  bool written = false;
  QString setAsideAs;
};

// Counts the match in the record file, read, changed and written under the
// record's lock, so that two copies counting at once both count. A record
// that cannot be read or written stays as it was: the match is not counted.
CountOutcome CountInRecordFile(FolderLocks& locks, const QString& path, const std::string& opponent,
                               std::int32_t target, MatchEnding ending, const std::string& matchId) {
  // Another copy holds the lock for a few milliseconds; one that holds it
  // longer is stuck, and the count goes ahead without it.
  const bool locked = locks.LockRecord(kRecordLockWaitMs);
  const OpenedRecord opened = OpenRecordFile(path);
  CountOutcome outcome;
  outcome.setAsideAs = opened.setAsideAs;
  if (opened.record) {
    PlayerRecord record = *opened.record;
    outcome.written = WasCounted(record, matchId);
    if (!outcome.written) {
      CountMatch(record, opponent, target, ending);
      NoteCountedMatch(record, matchId);
      outcome.written = WriteRecordFile(path, record);
    }
  }
  if (locked) locks.UnlockRecord();
  return outcome;
}

}  // namespace

void Match::WorkThenTell(std::function<std::function<void()>()> work) {
  auto told = std::make_shared<Told>();
  writer_.Post([work = std::move(work), told] {
    std::function<void()> tell = work();
    std::lock_guard<std::mutex> hold(told->mutex);
    told->tell = std::move(tell);
    told->done = true;
    return true;
  }, false);
  pending_.push_back(told);
  writer_.WaitIdle(kAnswerWaitMs);
  TellReady();
  if (!pending_.empty() && !tellTimer_.isActive()) tellTimer_.start();
}

void Match::TellReady() {
  // A box a tell opens runs the event loop, and the timer with it: the
  // next tell waits for this one.
  if (telling_) return;
  telling_ = true;
  while (!pending_.empty()) {
    std::function<void()> tell;
    {
      std::lock_guard<std::mutex> hold(pending_.front()->mutex);
      if (!pending_.front()->done) break;
      tell = std::move(pending_.front()->tell);
    }
    pending_.pop_front();
    if (tell) tell();
  }
  telling_ = false;
  if (pending_.empty()) tellTimer_.stop();
}

void Match::TellCount(const QString& setAsideAs, bool written) {
  if (!setAsideAs.isEmpty()) voice_.RecordSetAside(QFileInfo(setAsideAs).fileName());
  if (!written) voice_.RecordNotWritten();
}

void Match::LeaveSlotToItsCount() {
  if (!leftToCount_->load()) return;
  // The slot's file waits to be counted: this copy's next match is kept in
  // another, and a copy that starts may count it. Jobs still on their way
  // to the slot see its flag and leave it be.
  locks_->ReleaseSlot(slot_);
  avoidSlot_ = slot_;
  slot_ = 0;
  leftToCount_ = std::make_shared<std::atomic<bool>>(false);
}

void Match::FinishMatch() {
  LeaveSlotToItsCount();
  if (s_.cheaterMode) {
    PostDrop();
    return;
  }
  const bool won = s_.playerTotal > s_.computerTotal;
  const bool lost = s_.playerTotal < s_.computerTotal;
  const MatchEnding ending = won ? MatchEnding::Won : lost ? MatchEnding::Lost : MatchEnding::Even;
  // Counted first: a kill in between leaves a kept match the record names
  // as counted, which no start takes back. A count that cannot be written
  // waits in the kept file, which a later start writes to the record once
  // it can.
  const bool keptHere = slot_ != 0 && !keptReadOnly_;
  KeptMatch uncounted = KeptOfState(Step::InPlay);
  uncounted.uncounted = won ? "won" : lost ? "lost" : "even";
  WorkThenTell([locks = locks_, path = recordPath(), opponent = RecordOpponent(),
                target = s_.chosenTarget, ending, matchId = matchId_, keptHere, slotPath = SlotPath(),
                uncounted, left = leftToCount_, this]() -> std::function<void()> {
    const CountOutcome outcome = CountInRecordFile(*locks, path, opponent, target, ending, matchId);
    if (keptHere && !left->load()) {
      RemoveStoryFile(StoryPathBeside(slotPath));
      if (outcome.written) {
        MarkKeptGameTaken(slotPath);
      } else if (WriteKeptGame(slotPath, uncounted)) {
        left->store(true);
      }
    }
    return [this, outcome] {
      TellCount(outcome.setAsideAs, outcome.written);
      LeaveSlotToItsCount();
    };
  });
}

bool Match::CountLeftOver(const KeptMatch& kept) {
  const MatchEnding ending = kept.uncounted == "won"        ? MatchEnding::Won
                             : kept.uncounted == "lost"     ? MatchEnding::Lost
                             : kept.uncounted == "given-up" ? MatchEnding::GivenUp
                                                            : MatchEnding::Even;
  const CountOutcome outcome =
      CountInRecordFile(*locks_, recordPath(), kept.opponent == kStrongOpponent ? kStrongOpponent : kStandardOpponent,
                        kept.record.chosenTarget, ending, kept.matchId);
  if (!outcome.setAsideAs.isEmpty()) voice_.RecordSetAside(QFileInfo(outcome.setAsideAs).fileName());
  return outcome.written;
}

void Match::CountGivenUpMatch() {
  if (!underWay() || s_.cheaterMode || !AnyCardPlayed(s_)) return;
  LeaveSlotToItsCount();
  // A count that cannot be written waits in the match's kept file, as a
  // finished match's does; the next match is kept in another slot.
  const bool keptHere = slot_ != 0 && !keptReadOnly_;
  KeptMatch uncounted = KeptOfState(Step::InPlay);
  uncounted.uncounted = "given-up";
  WorkThenTell([locks = locks_, path = recordPath(), opponent = RecordOpponent(),
                target = s_.chosenTarget, matchId = matchId_, keptHere, slotPath = SlotPath(),
                uncounted, left = leftToCount_, this]() -> std::function<void()> {
    const CountOutcome outcome =
        CountInRecordFile(*locks, path, opponent, target, MatchEnding::GivenUp, matchId);
    if (!outcome.written && keptHere && !left->load() && WriteKeptGame(slotPath, uncounted)) {
      RemoveStoryFile(StoryPathBeside(slotPath));
      left->store(true);
    }
    return [this, outcome] {
      TellCount(outcome.setAsideAs, outcome.written);
      LeaveSlotToItsCount();
    };
  });
}

void Match::UpdateHighScores() {
  const QString path = HighScoreFilePath(dataDir_);
  const int targetIndex = TargetIndex(s_.chosenTarget);
  const MatchResult match{s_.playerName, s_.playerTotal, s_.computerTotal, s_.roundNumber};
  // A match begun at another target, or one no game could have played (both
  // only from an edited saved game), has no place in the table.
  const bool fileable = targetIndex != 0 && IsPossibleMatch(match);
  // The window closed during the move that ended the match: the match is
  // filed all the same, without a word.
  const bool quiet = hurried_;
  const int target = s_.chosenTarget;
  WorkThenTell([path, targetIndex, match, fileable, quiet, target, this]() -> std::function<void()> {
    if (quiet) {
      std::optional<HighScoreTable> table =
          QFileInfo::exists(path) ? ReadHighScoreFile(path) : DefaultHighScores();
      if (fileable && table) {
        ApplyMatch(*table, targetIndex, match);
        WriteHighScoreFile(path, *table);
      }
      return nullptr;
    }
    // A missing table is made first, with the default records; the whole
    // file is written back even when nothing changed.
    bool made = false;
    bool failed = false;
    std::array<bool, 4> beaten{};
    if (!QFileInfo::exists(path)) {
      failed = !WriteHighScoreFile(path, DefaultHighScores());
      made = !failed;
    }
    if (!failed) {
      std::optional<HighScoreTable> table = ReadHighScoreFile(path);
      failed = !table || !fileable;
      if (!failed) {
        beaten = ApplyMatch(*table, targetIndex, match);
        failed = !WriteHighScoreFile(path, *table);
      }
    }
    return [this, made, failed, beaten, target] {
      if (made) voice_.HighScoreTableMade();
      if (failed) {
        voice_.HighScoreFailure();
        return;
      }
      bool anyBeaten = false;
      for (bool b : beaten) anyBeaten = anyBeaten || b;
      if (anyBeaten) voice_.HighScoresBeaten(target, beaten);
    };
  });
}

}  // namespace quonder
