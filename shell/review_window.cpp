/*
 * Shows a match review as it is computed and afterwards: a summary, a chart, a row for each judged
 * card, the position behind the chosen card, and the whole as text. Review resets everything and
 * starts the run; CardArrived then appends verdicts to review_ one by one, and Finished replaces
 * review_ with the full result and redraws. Row i of the list stands for review_.cards[i], and
 * story_ must be the story those verdicts came from, since they index into it. Every choice of a
 * card, by row, chart, button or key, ends in ChooseCard, which keeps list, chart and position in
 * step.
 */
#include "shell/review_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "records/io/atomic_file.h"
#include "resources/string_table.h"
#include "shell/game_file_dialog.h"
#include "shell/review_chart.h"
#include "shell/review_position.h"
#include "shell/review_run.h"
#include "table/spoken_words.h"

namespace quonder {
namespace {

// The order here must match the header labels set in Retranslate. kGrade has to stay the last real
// column, because the width loop stops before it and the header stretches the last section.
// kColumns is the count.
enum Column { kRound, kDeal, kPlayed, kBest, kCost, kMatch, kGrade, kColumns };
enum ChoiceColumn { kChoiceCard, kChoiceMargin, kChoiceChance, kChoiceColumns };

// Rounds halves away from zero, so 0.625 gives 63. The percent sign is left to the caller, as the
// sentences get the bare number and the cells add the sign themselves.
QString Percent(double chance) { return QString::number(std::lround(chance * 100)); }
// A change of chance in percentage points, with its sign.
QString SignedPercent(double change) {
  // The sign is decided after rounding, so a change of 0.004 becomes 0 points and reads "0"
  // without a plus, while -0.03 reads "-3" with the minus that the number brings along.
  const long points = std::lround(change * 100);
  return points > 0 ? QStringLiteral("+%1").arg(points) : QString::number(points);
}

// Yardsticks for the summary: points given up per card by the standard
// computer and by the strong player in the player's seat, matches to 101
// against the standard computer, as measured in docs/review.md.
constexpr double kStandardLossPerCard = 0.324;
constexpr double kStrongLossPerCard = 0.028;

// What a dash in a cell says: nothing to tell there.
QString Nothing() { return QString(QChar(0x2013)); }

ReviewText GradeText(Grade grade) {
  switch (grade) {
    case Grade::Good: return ReviewText::Good;
    case Grade::Inaccurate: return ReviewText::Inaccurate;
    case Grade::Mistake: return ReviewText::Mistake;
    case Grade::Blunder: return ReviewText::Blunder;
  }
  // Reached just by a value outside the four grades. The switch has no default, so a compiler can
  // warn when a new grade is added without its text.
  return ReviewText::Good;
}

// The cards N and P step to, and the list's filter keeps: inaccurate or
// worse, where the card could still change the match.
bool Costly(const CardVerdict& v) { return !v.decided && v.grade != Grade::Good; }
// The red marks of the chart: mistakes and blunders.
bool MarkedCostly(const CardVerdict& v) {
  return !v.decided && (v.grade == Grade::Mistake || v.grade == Grade::Blunder);
}

}  // namespace

// The state is kept by reference and read at each text lookup, so it must outlive the window.
// Qt::Window makes this a window of its own even though it has a parent, which still owns it.
ReviewWindow::ReviewWindow(const GameState& state, CardLibrary& cards, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(state), run_(new ReviewRun(this)) {
  setObjectName(QStringLiteral("reviewWindow"));
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from guessing that a text holding angle brackets is markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
  };
  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };

  summary = label("summary");
  // Focused as the review is shown, so a screen reader reads it first.
  summary->setFocusPolicy(Qt::StrongFocus);
  summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  chartMeaning = label("chartMeaning");
  chart = new ReviewChart(this);
  chartWords = label("chartWords");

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
  choiceList = new QTreeWidget(this);
  choiceList->setObjectName(QStringLiteral("choiceList"));
  choiceList->setColumnCount(kChoiceColumns);
  choiceList->setRootIsDecorated(false);
  choiceList->setUniformRowHeights(true);
  choiceList->setAllColumnsShowFocus(true);
  // These rows are for reading, so none can be selected. The list is reached with Tab, and a click
  // on it leaves the focus where it was.
  choiceList->setSelectionMode(QAbstractItemView::NoSelection);
  choiceList->setFocusPolicy(Qt::TabFocus);
  choiceList->header()->setStretchLastSection(false);
  choiceList->header()->setSectionResizeMode(kChoiceCard, QHeaderView::Stretch);
  choiceList->header()->setSectionResizeMode(kChoiceMargin, QHeaderView::ResizeToContents);
  choiceList->header()->setSectionResizeMode(kChoiceChance, QHeaderView::ResizeToContents);
  choiceList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The header and the four cards of a hand, without a scroll bar.
  const int rowHeight = choiceList->fontMetrics().height() + 6;
  // The header and four cards take five rows and the sixth is room to spare. With a font height of
  // 16 a row counts as 22, so the list is 132 high plus its frame above and below.
  choiceList->setFixedHeight(6 * rowHeight + 2 * choiceList->frameWidth());

