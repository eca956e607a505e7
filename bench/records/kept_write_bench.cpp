// What keeping the match as it is played costs. The game hands the kept file
// to its background writer after every card, deal and round end; the window's
// thread pays only the hand-over, the writer's thread pays the write, and a
// burst of keeps on a slow disk should collapse to a few writes. Measured:
//   KeptWrite  the write itself (new file, fsync, rename, folder fsync);
//   HandOver   one BackgroundWriter::Post while the writer is busy writing;
//   Burst100   100 keeps posted back to back, until the last one landed,
//              with the number of writes that really happened.
// Disks: an ordinary folder ($TMPDIR, else /tmp), tmpfs (/dev/shm), a disk
// made slow by a writer whose every fsync first sleeps, and, as root where
// the kernel has device-mapper, a real ext4 over a "delay" device.
//
//   kept_write_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "records/io/atomic_file.h"
#include "records/io/background_writer.h"
#include "records/kept_match.h"

namespace {

using namespace quonder;
using Clock = std::chrono::steady_clock;

// Long enough for any write of these disks to land; a writer that is not
// idle by then is a fault worth stopping on.
constexpr int kLandWaitMs = 120000;
constexpr int kBurstPosts = 100;

KeptMatch SampleKeptMatch() {
  KeptMatch kept;
  kept.record.roundNumber = 3;
  kept.record.targetPoints = 501;
  kept.opponent = "strong";
  kept.matchId = "5c1e0b7a93d2f604";
  return kept;
}

// The slow disk as the writer sees it: each fsync (the new file's and the
// folder's, two per write) first sleeps, then syncs for real.
std::atomic<int> syncDelayMs{0};
int SleepingSync(int fd) {
  std::this_thread::sleep_for(std::chrono::milliseconds(syncDelayMs.load()));
  return ::fsync(fd);
}

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::optional<std::string> MakeTempFolder(const std::string& parent) {
  std::string pattern = parent + "/quonder-kept-bench-XXXXXX";
  if (!::mkdtemp(pattern.data())) return std::nullopt;
  return pattern;
}

// Runs a shell command quietly; its first line of output, or nullopt when
// it did not succeed.
std::optional<std::string> Run(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string first;
  char line[512];
  for (bool firstLine = true; std::fgets(line, sizeof line, pipe); firstLine = false) {
    if (firstLine) first = line;
  }
  if (::pclose(pipe) != 0) return std::nullopt;
  while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
  return first;
}

std::string FileSystemName(const std::string& folder) {
  struct statfs info {};
  if (::statfs(folder.c_str(), &info) != 0) return "unknown";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
      return "ext4";
    case 0x01021994:
      return "tmpfs";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x794C7630:
      return "overlayfs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "fs 0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

enum class DiskKind { Ordinary, Tmpfs, SleepingSync, DelayedDevice };

// A folder on the disk asked for, for one run of a benchmark, with its
// slowness in force; everything it set up goes at its end, in reverse.
class BenchDisk {
 public:
  BenchDisk(DiskKind kind, int delayMs) : kind_(kind) {
    switch (kind) {
      case DiskKind::Ordinary:
      case DiskKind::SleepingSync:
        SetUpFolder(TempRoot());
        break;
      case DiskKind::Tmpfs:
        SetUpFolder("/dev/shm");
        break;
      case DiskKind::DelayedDevice:
        SetUpDevice(delayMs);
        break;
    }
    if (kind == DiskKind::SleepingSync && failure_.empty()) {
      syncDelayMs = delayMs;
      CurrentWriterCalls().fsync = SleepingSync;
    }
  }

  // The caller has let every write land: the writer's thread reads the
  // calls being put back here.
  ~BenchDisk() {
    if (kind_ == DiskKind::SleepingSync) CurrentWriterCalls() = SystemWriterCalls();
    if (!folder_.empty()) ::unlink(FilePath().c_str());
    if (mounted_) Run("umount " + folder_);
    if (!folder_.empty()) ::rmdir(folder_.c_str());
    if (!mapped_.empty()) Run("dmsetup remove " + mapped_);
    if (!loop_.empty()) Run("losetup --detach " + loop_);
    if (!image_.empty()) ::unlink(image_.c_str());
    if (!base_.empty()) ::rmdir(base_.c_str());
  }

  BenchDisk(const BenchDisk&) = delete;
  BenchDisk& operator=(const BenchDisk&) = delete;

  // Empty when the disk is ready.
  const std::string& failure() const { return failure_; }
  std::string FilePath() const { return folder_ + "/KeptGame.qnd"; }
  std::string Label() const { return FileSystemName(folder_) + " " + folder_; }

 private:
  void SetUpFolder(const std::string& parent) {
    if (std::optional<std::string> folder = MakeTempFolder(parent)) {
      folder_ = *folder;
    } else {
      failure_ = "no folder can be made in " + parent;
    }
  }

  // A 64 MiB file formatted ext4 (before the delay, so that formatting is
  // quick), on a loop device, under a device-mapper target that holds every
  // read and write back by delayMs, mounted on a folder of its own.
  void SetUpDevice(int delayMs) {
    if (::geteuid() != 0) {
      failure_ = "a delayed device needs root";
      return;
    }
    const std::optional<std::string> base = MakeTempFolder(TempRoot());
    if (!base) {
      failure_ = "no folder for the disk image";
      return;
    }
    base_ = *base;
    image_ = base_ + "/disk.img";
    constexpr off_t kImageBytes = 64 << 20;
    const int fd = ::open(image_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, kImageBytes) == 0;
    if (fd >= 0) ::close(fd);
    if (!sized || !Run("mkfs.ext4 -q -F " + image_)) {
      failure_ = "the disk image could not be made or formatted";
      return;
    }
    const std::optional<std::string> loop = Run("losetup --find --show " + image_);
    if (!loop || loop->empty()) {
      failure_ = "no loop device";
      return;
    }
    loop_ = *loop;
    const std::string name = "quonder-kept-bench-" + std::to_string(::getpid());
    const std::string table = "0 " + std::to_string(kImageBytes / 512) + " delay " + loop_ + " 0 " +
                              std::to_string(delayMs);
    if (!Run("dmsetup create " + name + " --table '" + table + "'")) {
      failure_ = "no device-mapper delay target (dmsetup create failed)";
      return;
    }
    mapped_ = name;
    folder_ = base_ + "/mnt";
    if (::mkdir(folder_.c_str(), 0700) != 0) {
      failure_ = "no mount point";
      folder_.clear();
      return;
    }
    if (!Run("mount /dev/mapper/" + mapped_ + " " + folder_)) {
      failure_ = "the delayed device could not be mounted";
      return;
    }
    mounted_ = true;
  }

  DiskKind kind_;
  std::string failure_;
  std::string folder_;
  std::string base_, image_, loop_, mapped_;
  bool mounted_ = false;
};

// The job the game posts after a step: the state goes in, it is encoded and
// written on the writer's thread.
BackgroundWriter::Job KeepJob(const std::string& path, const KeptMatch& kept,
                              std::atomic<int>& writes) {
  return [path, kept, &writes] {
    const std::string bytes = EncodeKeptMatch(kept);
    const bool ok = WriteFileAtomically(path, bytes.data(), bytes.size(), OldTail::Drop).ok();
    ++writes;
    return ok;
  };
}

void BM_KeptWrite(benchmark::State& bench, DiskKind kind, int delayMs) {
  BenchDisk disk(kind, delayMs);
  if (!disk.failure().empty()) {
    bench.SkipWithError(disk.failure().c_str());
    return;
  }
  const std::string bytes = EncodeKeptMatch(SampleKeptMatch());
  const std::string path = disk.FilePath();
  for (auto _ : bench) {
    const WriteOutcome outcome =
        WriteFileAtomically(path, bytes.data(), bytes.size(), OldTail::Drop);
    if (!outcome.ok()) {
      bench.SkipWithError(("write failed: errno " + std::to_string(outcome.error)).c_str());
      break;
    }
  }
  bench.SetLabel(disk.Label());
  bench.counters["bytes"] = static_cast<double>(bytes.size());
}

// The posting thread's context switches so far: the times it went to sleep
// (on a lock, say) and the times the system took the processor away.
struct Switches {
  long waits = 0;
  long preempted = 0;
};
Switches ThreadSwitches() {
  struct rusage usage {};
  ::getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Each timed iteration is one Post, as the window's thread makes it, while
// the writer works on a write of its own; the mean is the Time column. The
// thread's context switches are read around every Post, outside the timed
// part, to tell the slow hand-overs apart: one that slept waited for the
// queue's lock (the writer holds it only to take a job, never while writing);
// one that was preempted lost the processor to another program.
void BM_HandOver(benchmark::State& bench, DiskKind kind, int delayMs) {
  BenchDisk disk(kind, delayMs);
  if (!disk.failure().empty()) {
    bench.SkipWithError(disk.failure().c_str());
    return;
  }
  const std::string path = disk.FilePath();
  const KeptMatch kept = SampleKeptMatch();
  std::atomic<int> writes{0};
  std::atomic<bool> started{false};
  double slowest = 0;
  double slowestWait = 0;
  int waited = 0;
  int preempted = 0;
  int overMs = 0;
  {
    BackgroundWriter writer;
    writer.Post(
        [&] {
          started = true;
          return KeepJob(path, kept, writes)();
        },
        true);
    while (!started) std::this_thread::yield();
    Switches switches = ThreadSwitches();
    for (auto _ : bench) {
      const Clock::time_point before = Clock::now();
      writer.Post(KeepJob(path, kept, writes), true);
      const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
      bench.SetIterationTime(seconds);
      slowest = std::max(slowest, seconds);
      if (seconds > 1e-3) ++overMs;
      const Switches now = ThreadSwitches();
      if (now.waits != switches.waits) {
        ++waited;
        slowestWait = std::max(slowestWait, seconds);
      }
      if (now.preempted != switches.preempted) ++preempted;
      switches = now;
    }
    if (!writer.WaitIdle(kLandWaitMs)) bench.SkipWithError("the writer did not land its writes");
    if (writer.lastFailed()) bench.SkipWithError("a write failed");
  }
  bench.SetLabel(disk.Label());
  bench.counters["slowest_us"] = slowest * 1e6;
  bench.counters["over_1ms"] = overMs;
  bench.counters["waited"] = waited;
  bench.counters["slowest_wait_us"] = slowestWait * 1e6;
  bench.counters["preempted"] = preempted;
  bench.counters["writes"] = writes.load();
}

// A burst of keeps, posted back to back; the time is the burst's until its
// last state is on the disk.
void BM_Burst(benchmark::State& bench, DiskKind kind, int delayMs) {
  BenchDisk disk(kind, delayMs);
  if (!disk.failure().empty()) {
    bench.SkipWithError(disk.failure().c_str());
    return;
  }
  const std::string path = disk.FilePath();
  KeptMatch kept = SampleKeptMatch();
  std::atomic<int> writes{0};
  double postSeconds = 0;
  {
    BackgroundWriter writer;
    for (auto _ : bench) {
      const Clock::time_point before = Clock::now();
      for (int n = 0; n < kBurstPosts; ++n) {
        kept.record.turn = n;
        writer.Post(KeepJob(path, kept, writes), true);
      }
      postSeconds += std::chrono::duration<double>(Clock::now() - before).count();
      if (!writer.WaitIdle(kLandWaitMs)) {
        bench.SkipWithError("the writer did not land its writes");
        break;
      }
    }
    if (writer.lastFailed()) bench.SkipWithError("a write failed");
  }
  bench.SetLabel(disk.Label());
  bench.counters["writes"] = benchmark::Counter(writes.load(), benchmark::Counter::kAvgIterations);
  bench.counters["post_us"] =
      benchmark::Counter(postSeconds * 1e6 / kBurstPosts, benchmark::Counter::kAvgIterations);
}

struct DiskCase {
  const char* name;
  DiskKind kind;
  int delayMs;
  int writeIterations;  // 0: as many as the library wants
  int burstIterations;
};

// The sleeping sync sleeps twice per write; the delayed device holds back
// every request, the journal's among them.
constexpr DiskCase kDisks[] = {
    {"ordinary", DiskKind::Ordinary, 0, 0, 20},
    {"tmpfs", DiskKind::Tmpfs, 0, 0, 20},
    {"sleeping_sync_50ms", DiskKind::SleepingSync, 50, 10, 5},
    {"sleeping_sync_500ms", DiskKind::SleepingSync, 500, 3, 2},
    {"delayed_device_50ms", DiskKind::DelayedDevice, 50, 5, 3},
    {"delayed_device_500ms", DiskKind::DelayedDevice, 500, 2, 1},
};

}  // namespace

int main(int argc, char** argv) {
  for (const DiskCase& disk : kDisks) {
    auto* write = benchmark::RegisterBenchmark((std::string("KeptWrite/") + disk.name).c_str(),
                                               BM_KeptWrite, disk.kind, disk.delayMs);
    write->UseRealTime()->Unit(benchmark::kMillisecond);
    if (disk.writeIterations > 0) write->Iterations(disk.writeIterations);
  }
  for (const DiskCase& disk : kDisks) {
    if (disk.kind == DiskKind::Tmpfs) continue;
    benchmark::RegisterBenchmark((std::string("HandOver/") + disk.name).c_str(), BM_HandOver,
                                 disk.kind, disk.delayMs)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  for (const DiskCase& disk : kDisks) {
    if (disk.kind == DiskKind::Tmpfs) continue;
    benchmark::RegisterBenchmark((std::string("Burst100/") + disk.name).c_str(), BM_Burst,
                                 disk.kind, disk.delayMs)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(disk.burstIterations);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
