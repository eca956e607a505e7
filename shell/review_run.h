// A review of a match run off the window's thread: the window asks for one,
// hears how far it has come, and may cancel it; the game plays on meanwhile.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/match_story.h"
#include "engine/review.h"

namespace quonder {

class ReviewRun : public QObject {
  Q_OBJECT
 public:
  // What judges the cards: ReviewMatch, unless a test puts a review of its
  // own making in its place. Called on the run's thread.
  using Reviewer = std::function<MatchReview(const MatchStory&, const ReviewOptions&,
                                             const std::function<bool(int, int)>& progress,
                                             const std::function<void(const CardVerdict&)>& onCard)>;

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
  // Takes effect from the next Start.
  void SetReviewer(Reviewer reviewer) { reviewer_ = std::move(reviewer); }

 signals:
  // Each verdict as it is made, on the window's thread, before its progress.
  void cardReviewed(const quonder::CardVerdict& verdict);
  // After each card, on the window's thread.
  void progressed(int done, int total);
  // Once, on the window's thread, as the review ends or stops.
  void finished(const MatchReview& review);

 private:
  void Join();

  Reviewer reviewer_;
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  bool running_ = false;
  // Tells a result from an earlier run, still queued, from the current one.
  int generation_ = 0;
};

}  // namespace quonder
