#include "records/io/folder_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace quonder {
namespace {

// Locks that belong to the open file, not to the process: two holders in one
// process exclude each other as two processes do, and closing some other
// descriptor of the file lets nothing go.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
constexpr int kGetLock = F_OFD_GETLK;
#else
constexpr int kSetLock = F_SETLK;
constexpr int kGetLock = F_GETLK;
#endif

struct flock Range(int byte, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  range.l_pid = 0;
  return range;
}

void SleepMs(int ms) {
  timespec pause{0, ms * 1000000L};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

FolderLocks::FolderLocks(const std::string& folder) {
  const std::string path = folder + "/" + kLockFileName;
  // Never waited on: a pipe in its place is opened without a wait and then
  // turned down.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    ::close(fd);
    return;
  }
  // A file system without locks has none to give.
  struct flock probe = Range(0, F_WRLCK);
  if (::fcntl(fd, kGetLock, &probe) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FolderLocks::~FolderLocks() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLocks::Lock(int byte, bool exclusive) {
  if (fd_ < 0) return true;
  struct flock range = Range(byte, exclusive ? F_WRLCK : F_RDLCK);
  while (::fcntl(fd_, kSetLock, &range) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void FolderLocks::Unlock(int byte) {
  if (fd_ < 0) return;
  struct flock range = Range(byte, F_UNLCK);
  while (::fcntl(fd_, kSetLock, &range) != 0 && errno == EINTR) {
  }
}

bool FolderLocks::TryHoldSlot(int slot) { return slot >= 1 && Lock(slot, true); }

void FolderLocks::ReleaseSlot(int slot) {
  if (slot >= 1) Unlock(slot);
}

bool FolderLocks::HeldElsewhere(int slot) const {
  if (fd_ < 0 || slot < 1) return false;
  struct flock range = Range(slot, F_WRLCK);
  if (::fcntl(fd_, kGetLock, &range) != 0) return false;
  return range.l_type != F_UNLCK;
}

bool FolderLocks::LockRecord(int waitMs) {
  for (int waited = 0;; waited += 2) {
    if (Lock(0, true)) return true;
    if (waited >= waitMs) return false;
    SleepMs(2);
  }
}

void FolderLocks::UnlockRecord() { Unlock(0); }

}  // namespace quonder
