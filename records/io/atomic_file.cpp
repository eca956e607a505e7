#include "records/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// How much of the file's name its new file's name keeps, and how much the
// writer kept before, so that files left by either are known as its own.
constexpr std::size_t kKeptNameBytes = 64;
constexpr std::size_t kEarlierKeptNameBytes = 200;
constexpr char kTempMark[] = ".new-";
constexpr std::size_t kTempDigits = 8;

// The file's name as its new file's name keeps it: whole when short, else
// cut on a character boundary, so that the new name is as valid as the
// file's own on every file system and far from the longest a folder takes.
std::string KeptName(const std::string& base) {
  if (base.size() <= kKeptNameBytes) return base;
  std::size_t cut = kKeptNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
  return base.substr(0, cut);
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
  std::snprintf(suffix, sizeof suffix, "%s%08x", kTempMark, static_cast<unsigned>(mix & 0xFFFFFFFFu));
  return folder + "/." + KeptName(base) + suffix;
}

// Whether `name` is one of this writer's new files for `base`, as it names
// them now or named them before.
bool IsTempNameOf(const std::string& name, const std::string& base) {
  for (const std::string& kept : {KeptName(base), base.substr(0, kEarlierKeptNameBytes)}) {
    const std::string start = "." + kept + kTempMark;
    if (name.size() != start.size() + kTempDigits || name.compare(0, start.size(), start) != 0) continue;
    bool hex = true;
    for (std::size_t i = start.size(); i < name.size(); ++i) {
      hex = hex && ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'));
    }
    if (hex) return true;
  }
  return false;
}

