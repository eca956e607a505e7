// The game on a really full disk: Save says so with its usual message, the
// high-score table that cannot be made says so too, the settings say so in
// one line on standard error when the window closes (the window is gone by
// then), and no file loses a byte. Once there is room again, all of it
// lands.
#include <unistd.h>

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "fault_support.h"
#include "file_kinds.h"
#include "records/saved_game.h"
#include "records/windows/hiscores_window.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

QByteArray ReadWhole(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What is written to standard error while `run` runs.
std::string StandardErrorOf(const std::function<void()>& run) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* caught = std::tmpfile();
  if (saved < 0 || caught == nullptr) return "cannot catch standard error";
  ::dup2(::fileno(caught), 2);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string text;
  std::rewind(caught);
  for (int ch; (ch = std::fgetc(caught)) != EOF;) text += static_cast<char>(ch);
  std::fclose(caught);
  return text;
}

void WriteWhole(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(FullDisk, SaveReportsItSettingsStaySilentAndNoFileLosesAByte) {
  ScratchDir scratch;
  const std::string data = scratch.file("data");
  SmallDisk disk(data, 256 * 1024, 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.error();
  const FileKind& game = *FileKindNamed("saved_game");
  const FileKind& settings = *FileKindNamed("settings");
  const std::string gamePath = data + "/" + game.fileName;
  const std::string iniPath = data + "/" + settings.fileName;
  const std::string scoresPath = data + "/HighScores.dat";
  WriteWhole(gamePath, game.oldFile());
  WriteWhole(iniPath, settings.oldFile());
  ASSERT_TRUE(FillDisk(data, 0));

  ProgramFolder program;
  ModalHand hand;
  hand.onDialog = [](QWidget* d) {
    if (!qobject_cast<HiscoresWindow*>(d)) return false;
    d->close();
    return true;
  };
  {
    GameState state;
    MainWindow window(state, program.path(), QString::fromStdString(data));
    window.Start();  // reads the settings and writes them back at once
    window.ChooseGameFile = [&](bool) { return std::optional<QString>(QString::fromStdString(gamePath)); };
    state.playerName = "Somebody Else";
    state.gameInProgress = true;

    Controls(window).saveAction->trigger();
    EXPECT_EQ(hand.texts, QStringList{QStringLiteral("Error reading game file.")});
    EXPECT_EQ(hand.titles, QStringList{QStringLiteral("Quonder")});
    EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
    EXPECT_TRUE(ReadWhole(gamePath) == game.oldFile());
    EXPECT_TRUE(state.gameInProgress);

    // The viewer cannot make the missing table: it says so and leaves no
    // empty file behind to be read later as a table of zeros.
    hand.texts.clear();
    Controls(window).highScoresAction->trigger();
    EXPECT_EQ(hand.texts, QStringList{QStringLiteral("What the...?!")});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(scoresPath)));

    hand.texts.clear();
    window.show();
    const std::string said = StandardErrorOf([&] { window.close(); });
    EXPECT_TRUE(hand.texts.isEmpty());
    EXPECT_EQ(said.rfind("quonder: the settings could not be saved to " + iniPath + " (", 0), 0u) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.back(), '\n');
  }
  EXPECT_TRUE(ReadWhole(iniPath) == settings.oldFile());

  // Room again: the same steps land whole.
  ASSERT_EQ(::unlink((data + "/.filler").c_str()), 0);
  {
    GameState state;
    MainWindow window(state, program.path(), QString::fromStdString(data));
    window.Start();
    window.ChooseGameFile = [&](bool) { return std::optional<QString>(QString::fromStdString(gamePath)); };
    state.playerName = "Somebody Else";
    const SavedGameBytes record = EncodeSavedGame(RecordFromState(state));
    hand.texts.clear();
    Controls(window).saveAction->trigger();
    EXPECT_TRUE(hand.texts.isEmpty());
    const QByteArray saved = ReadWhole(gamePath);
    EXPECT_TRUE(saved.left(1744) == QByteArray(reinterpret_cast<const char*>(record.data()), 1744));
    EXPECT_TRUE(saved.mid(1744) == game.oldFile().mid(1744));
    window.show();
    EXPECT_EQ(StandardErrorOf([&] { window.close(); }), "");
  }
  EXPECT_TRUE(ReadWhole(iniPath).contains("Somebody Else"));
}

}  // namespace
}  // namespace quonder::testing
