// Frees a program caught waiting on a named pipe, so that a test of "never
// waits on a pipe" fails instead of hanging the suite.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quonder::testing {

// If the work has not ended well within the time, opens each pipe for
// reading and writing, again and again (which lets a waiting opening
// through, and its reads end), and says that it had to.
class PipeRescue {
 public:
  explicit PipeRescue(std::vector<std::string> pipes) : pipes_(std::move(pipes)) {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (done_.wait_for(lock, std::chrono::seconds(20), [this] { return ended_; })) return;
      while (!ended_) {
        hung_ = true;
        for (const std::string& pipe : pipes_) {
          const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }
        done_.wait_for(lock, std::chrono::milliseconds(100), [this] { return ended_; });
      }
    });
  }
  ~PipeRescue() {
    if (thread_.joinable()) End();
  }
  PipeRescue(const PipeRescue&) = delete;
  PipeRescue& operator=(const PipeRescue&) = delete;
  // The work is over; true when it had to be freed.
  bool End() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    done_.notify_all();
    thread_.join();
    return hung_;
  }

 private:
  std::vector<std::string> pipes_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool ended_ = false;
  std::atomic<bool> hung_{false};
  std::thread thread_;
};

}  // namespace quonder::testing
