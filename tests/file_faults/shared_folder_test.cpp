// A program folder a family shares: writable by the group they are all in,
// each file writable by that group. Whoever saves, the file keeps its group,
// its permissions and its access list, and its first owner can save it again
// afterwards. Acting as other users takes root; without it the test skips.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "fault_support.h"
#include "file_kinds.h"

namespace quonder::testing {
namespace {

enum class Who { FirstOwner, Member, Outsider };

struct SharedCase {
  const char* name;
  mode_t mode;        // the file's permissions before the save
  Who writer;
  bool namedInList;   // an access list lets the writer in by name
  Who ownerAfter;     // who owns the file afterwards
  bool inPlace;       // the old file written over rather than replaced
};

const SharedCase kSharedCases[] = {
    {"the first owner saves", 0664, Who::FirstOwner, false, Who::FirstOwner, false},
    {"another member saves", 0664, Who::Member, false, Who::Member, false},
    {"another member saves a file only the group may read", 0660, Who::Member, false, Who::Member, false},
    {"another member saves a file whose owner may do more than the group", 0764, Who::Member, false,
     Who::FirstOwner, true},
    {"a member named in the access list saves", 0644, Who::Member, true, Who::FirstOwner, true},
    {"an outsider saves a file everybody may write", 0666, Who::Outsider, false, Who::FirstOwner, true},
};

// The owner reads and writes, the writer named in it too, the group and
// everybody else only read; in the system's own layout.
std::string AccessList(uid_t named) {
  struct Entry {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  };
  const std::uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, named}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
  std::string list(reinterpret_cast<const char*>(&version), sizeof version);
  for (const Entry& e : entries) list.append(reinterpret_cast<const char*>(&e), sizeof e);
  return list;
}

std::optional<std::string> AccessListOf(const std::string& path) {
  std::string value(256, '\0');
  const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size());
  if (n < 0) return std::nullopt;
  return value.substr(0, static_cast<std::size_t>(n));
}

QByteArray ReadWhole(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as other users takes root";
    // Ids nobody on this system has, so that no real account is touched.
    const gid_t family = UnnamedGroup(61000);
    const uid_t first = UnnamedUser(61000);
    const uid_t member = UnnamedUser(first + 1);
    const uid_t outsider = UnnamedUser(member + 1);
    const gid_t ownGroup = UnnamedGroup(family + 1);
    family_ = family;
    firstOwner_ = {first, family, {family}};
    member_ = {member, ownGroup, {ownGroup, family}};
    outsider_ = {outsider, UnnamedGroup(ownGroup + 1), {}};
  }

  const Identity& As(Who who) const {
    return who == Who::FirstOwner ? firstOwner_ : who == Who::Member ? member_ : outsider_;
  }

  int Save(const Identity& who, const FileKind& kind, const std::string& path, int generation,
           const std::string& scratch) {
    std::string output;
    const int status = RunAs(who, {"--write-once", kind.name, path, std::to_string(generation),
                                   CallFault{}.Encode()},
                             scratch, output);
    if (status != 0) ADD_FAILURE() << "the save as user " << who.uid << ": " << status << "\n" << output;
    return status;
  }

  void RunCase(const FileKind& kind, const SharedCase& c) {
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string folder = scratch.file("shared");
    const std::string path = folder + "/" + kind.fileName;
    ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
    ASSERT_EQ(::chown(folder.c_str(), firstOwner_.uid, family_), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    const QByteArray old = kind.oldFile();
    {
      QFile f(QString::fromStdString(path));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    ASSERT_EQ(::chown(path.c_str(), firstOwner_.uid, family_), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.namedInList) {
      const std::string list = AccessList(As(c.writer).uid);
      if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
        skipped_ += std::string(c.name) + "; ";
        return;
      }
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::optional<std::string> listBefore = AccessListOf(path);

    ASSERT_EQ(Save(As(c.writer), kind, path, 1, scratch.path()), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, As(c.ownerAfter).uid);
    EXPECT_EQ(after.st_gid, family_);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_TRUE(AccessListOf(path) == listBefore);
    const QByteArray first = AfterWrite(kind, old, 1);
    EXPECT_TRUE(ReadWhole(path) == first);

    // The first owner's next save lands, in the same group.
    ASSERT_EQ(Save(firstOwner_, kind, path, 2, scratch.path()), 0);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_gid, family_);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_TRUE(ReadWhole(path) == AfterWrite(kind, first, 2));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string(), kind.fileName) << "left behind";
    }
  }

  void RunTable(const FileKind& kind) {
    for (const SharedCase& c : kSharedCases) {
      SCOPED_TRACE(c.name);
      RunCase(kind, c);
    }
    if (!skipped_.empty()) GTEST_SKIP() << "no access lists on this file system: " << skipped_;
  }

  gid_t family_ = 0;
  Identity firstOwner_{};
  Identity member_{};
  Identity outsider_{};
  std::string skipped_;
};

TEST_F(SharedFolder, SavedGameKeepsItsGroupWhoeverSaves) { RunTable(*FileKindNamed("saved_game")); }
TEST_F(SharedFolder, HighScoresKeepTheirGroupWhoeverSaves) { RunTable(*FileKindNamed("high_scores")); }
TEST_F(SharedFolder, SettingsKeepTheirGroupWhoeverSaves) { RunTable(*FileKindNamed("settings")); }

}  // namespace
}  // namespace quonder::testing
