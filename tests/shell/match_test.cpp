// The match on its own, without a window: what its endings and leavings do
// to the record, the high scores and the kept match, heard through a voice
// that writes down what the match says.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <variant>

#include "engine/silent_screen.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"
#include "shell/match.h"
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
      case Place::ReadOnlyFolder: EXPECT_EQ(ReadWhole(kept), QByteArray(kKeptGameTaken)); break;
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

TEST(KeptMatch, TwoCopiesOnOneFolderKeepBothMatches) {
  QTemporaryDir data;
  const QString kept = KeptGamePath(data.path());
  Table first(data.path());
  Table second(data.path());
  first.match.Begin(101);
  second.match.Begin(201);
  first.match.Keep();
  const QByteArray firstBytes = ReadWhole(kept);
  second.match.Keep();
  EXPECT_EQ(ReadWhole(kept), firstBytes) << "the first copy's match stays";
  EXPECT_EQ(second.voice.heard, QStringList{"aside as KeptGame-2.qnd"});
  const QString aside = data.filePath(QStringLiteral("KeptGame-2.qnd"));
  EXPECT_EQ(ReadWhole(aside), Bytes(RecordFromState(second.state)));
  // A copy that took the kept match back writes over its own.
  {
    Table third(data.path());
    ASSERT_TRUE(third.match.RestoreKept());
    first.match.PlayCard(1);
    first.match.Keep();  // the first copy, played on, closes again meanwhile
    third.match.Keep();
    EXPECT_EQ(third.voice.heard, QStringList{"aside as KeptGame-3.qnd"});
  }
  Table fourth(data.path());
  ASSERT_TRUE(fourth.match.RestoreKept());
  fourth.match.Keep();
  EXPECT_TRUE(fourth.voice.heard.isEmpty()) << "its own match, written over without a word";
}

}  // namespace
}  // namespace quonder::testing
