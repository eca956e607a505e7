// Game > Review: the player's chance of the match card by card, each card
// graded against the strong player's, the position behind a chosen card with
// every card of the hand weighed, and a summary. Modeless: the review runs
// off the window's thread, its rows come in as they are judged, and the
// game stays playable meanwhile.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "engine/game_state.h"
#include "engine/match_story.h"
#include "engine/review.h"
#include "resources/review_texts.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quonder {

class CardLibrary;
class GameFileDialog;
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
  // The review as far as it has come: the cards judged so far while it
  // runs, the whole review once it is shown.
  const MatchReview& result() const { return review_; }
  // The card shown in the chart, the list and the drawing; -1 for none.
  int chosenCard() const { return chosen_; }

  // The review as text, in the language in force: the summary, the rounds,
  // and each row the list shows with its position and its cards in words.
  QString ReportText() const;
  // Copy and Save as text, as their buttons do.
  void CopyReport();
  void SaveReport();
  // The file Save as text writes; nullopt when the player cancels. The
  // window's own dialog unless a test puts another chooser here.
  std::function<std::optional<QString>()> ChooseTextFile;

  // The controls; each one's objectName is its member's name.
  QLabel* summary = nullptr;
  QLabel* chartMeaning = nullptr;
  ReviewChart* chart = nullptr;
  QLabel* chartWords = nullptr;
  QPushButton* previousCostlyButton = nullptr;
  QPushButton* nextCostlyButton = nullptr;
  QCheckBox* costlyOnly = nullptr;
  QPushButton* copyButton = nullptr;
  QPushButton* saveButton = nullptr;
  QTreeWidget* cardList = nullptr;
  ReviewPosition* position = nullptr;
  QTreeWidget* choiceList = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* status = nullptr;
  QPushButton* closeButton = nullptr;

 signals:
  // The review ended, whole or cancelled, and the window shows it.
  void reviewShown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString Text(ReviewText text) const;
  QString Decimal(double value, int places) const;
  // Round points with their sign, to one place ("+2.0", "-1.5", "0.0").
  QString SignedDecimal(double value) const;
  void Progressed(int done, int total);
  void CardArrived(const CardVerdict& verdict);
  void Finished(const MatchReview& review);
  // The list, the chart, the words and the summary from review_.
  void ShowReview();
  void FillRow(QTreeWidgetItem* item, int card) const;
  // The chart's points and rounds from review_ (the rounds as the cards
  // tell them while the review runs).
  void ShowChart();
  QString RowSentence(const CardVerdict& verdict) const;
  QString ChoicesSentence(const CardVerdict& verdict) const;
  std::optional<SeatView> SeenBefore(const CardVerdict& verdict) const;
  QString RowPositionWords(const CardVerdict& verdict) const;
  QString RoundsText() const;
  QString SummaryText() const;
  QString MeaningText() const;
  // Shows the card in the chart, the list (when the list shows its row),
  // the drawing and the cards of its hand.
  void ChooseCard(int card);
  void RowChosen();
  // The next (+1) or previous (-1) inaccurate or worse card from the chosen one.
  void StepCostly(int direction);
  void ApplyFilter();
  void SayStatus(const QString& text);

  const GameState& s_;
  ReviewRun* run_ = nullptr;
  std::unique_ptr<GameFileDialog> textDialog_;
  MatchStory story_;
  MatchReview review_;
  int total_ = 0;
  int chosen_ = -1;
  bool cancelled_ = false;
  bool shown_ = false;  // the review has ended and review_ is whole
};

}  // namespace quonder
