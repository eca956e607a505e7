// Named pipes, and a folder, a socket and a device, where the game looks for
// its files: nothing waits on them. The settings read as unreadable, the
// record and the kept match are set aside (the record with its message),
// the high-score table says it cannot be read, Load and Save refuse with
// their message, and every pipe is still there afterwards. A pipe nobody
// writes to would hold a reader for good: the rescue frees one that waits,
// so a fault fails the test instead of hanging it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/windows/hiscores_window.h"
#include "records/windows/record_window.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "tests/support/pipe_rescue.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

bool IsPipe(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class NotAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    hand.onDialog = [](QWidget* d) {
      if (auto* target = qobject_cast<TargetDialog*>(d)) {
        target->okButton->click();
        return true;
      }
      if (qobject_cast<RecordWindow*>(d) || qobject_cast<HiscoresWindow*>(d)) {
        d->close();
        return true;
      }
      return false;
    };
  }
  QString Data(const char* name) const { return folder.file(QString::fromLatin1(name)); }
  void Pipe(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
    pipes.push_back(QFile::encodeName(path).toStdString());
  }

  ProgramFolder folder;
  ModalHand hand;
  std::vector<std::string> pipes;
};

TEST_F(NotAFile, StartingWithPipesForTheSettingsAndTheKeptMatch) {
  Pipe(Data("Quonder.ini"));
  Pipe(Data("KeptGame.qnd"));
  // The platform's settings, where the computer chosen is kept.
  const QString store = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/Quonder");
  ASSERT_TRUE(QDir().mkpath(store));
  const QString platformFile = store + QStringLiteral("/Quonder.conf");
  QFile::remove(platformFile);  // what earlier tests chose
  Pipe(platformFile);
  {
    PipeRescue rescue(pipes);
    StartedWindow w(folder);
    w.window->ChooseOpponent(Opponent::Strong);
    EXPECT_FALSE(w.state.gameInProgress);
    EXPECT_EQ(w.state.playerName, "Player");
    w.window->show();
    w.window->close();
    EXPECT_FALSE(rescue.End()) << "the game waited on a pipe";
  }
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();
  EXPECT_TRUE(IsPipe(Data("Quonder.ini")));
  EXPECT_TRUE(IsPipe(Data("KeptGame.qnd.damaged")));
  EXPECT_FALSE(QFile::exists(Data("KeptGame.qnd")));
  EXPECT_TRUE(IsPipe(platformFile));
  QFile::remove(platformFile);
}

TEST_F(NotAFile, ARecordThatIsAPipeIsSetAsideAndTheMatchStillCounts) {
  Pipe(Data("Record.txt"));
  pipes.push_back(QFile::encodeName(Data("Record.txt.damaged")).toStdString());
  PipeRescue rescue(pipes);
  StartedWindow w(folder);
  w.state.animDelay = 0;
  // Opened from the menu: set aside with the record's message.
  Controls(*w.window).recordAction->trigger();
  EXPECT_EQ(hand.texts.filter(QStringLiteral("record file was damaged")).size(), 1)
      << hand.texts.join(" | ").toStdString();
  EXPECT_TRUE(IsPipe(Data("Record.txt.damaged")));
  // Once more, at a match's end: a given-up match lands in a new record.
  Pipe(Data("Record.txt"));
  hand.texts.clear();
  Controls(*w.window).newGameAction->trigger();
  QTest::keyClick(Controls(*w.window).surface, Qt::Key_1);
  hand.answers = {QMessageBox::Yes};
  Controls(*w.window).newGameAction->trigger();
  EXPECT_EQ(hand.texts.filter(QStringLiteral("\"Record.txt.damaged-2\"")).size(), 1)
      << hand.texts.join(" | ").toStdString();
  EXPECT_TRUE(IsPipe(Data("Record.txt.damaged-2")));
  QFile record(Data("Record.txt"));
  ASSERT_TRUE(record.open(QIODevice::ReadOnly));
  EXPECT_TRUE(record.readAll().startsWith("Quonder record 1\n"));
  EXPECT_FALSE(rescue.End()) << "the game waited on a pipe";
}

TEST_F(NotAFile, HighScoresLoadAndSaveRefuseWhatIsNoFile) {
  Pipe(Data("HighScores.dat"));
  Pipe(Data("game.qnd"));
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.qnd")));
  const std::string socketPath = QFile::encodeName(Data("socket.qnd")).toStdString();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  PipeRescue rescue(pipes);
  StartedWindow w(folder);

  Controls(*w.window).highScoresAction->trigger();
  EXPECT_EQ(hand.texts, QStringList{QStringLiteral("What the...?!")});

  const QString refused[] = {Data("game.qnd"), Data("folder.qnd"), QString::fromStdString(socketPath),
                             QStringLiteral("/dev/zero")};
  for (const QString& path : refused) {
    SCOPED_TRACE(path.toStdString());
    w.window->ChooseGameFile = [&](bool) { return std::optional<QString>(path); };
    hand.texts.clear();
    Controls(*w.window).loadAction->trigger();
    EXPECT_EQ(hand.texts, QStringList{QStringLiteral("Error reading game file.")});
    hand.texts.clear();
    Controls(*w.window).saveAction->trigger();
    EXPECT_EQ(hand.texts, QStringList{QStringLiteral("Error reading game file.")});
  }
  EXPECT_FALSE(rescue.End()) << "the game waited on a pipe";
  ::close(listener);
  EXPECT_TRUE(IsPipe(Data("HighScores.dat")));
  EXPECT_TRUE(IsPipe(Data("game.qnd")));
}

}  // namespace
}  // namespace quonder::testing
