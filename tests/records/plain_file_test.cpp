// The one opener every reader of the game's files goes through: plain files
// and links to them are read, whatever else is there is turned down at once
// (a pipe with no writer would otherwise hold the reader for good).
#include "records/io/plain_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pipe_rescue.h"

namespace quonder {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder of its own. Descriptors pushed onto open_ are closed in TearDown,
// so an ASSERT that leaves a test early does not leak them.
class PlainFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char name[] = "/tmp/quonder-plain-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    for (const int fd : open_) ::close(fd);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string dir_;
  std::vector<int> open_;
};

TEST_F(PlainFile, ReadsPlainFilesAndTurnsDownEverythingElseAtOnce) {
  Put("file", "0123456789");
  // A relative link target is looked up from the folder holding the link, so "file" means the one
  // just put there, whatever the working directory.
  ASSERT_EQ(::symlink("file", Path("link").c_str()), 0);
  ASSERT_EQ(::symlink("missing", Path("dangling").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(Path("written pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("pipe", Path("link to pipe").c_str()), 0);
  // A pipe a writer holds open, with bytes in it: still no file of ours.
  const int writer = ::open(Path("written pipe").c_str(), O_RDWR | O_CLOEXEC);
  // On Linux O_RDWR opens a pipe at once, where O_WRONLY would wait for a reader. It also lets
  // this same descriptor read the bytes back at the end.
  ASSERT_GE(writer, 0);
  open_.push_back(writer);
  ASSERT_EQ(::write(writer, "abc", 3), 3);
  // A socket someone listens on.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  open_.push_back(listener);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  // Strictly less, because strcpy also needs room for the closing NUL in the fixed array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);

  // A limit below the file's length is no failure: 4 of the ten bytes give "0123" and Done. A path
  // that runs through a plain file counts as Missing, just like an absent name.
  const struct {
    const char* name;
    std::string path;
    std::size_t limit;
    ReadStep step;
    std::string bytes;
  } cases[] = {
      {"a plain file", Path("file"), 100, ReadStep::Done, "0123456789"},
      {"its start", Path("file"), 4, ReadStep::Done, "0123"},
      {"a link to it", Path("link"), 100, ReadStep::Done, "0123456789"},
      {"an empty name", "", 100, ReadStep::Missing, ""},
      {"a missing file", Path("none"), 100, ReadStep::Missing, ""},
      {"a link that points nowhere", Path("dangling"), 100, ReadStep::Missing, ""},
      {"a file under a file", Path("file") + "/x", 100, ReadStep::Missing, ""},
      {"a folder", Path("folder"), 100, ReadStep::NotPlain, ""},
      {"a pipe nobody writes to", Path("pipe"), 100, ReadStep::NotPlain, ""},
      {"a link to that pipe", Path("link to pipe"), 100, ReadStep::NotPlain, ""},
      {"a pipe with bytes in it", Path("written pipe"), 100, ReadStep::NotPlain, ""},
      {"a socket", socketPath, 100, ReadStep::NotPlain, ""},
      {"a device that never ends", "/dev/zero", 100, ReadStep::NotPlain, ""},
      {"a terminal", "/dev/tty", 100, ReadStep::NotPlain, ""},
  };
  // Set up before the first read, since a reader stuck on a pipe would never get past the loop.
  testing::PipeRescue rescue({Path("pipe"), Path("written pipe")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting with old contents shows that the string is replaced in every case, also when
    // nothing is read.
    std::string bytes = "left over";
    const ReadOutcome outcome = ReadPlainFile(c.path, c.limit, bytes);
    EXPECT_EQ(outcome.step, c.step);
    EXPECT_EQ(bytes, c.bytes);
    if (c.step == ReadStep::NotPlain) {
      EXPECT_EQ(outcome.error, EINVAL);
    }
  }
  EXPECT_FALSE(rescue.End()) << "a reader waited on a pipe";
  // Nothing was taken from the pipe that was turned down.
  char left[4] = {};
  // There is room for four bytes, so an answer of 3 means that none were taken and none added.
  EXPECT_EQ(::read(writer, left, sizeof left), 3);
}

TEST_F(PlainFile, TheOpenedFileBlocksAsUsualAndClosesOnExec) {
  Put("file", "abc");
  ReadOutcome outcome;
  const int fd = OpenPlainFile(Path("file"), outcome);
  ASSERT_GE(fd, 0);
  open_.push_back(fd);
  EXPECT_TRUE(outcome.ok());
  // Status flags and descriptor flags are separate sets: O_NONBLOCK is read with F_GETFL,
  // FD_CLOEXEC with F_GETFD. A reader handed a non-blocking descriptor would not get the usual
  // waiting reads.
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(PlainFile, AFileThatCannotBeReadSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Put("locked", "abc");
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0), 0);
  std::string bytes;
  // The file exists, so the refusal is reported as a failed open with the system's error and not
  // as Missing.
  const ReadOutcome outcome = ReadPlainFile(Path("locked"), 10, bytes);
  EXPECT_EQ(outcome.step, ReadStep::Open);
  EXPECT_EQ(outcome.error, EACCES);
}

}  // namespace
}  // namespace quonder