  previousCostlyButton = button("previousCostlyButton");
  nextCostlyButton = button("nextCostlyButton");
  costlyOnly = new QCheckBox(this);
  costlyOnly->setObjectName(QStringLiteral("costlyOnly"));
  copyButton = button("copyButton");
  saveButton = button("saveButton");

  progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("progress"));
  progress->setTextVisible(true);
  cancelButton = button("cancelButton");
  status = label("status");
  closeButton = button("closeButton");

  auto* positionSide = new QVBoxLayout;
  positionSide->addWidget(position);
  positionSide->addWidget(choiceList);
  positionSide->addStretch();
  auto* listAndPosition = new QHBoxLayout;
  listAndPosition->addWidget(cardList, 1);
  listAndPosition->addLayout(positionSide);
  auto* tools = new QHBoxLayout;
  tools->addWidget(previousCostlyButton);
  tools->addWidget(nextCostlyButton);
  tools->addWidget(costlyOnly);
  tools->addStretch();
  tools->addWidget(copyButton);
  tools->addWidget(saveButton);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(progress, 1);
  bottom->addWidget(cancelButton);
  bottom->addWidget(status, 1);
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(chartMeaning);
  layout->addWidget(chart, 2);
  layout->addWidget(chartWords);
  layout->addLayout(listAndPosition, 3);
  layout->addLayout(tools);
  layout->addLayout(bottom);

  // Each call puts its second widget right after its first, so the pairs must form one chain in
  // this order. A new control has to be linked in between its neighbours here, or Tab visits it
  // out of place.
  setTabOrder(summary, chart);
  setTabOrder(chart, cardList);
  setTabOrder(cardList, position);
  setTabOrder(position, choiceList);
  setTabOrder(choiceList, previousCostlyButton);
  setTabOrder(previousCostlyButton, nextCostlyButton);
  setTabOrder(nextCostlyButton, costlyOnly);
  setTabOrder(costlyOnly, copyButton);
  setTabOrder(copyButton, saveButton);
  setTabOrder(saveButton, cancelButton);
  setTabOrder(cancelButton, closeButton);

  connect(run_, &ReviewRun::progressed, this, &ReviewWindow::Progressed);
  connect(run_, &ReviewRun::cardReviewed, this, &ReviewWindow::CardArrived);
  connect(run_, &ReviewRun::finished, this, &ReviewWindow::Finished);
  // The button talks to the run alone. The bar and the button stay on screen until Finished hides
  // them.
  connect(cancelButton, &QPushButton::clicked, run_, &ReviewRun::Cancel);
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  // The list and the chart both lead to ChooseCard, which sets the list's current row in turn. It
  // blocks the list's signals while doing so, and that keeps this connection from going round in a
  // circle.
  connect(cardList, &QTreeWidget::currentItemChanged, this, &ReviewWindow::RowChosen);
  connect(chart, &ReviewChart::pointChosen, this, &ReviewWindow::ChooseCard);
  connect(previousCostlyButton, &QPushButton::clicked, this, [this] { StepCostly(-1); });
  connect(nextCostlyButton, &QPushButton::clicked, this, [this] { StepCostly(+1); });
  connect(costlyOnly, &QCheckBox::toggled, this, &ReviewWindow::ApplyFilter);
  connect(copyButton, &QPushButton::clicked, this, &ReviewWindow::CopyReport);
  connect(saveButton, &QPushButton::clicked, this, &ReviewWindow::SaveReport);
  // Every window closes with Escape.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(new QShortcut(QKeySequence(Qt::Key_N), this), &QShortcut::activated, this,
          [this] { StepCostly(+1); });
  connect(new QShortcut(QKeySequence(Qt::Key_P), this), &QShortcut::activated, this,
          [this] { StepCostly(-1); });

  ChooseTextFile = [this]() -> std::optional<QString> {
    // The dialog is made at the first save and kept for later ones. Its filter is set again each
    // time below, since the language may have changed in between.
    if (!textDialog_) {
      textDialog_ = std::make_unique<GameFileDialog>(this, Text(ReviewText::TextFilter),
                                                     QStringLiteral("reviewFileDialog"));
    }
    textDialog_->SetFilter(Text(ReviewText::TextFilter));
    return textDialog_->Choose(true);
  };

  // Sets texts on nearly all the controls and measures the list's font, so it must come after they
  // have been made.
  Retranslate();
  resize(920, 760);
}

