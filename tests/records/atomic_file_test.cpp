// The writer all three files share, on a healthy disk: what ends up in the
// file, its permissions, links, and what it refuses to replace. Its faults
// are tried for real in tests/file_faults.
#include "records/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace quonder {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/quonder-atomic-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static WriteOutcome Write(const std::string& path, const std::string& bytes, OldTail tail) {
    return WriteFileAtomically(path, bytes.data(), bytes.size(), tail);
  }
  // Everything in the folder but the named file.
  int Others(const std::string& keep) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename() != keep;
    return n;
  }
  std::string dir_;
};

TEST_F(AtomicFile, TheFileHoldsTheNewBytesAndWhatItKeeps) {
  const struct {
    const char* name;
    std::optional<std::string> old;
    OldTail tail;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"new file", std::nullopt, OldTail::Drop, "abc", "abc"},
      {"new file, keeping", std::nullopt, OldTail::Keep, "abc", "abc"},
      {"shorter over longer", "0123456789", OldTail::Drop, "ab", "ab"},
      {"shorter over longer, keeping", "0123456789", OldTail::Keep, "ab", "ab23456789"},
      {"longer over shorter, keeping", "01", OldTail::Keep, "abcd", "abcd"},
      {"nothing over something", "0123", OldTail::Drop, "", ""},
      {"a tail longer than one copying piece", std::string(200000, 'x'), OldTail::Keep, "ab",
       "ab" + std::string(199998, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("file");
    fs::remove(path);
    if (c.old) Put(path, *c.old);
    const WriteOutcome out = Write(path, c.bytes, c.tail);
    EXPECT_TRUE(out.ok());
    EXPECT_FALSE(out.inPlace);
    EXPECT_TRUE(Get(path) == c.expected) << Get(path).size() << " bytes";
    EXPECT_EQ(Others("file"), 0);
  }
}

TEST_F(AtomicFile, KeepsPermissionsAndWritesThroughALink) {
  const std::string path = Path("scores");
  Put(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(::symlink("scores", Path("link").c_str()), 0);
  EXPECT_TRUE(Write(Path("link"), "new", OldTail::Drop).ok());
  struct stat st {};
  ASSERT_EQ(::lstat(Path("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Get(path), "new");
}

TEST_F(AtomicFile, RefusesToReplaceWhatIsNoPlainFile) {
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  const struct {
    const char* name;
    std::string path;
    WriteStep step;
  } cases[] = {
      {"a folder", Path("folder"), WriteStep::OpenTarget},
      {"a pipe", Path("pipe"), WriteStep::OpenTarget},
      {"a path ending in a slash", Path("folder") + "/", WriteStep::OpenTarget},
      {"a missing folder", Path("missing/file"), WriteStep::CreateTemp},
      {"no path", "", WriteStep::OpenTarget},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Write(c.path, "bytes", OldTail::Drop).step, c.step);
  }
  struct stat st {};
  ASSERT_EQ(::stat(Path("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
}

}  // namespace
}  // namespace quonder
