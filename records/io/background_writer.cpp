/*
 * Runs posted jobs one at a time, in order, on a detached thread. The owner and the thread each
 * hold a shared_ptr to one Shared, so its queue, mutex and flags outlive whichever lets go first.
 * One condition variable serves both ways: it wakes the thread for a job or for closing, and
 * WaitIdle when a job ends.
 */
#include "records/io/background_writer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quonder {

struct BackgroundWriter::Shared {
  struct Queued {
    Job job;
    bool replaceable;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Queued> queue;
  bool running = false;  // a job is being done
  bool closing = false;
  bool lastFailed = false;

  // The writer's thread: the jobs one by one, until the owner is gone and
  // the queue is empty.
  void Run() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      changed.wait(hold, [this] { return closing || !queue.empty(); });
      // An empty queue here means closing is set, as the wait ends only for that or a job; jobs
      // still queued at closing run first.
      if (queue.empty()) return;
      Job job = std::move(queue.front().job);
      queue.pop_front();
      // Set before the lock is let go: the job has already left the queue, and WaitIdle would
      // otherwise see an idle writer.
      running = true;
      hold.unlock();
      const bool ok = job();
      hold.lock();
      running = false;
      lastFailed = !ok;
      changed.notify_all();
    }
  }
};

BackgroundWriter::BackgroundWriter() : shared_(std::make_shared<Shared>()) {
  std::shared_ptr<Shared> shared = shared_;
  std::thread([shared] { shared->Run(); }).detach();
}

BackgroundWriter::~BackgroundWriter() {
  std::lock_guard<std::mutex> hold(shared_->mutex);
  shared_->closing = true;
  shared_->changed.notify_all();
}

void BackgroundWriter::Post(Job job, bool replaceable) {
  std::lock_guard<std::mutex> hold(shared_->mutex);
  auto& queue = shared_->queue;
  if (replaceable && !queue.empty() && queue.back().replaceable) {
    queue.back().job = std::move(job);
  } else {
    queue.push_back({std::move(job), replaceable});
  }
  shared_->changed.notify_all();
}

bool BackgroundWriter::WaitIdle(int waitMs) {
  std::unique_lock<std::mutex> hold(shared_->mutex);
  return shared_->changed.wait_for(hold, std::chrono::milliseconds(waitMs), [this] {
    return shared_->queue.empty() && !shared_->running;
  });
}

bool BackgroundWriter::lastFailed() const {
  std::lock_guard<std::mutex> hold(shared_->mutex);
  return shared_->lastFailed;
}

}  // namespace quonder
