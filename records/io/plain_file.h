// Reading a file the game keeps or is handed, without ever waiting on it:
// the one opener behind every reader of the game's files. Plain POSIX, no Qt.
#pragma once

#include <cstddef>
#include <string>

namespace quonder {

// How an opening or a read ended.
enum class ReadStep {
  Done,
  Missing,   // nothing is there under that name (a link that points nowhere too)
  Open,      // it is there but cannot be opened (no right to read it, say)
  NotPlain,  // it is no plain file: a pipe, a socket, a device or a folder
  Read,      // a read from the opened file failed
};

struct ReadOutcome {
  ReadStep step = ReadStep::Done;
  int error = 0;  // errno of the call that failed (EINVAL for NotPlain)
  bool ok() const { return step == ReadStep::Done; }
};

// Opens the plain file at `path` (native encoding) for reading, links
// followed. Whatever else is there is turned down without waiting: a named
// pipe nobody writes to, a socket, a device or a folder. The descriptor is
// blocking once the file is known to be plain, and closes on exec; -1 when
// `outcome` says why not.
int OpenPlainFile(const std::string& path, ReadOutcome& outcome);

// The first `limit` bytes of the plain file at `path` (fewer when it is
// shorter), read through OpenPlainFile.
ReadOutcome ReadPlainFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace quonder