// Defined here and not in the header, because the unique_ptr needs the full GameFileDialog type to
// delete it and the header just declares the name.
ReviewWindow::~ReviewWindow() = default;

QString ReviewWindow::Text(ReviewText text) const {
  return QString::fromUtf8(ReviewTextFor(s_.stringBase, text));
}

// The test for zero works on the rounded scale. To one place, -0.04 gives 0.4, below a half, and
// becomes "0.0"; -0.06 gives 0.6 and stays "-0.1".
QString ReviewWindow::Decimal(double value, int places) const {
  // A value that rounds to nothing reads 0, never -0.
  if (std::abs(value) * std::pow(10.0, places) < 0.5) value = 0;
  QString text = QString::number(value, 'f', places);
  // Serbian writes a decimal comma.
  if (s_.stringBase == kSerbianBase) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

QString ReviewWindow::SignedDecimal(double value) const {
  const QString text = Decimal(value, 1);
  // The plus depends on the value rounded to the same one place as the text, so the two cannot
  // disagree: 0.04 rounds to 0 tenths and reads "0.0", while 2.0 is 20 tenths and reads "+2.0". A
  // minus comes with the text from Decimal.
  return std::lround(value * 10) > 0 ? QLatin1Char('+') + text : text;
}

bool ReviewWindow::reviewing() const { return run_->running(); }

// Safe to call at any moment, before, during or after a review. Texts built from verdicts are not
// stored apart from the widgets, so the language change reaches them through ShowReview at the
// end, which fills every row anew.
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
  // Widths fixed from the texts a column can hold, so rows coming in never
  // make the columns jump.
  const QFontMetrics metrics = cardList->fontMetrics();
  int cardWidth = 0;
  // All card names are measured, not just those in the list, because later rows may bring any of
  // them. The result depends on the language, which is why the widths are worked out here.
  for (CardNumber c = 0; c < kDeckSize; ++c)
    cardWidth = std::max(cardWidth, metrics.horizontalAdvance(CardWords(s_, c)));
  const int equalWidth = metrics.horizontalAdvance(Text(ReviewText::EqualCell));
  const int pad = 3 * metrics.horizontalAdvance(QLatin1Char('M'));
  // The grade column is left out, as it takes whatever width remains.
  for (int c = 0; c < kGrade; ++c) {
    int width = metrics.horizontalAdvance(cardList->headerItem()->text(c));
    if (c == kPlayed || c == kBest) width = std::max({width, cardWidth, equalWidth});
    // "100%" is the widest share a match cell can need, and it serves as the least width for the
    // cost column too.
    if (c == kCost || c == kMatch) width = std::max(width, metrics.horizontalAdvance(QStringLiteral("100%")));
    cardList->header()->resizeSection(c, width + pad);
  }
  choiceList->setAccessibleName(Text(ReviewText::ChoiceListName));
  choiceList->setHeaderLabels({Text(ReviewText::ColumnCard), Text(ReviewText::ColumnMargin),
                               Text(ReviewText::ColumnChance)});
  choiceList->headerItem()->setToolTip(kChoiceMargin, Text(ReviewText::MarginTip));
  choiceList->headerItem()->setToolTip(kChoiceChance, Text(ReviewText::ChanceTip));
  position->setAccessibleName(Text(ReviewText::PositionName));
  previousCostlyButton->setText(Text(ReviewText::PreviousCostly));
  nextCostlyButton->setText(Text(ReviewText::NextCostly));
  costlyOnly->setText(Text(ReviewText::CostlyOnly));
  copyButton->setText(Text(ReviewText::CopyButton));
  saveButton->setText(Text(ReviewText::SaveButton));
  cancelButton->setText(Text(ReviewText::CancelButton));
  closeButton->setText(Text(ReviewText::CloseButton));
  if (reviewing()) {
    progress->setFormat(Text(ReviewText::Reviewing).arg(progress->value()).arg(total_));
  }
  // With no review begun there is nothing to rebuild, and the summary is left alone.
  if (shown_ || reviewing()) ShowReview();
}

