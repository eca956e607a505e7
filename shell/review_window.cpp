#include "shell/review_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "shell/review_chart.h"
#include "shell/review_position.h"
#include "shell/review_run.h"
#include "table/spoken_words.h"

namespace quonder {
namespace {

enum Column { kRound, kDeal, kPlayed, kBest, kCost, kMatch, kGrade, kColumns };

QString Percent(double chance) { return QString::number(std::lround(chance * 100)); }
QString Points(double points) { return QString::number(points, 'f', 1); }
// Per card the figures are small: the yardsticks differ in the second place.
QString PointsPerCard(double points) { return QString::number(points, 'f', 2); }

// Yardsticks for the summary: points given up per card by the standard
// computer and by the strong player in the player's seat, matches to 101
// against the standard computer, as measured in docs/review.md.
constexpr double kStandardLossPerCard = 0.343;
constexpr double kStrongLossPerCard = 0.039;

ReviewText GradeText(Grade grade) {
  switch (grade) {
    case Grade::Good: return ReviewText::Good;
    case Grade::Inaccurate: return ReviewText::Inaccurate;
    case Grade::Mistake: return ReviewText::Mistake;
    case Grade::Blunder: return ReviewText::Blunder;
  }
  return ReviewText::Good;
}

}  // namespace

ReviewWindow::ReviewWindow(const GameState& state, CardLibrary& cards, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(state), run_(new ReviewRun(this)) {
  setObjectName(QStringLiteral("reviewWindow"));

  summary = new QLabel(this);
  summary->setObjectName(QStringLiteral("summary"));
  summary->setTextFormat(Qt::PlainText);
  summary->setWordWrap(true);
  // Focused as the review is shown, so a screen reader reads it first.
  summary->setFocusPolicy(Qt::StrongFocus);
  summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

  chart = new ReviewChart(this);
  chartWords = new QLabel(this);
  chartWords->setObjectName(QStringLiteral("chartWords"));
  chartWords->setTextFormat(Qt::PlainText);
  chartWords->setWordWrap(true);

  cardList = new QTreeWidget(this);
  cardList->setObjectName(QStringLiteral("cardList"));
  cardList->setColumnCount(kColumns);
  cardList->setRootIsDecorated(false);
  cardList->setUniformRowHeights(true);
  cardList->setAllColumnsShowFocus(true);
  cardList->setSelectionMode(QAbstractItemView::SingleSelection);
  cardList->setFocusPolicy(Qt::StrongFocus);
  cardList->header()->setStretchLastSection(true);

  position = new ReviewPosition(state, cards, this);

  progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("progress"));
  progress->setTextVisible(true);
  cancelButton = new QPushButton(this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  closeButton = new QPushButton(this);
  closeButton->setObjectName(QStringLiteral("closeButton"));

  auto* listAndPosition = new QHBoxLayout;
  listAndPosition->addWidget(cardList, 1);
  listAndPosition->addWidget(position, 0, Qt::AlignTop);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progress, 1);
  bottom->addWidget(cancelButton);
  bottom->addStretch();
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(chart, 2);
  layout->addWidget(chartWords);
  layout->addLayout(listAndPosition, 3);
  layout->addLayout(bottom);

  setTabOrder(summary, chart);
  setTabOrder(chart, cardList);
  setTabOrder(cardList, position);
  setTabOrder(position, cancelButton);
  setTabOrder(cancelButton, closeButton);

  connect(run_, &ReviewRun::progressed, this, &ReviewWindow::Progressed);
  connect(run_, &ReviewRun::finished, this, &ReviewWindow::Finished);
  connect(cancelButton, &QPushButton::clicked, run_, &ReviewRun::Cancel);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  connect(cardList, &QTreeWidget::currentItemChanged, this, &ReviewWindow::RowChosen);
  connect(chart, &ReviewChart::pointChosen, this, [this](int point) {
    if (QTreeWidgetItem* item = cardList->topLevelItem(point)) cardList->setCurrentItem(item);
  });

  Retranslate();
  resize(760, 620);
}

ReviewWindow::~ReviewWindow() = default;

QString ReviewWindow::Text(ReviewText text) const {
  return QString::fromLatin1(ReviewTextFor(s_.stringBase, text));
}

bool ReviewWindow::reviewing() const { return run_->running(); }

void ReviewWindow::Retranslate() {
  setWindowTitle(Text(ReviewText::WindowTitle));
  chart->SetTexts({Text(ReviewText::ChanceAxis), Text(ReviewText::CardsAxis),
                   Text(ReviewText::RoundMark), Text(ReviewText::CostlyLegend)});
  chart->setAccessibleName(Text(ReviewText::ChartName));
  chart->setToolTip(Text(ReviewText::ChartName));
  cardList->setAccessibleName(Text(ReviewText::ListName));
  cardList->setHeaderLabels({Text(ReviewText::ColumnRound), Text(ReviewText::ColumnDeal),
                             Text(ReviewText::ColumnPlayed), Text(ReviewText::ColumnBest),
                             Text(ReviewText::ColumnCost), Text(ReviewText::ColumnMatch),
                             Text(ReviewText::ColumnGrade)});
  position->setAccessibleName(Text(ReviewText::PositionName));
  cancelButton->setText(Text(ReviewText::CancelButton));
  closeButton->setText(Text(ReviewText::CloseButton));
  if (!reviewing() && (review_.complete || cancelled_)) ShowReview();
}

void ReviewWindow::Review(const MatchStory& story, const ReviewOptions& options) {
  story_ = story;
  review_ = MatchReview{};
  cancelled_ = false;
  cardList->clear();
  chart->SetData({});
  chartWords->clear();
  position->Show(std::nullopt, kNoCard, kNoCard);
  const int total = PlayerCardCount(story_);
  progress->setRange(0, std::max(total, 1));
  progress->setValue(0);
  progress->setFormat(Text(ReviewText::Reviewing).arg(0).arg(total));
  progress->setVisible(true);
  cancelButton->setVisible(true);
  cancelButton->setEnabled(true);
  summary->setText(progress->format());
  run_->Start(story_, options);
}

void ReviewWindow::Progressed(int done, int total) {
  progress->setRange(0, std::max(total, 1));
  progress->setValue(done);
  progress->setFormat(Text(ReviewText::Reviewing).arg(done).arg(total));
}

void ReviewWindow::Finished(const MatchReview& review) {
  review_ = review;
  cancelled_ = !review.complete;
  progress->setVisible(false);
  cancelButton->setVisible(false);
  ShowReview();
  // The summary is what a screen reader reads first.
  if (isActiveWindow() || !isVisible()) summary->setFocus();
  emit reviewShown();
}

QString ReviewWindow::RowSentence(const CardVerdict& v) const {
  const QString grade = Text(GradeText(v.grade));
  if (v.best == v.played || !IsCard(v.best)) {
    return Text(ReviewText::RowSame)
        .arg(v.roundNumber)
        .arg(v.deal)
        .arg(CardWords(s_, v.played), grade, Percent(v.chanceBefore));
  }
  return Text(ReviewText::RowOther)
      .arg(v.roundNumber)
      .arg(v.deal)
      .arg(CardWords(s_, v.played), CardWords(s_, v.best), grade, Points(v.pointsLost),
           Percent(v.matchChanceLost), Percent(v.chanceBefore));
}

QString ReviewWindow::SummaryText() const {
  QStringList parts;
  if (!story_.fromStart) parts << Text(ReviewText::FromLoadPoint);
  if (review_.cards.empty()) {
    parts << Text(cancelled_ ? ReviewText::Cancelled : ReviewText::NothingYet);
    return parts.join(QLatin1Char(' '));
  }
  if (cancelled_) parts << Text(ReviewText::Cancelled);
  const auto& counts = review_.gradeCounts;
  parts << Text(ReviewText::Summary)
               .arg(CardCount(s_, static_cast<int>(review_.cards.size())))
               .arg(PointsPerCard(review_.pointsLostPerCard))
               .arg(counts[0])
               .arg(counts[1])
               .arg(counts[2])
               .arg(counts[3]);
  parts << Text(ReviewText::Yardsticks)
               .arg(PointsPerCard(kStandardLossPerCard), PointsPerCard(kStrongLossPerCard));
  return parts.join(QLatin1Char(' '));
}

void ReviewWindow::ShowReview() {
  const QString summaryText = SummaryText();
  summary->setText(summaryText);
  summary->setAccessibleName(summaryText);
  setAccessibleDescription(summaryText);

  // The row chosen before stays chosen (none before: the first).
  const int current = cardList->indexOfTopLevelItem(cardList->currentItem());
  cardList->clear();
  ChartData data;
  for (const CardVerdict& v : review_.cards) {
    const QString sentence = RowSentence(v);
    auto* item = new QTreeWidgetItem(cardList);
    item->setText(kRound, QString::number(v.roundNumber));
    item->setText(kDeal, QString::number(v.deal));
    item->setText(kPlayed, CardWords(s_, v.played));
    item->setText(kBest, CardWords(s_, v.best));
    item->setText(kCost, Points(v.pointsLost));
    item->setText(kMatch, Percent(v.matchChanceLost) + QLatin1Char('%'));
    item->setText(kGrade, Text(GradeText(v.grade)));
    // A screen reader reads the row as one sentence.
    for (int c = 0; c < kColumns; ++c) item->setData(c, Qt::AccessibleTextRole, sentence);
    item->setToolTip(kPlayed, sentence);
    data.chances.push_back(v.chanceBefore);
    data.costly.push_back(v.grade == Grade::Mistake || v.grade == Grade::Blunder);
  }
  for (int c = 0; c < kColumns - 1; ++c) cardList->resizeColumnToContents(c);

  QStringList rounds;
  for (const RoundMark& r : review_.rounds) {
    if (r.firstCard < static_cast<int>(review_.cards.size()))
      data.rounds.push_back({r.firstCard, r.roundNumber});
    rounds << Text(ReviewText::RoundWords)
                  .arg(r.roundNumber)
                  .arg(Percent(r.chanceAtStart), Percent(r.chanceAtEnd));
  }
  chart->SetData(std::move(data));
  const QString words = rounds.isEmpty()
                            ? QString()
                            : Text(ReviewText::ChartWords).arg(rounds.join(QStringLiteral("; ")));
  chartWords->setText(words);
  chart->setAccessibleDescription(words);

  if (QTreeWidgetItem* item = cardList->topLevelItem(std::max(current, 0))) {
    cardList->setCurrentItem(item);
  }
  RowChosen();
}

void ReviewWindow::RowChosen() {
  const int row = cardList->indexOfTopLevelItem(cardList->currentItem());
  chart->SetSelected(row);
  if (row < 0 || row >= static_cast<int>(review_.cards.size())) {
    position->Show(std::nullopt, kNoCard, kNoCard);
    return;
  }
  const CardVerdict& v = review_.cards[static_cast<std::size_t>(row)];
  if (v.entry < 0 || v.entry >= static_cast<int>(story_.entries.size())) {
    position->Show(std::nullopt, kNoCard, kNoCard);
    return;
  }
  position->Show(story_.entries[static_cast<std::size_t>(v.entry)].seen, v.played, v.best);
}

void ReviewWindow::closeEvent(QCloseEvent* event) {
  // A review nobody watches stops.
  run_->Cancel();
  QWidget::closeEvent(event);
}

}  // namespace quonder
