// Game > Review: the player's chance of the match card by card, each card
// graded against the strong player's, the position behind a chosen card,
// and a summary. Modeless: the review runs off the window's thread and the
// game stays playable meanwhile.
#pragma once

#include <QWidget>

#include "engine/game_state.h"
#include "engine/match_story.h"
#include "engine/review.h"
#include "resources/review_texts.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace quonder {

class CardLibrary;
class ReviewChart;
class ReviewPosition;
class ReviewRun;

class ReviewWindow : public QWidget {
  Q_OBJECT
 public:
  // The state gives the language; the cards are drawn with the game's library.
  ReviewWindow(const GameState& state, CardLibrary& cards, QWidget* parent);
  ~ReviewWindow() override;

  // Reviews a copy of the story (the match as it stands now).
  void Review(const MatchStory& story, const ReviewOptions& options = {});
  // The texts again, in the language in force.
  void Retranslate();
  bool reviewing() const;
  const MatchReview& result() const { return review_; }

  // The controls; each one's objectName is its member's name.
  QLabel* summary = nullptr;
  ReviewChart* chart = nullptr;
  QLabel* chartWords = nullptr;
  QTreeWidget* cardList = nullptr;
  ReviewPosition* position = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* closeButton = nullptr;

 signals:
  // The review ended, whole or cancelled, and the window shows it.
  void reviewShown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString Text(ReviewText text) const;
  void Progressed(int done, int total);
  void Finished(const MatchReview& review);
  // The list, the chart, the words and the summary from review_.
  void ShowReview();
  QString RowSentence(const CardVerdict& verdict) const;
  QString SummaryText() const;
  void RowChosen();

  const GameState& s_;
  ReviewRun* run_ = nullptr;
  MatchStory story_;
  MatchReview review_;
  bool cancelled_ = false;
};

}  // namespace quonder