// The old verdicts, rows and choice must all be gone before the run starts, because CardArrived
// takes a card's index from the size of review_.cards while its row goes to the end of the list. A
// leftover in either would put them out of step.
void ReviewWindow::Review(const MatchStory& story, const ReviewOptions& options) {
  story_ = story;
  review_ = MatchReview{};
  shown_ = false;
  cancelled_ = false;
  // With no card chosen, the first verdict to arrive is shown at once.
  chosen_ = -1;
  cardList->clear();
  choiceList->clear();
  chart->SetData({});
  chart->SetSelected(-1);
  chartWords->clear();
  status->clear();
  position->Show(std::nullopt, kNoCard, kNoCard);
  total_ = PlayerCardCount(story_);
  // A range from 0 to 0 would turn the bar into a busy indicator, so a story without player cards
  // gets a range of 0 to 1 and the bar stands at 0.
  progress->setRange(0, std::max(total_, 1));
  progress->setValue(0);
  progress->setFormat(Text(ReviewText::Reviewing).arg(0).arg(total_));
  progress->setVisible(true);
  cancelButton->setVisible(true);
  cancelButton->setEnabled(true);
  summary->setText(progress->format());
  chartMeaning->setText(MeaningText());
  run_->Start(story_, options);
}

void ReviewWindow::Progressed(int done, int total) {
  total_ = total;
  progress->setRange(0, std::max(total, 1));
  progress->setValue(done);
  progress->setFormat(Text(ReviewText::Reviewing).arg(done).arg(total));
  // The summary counts with the bar until the review is shown.
  summary->setText(progress->format());
}

// The verdict is stored first because FillRow and ShowChart read it back from review_. The new
// item is appended at the end of the list, so with 7 cards already there the eighth has index 7 in
// both.
void ReviewWindow::CardArrived(const CardVerdict& verdict) {
  review_.cards.push_back(verdict);
  const int card = static_cast<int>(review_.cards.size()) - 1;
  FillRow(new QTreeWidgetItem(cardList), card);
  ShowChart();
  // The first card is shown as it comes; a card chosen since stays chosen.
  if (chosen_ < 0) ChooseCard(card);
}

// The flags are set before ShowReview, which uses them to choose between progress text and
// summary, and between provisional rounds and the final ones. The signal goes out last, so a
// listener finds the window fully updated. Focus moves to the summary only if the window is active
// or not yet visible, so a player busy in the game window is not interrupted.
void ReviewWindow::Finished(const MatchReview& review) {
  review_ = review;
  shown_ = true;
  cancelled_ = !review.complete;
  progress->setVisible(false);
  cancelButton->setVisible(false);
  ShowReview();
  // The summary is what a screen reader reads first.
  if (isActiveWindow() || !isVisible()) summary->setFocus();
  emit reviewShown();
}

QString ReviewWindow::ChoicesSentence(const CardVerdict& v) const {
  QStringList choices;
  for (const CardChoice& c : v.choices) {
    QString card = CardWords(s_, c.card);
    // Both marks can apply. When the card played is also the best one, the best wording is wrapped
    // inside the wording for the player's own card.
    if (c.card == v.best) card = Text(ReviewText::ChoiceBest).arg(card);
    if (c.card == v.played) card = Text(ReviewText::ChoiceYours).arg(card);
    choices << Text(ReviewText::ChoiceWords).arg(card, SignedDecimal(c.points), Percent(c.chance));
  }
  if (choices.isEmpty()) return QString();
  return Text(ReviewText::ChoicesWords).arg(choices.join(QStringLiteral("; ")));
}

