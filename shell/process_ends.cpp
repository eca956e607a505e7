#include "shell/process_ends.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace quonder {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The ends of the socket pair: the handler writes, the notifier reads. The
// handler may run on any thread, at any moment: it reads one int.
volatile std::sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;
std::array<struct sigaction, kEndSignals.size()> g_before{};

// Only what is safe in a signal handler: one write() of one byte, and errno
// as it was, for the code the signal interrupted. A full socket drops the
// byte, which is fine: the bytes waiting there report the end already.
extern "C" void OnEndSignal(int number) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(number);
  const int fd = g_writeEnd;
  if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
    // Nothing more can be done inside the handler.
  }
  errno = savedErrno;
}

}  // namespace

ProcessEnds::ProcessEnds(QObject* parent) : QObject(parent) {
  int ends[2];
  // Non-blocking: the handler never waits, nor does the drain. Close on
  // exec: a program the game starts (the help viewer) gets neither end.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
  g_writeEnd = ends[0];
  g_readEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // System calls the signal interrupts (a file being written) go on.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], nullptr, &g_before[i]);
    // One the starter ignores stays ignored: nohup's SIGHUP, or SIGINT for
    // a program a script started in the background, is not for the game.
    if (g_before[i].sa_handler == SIG_IGN) continue;
    sigaction(kEndSignals[i], &action, nullptr);
  }
  notifier_ = new QSocketNotifier(static_cast<qintptr>(g_readEnd), QSocketNotifier::Read, this);
  notifier_->setEnabled(false);
  connect(notifier_, &QSocketNotifier::activated, this, &ProcessEnds::TakeSignals);
}

ProcessEnds::~ProcessEnds() {
  if (!notifier_) return;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], &g_before[i], nullptr);
  }
  const int writeEnd = g_writeEnd;
  g_writeEnd = -1;
  delete notifier_;
  ::close(writeEnd);
  ::close(g_readEnd);
  g_readEnd = -1;
}

void ProcessEnds::Listen() {
  if (notifier_) notifier_->setEnabled(true);
}

void ProcessEnds::TakeSignals() {
  // Everything that came is read, so the notifier is quiet until the next.
  unsigned char bytes[64];
  int last = 0;
  for (;;) {
    const ssize_t n = ::read(g_readEnd, bytes, sizeof bytes);
    if (n > 0) {
      last = bytes[n - 1];
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (last != 0) emit endAsked(last);
}

void EndProcessWithin(int ms) {
  static std::atomic<bool> armed{false};
  if (armed.exchange(true)) return;
  std::thread([ms] {
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    std::fputs("quonder: the end did not finish in time; the game stops now\n", stderr);
    std::fflush(stderr);
    ::_exit(0);
  }).detach();
}

}  // namespace quonder
