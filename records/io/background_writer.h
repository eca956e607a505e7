// File work done off the caller's thread, in the order it was asked for, so
// that a slow or hanging disk never holds the window. Plain C++, no Qt.
#pragma once

#include <functional>
#include <memory>

namespace quonder {

class BackgroundWriter {
 public:
  // One job: a write or a removal; true when it landed.
  using Job = std::function<bool()>;

  BackgroundWriter();
  // Waits for nothing: jobs still queued run to their end on the writer's
  // own thread, which lets go of everything when they are done (the
  // process may end first, as after any write that never came back).
  ~BackgroundWriter();
  // Owns a thread.
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues a job. A job that only brings a file up to date (replaceable)
  // takes the place of the replaceable job queued last when that one has
  // not started and nothing was queued after it: only the newest state
  // matters. The lock guarding the queue is never held while a job runs.
  void Post(Job job, bool replaceable);

  // Waits at most waitMs for every job queued so far to end; false when the
  // time ran out first.
  bool WaitIdle(int waitMs);

  // Whether the last job that ended failed.
  bool lastFailed() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace quonder
