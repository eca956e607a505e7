#include "shell/review_run.h"

#include <QMetaObject>
#include <QPointer>

namespace quonder {

ReviewRun::ReviewRun(QObject* parent) : QObject(parent) {}

ReviewRun::~ReviewRun() {
  if (cancel_) cancel_->store(true);
  Join();
}

void ReviewRun::Join() {
  if (thread_.joinable()) thread_.join();
}

void ReviewRun::Start(const MatchStory& story, const ReviewOptions& options) {
  if (cancel_) cancel_->store(true);
  Join();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  running_ = true;
  const int generation = ++generation_;
  // The thread tells the window through queued calls to this object; once
  // the object is gone they are dropped, and the destructor waited for the
  // thread before that.
  thread_ = std::thread([this, story, options, generation, cancel = cancel_] {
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
    MatchReview review = ReviewMatch(story, options, progress);
    QMetaObject::invokeMethod(
        this,
        [this, generation, review = std::move(review)] {
          if (generation != generation_) return;
          running_ = false;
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
