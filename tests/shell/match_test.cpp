// The match on its own, without a window: what its endings and leavings do
// to the record, the high scores and the kept match, heard through a voice
// that writes down what the match says.
#include <grp.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <variant>

#include "engine/silent_screen.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"
#include "shell/match.h"
#include "shell/review_story.h"
#include "match_positions.h"

namespace quonder::testing {
namespace {

class HeardVoice : public MatchVoice {
 public:
  QStringList heard;
  QString recordPath;
  bool recordWrittenFirst = false;
  void RecordSetAside(const QString& fileName) override { heard << "set aside " + fileName; }
  void MatchNotKept() override { heard << QStringLiteral("not kept"); }
  void RecordNotWritten() override { heard << QStringLiteral("record not written"); }
  void KeptMatchBackOnce() override { heard << QStringLiteral("back once"); }
  void KeptMatchStuck() override { heard << QStringLiteral("stuck"); }
  void HighScoreTableMade() override {
    heard << QStringLiteral("table made");
    recordWrittenFirst = QFile::exists(recordPath);
  }
  void HighScoreFailure() override { heard << QStringLiteral("failure"); }
  void StoryNotWritten() override { heard << QStringLiteral("story not written"); }
  void HighScoresBeaten(int target, const std::array<bool, 4>&) override {
    heard << QStringLiteral("beaten at %1").arg(target);
  }
};

// A match over its own state and data folder, against the standard
// computer unless a test chooses another.
struct Table {
  explicit Table(const QString& dataDir) : match(state, screen, dataDir, voice) {
    voice.recordPath = RecordFilePath(dataDir);
    InitGameState(state);
    state.cardsReady = true;
    match.ChooseOpponent(Opponent::Standard);
  }
  GameState state;
  SilentScreen screen;
  HeardVoice voice;
  Match match;
};

RecordCounts AllTargets(const QString& dataDir, const char* opponent = kStandardOpponent) {
  const OpenedRecord opened = OpenRecordFile(RecordFilePath(dataDir));
  if (!opened.record || !opened.record->opponents.count(opponent)) return {};
  return opened.record->opponents.at(opponent)[kAllTargetsColumn];
}

TEST(MatchWithoutWindow, AWonMatchIsCountedAndFiledInTheHighScores) {
  QTemporaryDir data;
  Table t(data.path());
  LastCardOfARound(t.state, 4);
  t.state.roundScores[RoundScoreIndex(1, kPlayer)] = 110;
  t.match.PlayCard(1);
  EXPECT_FALSE(t.match.underWay());
  EXPECT_EQ(AllTargets(data.path()), (RecordCounts{1, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(t.voice.heard, (QStringList{"table made", "beaten at 101"}));
  EXPECT_TRUE(t.voice.recordWrittenFirst) << "the record is written as the notice closes";
}

TEST(MatchWithoutWindow, LeavingAMatchCountsItGivenUpOnceACardIsPlayed) {
  enum class Leave { Exit, NewGame, Load };
  const struct {
    const char* name;
    Leave how;
    bool cardPlayed;
  } cases[] = {
      {"Exit", Leave::Exit, true},       {"Exit at the first deal", Leave::Exit, false},
      {"New", Leave::NewGame, true},     {"New at the first deal", Leave::NewGame, false},
      {"Load", Leave::Load, true},       {"Load at the first deal", Leave::Load, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir data;
    Table t(data.path());
    GameState saved;
    MidMatch(saved);
    const QString path = data.filePath(QStringLiteral("saved.qnd"));
    ASSERT_TRUE(WriteSavedGameFile(path, RecordFromState(saved)));
    if (c.cardPlayed) {
      MidMatch(t.state);
    } else {
      t.match.Begin(101);
    }
    ASSERT_TRUE(t.match.underWay());
    switch (c.how) {
      case Leave::Exit: t.match.Exit(); break;
      case Leave::NewGame: t.match.Leave(); break;
      case Leave::Load: ASSERT_TRUE(t.match.Load(path)); break;
    }
    EXPECT_EQ(AllTargets(data.path()).givenUp, c.cardPlayed ? 1 : 0);
    EXPECT_EQ(AllTargets(data.path()).finished, 0);
    EXPECT_EQ(t.match.underWay(), c.how != Leave::NewGame) << "only New clears the table";
  }
}

TEST(MatchWithoutWindow, AKeptMatchComesBackOnceAgainstItsOwnComputerAndGivesItsHints) {
  QTemporaryDir data;
  GameState kept;
  {
    Table t(data.path());
    t.match.ChooseOpponent(Opponent::Strong);
    t.match.Begin(101);
    t.match.ChooseOpponent(Opponent::Standard);
    t.match.Keep();
    kept = t.state;
  }
  ASSERT_TRUE(QFile::exists(KeptGamePath(data.path())));
  Table next(data.path());
  EXPECT_FALSE(next.match.Hint().has_value()) << "no match yet";
  ASSERT_TRUE(next.match.RestoreKept());
  EXPECT_EQ(next.match.opponent(), Opponent::Strong);
  EXPECT_EQ(next.match.chosenOpponent(), Opponent::Standard);
  EXPECT_EQ(next.state.playerHand, kept.playerHand);
  EXPECT_EQ(next.state.stock, kept.stock);
  EXPECT_EQ(next.match.Hint(), Match::HintPlayer(Opponent::Strong).Choose(next.match.game().ViewFor(kPlayer)).slot);
  EXPECT_FALSE(next.match.RestoreKept()) << "a kept match comes back once";
  EXPECT_TRUE(next.voice.heard.isEmpty());
}

}  // namespace
}  // namespace quonder::testing

// ---- the match kept over a close, whatever the data folder allows ----

namespace quonder::testing {
namespace {

// The permissions of a path, put back when the test is done with it.
class Mode {
 public:
  Mode(const QString& path, QFileDevice::Permissions mode)
      : path_(path), old_(QFile::permissions(path)) {
    QFile::setPermissions(path, mode);
  }
  ~Mode() { QFile::setPermissions(path_, old_); }

 private:
  QString path_;
  QFileDevice::Permissions old_;
};

constexpr QFileDevice::Permissions kReadOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kWritableByAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Root passes every permission: while this lives, it acts as the ordinary
// user "nobody" (its effective ids only, so that it can come back).
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return;
    active_ = ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
  }
  ~AsOrdinaryUser() {
    if (!active_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
  }
  // Whether permissions now hold for this process.
  static bool Bound() { return ::geteuid() != 0; }

 private:
  bool active_ = false;
};

QByteArray Bytes(const SavedGameRecord& r) {
  const SavedGameBytes b = EncodeSavedGame(r);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadWhole(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(KeptMatch, ComesBackOnceAndCountsOnceWhateverTheFolderAllows) {
  enum class Place { Plain, Link, ReadOnlyFolder, ReadOnlyBoth, ReadOnlyEverything };
  const struct {
    const char* name;
    Place place;
    bool restored;
    QStringList heardAtFirstStart;
    QStringList heardLater;
  } cases[] = {
      {"a plain folder", Place::Plain, true, {}, {}},
      {"a link to the kept file", Place::Link, true, {}, {}},
      {"a read-only folder, its files writable", Place::ReadOnlyFolder, true, {}, {}},
      {"a read-only folder and file", Place::ReadOnlyBoth, true, {"back once"}, {}},
      // Nothing can tell one start from the next: each says why the match
      // does not come back, and none counts it.
      {"a read-only folder and file, settings that cannot be written", Place::ReadOnlyEverything,
       false, {"stuck"}, {"stuck"}},
  };
  const QString settingsFolder =
      QFileInfo(QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).fileName()).path();
  QDir().mkpath(settingsFolder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("data"));
    QDir(root.path()).mkdir(QStringLiteral("elsewhere"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString kept = KeptGamePath(data);
    const QString target = root.filePath(QStringLiteral("elsewhere/Kept.qnd"));
    {
      Table closing(data);
      closing.match.Begin(101);
      closing.match.PlayCard(1);
      closing.match.Keep();
    }
    ASSERT_TRUE(QFile::exists(kept));
    if (c.place == Place::Link) {
      ASSERT_TRUE(QFile::rename(kept, target));
      ASSERT_TRUE(QFile::link(target, kept));
    }
    const QByteArray keptBytes = ReadWhole(kept);
    // Every folder open to the ordinary user, the settings' too.
    Mode rootMode(root.path(), kWritableByAll);
    Mode settingsParentMode(QFileInfo(settingsFolder).path(), kReadOnlyFolder);
    Mode elsewhereMode(root.filePath(QStringLiteral("elsewhere")), kWritableByAll);
    const bool settingsWritable = c.place != Place::ReadOnlyEverything;
    Mode settingsMode(settingsFolder, settingsWritable ? kWritableByAll : kReadOnlyFolder);
    const QString settingsFile =
        QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).fileName();
    Mode settingsFileMode(settingsFile, settingsWritable ? kWritableByAll : kReadOnlyFile);
    const bool folderReadOnly = c.place >= Place::ReadOnlyFolder;
    const bool fileReadOnly = c.place >= Place::ReadOnlyBoth;
    Mode fileMode(kept, fileReadOnly ? kReadOnlyFile : kWritableByAll);
    Mode dataMode(data, folderReadOnly ? kReadOnlyFolder : kWritableByAll);
    AsOrdinaryUser user;
    if (!AsOrdinaryUser::Bound()) GTEST_SKIP() << "no ordinary user to try permissions with";

    {
      Table first(data);
      ASSERT_EQ(first.match.RestoreKept(), c.restored) << first.voice.heard.join(", ").toStdString();
      EXPECT_EQ(first.voice.heard, c.heardAtFirstStart);
      first.match.Exit();  // given up: counted once
    }
    for (int start = 2; start <= 3; ++start) {
      SCOPED_TRACE(start);
      Table next(data);
      EXPECT_FALSE(next.match.RestoreKept());
      EXPECT_EQ(next.voice.heard, c.heardLater);
    }
    EXPECT_EQ(AllTargets(data).givenUp, folderReadOnly || !c.restored ? 0 : 1)
        << "a record that cannot be made in a read-only folder stays unmade";
    switch (c.place) {
      case Place::Plain: EXPECT_FALSE(QFileInfo::exists(kept)); break;
      case Place::Link:
        EXPECT_TRUE(QFileInfo(kept).isSymLink()) << "a link stays a link";
        EXPECT_EQ(ReadWhole(target), QByteArray(kKeptGameTaken));
        break;
      case Place::ReadOnlyFolder:
        // The given-up count the folder could not take waits in the kept
        // file, written over in place, for a start that can write it.
        EXPECT_TRUE(ReadWhole(kept).endsWith("\nuncounted given-up\n"));
        break;
      case Place::ReadOnlyBoth:
      case Place::ReadOnlyEverything: EXPECT_EQ(ReadWhole(kept), keptBytes); break;
    }
  }
  ForgetTakenKeptMatch();
}

TEST(KeptMatch, OnlyAMatchUnderWayIsKeptAndComesBack) {
  QTemporaryDir data;
  GameState finished;
  InitGameState(finished);
  MidMatch(finished);
  finished.computerHand.fill(kNoCard);
  finished.playerHand.fill(kNoCard);
  for (CardNumber& c : finished.stock) c = kNoCard;
  finished.stockCount = 0;
  ASSERT_FALSE(CheckRecord(RecordFromState(finished))) << "a file the game loads";
  const QString path = data.filePath(QStringLiteral("finished.qnd"));
  ASSERT_TRUE(WriteSavedGameFile(path, RecordFromState(finished)));
  {
    Table t(data.path());
    MidMatch(t.state);
    ASSERT_TRUE(t.match.Load(path));
    EXPECT_FALSE(t.match.underWay());
    t.match.Keep();
    EXPECT_FALSE(QFile::exists(KeptGamePath(data.path()))) << "a finished match is not kept";
    t.match.Leave();
    EXPECT_EQ(AllTargets(data.path()).givenUp, 1) << "the match left for the file, not the file's";
  }
  // A kept file holding a finished match is taken out of the way unplayed.
  ASSERT_TRUE(QFile::copy(path, KeptGamePath(data.path())));
  Table t(data.path());
  EXPECT_FALSE(t.match.RestoreKept());
  EXPECT_FALSE(t.state.gameInProgress);
  EXPECT_FALSE(QFile::exists(KeptGamePath(data.path())));
  EXPECT_TRUE(t.voice.heard.isEmpty());
}

// The story beside the kept file that cannot be written (a folder in its
// place here; a nearly full disk does the same as the story grows) is said
// once for the match, while the kept file goes on; a new match may say it
// again.
TEST(KeptMatch, AStoryThatCannotBeWrittenIsSaidOnce) {
  QTemporaryDir data;
  Table t(data.path());
  ASSERT_TRUE(QDir().mkpath(StoryPathBeside(KeptGamePath(data.path()))));
  for (int match = 0; match < 2; ++match) {
    SCOPED_TRACE(match);
    t.voice.heard.clear();
    t.match.Leave();
    t.match.Begin(101);
    for (int card = 0; card < 3; ++card) {
      ASSERT_TRUE(t.match.WaitForKeptFile(30000));
      int n = 1;
      while (n < 4 && !IsCard(t.state.playerHand[static_cast<std::size_t>(n - 1)])) ++n;
      t.match.PlayCard(n);
    }
    ASSERT_TRUE(t.match.WaitForKeptFile(30000));
    EXPECT_TRUE(QFile::exists(KeptGamePath(data.path())));
    EXPECT_EQ(t.voice.heard, QStringList{QStringLiteral("story not written")});
  }
}

TEST(KeptMatch, AMatchRestoredAtRoundZeroIsKeptAgain) {
  QTemporaryDir data;
  GameState zero;
  InitGameState(zero);
  MidMatch(zero);
  zero.roundNumber = 0;
  ASSERT_FALSE(CheckRecord(RecordFromState(zero)));
  ASSERT_TRUE(WriteKeptGame(KeptGamePath(data.path()), RecordFromState(zero)));
  {
    Table t(data.path());
    ASSERT_TRUE(t.match.RestoreKept());
    t.match.Keep();
  }
  Table again(data.path());
  EXPECT_TRUE(again.match.RestoreKept());
  EXPECT_EQ(Bytes(RecordFromState(again.state)), Bytes(RecordFromState(zero)));
}

// Copies on one data folder each keep their match in a slot of their own,
// held for as long as they run: none writes over another's, and a start
// takes back only a match no running copy holds.
TEST(KeptMatch, CopiesOnOneFolderKeepTheirMatchesApart) {
  QTemporaryDir data;
  const QString second = data.filePath(QStringLiteral("KeptGame-2.qnd"));
  QByteArray firstBytes;
  {
    auto first = std::make_unique<Table>(data.path());
    Table running(data.path());
    EXPECT_FALSE(first->match.RestoreKept());
    EXPECT_FALSE(running.match.RestoreKept());
    EXPECT_EQ(first->match.keptSlot(), 1);
    EXPECT_EQ(running.match.keptSlot(), 2);
    first->match.Begin(101);
    running.match.Begin(201);
    first->match.PlayCard(1);
    running.match.Keep();
    first->match.Keep();
    firstBytes = Bytes(RecordFromState(first->state));
    EXPECT_EQ(ReadWhole(KeptGamePath(data.path())).left(kSavedGameSize), firstBytes);
    EXPECT_EQ(ReadWhole(second).left(kSavedGameSize), Bytes(RecordFromState(running.state)));
    EXPECT_TRUE(first->voice.heard.isEmpty());
    EXPECT_TRUE(running.voice.heard.isEmpty());
    {
      // Both matches are held: a third copy leaves them be.
      Table third(data.path());
      EXPECT_FALSE(third.match.RestoreKept());
      EXPECT_EQ(third.match.keptSlot(), 3);
      EXPECT_TRUE(third.voice.heard.isEmpty());
    }
    // The first copy ends without a close (a kill): its match is free to
    // come back, the running copy's is not.
    first.reset();
    Table next(data.path());
    ASSERT_TRUE(next.match.RestoreKept());
    EXPECT_EQ(next.match.keptSlot(), 1);
    EXPECT_EQ(Bytes(RecordFromState(next.state)), firstBytes);
    EXPECT_EQ(next.state.chosenTarget, 101);
  }
  // Nobody runs: a start takes the first match still kept, the next start
  // the other.
  Table one(data.path());
  Table two(data.path());
  ASSERT_TRUE(one.match.RestoreKept());
  ASSERT_TRUE(two.match.RestoreKept());
  EXPECT_EQ(one.state.chosenTarget, 101);
  EXPECT_EQ(two.state.chosenTarget, 201);
  EXPECT_EQ(two.match.keptSlot(), 2);
}

// What the folder and the settings cannot keep, the kept file keeps: the
// computer the match is played against, where the platform's settings
// cannot be written; and a link to a file not there yet stays a link that
// the next keep writes through.
TEST(KeptMatch, ItsComputerAndALinkToAMissingFileSurviveWhatTheFolderLacks) {
  const QString settingsFile = QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).fileName();
  QDir().mkpath(QFileInfo(settingsFile).path());
  const QString setAside = settingsFile + QStringLiteral(".test-aside");
  const bool hadSettings = QFile::exists(settingsFile);
  if (hadSettings) {
    ASSERT_TRUE(QFile::rename(settingsFile, setAside));
  }
  // A pipe in place of the settings: the game reads and writes none.
  ASSERT_EQ(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600), 0);
  {
    QTemporaryDir data;
    {
      Table t(data.path());
      t.match.ChooseOpponent(Opponent::Strong);
      t.match.Begin(101);
      t.match.PlayCard(1);
      ASSERT_TRUE(t.match.WaitForKeptFile(60000));
    }
    Table next(data.path());
    EXPECT_EQ(next.match.chosenOpponent(), Opponent::Standard) << "the choice itself is not stored";
    ASSERT_TRUE(next.match.RestoreKept());
    EXPECT_EQ(next.match.opponent(), Opponent::Strong);
  }
  QFile::remove(settingsFile);
  if (hadSettings) {
    ASSERT_TRUE(QFile::rename(setAside, settingsFile));
  }

  QTemporaryDir root;
  const QString data = root.filePath(QStringLiteral("data"));
  const QString synced = root.filePath(QStringLiteral("synced/Kept.qnd"));
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(synced).path()));
  ASSERT_TRUE(QFile::link(synced, KeptGamePath(data)));
  Table t(data);
  EXPECT_FALSE(t.match.RestoreKept());
  EXPECT_TRUE(QFileInfo(KeptGamePath(data)).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(KeptGamePath(data) + QStringLiteral(".damaged")));
  t.match.Begin(101);
  ASSERT_TRUE(t.match.WaitForKeptFile(60000));
  EXPECT_TRUE(QFileInfo(KeptGamePath(data)).isSymLink()) << "a link stays a link";
  EXPECT_EQ(ReadWhole(synced).left(kSavedGameSize), Bytes(RecordFromState(t.state)));
  EXPECT_TRUE(t.voice.heard.isEmpty());
}

// A screen that, at every card's flight and every notice, takes what a
// kill at that moment would leave on disk: the kept file once it has landed,
// and the record.
class KillingScreen : public SilentScreen {
 public:
  struct Left {
    QByteArray kept;
    QByteArray record;
    bool atNotice;
  };
  std::function<void()> land;
  QString keptPath;
  QString recordPath;
  std::vector<Left> left;
  void FlyCard(int, int, bool, int) override { Take(false); }
  void ShowNotice(Notice) override { Take(true); }