// Removes the new files that writers of `base` killed mid-write left in
// the folder. A writer holds a lock on its new file until the rename, and a
// killed one's lock went with it: only a file nobody holds is removed.
void RemoveStaleTemps(const std::string& folder, const std::string& base) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  std::vector<std::string> stale;
  const int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
    while (const dirent* entry = ::readdir(list)) {
      if (IsTempNameOf(entry->d_name, base)) stale.emplace_back(entry->d_name);
    }
    ::closedir(list);
  } else if (listFd >= 0) {
    ::close(listFd);
  }
  for (const std::string& name : stale) {
    struct stat seen {};
    if (::fstatat(folderFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) {
      continue;
    }
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat now {};
    // A shared lock is enough to meet the writer's, and is what a file
    // opened for reading may take on every file system.
    if (::fstat(fd, &held) == 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 &&
        ::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::close(folderFd);
}

// Takes the lock that tells others the new file is being written. False
// when another writer's clean-up got there first and removes (or removed)
// it; a file system without locks is written all the same.
bool HoldAsOwn(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat st {};
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// The folder of a path and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file a path names once its links are followed, whether it exists or
// not; 0 or errno (a loop of links, or a link the system would not follow).
int FollowLinks(std::string& path) {
  for (int hops = 0;; ++hops) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return 0;
    if (hops == 40) return ELOOP;
    // As the system guards links in a folder anyone may write to: only the
    // folder's owner's links and one's own are followed there.
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        (folder.st_mode & S_IWOTH) && entry.st_uid != folder.st_uid && entry.st_uid != ::geteuid()) {
      return EACCES;
    }
    std::vector<char> link(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= link.size()) return ENAMETOOLONG;  // it grew meanwhile
    const std::string next(link.data(), static_cast<std::size_t>(n));
    if (next.empty()) return ENOENT;
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
}

// Whether the old owner keeps every right over a file that passes to
// another owner in the same group and mode: the group or everybody must
// have what the owner had.
bool OwnerKeepsRights(mode_t mode) {
  const mode_t owner = (mode >> 6) & 7;
  return (owner & ~((mode >> 3) & 7)) == 0 || (owner & ~(mode & 7)) == 0;
}

// Copies the old file's extended attributes, its access list among them,
// to the new file. False when one cannot be given to it; `accessList` says
// whether the old file has one.
bool CopyAttributes(int from, int to, bool& accessList) {
  accessList = false;
  ssize_t listSize = ::flistxattr(from, nullptr, 0);
  if (listSize < 0) return errno == ENOTSUP;
  std::vector<char> names(static_cast<std::size_t>(listSize));
  listSize = ::flistxattr(from, names.data(), names.size());
  if (listSize < 0) return false;  // it grew meanwhile
  for (const char* name = names.data(); name < names.data() + listSize; name += std::strlen(name) + 1) {
    accessList = accessList || std::strcmp(name, "system.posix_acl_access") == 0;
    const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
    if (size < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(size));
    if (::fgetxattr(from, name, value.data(), value.size()) != size) return false;
    if (::fsetxattr(to, name, value.data(), value.size(), 0) == 0) continue;
    // The system may have given the new file that value already.
    std::vector<char> given(value.size() + 1);
    if (::fgetxattr(to, name, given.data(), given.size()) != size ||
        !std::equal(value.begin(), value.end(), given.begin())) {
      return false;
    }
  }
  return true;
}

// Gives the new file the old one's group, permissions and extended
// attributes, and its owner where the system allows. Another user's save
// makes that user the owner, as long as the old owner keeps every right
// through the group or everybody. False when any of this cannot be carried
// over: the old file is then written in place.
bool CarryOver(int from, const struct stat& old, int to) {
  struct stat now {};
  if (::fstat(to, &now) != 0) return false;
  bool ownerChanged = false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(to, old.st_uid, old.st_gid) != 0) {
    if (now.st_gid != old.st_gid && ::fchown(to, static_cast<uid_t>(-1), old.st_gid) != 0) return false;
    ownerChanged = now.st_uid != old.st_uid;
    if (ownerChanged && !OwnerKeepsRights(old.st_mode)) return false;
  }
  bool accessList = false;
  if (!CopyAttributes(from, to, accessList)) return false;
  // An access list names the owner's rights apart from the group's.
  if (ownerChanged && accessList) return false;
  return ::fchmod(to, old.st_mode & 07777) == 0;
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

  // A link is written through: the file it names is the one replaced, and
  // made when it is missing. The link itself stays as it is.
  std::string target = path;
  if (const int error = FollowLinks(target)) return Failed(WriteStep::OpenTarget, error);
  const std::size_t slash = target.rfind('/');
  const std::string folder = FolderOf(target);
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

  RemoveStaleTemps(folder, base);
  std::string temp;
  int fd = -1;
  int createError = EEXIST;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temp = TempName(folder, base);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      createError = errno;
      if (createError != EEXIST) break;
    } else if (!HoldAsOwn(fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    if ((createError == EACCES || createError == EPERM) && old.fd >= 0) {
      return WriteInPlace(old.fd, old.info, data, size, tail);
    }
    return Failed(WriteStep::CreateTemp, createError);
  }
  // The lock lasts until the new file has its place, past the close below.
  const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  const auto release = [&] {
    if (lockFd >= 0) ::close(lockFd);
  };
  const auto discard = [&](WriteStep step, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    release();
    return Failed(step, error);
  };

  if (old.fd >= 0 && !CarryOver(old.fd, old.info, fd)) {
    discard(WriteStep::Done, 0);
    return WriteInPlace(old.fd, old.info, data, size, tail);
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
    release();
    // A sticky folder may refuse to let the old name go while the file
    // itself takes writes.
    if ((error == EACCES || error == EPERM) && old.fd >= 0) {
      return WriteInPlace(old.fd, old.info, data, size, tail);
    }
    return Failed(WriteStep::Rename, error);
  }
  release();
  return SyncFolder(folder);
}

WriteOutcome WriteFileAtomicallyOrInPlace(const std::string& path, const void* bytes,
                                          std::size_t size, bool* full) {
  if (full) *full = false;
  const WriteOutcome outcome = WriteFileAtomically(path, bytes, size, OldTail::Drop);
  if (outcome.ok() || (outcome.error != ENOSPC && outcome.error != EDQUOT)) return outcome;
  if (full) *full = true;
  std::string target = path;
  if (FollowLinks(target) != 0) return outcome;
  OldFile old;
  old.fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (old.fd < 0 || ::fstat(old.fd, &old.info) != 0 || !S_ISREG(old.info.st_mode)) return outcome;
  const WriteOutcome over =
      WriteInPlace(old.fd, old.info, static_cast<const char*>(bytes), size, OldTail::Drop);
  if (over.ok() && full) *full = false;
  return over;
}

}  // namespace quonder
