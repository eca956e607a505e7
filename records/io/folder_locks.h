// The advisory locks by which copies of the game that share a data folder
// take turns: bytes of one hidden lock file, ".Quonder.lock", in the folder.
// Byte 0 guards the record while it is read, changed and written; byte n
// (1, 2, ...) is kept-match slot n, held by the copy that keeps its match
// there for as long as that copy runs. A lock goes with its holder however
// the process ends, a kill -9 included. Plain POSIX, no Qt.
#pragma once

#include <string>

namespace quonder {

class FolderLocks {
 public:
  // Opens (or makes) the lock file in the folder (native encoding). Where
  // it cannot be had as a plain file that takes locks (a read-only folder,
  // another user's file, a pipe in its place) there are no locks, and every
  // lock below is had at once: the game then behaves as a lone copy.
  explicit FolderLocks(const std::string& folder);
  ~FolderLocks();
  // Holds an open file and the locks on it.
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  bool usable() const { return fd_ >= 0; }

  // Takes slot n for as long as this object lives (or ReleaseSlot); false
  // when another holder has it.
  bool TryHoldSlot(int slot);
  void ReleaseSlot(int slot);
  // Whether another holder (another copy, or another object in this one)
  // has slot n now.
  bool HeldElsewhere(int slot) const;

  // Takes the record's lock, waiting at most waitMs for another holder to
  // let it go; false when it is not had.
  bool LockRecord(int waitMs);
  void UnlockRecord();

 private:
  bool Lock(int byte, bool exclusive);
  void Unlock(int byte);

  int fd_ = -1;
};

// The lock file's name in the data folder.
inline constexpr char kLockFileName[] = ".Quonder.lock";

}  // namespace quonder
