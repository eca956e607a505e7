#include "records/io/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quonder {

int OpenPlainFile(const std::string& path, ReadOutcome& outcome) {
  outcome = ReadOutcome{};
  if (path.empty()) {
    outcome = {ReadStep::Missing, ENOENT};
    return -1;
  }
  // A device is not even opened: opening one may do something of its own.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    outcome = {ReadStep::NotPlain, EINVAL};
    return -1;
  }
  // It may have been swapped since. Without O_NONBLOCK the opening of a
  // named pipe waits for a writer, and a device may wait for its hardware;
  // no plain file ever waits for it.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A socket cannot be opened at all (ENXIO); it is no plain file either.
    const int error = errno;
    struct stat seen {};
    if (error == ENOENT || error == ENOTDIR) {
      outcome = {ReadStep::Missing, error};
    } else if (error == ENXIO || (::stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))) {
      outcome = {ReadStep::NotPlain, EINVAL};
    } else {
      outcome = {ReadStep::Open, error};
    }
    return -1;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    outcome = {ReadStep::Open, errno};
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(opened.st_mode)) {
    outcome = {ReadStep::NotPlain, EINVAL};
    ::close(fd);
    return -1;
  }
  // A plain file: reads may block on the disk as usual from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    outcome = {ReadStep::Open, errno};
    ::close(fd);
    return -1;
  }
  return fd;
}

ReadOutcome ReadPlainFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  ReadOutcome outcome;
  const int fd = OpenPlainFile(path, outcome);
  if (fd < 0) return outcome;
  // The size known now is a guess only: the file may change under us.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    bytes.reserve(std::min(limit, static_cast<std::size_t>(info.st_size)));
  }
  char chunk[64 * 1024];
  while (bytes.size() < limit) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      outcome = {ReadStep::Read, errno};
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!outcome.ok()) bytes.clear();
  return outcome;
}

}  // namespace quonder