QString ReviewWindow::RowSentence(const CardVerdict& v) const {
  const QString grade = Text(GradeText(v.grade));
  QString sentence;
  // Decided comes first: such a card gets no grade or cost in its sentence, whatever the verdict's
  // other fields hold.
  if (v.decided) {
    // Each number fills the lowest marker left, and the strings go in together in one call. That
    // way a percent sign inside one of them is not taken for a marker by a later arg. The other
    // branches do the same.
    sentence = Text(ReviewText::RowDecided)
                   .arg(v.roundNumber)
                   .arg(v.deal)
                   .arg(CardWords(s_, v.played), Percent(v.chanceBefore));
  } else if (v.best == v.played || !IsCard(v.best)) {
    // Also covers a verdict that names no best card, so the sentences below can rely on having two
    // different cards to compare.
    sentence = Text(ReviewText::RowSame)
                   .arg(v.roundNumber)
                   .arg(v.deal)
                   .arg(CardWords(s_, v.played), grade, Percent(v.chanceBefore));
  } else if (v.equalToBest) {
    sentence = Text(ReviewText::RowEqual)
                   .arg(v.roundNumber)
                   .arg(v.deal)
                   .arg(CardWords(s_, v.played), CardWords(s_, v.best), grade,
                        Percent(v.chanceBefore));
  } else {
    // The one case that tells a cost. With pointsLost 1.5 and matchChanceLost 0.04 the sentence
    // gets "1.5" and "4".
    sentence = Text(ReviewText::RowOther)
                   .arg(v.roundNumber)
                   .arg(v.deal)
                   .arg(CardWords(s_, v.played), CardWords(s_, v.best), grade,
                        Decimal(v.pointsLost, 1), Percent(v.matchChanceLost),
                        Percent(v.chanceBefore));
  }
  const QString choices = ChoicesSentence(v);
  return choices.isEmpty() ? sentence : sentence + QLatin1Char(' ') + choices;
}

// The verdict's entry is an index into story_.entries. Out of range on either side yields nullopt,
// and the callers then do without a position instead of reading past the list.
std::optional<SeatView> ReviewWindow::SeenBefore(const CardVerdict& v) const {
  if (v.entry < 0 || v.entry >= static_cast<int>(story_.entries.size())) return std::nullopt;
  return story_.entries[static_cast<std::size_t>(v.entry)].seen;
}

QString ReviewWindow::RowPositionWords(const CardVerdict& v) const {
  const std::optional<SeatView> seen = SeenBefore(v);
  if (!seen) return QString();
  return PositionWords(s_, *seen, FactsOf(*seen, story_.againstStandard));
}

QString ReviewWindow::MeaningText() const {
  return Text(ReviewText::ChartMeaning)
      .arg(Text(story_.againstStandard ? ReviewText::OpponentStandard
                                       : ReviewText::OpponentStrong));
}

QString ReviewWindow::SummaryText() const {
  QStringList parts;
  if (!story_.fromStart) parts << Text(ReviewText::FromLoadPoint);
  // Without cards there are no averages or chances to tell, so the text ends here with the reason
  // why it is empty.
  if (review_.cards.empty()) {
    parts << Text(cancelled_ ? ReviewText::Cancelled : ReviewText::NothingYet);
    return parts.join(QLatin1Char(' '));
  }
  // A review cancelled after some cards still gives its figures, with this notice ahead of them.
  if (cancelled_) parts << Text(ReviewText::Cancelled);
  const auto& counts = review_.gradeCounts;
  parts << Text(ReviewText::Summary)
               .arg(CardCount(s_, static_cast<int>(review_.cards.size())))
               .arg(Decimal(review_.pointsLostPerCard, 2))
               .arg(counts[0])
               .arg(counts[1])
               .arg(counts[2])
               .arg(counts[3]);
  if (review_.decidedCount > 0)
    parts << Text(ReviewText::DecidedCount).arg(CardCount(s_, review_.decidedCount));
  parts << Text(ReviewText::MatchChance)
               .arg(Text(story_.againstStandard ? ReviewText::OpponentStandard
                                                : ReviewText::OpponentStrong),
                    Percent(review_.chanceAtStart), Percent(review_.chanceAtEnd),
                    SignedPercent(review_.luck), SignedPercent(review_.skill));
  // To two places the yardsticks read 0.32 and 0.03, in the same form as the player's own loss per
  // card above.
  parts << Text(ReviewText::Yardsticks)
               .arg(Decimal(kStandardLossPerCard, 2), Decimal(kStrongLossPerCard, 2));
  return parts.join(QLatin1Char(' '));
}

