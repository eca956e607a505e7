// The fault tests, and the two parts this program plays when a test runs it
// again: one write under a chosen fault (as an ordinary user), or writes
// without end until it is killed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fault_support.h"
#include "file_kinds.h"

namespace {

using quonder::testing::CallFault;
using quonder::testing::FaultInForce;
using quonder::testing::FileKind;
using quonder::testing::FileKindNamed;

// --write-once KIND PATH GENERATION FAULT: exit 0 when the game's writer
// says the write landed, 1 when it says it failed.
int WriteOnce(char** argv) {
  const FileKind* kind = FileKindNamed(argv[2]);
  if (!kind) return 2;
  FaultInForce fault(CallFault::Decode(argv[5]));
  return kind->write(QString::fromLocal8Bit(argv[3]), std::atoi(argv[4])) ? 0 : 1;
}

// --write-loop KIND PATH FIRST: says "ready" on its output, then writes
// generation FIRST, FIRST + 1, ... until killed.
int WriteLoop(char** argv) {
  const FileKind* kind = FileKindNamed(argv[2]);
  if (!kind) return 2;
  const QString path = QString::fromLocal8Bit(argv[3]);
  if (::write(STDOUT_FILENO, "r", 1) != 1) return 2;
  for (int g = std::atoi(argv[4]);; ++g) {
    if (!kind->write(path, g)) return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "";
  if (part == "--write-once" && argc == 6) return WriteOnce(argv);
  if (part == "--write-loop" && argc == 5) return WriteLoop(argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
