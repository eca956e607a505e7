// A review of a match run off the window's thread: the window asks for one,
// hears how far it has come, and may cancel it; the game plays on meanwhile.
#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/match_story.h"
#include "engine/review.h"

namespace quonder {

class ReviewRun : public QObject {
  Q_OBJECT
 public:
  explicit ReviewRun(QObject* parent = nullptr);
  // A review still running is cancelled and waited for: it stops after the
  // card it is judging.
  ~ReviewRun() override;
  // Owns a thread.
  ReviewRun(const ReviewRun&) = delete;
  ReviewRun& operator=(const ReviewRun&) = delete;

  // Reviews a copy of the story; a review still running is cancelled first.
  void Start(const MatchStory& story, const ReviewOptions& options);
  // Asks the review to stop after the card it is judging; `finished` then
  // comes with the cards done so far, complete false.
  void Cancel();
  bool running() const { return running_; }

 signals:
  // After each card, on the window's thread.
  void progressed(int done, int total);
  // Once, on the window's thread, as the review ends or stops.
  void finished(const MatchReview& review);

 private:
  void Join();

  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  bool running_ = false;
  // Tells a result from an earlier run, still queued, from the current one.
  int generation_ = 0;
};

}  // namespace quonder
