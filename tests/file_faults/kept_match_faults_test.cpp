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

#include "fault_support.h"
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

}  // namespace
}  // namespace quonder::testing
