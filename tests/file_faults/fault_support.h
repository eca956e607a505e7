// Places that fail for real: a scratch folder an ordinary user can reach, a
// small tmpfs filled to the last page or inode, system calls that fail at a
// chosen byte or step, and an ordinary user to write as.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quonder::testing {

// A fresh folder under /tmp, removed with everything in it at the end
// (permissions put back first). Mode 0755, so an ordinary user can pass.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A tmpfs of `bytes` with at most `inodes` files, mounted on a folder of its
// own and unmounted at the end. Mounting takes root; mounted() says.
class SmallDisk {
 public:
  SmallDisk(const std::string& mountPoint, std::size_t bytes, int inodes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  std::string mountPoint_;
  bool mounted_ = false;
  std::string error_;
};

// Fills the file system of `folder` with a filler file until a write fails,
// then gives back `freePages` pages of 4096 bytes. True when it is full.
bool FillDisk(const std::string& folder, int freePages);
// Makes empty files in `folder` until no more can be made.
bool UseUpInodes(const std::string& folder);

// A failure of the writer's system calls, for one write.
struct CallFault {
  enum Call { None, Write, Sync, Close, Rename };
  Call call = None;
  int error = 0;           // errno the failing call sets
  long atByte = -1;        // Write: the byte the disk fills at (-1: never)
  std::size_t chunk = 0;   // Write: at most this many bytes a call (0: all)
  bool interrupted = false;  // Write: every third call is interrupted first
  int nth = 1;             // Sync, Close: which call of its kind fails
  std::string Encode() const;
  static CallFault Decode(const std::string& text);
};

// Puts the fault in force over the writer's calls until destroyed.
class FaultInForce {
 public:
  explicit FaultInForce(const CallFault& fault);
  ~FaultInForce();
  FaultInForce(const FaultInForce&) = delete;
  FaultInForce& operator=(const FaultInForce&) = delete;
};

// The uid and gid of the ordinary user the tests write as ("nobody").
bool OrdinaryUser(uid_t& uid, gid_t& gid);

// Who a test program run again runs as.
struct Identity {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;  // the groups it is a member of besides
};

// Runs this test program again with `args`, as `who` (through setpriv, so
// only by root), from a copy it can reach if it cannot reach this one, with
// the programs it runs in turn. The exit status, or -1 when the program
// could not be run or ended by a signal. `output` gets what it printed.
int RunAs(const Identity& who, const std::vector<std::string>& args, const std::string& scratch,
          std::string& output);

// The same, as the ordinary user when run by root, else as oneself.
int RunAsOrdinaryUser(const std::vector<std::string>& args, const std::string& scratch,
                      std::string& output);

// A user or group id the system has no name for, from `from` on.
uid_t UnnamedUser(uid_t from);
gid_t UnnamedGroup(gid_t from);

// The replay tool, beside this program when it runs from a copy.
std::string ReplayTool();

// This program, for running it again.
std::string ThisProgram();

}  // namespace quonder::testing