// CardArrived adds verdicts but no rounds, so this stays empty until Finished brings them. A round
// still under way has no closing chance to report, hence its own wording with one value fewer.
QString ReviewWindow::RoundsText() const {
  QStringList rounds;
  for (const RoundMark& r : review_.rounds) {
    if (r.finished) {
      rounds << Text(ReviewText::RoundFinished)
                    .arg(r.roundNumber)
                    .arg(Percent(r.chanceAtStart), Percent(r.chanceAtEnd), SignedPercent(r.luck),
                         SignedPercent(r.skill));
    } else {
      rounds << Text(ReviewText::RoundUnderWay)
                    .arg(r.roundNumber)
                    .arg(Percent(r.chanceAtStart), SignedPercent(r.luck), SignedPercent(r.skill));
    }
  }
  if (rounds.isEmpty()) return QString();
  return Text(ReviewText::ChartWords).arg(rounds.join(QStringLiteral("; ")));
}

void ReviewWindow::FillRow(QTreeWidgetItem* item, int card) const {
  const CardVerdict& v = review_.cards[static_cast<std::size_t>(card)];
  const QString sentence = RowSentence(v);
  // The card's index travels with the row. RowChosen, ApplyFilter and ReportText read it from this
  // column and role to find the verdict again.
  item->setData(kRound, Qt::UserRole, card);
  item->setText(kRound, QString::number(v.roundNumber));
  item->setText(kDeal, QString::number(v.deal));
  item->setText(kPlayed, CardWords(s_, v.played));
  // Only a different card of equal worth gets the "equal" text. If the player chose the best card
  // itself, the cell names that card.
  const bool equal = v.equalToBest && v.best != v.played;
  item->setText(kBest, equal ? Text(ReviewText::EqualCell) : CardWords(s_, v.best));
  item->setText(kCost, v.decided ? Nothing() : Decimal(v.pointsLost, 1));
  item->setText(kMatch, v.decided ? Nothing() : Percent(v.matchChanceLost) + QLatin1Char('%'));
  item->setText(kGrade, Text(v.decided ? ReviewText::NoEffect : GradeText(v.grade)));
  // A screen reader reads the row as one sentence, and the position behind
  // it as its description.
  const QString positionWords = RowPositionWords(v);
  // Set on every column, because a screen reader may ask for whichever cell has the focus.
  for (int c = 0; c < kColumns; ++c) {
    item->setData(c, Qt::AccessibleTextRole, sentence);
    item->setData(c, Qt::AccessibleDescriptionRole, positionWords);
  }
  item->setToolTip(kPlayed, sentence);
  // Hiding works only on an item that is already in a tree, so callers create the item with
  // cardList as its parent before filling it. Rows that arrive while the filter is on are hidden
  // at once.
  item->setHidden(costlyOnly->isChecked() && !Costly(v));
}

void ReviewWindow::ShowChart() {
  ChartData data;
  // No round has this number, so the first card always opens one. Cards of rounds 1, 1, 2 give
  // marks at cards 0 and 2.
  int lastRound = -1;
  for (std::size_t i = 0; i < review_.cards.size(); ++i) {
    const CardVerdict& v = review_.cards[i];
    data.chances.push_back(v.chanceBefore);
    data.costly.push_back(MarkedCostly(v));
    // While the review runs, the rounds as the cards tell them.
    if (!shown_ && v.roundNumber != lastRound)
      data.rounds.push_back({static_cast<int>(i), v.roundNumber});
    lastRound = v.roundNumber;
  }
  if (shown_) {
    // Once the review is shown, its own round marks are used. One whose first card was not judged,
    // as after a cancel, has no point to stand on and is left out.
    for (const RoundMark& r : review_.rounds) {
      if (r.firstCard < static_cast<int>(review_.cards.size()))
        data.rounds.push_back({r.firstCard, r.roundNumber});
    }
  }
  chart->SetData(std::move(data));
  chart->SetSelected(chosen_);
}

