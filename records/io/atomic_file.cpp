#include "records/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quonder {
namespace {

WriterCalls& Calls() {
  static WriterCalls calls = SystemWriterCalls();
  return calls;
}

// Every byte, however many calls the system takes for them; 0 or errno.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = Calls().write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a write that takes nothing would never end
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int PwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = Calls().pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return 0;
}

// Exactly `size` bytes from `offset`; 0 or errno (EIO when the file ends early).
int PreadAll(int fd, char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return 0;
}

WriteOutcome Failed(WriteStep step, int error, bool inPlace = false) {
  return WriteOutcome{step, error, inPlace};
}

// A name for the new file beside the old one, hidden, and unlikely to meet
// another writer's: the process, the clock and a counter.
std::string TempName(const std::string& folder, const std::string& base) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                      (static_cast<std::uint64_t>(getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
  mix ^= mix >> 29;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".new-%08x", static_cast<unsigned>(mix & 0xFFFFFFFFu));
  // Keep clear of the longest name a folder takes.
  return folder + "/." + base.substr(0, 200) + suffix;
}

// The folder is asked to keep the rename; a folder that cannot be opened or
// a file system without folder syncs has nothing more to give.
WriteOutcome SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  int error = 0;
  if (Calls().fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) error = errno;
  ::close(fd);
  return error ? Failed(WriteStep::SyncFolder, error) : WriteOutcome{};
}

// The folder refuses a new file, the old file takes writes: the new bytes go
// over the old ones. Everything that could change is read first, so that a
// failure halfway can put it back.
WriteOutcome WriteInPlace(int fd, const struct stat& old, const char* data, std::size_t size,
                          OldTail tail) {
  const auto oldSize = static_cast<std::size_t>(old.st_size);
  const std::size_t newSize = tail == OldTail::Keep ? std::max(oldSize, size) : size;
  const std::size_t changed = tail == OldTail::Keep ? std::min(oldSize, size) : oldSize;
  std::vector<char> saved(changed);
  if (const int error = PreadAll(fd, saved.data(), changed, 0)) {
    return Failed(WriteStep::ReadOld, error, true);
  }
#ifdef __linux__
  // Room for a longer file is taken before the first byte changes, so a
  // full disk refuses the write while the old file is still whole.
  if (newSize > oldSize &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT)) {
    return Failed(WriteStep::InPlace, errno, true);
  }
#endif
  int error = PwriteAll(fd, data, size, 0);
  if (!error && newSize < oldSize && ::ftruncate(fd, static_cast<off_t>(newSize)) != 0) error = errno;
  if (!error && Calls().fsync(fd) != 0) error = errno;
  if (!error) return WriteOutcome{WriteStep::Done, 0, true};

  // Put the old bytes back as well as the disk allows; the failure stands.
  // They go where the file already had room, straight to the system.
  bool restored = true;
  for (std::size_t done = 0; restored && done < changed;) {
    const ssize_t n = ::pwrite(fd, saved.data() + done, changed - done, static_cast<off_t>(done));
    if (n > 0) done += static_cast<std::size_t>(n);
    restored = n > 0 || (n < 0 && errno == EINTR);
  }
  if (restored && ::ftruncate(fd, old.st_size) == 0) ::fsync(fd);
  return Failed(WriteStep::InPlace, error, true);
}

// Closes the old file whatever happens to the write.
class OldFile {
 public:
  ~OldFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  struct stat info {};
};

}  // namespace

WriterCalls SystemWriterCalls() { return WriterCalls{::write, ::pwrite, ::fsync, ::close, ::rename}; }

WriterCalls& CurrentWriterCalls() { return Calls(); }

WriteOutcome WriteFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                                 OldTail tail) {
  const char* data = static_cast<const char*>(bytes);
  if (path.empty()) return Failed(WriteStep::OpenTarget, ENOENT);

  // A link is written through: the file it names is the one replaced.
  std::string target = path;
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return Failed(WriteStep::OpenTarget, EISDIR);

  // The old file must take writes itself, as the player would expect of a
  // file made read-only; it is also where its kept bytes come from.
  OldFile old;
  old.fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (old.fd < 0 && errno != ENOENT) return Failed(WriteStep::OpenTarget, errno);
  if (old.fd >= 0) {
    if (::fstat(old.fd, &old.info) != 0) return Failed(WriteStep::OpenTarget, errno);
    if (!S_ISREG(old.info.st_mode)) return Failed(WriteStep::OpenTarget, EINVAL);
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temp = TempName(folder, base);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    if ((error == EACCES || error == EPERM) && old.fd >= 0) {
      return WriteInPlace(old.fd, old.info, data, size, tail);
    }
    return Failed(WriteStep::CreateTemp, error);
  }
  const auto discard = [&](WriteStep step, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Failed(step, error);
  };

  if (old.fd >= 0) {
    // Same owner (where allowed) and permissions as the file it replaces.
    if (::fchown(fd, old.info.st_uid, old.info.st_gid) != 0) {
    }
    if (::fchmod(fd, old.info.st_mode & 07777) != 0) {
    }
  }
  if (const int error = WriteAll(fd, data, size)) return discard(WriteStep::Write, error);
  if (tail == OldTail::Keep && old.fd >= 0 && static_cast<std::size_t>(old.info.st_size) > size) {
    // Copied piece by piece, so a long file never has to fit in memory.
    std::vector<char> chunk(64 * 1024);
    auto offset = static_cast<off_t>(size);
    for (;;) {
      const ssize_t n = ::pread(old.fd, chunk.data(), chunk.size(), offset);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return discard(WriteStep::ReadOld, errno);
      if (n == 0) break;
      if (const int error = WriteAll(fd, chunk.data(), static_cast<std::size_t>(n))) {
        return discard(WriteStep::Write, error);
      }
      offset += n;
    }
  }
  if (Calls().fsync(fd) != 0) return discard(WriteStep::Sync, errno);
  const int closed = Calls().close(fd);
  fd = -1;  // closed even when close reports an error
  if (closed != 0) return discard(WriteStep::Close, errno);

  if (Calls().rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    // A sticky folder may refuse to let the old name go while the file
    // itself takes writes.
    if ((error == EACCES || error == EPERM) && old.fd >= 0) {
      return WriteInPlace(old.fd, old.info, data, size, tail);
    }
    return Failed(WriteStep::Rename, error);
  }
  return SyncFolder(folder);
}

}  // namespace quonder
