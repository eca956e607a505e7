// A game killed at any moment of a long series of writes: each kill leaves
// the file holding one whole write, the last one or one before, never a mix
// and never nothing; and what a kill cut short is gone once the file is
// written again.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fault_support.h"
#include "file_kinds.h"

extern char** environ;

namespace quonder::testing {
namespace {

constexpr int kKills = 100;
constexpr int kGenerationsPerRun = 1000000;

// Everything in the folder but the file itself.
int Leftovers(const std::string& folder, const std::string& fileName) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    n += entry.path().filename().string() != fileName;
  }
  return n;
}

QByteArray ReadWhole(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts this program writing without end; returns its pid once it has
// started, with `output` the read end of its output.
pid_t StartWriting(const FileKind& kind, const std::string& path, int first, int& output) {
  std::vector<std::string> args{ThisProgram(), "--write-loop", kind.name, path, std::to_string(first)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  output = fds[0];
  return pid;
}

void KillAtRandomMoments(const FileKind& kind) {
  ScratchDir scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string path = scratch.file(kind.fileName);
  {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(kind.oldFile()), kind.oldFile().size());
  }
  std::mt19937 random(13);
  std::uniform_int_distribution<int> pause(0, 20000);  // microseconds
  int last = 0;
  int runsThatWrote = 0;
  int cutShort = 0;
  for (int run = 1; run <= kKills; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run));
    const int first = run * kGenerationsPerRun;
    int output = -1;
    const pid_t pid = StartWriting(kind, path, first, output);
    ASSERT_GT(pid, 0);
    char ready = 0;
    const bool started = ::read(output, &ready, 1) == 1;
    if (started) ::usleep(static_cast<useconds_t>(pause(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(output);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    const QByteArray now = ReadWhole(path);
    const int g = kind.generationIn(now);
    ASSERT_GE(g, 0) << "after the kill the file is no whole write (" << now.size() << " bytes)";
    ASSERT_TRUE(g == last || (g >= first && g < first + kGenerationsPerRun))
        << "generation " << g << " after " << last;
    if (g != last) ++runsThatWrote;
    last = g;
    // A write cut short leaves its new file until the next write of the
    // file, which removes it before it makes its own: never more than one.
    const int left = Leftovers(scratch.path(), kind.fileName);
    ASSERT_LE(left, 1);
    cutShort += left;
  }
  // The kills fell inside writes, not only between them.
  EXPECT_GT(runsThatWrote, 0);
  EXPECT_GT(cutShort, 0);
  // The game started again and writing the file leaves nothing else behind.
  ASSERT_TRUE(kind.write(QString::fromStdString(path), kKills * kGenerationsPerRun + 1));
  EXPECT_EQ(Leftovers(scratch.path(), kind.fileName), 0);
  std::printf("%s: %d kills, %d runs wrote, %d writes cut short\n", kind.name, kKills, runsThatWrote,
              cutShort);
}

TEST(KilledWhileWriting, SavedGameIsOldOrNewAfterEveryKill) {
  KillAtRandomMoments(*FileKindNamed("saved_game"));
}
TEST(KilledWhileWriting, HighScoresAreOldOrNewAfterEveryKill) {
  KillAtRandomMoments(*FileKindNamed("high_scores"));
}
TEST(KilledWhileWriting, SettingsAreOldOrNewAfterEveryKill) {
  KillAtRandomMoments(*FileKindNamed("settings"));
}

}  // namespace
}  // namespace quonder::testing
