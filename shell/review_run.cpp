/*
 * Runs a Reviewer on a std::thread and hands its results to the object's own thread. Start cancels
 * and joins the earlier run, and the new worker posts verdicts, progress and the final review as
 * queued calls. Each call carries its run's generation, so one left over from an earlier run does
 * nothing.
 */
#include "shell/review_run.h"

#include <QMetaObject>
#include <QPointer>

namespace quonder {

ReviewRun::ReviewRun(QObject* parent) : QObject(parent) {}

ReviewRun::~ReviewRun() {
  // The flag must be raised before joining, or the wait would last for the whole review.
  if (cancel_) cancel_->store(true);
  Join();
}

void ReviewRun::Join() {
  if (thread_.joinable()) thread_.join();
}

void ReviewRun::Start(const MatchStory& story, const ReviewOptions& options) {
  if (cancel_) cancel_->store(true);
  Join();
  // Each run gets a flag of its own, so clearing it cannot revive an earlier run.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  running_ = true;
  const int generation = ++generation_;
  // The thread tells the window through queued calls to this object; once
  // the object is gone they are dropped, and the destructor waited for the
  // thread before that.
  Reviewer reviewer = reviewer_ ? reviewer_ : Reviewer(&ReviewMatch);
  thread_ = std::thread([this, story, options, generation, cancel = cancel_,
                         reviewer = std::move(reviewer)] {
    auto progress = [this, generation, cancel](int done, int total) {
      if (cancel->load()) return false;
      QMetaObject::invokeMethod(
          this,
          [this, generation, done, total] {
            if (generation == generation_ && running_) emit progressed(done, total);
          },
          Qt::QueuedConnection);
      return !cancel->load();
    };
    auto onCard = [this, generation, cancel](const CardVerdict& verdict) {
      if (cancel->load()) return;
      QMetaObject::invokeMethod(
          this,
          [this, generation, verdict] {
            if (generation == generation_ && running_) emit cardReviewed(verdict);
          },
          Qt::QueuedConnection);
    };
    MatchReview review = reviewer(story, options, progress, onCard);
    QMetaObject::invokeMethod(
        this,
        [this, generation, review = std::move(review)] {
          if (generation != generation_) return;
          running_ = false;
          // Joining before the signal leaves the object idle, so a slot of finished may call Start
          // at once.
          Join();
          emit finished(review);
        },
        Qt::QueuedConnection);
  });
}

void ReviewRun::Cancel() {
  if (cancel_) cancel_->store(true);
}

}  // namespace quonder
