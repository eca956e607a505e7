#include "records/io/folder_locks.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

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

// The lock file at path opened as a plain file that takes locks; -1 when it
// cannot be had so.
int OpenLockFile(const std::string& path) {
  // Never waited on: a pipe in its place is opened without a wait and then
  // turned down.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A file system without locks has none to give.
  struct flock probe = Range(0, F_WRLCK);
  if (::fcntl(fd, kGetLock, &probe) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The address of a name in the abstract socket space (a leading zero byte),
// and its length.
socklen_t SlotAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// A socket bound to the name, or -1 (errno tells why).
int BindName(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address;
  const socklen_t length = SlotAddress(name, address);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

FolderLocks::FolderLocks(const std::string& folder) : path_(folder + "/" + kLockFileName) {
  struct stat where {};
  if (::stat(folder.c_str(), &where) == 0 && S_ISDIR(where.st_mode)) {
    folderKey_ = "Quonder/" + std::to_string(static_cast<unsigned long long>(where.st_dev)) + "/" +
                 std::to_string(static_cast<unsigned long long>(where.st_ino)) + "/";
  }
  fd_ = OpenLockFile(path_);
}

FolderLocks::~FolderLocks() {
  if (fd_ >= 0) ::close(fd_);
  for (const auto& [slot, socket] : held_) {
    if (socket >= 0) ::close(socket);
  }
}

bool FolderLocks::BindSlotName(int slot) {
  if (folderKey_.empty()) return true;
  const int fd = BindName(folderKey_ + std::to_string(slot));
  if (fd >= 0) {
    held_[slot] = fd;
    return true;
  }
  // Only a name held by another says no; a system without such names
  // leaves the file's lock to decide.
  if (errno == EADDRINUSE) return false;
  held_[slot] = -1;
  return true;
}

bool FolderLocks::SlotNameTakenElsewhere(int slot) const {
  if (folderKey_.empty()) return false;
  const int fd = BindName(folderKey_ + std::to_string(slot));
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EADDRINUSE;
}

void FolderLocks::Renew() {
  std::lock_guard<std::mutex> hold(mutex_);
  RenewLocked();
}

void FolderLocks::RenewLocked() {
  struct stat there {};
  struct stat mine {};
  const bool present = ::stat(path_.c_str(), &there) == 0;
  if (fd_ >= 0 && present && ::fstat(fd_, &mine) == 0 && there.st_dev == mine.st_dev &&
      there.st_ino == mine.st_ino) {
    return;
  }
  // Gone: made anew. Something else in its place (a pipe, a folder) cannot
  // be opened as a lock file, and is left be; the slots' names still hold.
  const int fd = OpenLockFile(path_);
  if (fd < 0) return;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  for (const auto& [slot, socket] : held_) {
    struct flock range = Range(slot, F_WRLCK);
    while (::fcntl(fd_, kSetLock, &range) != 0 && errno == EINTR) {
    }
  }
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

bool FolderLocks::TryHoldSlot(int slot) {
  if (slot < 1) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  RenewLocked();
  const bool named = held_.count(slot) != 0;
  if (!named && !BindSlotName(slot)) return false;
  if (Lock(slot, true)) {
    if (held_.count(slot) == 0) held_[slot] = -1;
    return true;
  }
  if (!named) {
    if (held_[slot] >= 0) ::close(held_[slot]);
    held_.erase(slot);
  }
  return false;
}

void FolderLocks::ReleaseSlot(int slot) {
  if (slot < 1) return;
  std::lock_guard<std::mutex> hold(mutex_);
  Unlock(slot);
  const auto found = held_.find(slot);
  if (found == held_.end()) return;
  if (found->second >= 0) ::close(found->second);
  held_.erase(found);
}

bool FolderLocks::HeldElsewhere(int slot) const {
  if (slot < 1) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  if (held_.count(slot) == 0 && SlotNameTakenElsewhere(slot)) return true;
  if (fd_ < 0) return false;
  struct flock range = Range(slot, F_WRLCK);
  if (::fcntl(fd_, kGetLock, &range) != 0) return false;
  return range.l_type != F_UNLCK;
}

bool FolderLocks::LockRecord(int waitMs) {
  for (int waited = 0;; waited += 2) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (waited == 0) RenewLocked();
      if (Lock(0, true)) return true;
    }
    if (waited >= waitMs) return false;
    SleepMs(2);
  }
}

void FolderLocks::UnlockRecord() {
  std::lock_guard<std::mutex> hold(mutex_);
  Unlock(0);
}

}  // namespace quonder
