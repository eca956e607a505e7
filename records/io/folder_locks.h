// The advisory locks by which copies of the game that share a data folder
// take turns: bytes of one hidden lock file, ".Quonder.lock", in the folder.
// Byte 0 guards the record while it is read, changed and written; byte n
// (1, 2, ...) is kept-match slot n, held by the copy that keeps its match
// there for as long as that copy runs. A lock goes with its holder however
// the process ends, a kill -9 included. Plain POSIX, no Qt.
//
// A lock on a file is lost with the file: removed, or a pipe put in its
// place, a new copy would open another file and find every slot free. So a
// slot is also held by a name of its own in the system's abstract socket
// space (Linux), made of the folder's device and inode and the slot: no
// file removal undoes it, and it goes with the process too. A slot is free
// only when neither is held. A holder that finds its lock file gone or
// replaced makes it anew and takes its slots on it again (Renew).
#pragma once

#include <map>
#include <mutex>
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

  // The lock file gone, or another file (or a pipe) in its place: a plain
  // file is made anew where it can be, and the slots held are taken on it
  // again. Every call above renews first; the holder may also call it at
  // any time, from any thread.
  void Renew();

 private:
  bool Lock(int byte, bool exclusive);
  void Unlock(int byte);
  void RenewLocked();
  // The slot's name in the abstract socket space: bound (true), or held by
  // another (false). True where there are no such names.
  bool BindSlotName(int slot);
  bool SlotNameTakenElsewhere(int slot) const;

  mutable std::mutex mutex_;
  std::string path_;
  // The folder's device and inode, the root of the slots' names; empty when
  // the folder could not be looked at.
  std::string folderKey_;
  int fd_ = -1;
  // The slots held, each with the socket that holds its name (-1: none).
  std::map<int, int> held_;
};

// The lock file's name in the data folder.
inline constexpr char kLockFileName[] = ".Quonder.lock";

}  // namespace quonder
