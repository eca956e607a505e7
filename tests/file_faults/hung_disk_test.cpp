// A data folder whose disk stops answering (a hung network home): every
// write waits in the writer's sync until the disk is back. The window does
// not wait with it: the last card of a match, the match's end, its record
// and its high scores leave the window free, and what the player is told of
// them comes once the disk has answered, in order, once.
#include <unistd.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "match_positions.h"
#include "records/io/atomic_file.h"
#include "records/windows/record_files.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

std::atomic<bool> g_diskHung{false};

// The disk's sync, which waits for as long as the disk hangs.
int HungSync(int fd) {
  while (g_diskHung.load()) ::usleep(1000);
  return ::fsync(fd);
}

TEST(HungDisk, TheWindowGoesOnAndIsToldOnceTheDiskAnswers) {
  ProgramFolder program;
  QTemporaryDir data;
  ModalHand hand;
  // Notices and the high-score viewer are closed as they open.
  hand.onDialog = [](QWidget* d) {
    auto* dialog = qobject_cast<QDialog*>(d);
    if (dialog) dialog->done(QDialog::Accepted);
    return dialog != nullptr;
  };
  GameState s;
  MainWindow window(s, program.path(), data.path());
  window.Start();
  s.animDelay = 0;
  // The last card of a match the player wins.
  LastCardOfARound(s, 4);
  s.roundScores[RoundScoreIndex(1, kComputer)] = 30;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 120;

  CurrentWriterCalls().fsync = HungSync;
  g_diskHung = true;
  // A disk that never came back would hold the test: it comes back after
  // a minute at most.
  std::thread backstop([] {
    for (int i = 0; i < 600 && g_diskHung.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g_diskHung = false;
  });
  window.PlayHand(1);
  const bool hungThrough = g_diskHung.load();
  EXPECT_TRUE(hungThrough) << "the window waited for the disk";
  EXPECT_FALSE(s.gameInProgress) << "the match did not end";
  EXPECT_TRUE(hand.texts.isEmpty()) << "told before the disk answered: " << hand.texts.join(" | ").toStdString();

  g_diskHung = false;
  backstop.join();
  const QString made = QStringLiteral("New HighScores table created!");
  EXPECT_TRUE(QTest::qWaitFor([&] { return hand.texts.size() >= 2; }, 30000));
  QTest::qWait(200);
  ASSERT_EQ(hand.texts.size(), 2) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(hand.texts[0], made);
  EXPECT_TRUE(hand.texts[1].contains(QStringLiteral("101"))) << hand.texts[1].toStdString();
  const OpenedRecord record = OpenRecordFile(RecordFilePath(data.path()));
  ASSERT_TRUE(record.record);
  EXPECT_EQ(record.record->opponents.at(kStandardOpponent)[kAllTargetsColumn].won, 1);
  CurrentWriterCalls() = SystemWriterCalls();
}

}  // namespace
}  // namespace quonder::testing
