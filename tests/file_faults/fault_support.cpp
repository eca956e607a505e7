/*
 * Sets up real disk and permission trouble for a file writer under test, makes its system calls
 * fail on demand, and runs this test program again under another identity. An injected fault lives
 * in one process-wide record: putting a fault in force resets that record and swaps the writer's
 * call table for wrappers that consult it. A child process shares none of this, so a fault travels
 * to it as text on the command line. Runs as another user go through setpriv and end in one spawn
 * routine, which collects the output and the exit status.
 */
#include "fault_support.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <sstream>

#include "records/io/atomic_file.h"

extern char** environ;

namespace quonder::testing {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  char name[] = "/tmp/quonder-faults-XXXXXX";
  // mkdtemp makes the folder with mode 0700, hence the chmod. On failure path_ stays empty, which
  // callers can test and the destructor checks.
  if (::mkdtemp(name)) {
    path_ = name;
    ::chmod(name, 0755);
  }
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code error;
  ::chmod(path_.c_str(), 0755);
  for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::end(it);
       it.increment(error)) {
    // A folder is opened up before the iterator steps into it, so one left at 0555 can be emptied
    // by an ordinary user. Links are passed over because chmod would follow them to their target.
    if (it->is_directory(error) && !it->is_symlink(error)) ::chmod(it->path().c_str(), 0755);
  }
  fs::remove_all(path_, error);
}

SmallDisk::SmallDisk(const std::string& mountPoint, std::size_t bytes, int inodes)
    : mountPoint_(mountPoint) {
  ::mkdir(mountPoint.c_str(), 0755);
  const std::string options =
      "size=" + std::to_string(bytes) + ",nr_inodes=" + std::to_string(inodes) + ",mode=0755";
  if (::mount("quonder-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    error_ = std::string("mounting a tmpfs: ") + std::strerror(errno);
  }
}

SmallDisk::~SmallDisk() {
  // A lazy unmount succeeds even while something still holds a file there. It has to happen before
  // the enclosing scratch folder is removed, since a mount point cannot be deleted.
  if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

bool FillDisk(const std::string& folder, int freePages) {
  const std::string filler = folder + "/.filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> page(4096, 'f');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, page.data(), page.size());
    if (n <= 0) break;
    size += n;
  }
  // errno is read here, before ftruncate or close can change it. A write that stopped for another
  // reason than a full disk makes the result false.
  const bool full = errno == ENOSPC;
  // Whole pages only: with 40 pages written and freePages 3, the filler is cut to 37 * 4096 =
  // 151552 bytes. A negative result means the disk never held that many pages, and counts as
  // failure.
  const off_t keep = (size / 4096 - freePages) * 4096;
  const bool freed = freePages == 0 || (keep >= 0 && ::ftruncate(fd, keep) == 0);
  ::close(fd);
  return full && freed;
}

bool UseUpInodes(const std::string& folder) {
  // The bound ends the loop on a file system with no such inode limit, and the answer is then
  // false. O_EXCL makes a leftover name an error rather than a file counted twice.
  for (int i = 0; i < 100000; ++i) {
    const std::string name = folder + "/.inode-" + std::to_string(i);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ENOSPC;
    ::close(fd);
  }
  return false;
}

// ---- failing system calls ----

namespace {

struct FaultState {
  CallFault fault;
  // Bytes the kernel really took, through write and pwrite together.
  long written = 0;
  int writeCalls = 0;
  int syncCalls = 0;
  int closeCalls = 0;
};
FaultState g_state;

// How much of `size` the disk takes now; -1 with errno set when nothing.
long Allowance(std::size_t size) {
  const CallFault& f = g_state.fault;
  ++g_state.writeCalls;
  // Calls 1, 4, 7 and so on fail with EINTR before anything is written, so a writer that retries
  // still gets on.
  if (f.interrupted && g_state.writeCalls % 3 == 1) {
    errno = EINTR;
    return -1;
  }
  long n = static_cast<long>(size);
  if (f.chunk > 0) n = std::min(n, static_cast<long>(f.chunk));
  if (f.atByte >= 0) {
    if (g_state.written >= f.atByte) {
      errno = f.error;
      return -1;
    }
    // Cuts the call short at the limit, so the error comes on the next one. With atByte 250 and
    // chunk 100, the calls take 100, 100 and 50 bytes, and the fourth fails.
    n = std::min(n, f.atByte - g_state.written);
  }
  return n;
}

ssize_t FaultyWrite(int fd, const void* data, std::size_t size) {
  if (g_state.fault.call != CallFault::Write) return ::write(fd, data, size);
  const long n = Allowance(size);
  if (n < 0) return -1;
  const ssize_t done = ::write(fd, data, static_cast<std::size_t>(n));
  if (done > 0) g_state.written += done;
  return done;
}

ssize_t FaultyPwrite(int fd, const void* data, std::size_t size, off_t offset) {
  if (g_state.fault.call != CallFault::Write) return ::pwrite(fd, data, size, offset);
  const long n = Allowance(size);
  if (n < 0) return -1;
  const ssize_t done = ::pwrite(fd, data, static_cast<std::size_t>(n), offset);
  // The limit counts bytes passed, not the offset: rewriting the same place uses it up as well.
  if (done > 0) g_state.written += done;
  return done;
}

int FaultySync(int fd) {
  // The counter moves only under a Sync fault, and just the nth call fails; those before and after
  // it reach fsync.
  if (g_state.fault.call == CallFault::Sync && ++g_state.syncCalls == g_state.fault.nth) {
    errno = g_state.fault.error;
    return -1;
  }
  return ::fsync(fd);
}

int FaultyClose(int fd) {
  // The descriptor is really closed first, so a reported failure leaks nothing, and errno is set
  // afterwards so that close cannot overwrite it.
  const int result = ::close(fd);
  if (g_state.fault.call == CallFault::Close && ++g_state.closeCalls == g_state.fault.nth) {
    errno = g_state.fault.error;
    return -1;
  }
  return result;
}

int FaultyRename(const char* from, const char* to) {
  if (g_state.fault.call == CallFault::Rename) {
    errno = g_state.fault.error;
    return -1;
  }
  return ::rename(from, to);
}

}  // namespace

// Decode reads the fields in this same order, so change both together. A Sync fault with error 5
// on the second call becomes "2,5,-1,0,0,2".
std::string CallFault::Encode() const {
  std::ostringstream out;
  out << call << ',' << error << ',' << atByte << ',' << chunk << ',' << interrupted << ',' << nth;
  return out.str();
}

CallFault CallFault::Decode(const std::string& text) {
  CallFault f;
  int c = 0;
  int interrupted = 0;
  char sep;
  std::istringstream in(text);
  in >> c >> sep >> f.error >> sep >> f.atByte >> sep >> f.chunk >> sep >> interrupted >> sep >> f.nth;
  f.call = static_cast<Call>(c);
  f.interrupted = interrupted != 0;
  return f;
}

FaultInForce::FaultInForce(const CallFault& fault) {
  // A fresh state zeroes the counters, so nth and atByte count from this point.
  g_state = FaultState{fault};
  CurrentWriterCalls() = WriterCalls{FaultyWrite, FaultyPwrite, FaultySync, FaultyClose, FaultyRename};
}

// Puts back the system's calls, not whatever was in force before, so these objects must not be
// nested.
FaultInForce::~FaultInForce() { CurrentWriterCalls() = SystemWriterCalls(); }

// ---- an ordinary user ----

bool OrdinaryUser(uid_t& uid, gid_t& gid) {
  const passwd* user = ::getpwnam("nobody");
  if (!user) return false;
  uid = user->pw_uid;
  const group* nogroup = ::getgrnam("nogroup");
  gid = nogroup ? nogroup->gr_gid : user->pw_gid;
  return true;
}

std::string ThisProgram() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).string();
}

