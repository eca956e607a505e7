#include "records/io/folder_locks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quonder {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/quonder-locks-XXXXXX";
    path = ::mkdtemp(name);
  }
  ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

TEST(FolderLocks, HoldersOfOneFolderTakeTurnsSlotBySlot) {
  ScratchFolder folder;
  FolderLocks first(folder.path);
  ASSERT_TRUE(first.usable());
  {
    FolderLocks second(folder.path);
    ASSERT_TRUE(first.TryHoldSlot(1));
    EXPECT_TRUE(first.TryHoldSlot(1)) << "holding it again is no conflict";
    EXPECT_TRUE(second.HeldElsewhere(1));
    EXPECT_FALSE(first.HeldElsewhere(1)) << "its own hold is not another's";
    EXPECT_FALSE(second.TryHoldSlot(1));
    EXPECT_TRUE(second.TryHoldSlot(2));
    EXPECT_TRUE(first.HeldElsewhere(2));
    EXPECT_FALSE(second.HeldElsewhere(3));
    first.ReleaseSlot(1);
    EXPECT_TRUE(second.TryHoldSlot(1));
  }
  EXPECT_FALSE(first.HeldElsewhere(1)) << "a holder's locks go with it";
  EXPECT_FALSE(first.HeldElsewhere(2));
  // The record's lock is apart from every slot's.
  FolderLocks third(folder.path);
  ASSERT_TRUE(first.LockRecord(0));
  EXPECT_FALSE(third.LockRecord(20));
  EXPECT_TRUE(third.TryHoldSlot(1));
  first.UnlockRecord();
  EXPECT_TRUE(third.LockRecord(0));
  third.UnlockRecord();
}

TEST(FolderLocks, AKilledCopyLetsItsSlotGo) {
  ScratchFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLocks held(folder.path);
    const char ok = held.TryHoldSlot(2) && held.LockRecord(0) ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  FolderLocks mine(folder.path);
  EXPECT_TRUE(mine.HeldElsewhere(2));
  EXPECT_FALSE(mine.TryHoldSlot(2));
  EXPECT_FALSE(mine.LockRecord(20));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(mine.HeldElsewhere(2));
  EXPECT_TRUE(mine.TryHoldSlot(2));
  EXPECT_TRUE(mine.LockRecord(0));
  ::close(ready[0]);
  ::close(ready[1]);
}

// The lock file taken away from under a holder (removed, another file or a
// pipe put in its place): a holder that comes later still finds the slot
// held, and the first holder, renewing, takes it again on a new file.
TEST(FolderLocks, ASlotHeldOutlivesItsLockFile) {
  const struct {
    const char* name;
    const char* change;  // run in the folder while the slot is held
    bool fileMadeAnew;   // the holder's renewal can make a plain file there
  } cases[] = {
      {"removed", "rm .Quonder.lock", true},
      {"another file in its place", "rm .Quonder.lock && : > .Quonder.lock", true},
      {"a pipe in its place", "rm .Quonder.lock && mkfifo .Quonder.lock", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FolderLocks first(folder.path);
    ASSERT_TRUE(first.TryHoldSlot(1));
    ASSERT_EQ(std::system(("cd '" + folder.path + "' && " + c.change).c_str()), 0);
    {
      FolderLocks second(folder.path);
      EXPECT_TRUE(second.HeldElsewhere(1));
      EXPECT_FALSE(second.TryHoldSlot(1));
      EXPECT_TRUE(second.TryHoldSlot(2)) << "the other slots stay free";
    }
    first.Renew();
    struct stat there {};
    ASSERT_EQ(::stat((folder.path + "/.Quonder.lock").c_str(), &there), 0);
    EXPECT_EQ(S_ISREG(there.st_mode), c.fileMadeAnew);
    if (c.fileMadeAnew) {
      // The slot is held on the new file as well: a holder in another
      // process, which looks at the file alone, sees it too.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const int fd = ::open((folder.path + "/.Quonder.lock").c_str(), O_RDWR);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 1;
        range.l_len = 1;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &range) == 0 && range.l_type != F_UNLCK ? 0 : 1);
      }
      int status = -1;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "slot 1 is not held on the new file";
    }
    first.ReleaseSlot(1);
    FolderLocks third(folder.path);
    EXPECT_TRUE(third.TryHoldSlot(1)) << "let go, the slot is free again";
  }
}

// Where there is no lock file to be had, nothing is waited on and every
// lock is had: the copy behaves as a lone one.
TEST(FolderLocks, WithoutALockFileEveryLockIsHad) {
  ScratchFolder folder;
  const struct {
    const char* name;
    std::string make;  // a command run in the folder first
    std::string folder;
  } cases[] = {
      {"a pipe in its place", "mkfifo .Quonder.lock", folder.path + "/pipe"},
      {"a folder in its place", "mkdir .Quonder.lock", folder.path + "/folder"},
      {"a folder that is not there", "", folder.path + "/missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& where = c.folder;
    if (!c.make.empty()) {
      ::mkdir(where.c_str(), 0755);
      ASSERT_EQ(std::system(("cd '" + where + "' && " + c.make).c_str()), 0);
    }
    FolderLocks none(where);
    EXPECT_FALSE(none.usable());
    EXPECT_TRUE(none.TryHoldSlot(1));
    EXPECT_FALSE(none.HeldElsewhere(1));
    EXPECT_TRUE(none.LockRecord(0));
    none.UnlockRecord();
  }
}

}  // namespace
}  // namespace quonder