void ReviewWindow::ShowReview() {
  // Before the end the averages in review_ are not filled in, so the progress text stands in for
  // the summary.
  const QString summaryText = shown_ ? SummaryText() : progress->format();
  summary->setText(summaryText);
  summary->setAccessibleName(summaryText);
  setAccessibleDescription(summaryText);
  chartMeaning->setText(MeaningText());

  // The rows in place, so the row chosen stays chosen.
  const int n = static_cast<int>(review_.cards.size());
  {
    // Removing the current row would make the list announce another one, and RowChosen would then
    // change chosen_ in the middle of the rebuild.
    const QSignalBlocker quiet(cardList);
    // Taking an item out hands it to the caller, hence the delete. Trimming from the end leaves
    // the indexes of the remaining rows as they were.
    while (cardList->topLevelItemCount() > n)
      delete cardList->takeTopLevelItem(cardList->topLevelItemCount() - 1);
    for (int i = 0; i < n; ++i) {
      QTreeWidgetItem* item = cardList->topLevelItem(i);
      FillRow(item ? item : new QTreeWidgetItem(cardList), i);
    }
  }
  ShowChart();
  const QString words = RoundsText();
  chartWords->setText(words);
  chart->setAccessibleDescription(words.isEmpty() ? MeaningText()
                                                  : MeaningText() + QLatin1Char(' ') + words);
  // A choice still in range is kept. If 12 was chosen and 10 cards remain, card 0 is shown; with
  // no cards the choice is -1. The call is made even for an unchanged card, since its texts may
  // need the new language.
  ChooseCard(chosen_ >= 0 && chosen_ < n ? chosen_ : (n > 0 ? 0 : -1));
}

