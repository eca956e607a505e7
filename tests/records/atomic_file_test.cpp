// The writer all three files share, on a healthy disk: what ends up in the
// file, its permissions, attributes and links, what it refuses to replace,
// the names of its new files and what killed writers left. Its faults are
// tried for real in tests/file_faults.
#include "records/io/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quonder {
namespace {

namespace fs = std::filesystem;

// Exercises the shared writer on a real file system and judges it by what the folder holds
// afterwards: bytes, modes, inodes, links and stray names, besides the outcome it returns. SetUp
// gives every test its own empty folder under /tmp and TearDown removes it with all its contents,
// so fixed names such as "file" or "game.qnd" cannot clash between tests. The helpers stage an old
// file, run the writer and read the result back. The table-driven tests reuse one folder for all
// their rows, so they clear what a row made before it can colour another. One test also swaps the
// writer's rename call for its own, and has to put the system calls back.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name has to be a writable array and not a pointer
    // to a literal.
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
    // The iterator lists dot files too, so a hidden new file left by the writer is counted. It
    // does not go down into subfolders.
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename() != keep;
    return n;
  }
  std::string dir_;
};

TEST_F(AtomicFile, TheFileHoldsTheNewBytesAndWhatItKeeps) {
  // With Keep, the old bytes beyond the new length survive: "ab" over "0123456789" replaces the
  // first two and leaves "23456789" behind them. When the new bytes are the longer ones there is
  // no tail, so "abcd" over "01" is just "abcd". In the last row 200000 - 2 = 199998 old bytes
  // must follow.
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
    // Takes away the previous row's file, so that a row without old content starts with no file at
    // all. Removing a missing file is no error.
    fs::remove(path);
    if (c.old) Put(path, *c.old);
    const WriteOutcome out = Write(path, c.bytes, c.tail);
    EXPECT_TRUE(out.ok());
    EXPECT_FALSE(out.inPlace);
    // Compares inside EXPECT_TRUE so that a failure prints a size and not 200000 letters.
    EXPECT_TRUE(Get(path) == c.expected) << Get(path).size() << " bytes";
    EXPECT_EQ(Others("file"), 0);
  }
}