namespace {

// Whether anybody may pass every folder above `file` and run it.
bool ReachableByAll(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
  for (fs::path p = fs::path(file).parent_path(); !p.empty(); p = p.parent_path()) {
    if (::stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
    // The parent of "/" is "/" itself; without this stop the loop would never end.
    if (p == p.root_path()) break;
  }
  return true;
}

}  // namespace

uid_t UnnamedUser(uid_t from) {
  while (::getpwuid(from)) ++from;
  return from;
}

gid_t UnnamedGroup(gid_t from) {
  while (::getgrgid(from)) ++from;
  return from;
}

std::string ReplayTool() {
  // RunAs puts its copy of the tool under this name beside the copied program, so a child run from
  // there finds one it can reach.
  const std::string beside = fs::path(ThisProgram()).parent_path() / "quonder-replay";
  std::error_code error;
  return fs::exists(beside, error) ? beside : std::string(QUONDER_REPLAY);
}

namespace {

int RunProgram(std::vector<std::string> argv, const std::string& scratch, std::string& output);

}  // namespace

int RunAsOrdinaryUser(const std::vector<std::string>& args, const std::string& scratch,
                      std::string& output) {
  if (::geteuid() == 0) {
    uid_t uid;
    gid_t gid;
    if (!OrdinaryUser(uid, gid)) return -1;
    return RunAs(Identity{uid, gid, {}}, args, scratch, output);
  }
  std::vector<std::string> argv{ThisProgram()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, scratch, output);
}

int RunAs(const Identity& who, const std::vector<std::string>& args, const std::string& scratch,
          std::string& output) {
  std::string program = ThisProgram();
  if (!ReachableByAll(program) || !ReachableByAll(ReplayTool())) {
    // Built somewhere only root can pass: run copies from the scratch folder.
    std::error_code error;
    const std::string copy = scratch + "/test-program";
    for (const auto& [from, to] : {std::pair{program, copy},
                                   std::pair{ReplayTool(), scratch + "/quonder-replay"}}) {
      // A copy already in the scratch folder is used again, so several runs can share one folder.
      if (!fs::exists(to, error) && !fs::copy_file(from, to, error)) return -1;
      ::chmod(to.c_str(), 0755);
    }
    program = copy;
  }
  std::string groups;
  for (const gid_t g : who.groups) groups += (groups.empty() ? "" : ",") + std::to_string(g);
  // Without groups the list is cleared, so root's own supplementary groups do not carry over. The
  // "--" keeps the program's arguments from being read as setpriv options.
  std::vector<std::string> argv{"setpriv", "--reuid=" + std::to_string(who.uid),
                                "--regid=" + std::to_string(who.gid),
                                groups.empty() ? "--clear-groups" : "--groups=" + groups, "--", program};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, scratch, output);
}

namespace {

int RunProgram(std::vector<std::string> argv, const std::string& scratch, std::string& output) {
  std::vector<char*> rawArgs;
  // These pointers reach into argv's strings, which must stay unchanged until the spawn.
  for (std::string& a : argv) rawArgs.push_back(a.data());
  rawArgs.push_back(nullptr);
  // The child only writes a file: leak checking would need more than it is allowed.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // The inherited setting is dropped here and added once below, with detect_leaks=0 last so that
    // it overrides an earlier value.
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  }
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  std::vector<char*> rawEnv;
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2 on
  // its output and error stay open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, scratch.c_str());
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // The parent's write end has to be closed by now, or the read below would never see the end of
  // the output.
  if (spawned == 0) {
    char buffer[4096];
    // Reads to the end before waiting: a child that filled the pipe would otherwise block and
    // never exit.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

}  // namespace quonder::testing
