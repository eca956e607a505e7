// Each of the game's three files, and the replay tool's saved game, written
// under every fault a disk, a folder or the system can give: the write
// lands whole or changes nothing, and says which.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fault_support.h"
#include "file_kinds.h"

namespace quonder::testing {
namespace {

enum class Disk { Plain, Full, FullButLastPage, NoInodes };
enum class Change {
  None,
  FileRemoved,
  FolderRemoved,
  FileReadOnly,
  FolderReadOnly,
  BothReadOnly,
  LinkToMissing,      // the file is a link to a file not made yet, in another folder
  LinkIntoUnmounted,  // the file is a link into a folder that is not there
};
enum class Outcome {
  Landed,             // reported done, the new file is there
  Refused,            // reported failed, the old file is there byte for byte
  LandedButReported,  // the new file is there, but not known to be on the disk
  NothingMade,        // reported failed, and there is no file
  Either,             // Landed or Refused, as the disk allows
};

struct FaultCase {
  const char* name;
  Disk disk;
  Change change;     // made between the dialog and the write
  bool asPlayer;     // written by an ordinary user, whom permissions bind
  CallFault fault;
  Outcome outcome;
};

// A byte that stands for the middle of the new file.
constexpr long kHalfWay = -2;

CallFault WriteFault(int error, long atByte, std::size_t chunk, bool interrupted = false) {
  CallFault f;
  f.call = CallFault::Write;
  f.error = error;
  f.atByte = atByte;
  f.chunk = chunk;
  f.interrupted = interrupted;
  return f;
}

CallFault StepFault(CallFault::Call call, int error, int nth = 1) {
  CallFault f;
  f.call = call;
  f.error = error;
  f.nth = nth;
  return f;
}

const FaultCase kFaultCases[] = {
    {"nothing wrong", Disk::Plain, Change::None, false, {}, Outcome::Landed},
    {"disk full at the first byte", Disk::Full, Change::None, false, {}, Outcome::Refused},
    {"disk full at the new file's last page", Disk::FullButLastPage, Change::None, false, {},
     Outcome::Refused},
    {"no inode left for the new file", Disk::NoInodes, Change::None, false, {}, Outcome::Refused},
    {"short and interrupted writes", Disk::Plain, Change::None, false, WriteFault(0, -1, 7, true),
     Outcome::Landed},
    {"disk full half way after short writes", Disk::Plain, Change::None, false,
     WriteFault(ENOSPC, kHalfWay, 100), Outcome::Refused},
    {"disk full at byte 0", Disk::Plain, Change::None, false, WriteFault(ENOSPC, 0, 0), Outcome::Refused},
    {"sync fails", Disk::Plain, Change::None, false, StepFault(CallFault::Sync, EIO), Outcome::Refused},
    {"close reports a failed flush", Disk::Plain, Change::None, false, StepFault(CallFault::Close, EIO),
     Outcome::Refused},
    {"rename fails", Disk::Plain, Change::None, false, StepFault(CallFault::Rename, EIO), Outcome::Refused},
    {"folder sync fails after the rename", Disk::Plain, Change::None, false,
     StepFault(CallFault::Sync, EIO, 2), Outcome::LandedButReported},
    {"file vanished", Disk::Plain, Change::FileRemoved, false, {}, Outcome::Landed},
    {"folder vanished", Disk::Plain, Change::FolderRemoved, false, {}, Outcome::NothingMade},
    {"file turned read-only", Disk::Plain, Change::FileReadOnly, true, {}, Outcome::Refused},
    {"folder read-only, file writable", Disk::Plain, Change::FolderReadOnly, true, {}, Outcome::Landed},
    {"folder read-only, disk full at byte 100 in place", Disk::Plain, Change::FolderReadOnly, true,
     WriteFault(ENOSPC, 100, 0), Outcome::Refused},
    {"folder read-only, sync fails in place", Disk::Plain, Change::FolderReadOnly, true,
     StepFault(CallFault::Sync, EIO), Outcome::Refused},
    {"folder read-only on a full disk", Disk::Full, Change::FolderReadOnly, true, {}, Outcome::Either},
    {"folder and file read-only", Disk::Plain, Change::BothReadOnly, true, {}, Outcome::Refused},
    {"a link to a missing file", Disk::Plain, Change::LinkToMissing, false, {}, Outcome::Landed},
    {"a link into a folder not mounted", Disk::Plain, Change::LinkIntoUnmounted, false, {},
     Outcome::NothingMade},
};

bool WriteWhole(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

std::optional<QByteArray> ReadWhole(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

// Where two files part, for a readable failure.
std::string Difference(const std::optional<QByteArray>& now, const QByteArray& wanted) {
  if (!now) return "there is no file";
  if (*now == wanted) return "same";
  int i = 0;
  while (i < now->size() && i < wanted.size() && (*now)[i] == wanted[i]) ++i;
  return "file of " + std::to_string(now->size()) + " bytes, wanted " + std::to_string(wanted.size()) +
         ", first difference at byte " + std::to_string(i);
}

class FileFaults : public ::testing::Test {
 protected:
  // Runs every case of the table against one file.
  void RunTable(const FileKind& kind) {
    for (const FaultCase& c : kFaultCases) {
      // This program's failing calls do not reach another program's.
      if (kind.inOtherProgram && c.fault.call != CallFault::None) continue;
      SCOPED_TRACE(c.name);
      RunCase(kind, c);
    }
    if (!skipped_.empty()) GTEST_SKIP() << "cases skipped: " << skipped_;
  }

  void RunCase(const FileKind& kind, const FaultCase& c) {
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string folder = scratch.file("place");
    const std::string path = folder + "/" + kind.fileName;
    const QByteArray old = kind.oldFile();
    const bool link = c.change == Change::LinkToMissing || c.change == Change::LinkIntoUnmounted;
    const QByteArray wanted =
        AfterWrite(kind, c.change == Change::FileRemoved || link ? QByteArray() : old, 1);

    std::unique_ptr<SmallDisk> disk;
    if (c.disk == Disk::Plain) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    } else {
      disk = std::make_unique<SmallDisk>(folder, 256 * 1024, c.disk == Disk::NoInodes ? 16 : 1024);
      if (!disk->mounted()) {
        skipped_ += std::string(c.name) + " (" + disk->error() + "); ";
        return;
      }
    }
    ASSERT_TRUE(WriteWhole(path, old));
    switch (c.disk) {
      case Disk::Plain: break;
      case Disk::Full: ASSERT_TRUE(FillDisk(folder, 0)); break;
      // Room for every page of the new file but its last.
      case Disk::FullButLastPage: ASSERT_TRUE(FillDisk(folder, (wanted.size() + 4095) / 4096 - 1)); break;
      case Disk::NoInodes: ASSERT_TRUE(UseUpInodes(folder)); break;
    }

    const bool asChild = c.asPlayer && ::geteuid() == 0;
    if (asChild) {
      uid_t uid;
      gid_t gid;
      ASSERT_TRUE(OrdinaryUser(uid, gid));
      ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
      ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
    }
    switch (c.change) {
      case Change::None: break;
      case Change::FileRemoved: ASSERT_EQ(::unlink(path.c_str()), 0); break;
      case Change::FolderRemoved: std::filesystem::remove_all(folder); break;
      case Change::FileReadOnly: ASSERT_EQ(::chmod(path.c_str(), 0444), 0); break;
      case Change::FolderReadOnly: ASSERT_EQ(::chmod(folder.c_str(), 0555), 0); break;
      case Change::BothReadOnly:
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        break;
      case Change::LinkToMissing:
        ASSERT_EQ(::mkdir(scratch.file("synced").c_str(), 0755), 0);
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::symlink(("../synced/" + std::string(kind.fileName)).c_str(), path.c_str()), 0);
        break;
      case Change::LinkIntoUnmounted:
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::symlink(("../unmounted/" + std::string(kind.fileName)).c_str(), path.c_str()), 0);
        break;
    }

    CallFault fault = c.fault;
    if (fault.atByte == kHalfWay) fault.atByte = wanted.size() / 2;
    bool landed = false;
    if (asChild) {
      // Root passes every permission: the game is run as an ordinary user.
      std::string output;
      const int status = RunAsOrdinaryUser({"--write-once", kind.name, path, "1", fault.Encode()},
                                           scratch.path(), output);
      ASSERT_TRUE(status == 0 || status == 1) << "the writer as an ordinary user: " << status << "\n"
                                              << output;
      landed = status == 0;
    } else {
      FaultInForce inForce(fault);
      landed = kind.write(QString::fromStdString(path), 1);
    }

    const std::optional<QByteArray> now = ReadWhole(path);
    switch (c.outcome) {
      case Outcome::Landed:
        EXPECT_TRUE(landed);
        EXPECT_TRUE(now == wanted) << Difference(now, wanted);
        break;
      case Outcome::Refused:
        EXPECT_FALSE(landed);
        EXPECT_TRUE(now == old) << Difference(now, old);
        break;
      case Outcome::LandedButReported:
        EXPECT_FALSE(landed);
        EXPECT_TRUE(now == wanted) << Difference(now, wanted);
        break;
      case Outcome::NothingMade:
        EXPECT_FALSE(landed);
        EXPECT_FALSE(now) << Difference(now, wanted);
        break;
      case Outcome::Either:
        EXPECT_TRUE(now == (landed ? wanted : old)) << (landed ? "landed: " : "refused: ")
                                                     << Difference(now, landed ? wanted : old);
        break;
    }
    // A link stays a link, whatever became of the file it names.
    if (link) {
      EXPECT_TRUE(std::filesystem::is_symlink(path));
    }
    // Nothing of the new file is left beside the old one.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == kind.fileName || name == ".filler" || name.rfind(".inode-", 0) == 0)
          << "left behind: " << name;
    }
  }

  std::string skipped_;
};

TEST_F(FileFaults, SavedGameLandsWholeOrNotAtAll) { RunTable(*FileKindNamed("saved_game")); }
TEST_F(FileFaults, HighScoresLandWholeOrNotAtAll) { RunTable(*FileKindNamed("high_scores")); }
TEST_F(FileFaults, SettingsLandWholeOrNotAtAll) { RunTable(*FileKindNamed("settings")); }
TEST_F(FileFaults, ReplayedGameLandsWholeOrNotAtAll) { RunTable(*FileKindNamed("replay")); }

}  // namespace
}  // namespace quonder::testing