// Accepts any number: one outside the cards means none, and clears the drawing and the choices. It
// may be called again for the same card to refresh what is shown.
void ReviewWindow::ChooseCard(int card) {
  const int n = static_cast<int>(review_.cards.size());
  chosen_ = card >= 0 && card < n ? card : -1;
  chart->SetSelected(chosen_);
  QTreeWidgetItem* item = chosen_ >= 0 ? cardList->topLevelItem(chosen_) : nullptr;
  // A row hidden by the filter is not made current. The list then shows no selection while the
  // chart and the drawing still show the card.
  if (item && item->isHidden()) item = nullptr;
  // A list that already stands right is left alone, so it does not scroll under the player's hand.
  if (cardList->currentItem() != item || (item && !item->isSelected())) {
    const QSignalBlocker quiet(cardList);
    if (item) {
      cardList->setCurrentItem(item);
      cardList->scrollToItem(item);
    } else {
      cardList->setCurrentItem(nullptr);
      cardList->clearSelection();
    }
  }
  choiceList->clear();
  if (chosen_ < 0) {
    position->Show(std::nullopt, kNoCard, kNoCard);
    return;
  }
  const CardVerdict& v = review_.cards[static_cast<std::size_t>(chosen_)];
  const std::optional<SeatView> seen = SeenBefore(v);
  // Without a recorded view the drawing gets no position and default facts, but the choices below
  // are still listed.
  position->Show(seen, v.played, v.best,
                 seen ? FactsOf(*seen, story_.againstStandard) : PositionFacts{});
  for (const CardChoice& c : v.choices) {
    auto* row = new QTreeWidgetItem(choiceList);
    QString card = CardWords(s_, c.card);
    if (c.card == v.best) card = Text(ReviewText::ChoiceBest).arg(card);
    if (c.card == v.played) card = Text(ReviewText::ChoiceYours).arg(card);
    const QString points = SignedDecimal(c.points);
    row->setText(kChoiceCard, card);
    row->setText(kChoiceMargin, points);
    row->setText(kChoiceChance, Percent(c.chance) + QLatin1Char('%'));
    row->setTextAlignment(kChoiceMargin, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(kChoiceChance, Qt::AlignRight | Qt::AlignVCenter);
    const QString words = Text(ReviewText::ChoiceWords).arg(card, points, Percent(c.chance));
    for (int col = 0; col < kChoiceColumns; ++col) row->setData(col, Qt::AccessibleTextRole, words);
    if (c.card == v.played) {
      QFont bold = row->font(kChoiceCard);
      bold.setBold(true);
      for (int col = 0; col < kChoiceColumns; ++col) row->setFont(col, bold);
    }
  }
}

void ReviewWindow::RowChosen() {
  QTreeWidgetItem* item = cardList->currentItem();
  // Clearing the list leaves no current row. The choice is not touched then, as whoever cleared
  // the list sets it.
  if (!item) return;
  ChooseCard(item->data(kRound, Qt::UserRole).toInt());
}

void ReviewWindow::StepCostly(int direction) {
  const int n = static_cast<int>(review_.cards.size());
  int from = chosen_;
  // With nothing chosen the search starts just outside the list: -1 makes the first card looked at
  // 0 going forward, and n makes it n - 1 going back.
  if (from < 0) from = direction > 0 ? -1 : n;
  // Does not wrap round. The search runs over the verdicts with the same test as the filter, so
  // the card it finds has a visible row whether or not the filter is on.
  for (int i = from + direction; i >= 0 && i < n; i += direction) {
    if (Costly(review_.cards[static_cast<std::size_t>(i)])) {
      SayStatus(QString());
      ChooseCard(i);
      return;
    }
  }
  // The chosen card stays as it was; the earlier message is cleared as soon as a step succeeds.
  SayStatus(Text(ReviewText::NoMoreCostly));
}

void ReviewWindow::ApplyFilter() {
  const bool only = costlyOnly->isChecked();
  {
    // Hiding the current row can make the list choose another one, which must not reach ChooseCard
    // as if the player had picked it.
    const QSignalBlocker quiet(cardList);
    for (int i = 0; i < cardList->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = cardList->topLevelItem(i);
      const int card = item->data(kRound, Qt::UserRole).toInt();
      item->setHidden(only && card >= 0 && card < static_cast<int>(review_.cards.size()) &&
                      !Costly(review_.cards[static_cast<std::size_t>(card)]));
    }
  }
  // The chart keeps every card: the card chosen stays chosen there even
  // when the list hides its row.
  ChooseCard(chosen_);
}

void ReviewWindow::SayStatus(const QString& text) {
  status->setText(text);
  status->setAccessibleName(text);
}

QString ReviewWindow::ReportText() const {
  QStringList lines;
  lines << Text(ReviewText::WindowTitle) << QString();
  lines << (shown_ ? SummaryText() : progress->format());
  lines << MeaningText();
  const QString rounds = RoundsText();
  if (!rounds.isEmpty()) lines << rounds;
  lines << QString();
  for (int i = 0; i < cardList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = cardList->topLevelItem(i);
    // The report follows the filter: with costlyOnly ticked it holds just the costly cards, while
    // the summary and the rounds still speak of the whole review.
    if (item->isHidden()) continue;
    const int card = item->data(kRound, Qt::UserRole).toInt();
    if (card < 0 || card >= static_cast<int>(review_.cards.size())) continue;
    const CardVerdict& v = review_.cards[static_cast<std::size_t>(card)];
    lines << RowSentence(v);
    const QString positionWords = RowPositionWords(v);
    if (!positionWords.isEmpty()) lines << QStringLiteral("    ") + positionWords;
    lines << QString();
  }
  return lines.join(QLatin1Char('\n'));
}

void ReviewWindow::CopyReport() {
  QApplication::clipboard()->setText(ReportText());
  SayStatus(Text(ReviewText::Copied));
}

void ReviewWindow::SaveReport() {
  const std::optional<QString> path = ChooseTextFile ? ChooseTextFile() : std::nullopt;
  // Cancelling leaves the status line as it was.
  if (!path || path->isEmpty()) return;
  // Built after the dialog has closed, so cards that arrived while it was open are in the file.
  const QByteArray bytes = ReportText().toUtf8();
  const WriteOutcome outcome = WriteFileAtomically(QFile::encodeName(*path).toStdString(),
                                                   bytes.constData(),
                                                   static_cast<std::size_t>(bytes.size()),
                                                   OldTail::Drop);
  const QString shownPath = QDir::toNativeSeparators(*path);
  if (outcome.ok()) {
    SayStatus(Text(ReviewText::Saved).arg(shownPath));
    return;
  }
  // When the outcome carries no error number, EIO is used so that the message still names a reason
  // and not "success".
  const QString reason = QString::fromLocal8Bit(std::strerror(outcome.error ? outcome.error : EIO));
  const QString said = Text(ReviewText::SaveFailed).arg(shownPath, reason);
  // The status is set before the box opens, because exec returns only once the box is dismissed.
  SayStatus(said);
  // Said aloud too: a message box is what a screen reader reads.
  QMessageBox box(QMessageBox::Warning, Text(ReviewText::WindowTitle), said, QMessageBox::Ok, this);
  // The path is the player's own and may hold characters that would read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The close button and Escape both come through here by way of close. Verdicts already received
// stay in review_.
void ReviewWindow::closeEvent(QCloseEvent* event) {
  // A review nobody watches stops.
  run_->Cancel();
  QWidget::closeEvent(event);
}

}  // namespace quonder
