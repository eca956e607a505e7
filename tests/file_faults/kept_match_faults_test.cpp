// The record and the match kept over a close, on a really full disk: the
// record stays as it was and the match it could not count is reported once,
// the match that cannot be kept is reported once, and no file is left half
// written.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "fault_support.h"
#include "match_positions.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

QByteArray ReadWhole(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FullDisk, TheRecordStaysWholeAndWhatCannotBeCountedOrKeptIsReported) {
  ScratchDir scratch;
  const std::string data = scratch.file("data");
  SmallDisk disk(data, 256 * 1024, 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.error();
  const QDir folder(QString::fromStdString(data));
  const QByteArray record = "Quonder record 1\nstandard 101 1 1 0 1 1 0 0\nstandard all 1 1 0 1 1 0 0\n";
  {
    QFile f(folder.filePath(QStringLiteral("Record.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(record), record.size());
  }
  ASSERT_TRUE(FillDisk(data, 0));
  const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);

  ProgramFolder program;
  ModalHand hand;
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (!target) return false;
    target->okButton->click();
    return true;
  };
  GameState state;
  MainWindow window(state, program.path(), folder.path());
  window.Start();
  state.animDelay = 0;
  Controls(window).newGameAction->trigger();
  QTest::keyClick(Controls(window).surface, Qt::Key_1);
  // Given up: counted, but the record cannot be written.
  hand.answers = {QMessageBox::Yes};
  Controls(window).newGameAction->trigger();
  ASSERT_TRUE(state.gameInProgress);
  const QString notCounted = QStringLiteral(
      "The match just ended could not be counted in your record: the record file \"Record.txt\" "
      "could not be changed.");
  ASSERT_EQ(hand.texts.size(), 2) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(hand.texts[1], notCounted);  // after the question
  EXPECT_EQ(hand.icons[1], QMessageBox::Warning);
  EXPECT_EQ(ReadWhole(folder.filePath(QStringLiteral("Record.txt"))), record);

  hand.texts.clear();
  hand.icons.clear();
  window.show();
  window.close();
  EXPECT_EQ(hand.texts,
            QStringList{QStringLiteral("The match in play could not be kept for the next start.")});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  // Nothing half written is left; the copies' lock file, which takes no
  // room, is all that is new.
  QStringList after = folder.entryList(QDir::Files | QDir::Hidden);
  EXPECT_TRUE(after.removeOne(QStringLiteral(".Quonder.lock")));
  EXPECT_EQ(after, before);
}

// A kept match and a count that a full disk could not write are never lost:
// a start on a full disk leaves the kept file (the match's one copy) where
// it is, so a kill after it still finds the match; a match that ends on a
// full disk keeps its count in the kept file, and the first start with room
// writes it to the record, once.
TEST(FullDisk, NeitherTheKeptMatchNorItsCountIsLost) {
  ScratchDir scratch;
  const std::string data = scratch.file("data");
  SmallDisk disk(data, 256 * 1024, 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.error();
  const QDir folder(QString::fromStdString(data));
  const QString kept = folder.filePath(QStringLiteral("KeptGame.qnd"));
  const QString filler = folder.filePath(QStringLiteral(".filler"));
  ProgramFolder program;
  ModalHand hand;
  // The target dialog takes its default; a notice is closed.
  hand.onDialog = [](QWidget* d) {
    if (auto* target = qobject_cast<TargetDialog*>(d)) {
      target->okButton->click();
      return true;
    }
    auto* dialog = qobject_cast<QDialog*>(d);
    if (dialog) dialog->done(QDialog::Accepted);
    return dialog != nullptr;
  };
  // A window that goes without a close, as a killed game does.
  auto killed = [&](const std::function<void(MainWindow&, GameState&)>& play) {
    GameState state;
    MainWindow window(state, program.path(), folder.path());
    window.Start();
    state.animDelay = 0;
    play(window, state);
    EXPECT_TRUE(window.match().WaitForKeptFile(30000));
  };

  // A card played, the game killed, the disk filled.
  killed([](MainWindow& window, GameState&) {
    Controls(window).newGameAction->trigger();
    QTest::keyClick(Controls(window).surface, Qt::Key_1);
  });
  const QByteArray match = ReadWhole(kept).left(1744);
  ASSERT_EQ(match.size(), 1744);
  ASSERT_TRUE(FillDisk(data, 0));
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "started on the full disk, then killed" : "started with room again");
    if (start == 1) {
      ASSERT_TRUE(QFile::remove(filler));
    }
    killed([&](MainWindow&, GameState& state) {
      EXPECT_TRUE(state.gameInProgress) << "the match did not come back";
      EXPECT_EQ(ReadWhole(kept).left(1744), match) << "the kept file did not keep the match";
    });
  }

  // The last card of a match the player wins, played on a full disk.
  hand.texts.clear();
  killed([&](MainWindow& window, GameState& s) {
    Distribute(s, {0, 1, 25, 25, 1, 0}, {0});
    for (Pile* p : {&s.computerTaken, &s.playerTaken}) {
      for (CardNumber& c : *p) {
        if (c == 51) std::swap(c, s.tableCards[0]);
      }
    }
    s.turn = kPlayer;
    s.lastTaker = kPlayer;
    s.roundScores.fill(0);
    s.roundScores[RoundScoreIndex(1, kComputer)] = 30;
    s.roundScores[RoundScoreIndex(1, kPlayer)] = 120;
    s.roundNumber = 4;
    s.targetPoints = s.chosenTarget = 101;
    s.gameInProgress = true;
    window.match().KeepNow();
    ASSERT_TRUE(FillDisk(data, 0));
    window.PlayHand(1);
    EXPECT_FALSE(s.gameInProgress) << "the match did not end";
  });
  EXPECT_TRUE(hand.texts.contains(QStringLiteral(
      "The match just ended could not be counted in your record: the record file \"Record.txt\" "
      "could not be changed.")))
      << hand.texts.join(" | ").toStdString();
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Record.txt"))));
  EXPECT_TRUE(ReadWhole(kept).contains("\nuncounted won\n")) << "the count was not kept";
  ASSERT_TRUE(QFile::remove(filler));
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start with room" : "the start after it");
    killed([](MainWindow&, GameState& state) { EXPECT_FALSE(state.gameInProgress); });
    EXPECT_EQ(ReadWhole(folder.filePath(QStringLiteral("Record.txt"))).count("\nstandard 101 1 1 0 1 1 0 0\n"), 1)
        << ReadWhole(folder.filePath(QStringLiteral("Record.txt"))).toStdString();
    EXPECT_FALSE(QFile::exists(kept));
  }

  // A match left for a new one on a full disk: its given-up count waits in
  // its kept file too, and the new match is kept apart from it.
  killed([&](MainWindow& window, GameState&) {
    Controls(window).newGameAction->trigger();
    QTest::keyClick(Controls(window).surface, Qt::Key_1);
    ASSERT_TRUE(window.match().WaitForKeptFile(30000));
    ASSERT_TRUE(FillDisk(data, 0));
    hand.texts.clear();
    hand.answers = {QMessageBox::Yes};
    Controls(window).newGameAction->trigger();
    QTest::keyClick(Controls(window).surface, Qt::Key_1);
  });
  EXPECT_EQ(hand.texts.filter(QStringLiteral("could not be counted")).size(), 1)
      << hand.texts.join(" | ").toStdString();
  EXPECT_TRUE(ReadWhole(kept).contains("\nuncounted given-up\n")) << "the given-up count was not kept";
  ASSERT_TRUE(QFile::remove(filler));
  // Counted once; the new match, kept in the second slot once the story's
  // room came free, may come back beside it.
  for (int start = 0; start < 2; ++start) {
    killed([](MainWindow&, GameState&) {});
    EXPECT_EQ(ReadWhole(folder.filePath(QStringLiteral("Record.txt"))).count("\nstandard all 1 1 0 0 1 0 1\n"), 1)
        << ReadWhole(folder.filePath(QStringLiteral("Record.txt"))).toStdString();
    EXPECT_FALSE(ReadWhole(kept).contains("uncounted"));
  }
}

}  // namespace
}  // namespace quonder::testing