TEST_F(AtomicFile, KeepsPermissionsAndWritesThroughALink) {
  const std::string path = Path("scores");
  Put(path, "old");
  // An unusual mode on purpose: a file created afresh under a common umask such as 022 would get
  // 0644, so 0604 can only come from the old file.
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(::symlink("scores", Path("link").c_str()), 0);
  EXPECT_TRUE(Write(Path("link"), "new", OldTail::Drop).ok());
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it and report the plain file even if
  // the link were still there.
  ASSERT_EQ(::lstat(Path("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Get(path), "new");
}

TEST_F(AtomicFile, RefusesToReplaceWhatIsNoPlainFile) {
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("pipe", Path("link to pipe").c_str()), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  // Strictly less, because strcpy also needs room for the closing zero byte.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // It is bind that creates the socket's entry in the folder; the descriptor stays open until the
  // rows have run.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    std::string path;
    WriteStep step;
  } cases[] = {
      {"a folder", Path("folder"), WriteStep::OpenTarget},
      {"a pipe", Path("pipe"), WriteStep::OpenTarget},
      {"a link to a pipe", Path("link to pipe"), WriteStep::OpenTarget},
      {"a socket", socketPath, WriteStep::OpenTarget},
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
  ::close(listener);
}

TEST_F(AtomicFile, ALinkStaysALinkAndItsFileIsWritten) {
  // A leading "@" in a link's target stands for the scratch folder, whose name is known only at
  // run time. Other targets are relative and count from the folder the link is in. An empty `file`
  // marks the rows where nothing may be written.
  ASSERT_EQ(::mkdir(Path("synced").c_str(), 0755), 0);
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, where it points
    std::optional<std::string> old;                          // the file at the end, if any
    std::string file;                                        // where the bytes must land
    WriteStep step;
  } cases[] = {
      {"to a file", {{"link", "file"}}, "old", "file", WriteStep::Done},
      {"to a missing file", {{"link", "file"}}, std::nullopt, "file", WriteStep::Done},
      {"to a missing file in another folder", {{"link", "synced/file"}}, std::nullopt, "synced/file",
       WriteStep::Done},
      {"through a chain", {{"link", "middle"}, {"middle", "synced/../file"}}, std::nullopt, "file",
       WriteStep::Done},
      {"by its full path", {{"link", "@/synced/file"}}, "old", "synced/file", WriteStep::Done},
      {"into a folder not mounted", {{"link", "unmounted/file"}}, std::nullopt, "", WriteStep::CreateTemp},
      {"in a loop", {{"link", "middle"}, {"middle", "link"}}, std::nullopt, "", WriteStep::OpenTarget},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes links themselves and not what they point to, so the files at the far ends have to be
    // listed as well.
    for (const char* name : {"link", "middle", "file", "synced/file"}) fs::remove(Path(name));
    for (const auto& [link, to] : c.links) {
      const std::string target = to[0] == '@' ? dir_ + to.substr(1) : to;
      ASSERT_EQ(::symlink(target.c_str(), Path(link).c_str()), 0);
    }
    if (c.old) Put(Path(c.file), *c.old);
    EXPECT_EQ(Write(Path("link"), "new", OldTail::Drop).step, c.step);
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
    if (!c.file.empty()) {
      EXPECT_EQ(Get(Path(c.file)), "new");
    } else {
      EXPECT_FALSE(fs::exists(Path("file")));
    }
    // Goes into subfolders too, since a new file might be left beside the link's target in
    // "synced" as well as beside the link.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos) << e.path();
    }
  }
}

TEST_F(AtomicFile, KeepsExtendedAttributesAndTheAccessList) {
  const std::string path = Path("HighScores.dat");
  Put(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // The owner reads and writes, user 4321 reads and writes, the group and
  // everybody else read; as an access list in the system's own layout.
  struct Entry {
    // Two 16-bit fields and one of 32 bits fill 8 bytes without padding, so entries can be
    // appended as raw memory: 4 bytes of version and 5 x 8 of entries make 44. Reordering or
    // widening a field would break the layout the kernel expects.
    std::uint16_t tag, permissions;
    std::uint32_t id;
  };
  const std::uint32_t version = 2;
  // Entries without a user or group of their own carry ~0u as id. The fourth is the mask, the
  // upper limit for the named user and the group.
  const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, 4321}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
  std::string list(reinterpret_cast<const char*>(&version), sizeof version);
  for (const Entry& e : entries) list.append(reinterpret_cast<const char*>(&e), sizeof e);
  if (::setxattr(path.c_str(), "user.quonder.origin", "shared", 6, 0) != 0 ||
      ::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
    GTEST_SKIP() << "this file system keeps no attributes or access lists";
  }
  struct stat before {};
  // Taken after the access list is set, because the list changes the mode: the group bits now show
  // the mask, so 0640 has become 0664.
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  const WriteOutcome out = Write(path, "new", OldTail::Drop);
  EXPECT_TRUE(out.ok());
  EXPECT_FALSE(out.inPlace);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A different inode proves that a new file took over the name, so the attributes checked below
  // must have been carried across and did not merely stay in place.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  const auto attribute = [&](const char* name) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("missing") : value.substr(0, static_cast<std::size_t>(n));
  };
  EXPECT_EQ(attribute("user.quonder.origin"), "shared");
  EXPECT_TRUE(attribute("system.posix_acl_access") == list);
  EXPECT_EQ(Get(path), "new");
}

// The names of the new files the writer makes, caught at their rename.
std::vector<std::string> g_renamedFrom;
int CatchRename(const char* from, const char* to) {
  // Notes the name and then does the real rename, so the write still completes and its result can
  // be checked.
  g_renamedFrom.emplace_back(from);
  return ::rename(from, to);
}

bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC4 >> 5 is 6, so two bytes; 0xF0 >> 3 is 30, so
    // four. A continuation byte such as 0x8D matches no pattern and yields 0, which is how the
    // second half of a cut letter is noticed. A first half at the end fails the size test on the
    // next line.
    const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(AtomicFile, NewFileNamesAreWholeCharactersAndShort) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"a plain name", "Quonder.ini"},
      {"two-byte letters", "a" + Repeat("\xC4\x8D", 110) + ".qnd"},
      {"a letter across the kept length", std::string(63, 'a') + "\xC4\x8D.qnd"},
      {"four-byte letters", Repeat("\xF0\x9F\x82\xA1", 60) + ".qnd"},
      {"the longest name a folder takes", std::string(251, 'k') + ".qnd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_renamedFrom.clear();
    CurrentWriterCalls().rename = CatchRename;
    const WriteOutcome out = Write(Path(c.file), "new", OldTail::Drop);
    // Restored before the checks, since a failing ASSERT leaves the test at once and later tests
    // would go on using the catching rename.
    CurrentWriterCalls() = SystemWriterCalls();
    EXPECT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(Get(Path(c.file)), "new");
    // One rename for the whole write: the old file is not first moved aside under another name.
    ASSERT_EQ(g_renamedFrom.size(), 1u);
    const std::string temp = fs::path(g_renamedFrom[0]).filename().string();
    EXPECT_TRUE(ValidUtf8(temp));
    // The longest name in the table has 255 bytes already, so the dot, the mark and the digits, 14
    // more, would make 269, too long for common file systems. The writer must shorten it.
    EXPECT_LE(temp.size(), 80u);
    // Hidden, the start of the file's name, a mark and eight hex digits.
    const std::size_t mark = temp.size() - 13;
    EXPECT_EQ(temp.compare(0, 1, "."), 0);
    // The mark and its digits are the last 13 bytes, and byte 0 is the dot, so mark - 1 bytes of
    // the file's name lie between. For "Quonder.ini" kept whole, the size is 25, mark is 12 and 11
    // bytes are compared.
    EXPECT_EQ(c.file.compare(0, mark - 1, temp, 1, mark - 1), 0) << temp;
    EXPECT_EQ(temp.compare(mark, 5, ".new-"), 0) << temp;
    EXPECT_EQ(Others(c.file), 0);
    fs::remove(Path(c.file));
  }
}

TEST_F(AtomicFile, RemovesWhatKilledWritersOfTheFileLeft) {
  // One byte and then two-byte letters: the first 63 bytes end on a whole letter, while the first
  // 200 end in the middle of one. Both shortened forms must be recognised as belonging to this
  // file.
  const std::string longName = "a" + Repeat("\xC4\x8D", 110) + ".qnd";
  const struct {
    const char* name;
    std::string file;     // the file written
    std::string leftover;  // a file found beside it
    bool removed;
  } cases[] = {
      {"a killed write", "game.qnd", ".game.qnd.new-0123abcd", true},
      {"a killed write of a long name", longName, "." + longName.substr(0, 63) + ".new-89abcdef", true},
      {"one cut by the writer before", longName, "." + longName.substr(0, 200) + ".new-0000ffff", true},
      {"another file's", "game.qnd", ".other.qnd.new-0123abcd", false},
      {"a name that only looks like one", "game.qnd", ".game.qnd.new-0123abcg", false},
      {"seven digits", "game.qnd", ".game.qnd.new-0123abc", false},
      {"not hidden", "game.qnd", "game.qnd.new-0123abcd", false},
      {"a player's own", "game.qnd", "game.qnd.bak", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Nobody holds this file open or locked, as after a writer's death.
    Put(Path(c.leftover), "cut short");
    EXPECT_TRUE(Write(Path(c.file), "new", OldTail::Drop).ok());
    EXPECT_EQ(fs::exists(Path(c.leftover)), !c.removed);
    EXPECT_EQ(Get(Path(c.file)), "new");
    fs::remove(Path(c.leftover));
    fs::remove(Path(c.file));
  }

  // A write in progress holds its new file: a writer of the same file
  // beside it leaves it be, and also a folder in its place.
  const std::string inProgress = Path(".game.qnd.new-5555aaaa");
  Put(inProgress, "being written");
  const int held = ::open(inProgress.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // The lock belongs to this open descriptor, and flock treats another open of the same file as a
  // rival even within one process, so the test can play the second writer itself.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_EQ(::mkdir(Path(".game.qnd.new-6666bbbb").c_str(), 0755), 0);
  EXPECT_TRUE(Write(Path("game.qnd"), "new", OldTail::Drop).ok());
  EXPECT_EQ(Get(inProgress), "being written");
  EXPECT_TRUE(fs::is_directory(Path(".game.qnd.new-6666bbbb")));
  ::close(held);
  // Closing the descriptor gave up the lock. Name and content are as before, so the lock alone
  // decided that the file was spared, and now it must go.
  EXPECT_TRUE(Write(Path("game.qnd"), "newer", OldTail::Drop).ok());
  EXPECT_FALSE(fs::exists(inProgress));
}

}  // namespace
}  // namespace quonder
