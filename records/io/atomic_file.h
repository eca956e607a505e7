// Replacing a file whole or not at all: the one writer behind the saved game,
// "HighScores.dat" and "Quonder.ini". Plain POSIX, no Qt.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace quonder {

// What becomes of the old file's bytes past the new ones.
enum class OldTail {
  Drop,  // the file is exactly the new bytes afterwards
  Keep,  // the new bytes cover the start of the old file; its later bytes stay
};

// The step a write stopped at; Done when it landed.
enum class WriteStep {
  Done,
  OpenTarget,  // the file is there but cannot be written (or is no plain file)
  ReadOld,     // the old bytes to keep or to put back could not be read
  CreateTemp,  // no new file can be made beside the old one
  Write,       // a write of the new bytes failed (a full disk, for one)
  Sync,        // the new bytes could not be forced to the disk
  Close,       // closing the new file reported an error
  Rename,      // the new file could not take the old one's place
  SyncFolder,  // the new file is in place, but the folder could not be synced
  InPlace,     // the write over the old file itself failed; the old bytes went back
};

struct WriteOutcome {
  WriteStep step = WriteStep::Done;
  int error = 0;         // errno of the call that failed
  bool inPlace = false;  // the folder refused a new file; the file was written over
  bool ok() const { return step == WriteStep::Done; }
};

// Writes `size` bytes to the file at `path` (native encoding) so that it
// holds either its old bytes or the new ones, never a mix and never nothing.
// The new file is written beside the old one, each write checked, synced,
// renamed over it, and the folder synced; on any failure the new file is
// removed and the old one is untouched. New files that a killed writer of
// the same file left behind are removed first.
//
// A symbolic link is followed, also to a missing file, which is then made;
// the link stays a link. The new file takes the old one's group,
// permissions and extended attributes (its access list among them), and
// its owner where the system allows; a save by another user in a shared
// folder makes that user the owner when the old owner keeps every right
// through the file's group or everybody. Where any of this cannot be
// carried over, or the folder refuses a new file, the old file is written
// over in place instead, after every new byte is ready; a failure there
// puts the old bytes back and is reported all the same.
WriteOutcome WriteFileAtomically(const std::string& path, const void* data, std::size_t size,
                                 OldTail tail);

// The same, for a file whose old bytes must not be lost for want of room
// (the match kept as it is played): where the disk has no room for the new
// copy (ENOSPC, EDQUOT) and the old file is there, the new bytes go over it
// in place, in the room it already has. A failure there puts the old
// bytes back, as above; `full` (when given) tells that the disk was full.
WriteOutcome WriteFileAtomicallyOrInPlace(const std::string& path, const void* data,
                                          std::size_t size, bool* full = nullptr);

// The system calls the writer goes through. The game never changes them; the
// tests swap one at a time to make that step fail for real (a full disk at a
// chosen byte, a short write, a failing sync, close or rename).
struct WriterCalls {
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};

// The calls in force; the system's own unless a test replaced them.
WriterCalls& CurrentWriterCalls();
// The system's own calls, for a test to put back.
WriterCalls SystemWriterCalls();

}  // namespace quonder