 private:
  void Take(bool atNotice) {
    land();
    left.push_back({ReadWhole(keptPath), ReadWhole(recordPath), atNotice});
  }
};

// A kill at any moment of a whole match leaves a kept file that the next
// start takes back and plays to the end, and the match is counted once
// however many of its moments it was taken up from.
TEST(KeptMatch, AKillAtAnyMomentLeavesAMatchThatPlaysOnAndCountsOnce) {
  QTemporaryDir played;
  std::vector<KillingScreen::Left> moments;
  {
    GameState state;
    KillingScreen screen;
    HeardVoice voice;
    Match match(state, screen, played.path(), voice);
    InitGameState(state);
    state.cardsReady = true;
    match.ChooseOpponent(Opponent::Standard);
    screen.land = [&] { ASSERT_TRUE(match.WaitForKeptFile(60000)); };
    screen.keptPath = KeptGamePath(played.path());
    screen.recordPath = RecordFilePath(played.path());
    match.Begin(101);
    while (state.gameInProgress) {
      const auto held = std::find_if(state.playerHand.begin(), state.playerHand.end(), IsCard);
      ASSERT_NE(held, state.playerHand.end());
      match.PlayCard(static_cast<int>(held - state.playerHand.begin()) + 1);
    }
    ASSERT_TRUE(match.WaitForKeptFile(60000));
    EXPECT_FALSE(QFile::exists(KeptGamePath(played.path()))) << "a match over is not kept";
    moments = screen.left;
  }
  {
    // Killed after the count was written and before the kept file went:
    // the record names the match as counted, and no start takes it back.
    ASSERT_TRUE(moments.back().atNotice);
    ASSERT_TRUE(WriteWhole(KeptGamePath(played.path()), moments.back().kept));
    Table next(played.path());
    EXPECT_FALSE(next.match.RestoreKept());
    EXPECT_FALSE(next.state.gameInProgress);
    EXPECT_EQ(AllTargets(played.path()).finished, 1);
    EXPECT_FALSE(QFile::exists(KeptGamePath(played.path())));
  }
  ASSERT_GT(moments.size(), 100u);
  int tried = 0;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const KillingScreen::Left& at = moments[i];
    // Every notice, and every fifth flight besides.
    if (!at.atNotice && i % 5 != 0) continue;
    SCOPED_TRACE(i);
    ++tried;
    QTemporaryDir data;
    if (!at.kept.isEmpty()) {
      ASSERT_TRUE(WriteWhole(KeptGamePath(data.path()), at.kept));
    }
    if (!at.record.isEmpty()) {
      ASSERT_TRUE(WriteWhole(RecordFilePath(data.path()), at.record));
    }
    Table next(data.path());
    if (at.kept.isEmpty()) {
      // Only the first deal's flights come before the match is first kept.
      EXPECT_FALSE(next.match.RestoreKept());
      EXPECT_LT(i, 12u);
      continue;
    }
    ASSERT_TRUE(next.match.RestoreKept());
    EXPECT_EQ(Bytes(RecordFromState(next.state)), at.kept.left(kSavedGameSize));
    next.match.Resume();
    while (next.state.gameInProgress) {
      const auto held = std::find_if(next.state.playerHand.begin(), next.state.playerHand.end(), IsCard);
      ASSERT_NE(held, next.state.playerHand.end()) << "the player is to play without a card";
      next.match.PlayCard(static_cast<int>(held - next.state.playerHand.begin()) + 1);
    }
    const RecordCounts all = AllTargets(data.path());
    EXPECT_EQ(all.finished, 1);
    EXPECT_EQ(all.givenUp, 0);
    // The high scores of a fresh folder speak up; nothing else does.
    QStringList heard = next.voice.heard;
    heard.removeAll(QStringLiteral("table made"));
    heard.removeAll(QStringLiteral("beaten at 101"));
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
    ASSERT_TRUE(next.match.WaitForKeptFile(60000));
    EXPECT_FALSE(QFile::exists(KeptGamePath(data.path())));
  }
  EXPECT_GT(tried, 20);
}

// The record window's Reset clears the counts, not the names of the matches
// already counted: a kept match counted before a reset is not counted again.
TEST(KeptMatch, AResetRecordStillKnowsTheMatchesItCounted) {
  QTemporaryDir data;
  Table t(data.path());
  t.match.Begin(101);
  LastCardOfARound(t.state, 4);
  t.state.roundScores[RoundScoreIndex(1, kPlayer)] = 110;
  t.match.PlayCard(1);
  ASSERT_EQ(AllTargets(data.path()).finished, 1);
  const OpenedRecord counted = OpenRecordFile(RecordFilePath(data.path()));
  ASSERT_TRUE(counted.record);
  ASSERT_EQ(counted.record->countedMatches.size(), 1u);
  ASSERT_TRUE(t.match.ReplaceRecord(PlayerRecord{}));
  const OpenedRecord reset = OpenRecordFile(RecordFilePath(data.path()));
  ASSERT_TRUE(reset.record);
  EXPECT_EQ(AllTargets(data.path()), RecordCounts{});
  EXPECT_EQ(reset.record->countedMatches, counted.record->countedMatches);
}

// Taking a kept match back reads the record for the matches it counted; a
// damaged record met there is set aside with its one message, as anywhere.
TEST(KeptMatch, ADamagedRecordMetAtTheStartIsSetAsideAndSaidSo) {
  QTemporaryDir data;
  {
    Table t(data.path());
    t.match.Begin(101);
    ASSERT_TRUE(t.match.WaitForKeptFile(60000));
  }
  ASSERT_TRUE(WriteWhole(RecordFilePath(data.path()), "not a record\n"));
  Table next(data.path());
  ASSERT_TRUE(next.match.RestoreKept());
  EXPECT_EQ(next.voice.heard, QStringList{"set aside Record.txt.damaged"});
}

// Copies that count their matches in one record at the same moments: each
// read, change and write happens under the record's lock, so none of the
// counts is lost. Real processes, started from this test program.
constexpr char kCountingFolder[] = "QUONDER_TEST_COUNTING_FOLDER";
constexpr int kMatchesEach = 60;

TEST(CountingCopies, DISABLED_OneCopyCountsItsMatches) {
  const QString folder = qEnvironmentVariable(kCountingFolder);
  ASSERT_FALSE(folder.isEmpty());
  for (int n = 0; n < kMatchesEach; ++n) {
    Table t(folder);
    LastCardOfARound(t.state, 4);
    t.state.roundScores[RoundScoreIndex(1, kPlayer)] = 110;
    t.match.PlayCard(1);
    ASSERT_FALSE(t.match.underWay());
  }
}

TEST(CountingCopies, NoCountIsLostWhenCopiesCountAtOnce) {
  QTemporaryDir data;
  constexpr int kCopies = 3;
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int c = 0; c < kCopies; ++c) {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCountingFolder), data.path());
    copy->setProcessEnvironment(environment);
    copy->setProcessChannelMode(QProcess::ForwardedChannels);
    copy->start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=CountingCopies.DISABLED_OneCopyCountsItsMatches")});
    copies.push_back(std::move(copy));
  }
  for (auto& copy : copies) {
    ASSERT_TRUE(copy->waitForFinished(240000));
    EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy->exitCode(), 0);
  }
  const RecordCounts all = AllTargets(data.path());
  EXPECT_EQ(all.finished, kCopies * kMatchesEach);
  EXPECT_EQ(all.won, kCopies * kMatchesEach);
}

}  // namespace
}  // namespace quonder::testing
