/*
 * Shows a player's counts against one opponent at a time in a table of rows per count and columns
 * per target, and can reset them. The constructor builds the widgets, then FillSelector settles
 * which opponent is shown, Fill writes the cells and Fit sizes the table. Choosing an opponent or
 * completing a reset runs that same chain again through ShowOpponent. The window works on its own
 * copy of the record, and a reset changes that copy after the saver has accepted the empty one. A
 * record that could not be read gives blank cells, a notice and a disabled reset.
 */
#include "records/windows/record_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "records/windows/readable_table.h"
#include "resources/pictures.h"
#include "table/fonts.h"

namespace quonder {
namespace {

// Used for the rows, the heading and the height worked out in Fit, which must agree or the table
// would be cut off, as it has no scroll bars.
constexpr int kRowHeight = 24;
constexpr int kMinNumberColumn = 52;
// The order here is the order of the cells array in Fill; a caption moved alone would label the
// wrong count.
constexpr RecordText kRowCaptions[] = {
    RecordText::Finished,      RecordText::Won,           RecordText::Lost,
    RecordText::WinRate,       RecordText::CurrentStreak, RecordText::LongestWinning,
    RecordText::LongestLosing, RecordText::GivenUp,
};
constexpr int kCountRows = static_cast<int>(std::size(kRowCaptions));

}  // namespace

// A record passed directly counts as readable, so the file name for the notice can stay empty.
RecordWindow::RecordWindow(const PlayerRecord& record, int stringBase, Saver save,
                           QWidget* parent)
    : RecordWindow(std::optional<PlayerRecord>(record), QString(), stringBase, std::move(save),
                   parent) {}

// A nullopt record means the file could not be read. It is replaced by an empty record so that the
// rest of the code has something to work on, and readable_ remembers the difference.
RecordWindow::RecordWindow(const std::optional<PlayerRecord>& record, const QString& fileName,
                           int stringBase, Saver save, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      record_(record.value_or(PlayerRecord{})),
      readable_(record.has_value()),
      stringBase_(stringBase),
      save_(std::move(save)),
      shown_(kStandardOpponent) {
  setModal(true);
  setFont(TahomaFont(8.25));
  setWindowIcon(ProgramIcon());
  setWindowTitle(Text(RecordText::Title));

  title = new QLabel(Text(RecordText::Title), this);
  title->setObjectName(QStringLiteral("title"));
  QFont titleFont = TahomaFont(12, true);
  titleFont.setItalic(true);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  title->setTextFormat(Qt::PlainText);

  unreadableNotice = new QLabel(this);
  unreadableNotice->setObjectName(QStringLiteral("unreadableNotice"));
  // The notice contains a file name, which as plain text cannot be taken for markup.
  unreadableNotice->setTextFormat(Qt::PlainText);
  unreadableNotice->setWordWrap(true);
  unreadableNotice->setVisible(!readable_);
  // Read with the window's name as it opens, where the label alone may not
  // be: what the window holds, or that the record could not be read.
  setAccessibleDescription(ReadableTextFor(stringBase_, ReadableText::RecordContents));
  if (!readable_) {
    const QString notice = Text(RecordText::RecordUnreadable).arg(fileName);
    unreadableNotice->setText(notice);
    setAccessibleDescription(notice);
  }

  opponentCaption = new QLabel(Text(RecordText::Opponent), this);
  opponentCaption->setObjectName(QStringLiteral("opponentCaption"));
  opponentSelector = new QComboBox(this);
  opponentSelector->setObjectName(QStringLiteral("opponentSelector"));
  opponentSelector->setEditable(false);
  opponentCaption->setBuddy(opponentSelector);
  // The activated signal comes from the user's choice and not from setCurrentIndex, so
  // FillSelector can rebuild the list without calling itself again through this handler.
  connect(opponentSelector, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    ShowOpponent(opponentSelector->itemData(index).toString().toStdString());
  });

  recordTable = new QTableWidget(this);
  recordTable->setObjectName(QStringLiteral("recordTable"));
  recordTable->setFont(TahomaFont(9));
  recordTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  recordTable->setSelectionMode(QAbstractItemView::NoSelection);
  FocusableWhileRead(recordTable);
  recordTable->setAccessibleName(Text(RecordText::Title));
  recordTable->setWordWrap(false);
  recordTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  recordTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  recordTable->verticalHeader()->hide();
  recordTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  recordTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* top = recordTable->horizontalHeader();
  top->setFixedHeight(kRowHeight);
  top->setSectionsClickable(false);
  top->setHighlightSections(false);
  top->setDefaultAlignment(Qt::AlignCenter);
  // Column 0 holds the captions, so the count for record column n sits in table column n + 1.
  recordTable->setColumnCount(1 + kRecordColumns);
  recordTable->setRowCount(kCountRows);

  resetButton = new QPushButton(Text(RecordText::ResetButton), this);
  resetButton->setObjectName(QStringLiteral("resetButton"));
  // Without auto-default, Enter on this button goes to the default button, Close, instead of
  // starting a reset.
  resetButton->setAutoDefault(false);
  connect(resetButton, &QPushButton::clicked, this, &RecordWindow::AskAndReset);
  closeButton = new QPushButton(Text(RecordText::CloseButton), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  for (QPushButton* b : {resetButton, closeButton}) b->setMinimumSize(81, 29);

  auto* selectorRow = new QHBoxLayout;
  selectorRow->addStretch();
  selectorRow->addWidget(opponentCaption);
  selectorRow->addWidget(opponentSelector);
  selectorRow->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(resetButton);
  buttons->addWidget(closeButton);
  buttons->addStretch();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(8, 4, 8, 8);
  page->setSpacing(6);
  page->addWidget(title);
  page->addWidget(unreadableNotice);
  page->addLayout(selectorRow);
  page->addWidget(recordTable);
  page->addLayout(buttons);
  // The window follows its layout's size and cannot be dragged larger. It therefore adjusts by
  // itself when Fit changes the table or the selector is hidden.
  page->setSizeConstraint(QLayout::SetFixedSize);

  // FillSelector comes first because it may correct shown_, which Fill then looks up. It also
  // decides whether the selector is hidden, which the focus choice below depends on; isHidden
  // answers that even before the window is on screen.
  FillSelector();
  Fill();
  // The window opens where it always has: on the opponent selector when it
  // is there, else on Close; Tab leads to the table.
  if (opponentSelector->isHidden()) closeButton->setFocus();
}

QString RecordWindow::Text(RecordText text) const {
  return QString::fromLatin1(RecordTextFor(stringBase_, text));
}

// The standard opponent is listed first even with no entry in the record. A record with the strong
// opponent alone thus gives two choices, and one with the standard opponent alone gives a single
// choice and no selector.
void RecordWindow::FillSelector() {
  std::vector<std::string> keys{kStandardOpponent};
  for (const auto& entry : record_.opponents) {
    if (entry.first != kStandardOpponent) keys.push_back(entry.first);
  }
  opponentSelector->clear();
  for (const std::string& key : keys) {
    QString name = QString::fromStdString(key);
    if (key == kStandardOpponent) name = Text(RecordText::StandardOpponent);
    if (key == kStrongOpponent) name = Text(RecordText::StrongOpponent);
    // The key travels as item data, because the visible name depends on the language and cannot be
    // used to find the opponent again.
    opponentSelector->addItem(name, QString::fromStdString(key));
  }
  // An opponent no longer in the record, as after a reset, gives way to the standard one, so that
  // findData below finds a match.
  if (std::find(keys.begin(), keys.end(), shown_) == keys.end()) shown_ = kStandardOpponent;
  opponentSelector->setCurrentIndex(opponentSelector->findData(QString::fromStdString(shown_)));
  // With one opponent there is nothing to choose.
  const bool choice = keys.size() > 1;
  opponentCaption->setVisible(choice);
  opponentSelector->setVisible(choice);
}

// The selector is refilled before the cells, since an unknown key is replaced there.
void RecordWindow::ShowOpponent(const std::string& key) {
  shown_ = key;
  FillSelector();
  Fill();
}

void RecordWindow::Fill() {
  const auto found = record_.opponents.find(shown_);
  // An opponent without an entry is shown with default counts rather than treated as an error.
  const OpponentRecord counts = found == record_.opponents.end() ? OpponentRecord{} : found->second;

  const QString heads[] = {QString(), QStringLiteral("101"), QStringLiteral("201"),
                           QStringLiteral("501"), Text(RecordText::AllTargets)};
  for (int c = 0; c <= kRecordColumns; ++c) {
    // The table owns its items and deletes the one being replaced, so refilling with new items
    // leaks nothing.
    recordTable->setHorizontalHeaderItem(c, new QTableWidgetItem(heads[c]));
  }
  const QColor headerColour = palette().color(QPalette::Button);
  QStringList rowNames;
  for (int r = 0; r < kCountRows; ++r) {
    rowNames << Text(kRowCaptions[r]);
    auto* caption = new QTableWidgetItem(Text(kRowCaptions[r]));
    caption->setFlags(Qt::ItemIsEnabled);
    caption->setBackground(headerColour);
    caption->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    recordTable->setItem(r, 0, caption);
  }
  for (int col = 0; col < kRecordColumns; ++col) {
    const RecordCounts& c = counts[static_cast<std::size_t>(col)];
    // A negative rate means there is no percentage to give, and the cell shows a dash instead.
    const int rate = WinRatePercent(c);
    QString streak = QString::number(c.streak);
    if (c.streak > 0) streak = Text(RecordText::WinningStreak).arg(c.streak);
    // A losing streak is stored as a negative number and shown positive: -3 is passed to the text
    // as 3. Widening before the negation keeps the lowest 32-bit value from overflowing.
    if (c.streak < 0) streak = Text(RecordText::LosingStreak).arg(-static_cast<qint64>(c.streak));
    QString cells[kCountRows] = {
        QString::number(c.finished),
        QString::number(c.won),
        QString::number(c.lost),
        rate < 0 ? QStringLiteral("-") : QString::number(rate) + QLatin1Char('%'),
        streak,
        QString::number(c.longestWinning),
        QString::number(c.longestLosing),
        QString::number(c.givenUp),
    };
    // Zeros would pass for a record; a file not read has no counts to show.
    if (!readable_) std::fill(std::begin(cells), std::end(cells), QString());
    for (int r = 0; r < kCountRows; ++r) {
      auto* item = new QTableWidgetItem(cells[r]);
      item->setFlags(Qt::ItemIsEnabled);
      item->setTextAlignment(Qt::AlignCenter);
      recordTable->setItem(r, col + 1, item);
    }
  }
  // Read aloud, each count comes with its row and its target.
  NameRowsAndColumns(recordTable, rowNames, QStringList(std::begin(heads), std::end(heads)));
  // A file that could not be read may hold a record worth more than the
  // empty one a reset would write over it.
  resetButton->setEnabled(readable_ && !record_.opponents.empty());
  // The widths depend on the texts just written, so fitting comes last.
  Fit();
}

// The table as large as its cells and no larger: every column fits its
// widest text, the four number columns alike.
void RecordWindow::Fit() {
  // Starting from the content widths each time drops the earlier adjustments, so the 8 pixels
  // added to the caption column below do not pile up from one fill to the next.
  recordTable->resizeColumnsToContents();
  QHeaderView* top = recordTable->horizontalHeader();
  int numberWidth = kMinNumberColumn;
  // The widest number column sets the width of them all, but never below the minimum: 40, 61, 48
  // and 70 become 70 each, while four columns under 52 become 52.
  for (int c = 1; c <= kRecordColumns; ++c) numberWidth = std::max(numberWidth, top->sectionSize(c));
  for (int c = 1; c <= kRecordColumns; ++c) top->resizeSection(c, numberWidth);
  top->resizeSection(0, top->sectionSize(0) + 8);
  int width = 2 * recordTable->frameWidth();
  for (int c = 0; c <= kRecordColumns; ++c) width += top->sectionSize(c);
  // With eight counts the rows take 8 * 24 = 192 pixels and the heading 24, so the height is 216
  // plus the frame at top and bottom.
  const int height = 2 * recordTable->frameWidth() + top->height() + kCountRows * kRowHeight;
  recordTable->setFixedSize(width, height);
  // The notice wraps within the table's width rather than widening the window.
  unreadableNotice->setFixedWidth(width);
}

void RecordWindow::AskAndReset() {
  QMessageBox box(QMessageBox::Question, Text(RecordText::Title), Text(RecordText::ResetQuestion),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setTextFormat(Qt::PlainText);
  // Closing the question without an answer counts as a refusal, because anything but Yes returns
  // here.
  if (box.exec() != QMessageBox::Yes) return;
  const PlayerRecord empty;
  // A record that could not be written stays as it was, on disk and here.
  if (!save_(empty)) return;
  record_ = empty;
  // Refilling from the empty record leaves one opponent, so the selector disappears and the reset
  // button is disabled.
  ShowOpponent(kStandardOpponent);
}

// The heading counts as a row, so eight counts give nine rows, numbered as CellText expects.
int RecordWindow::Rows() const { return recordTable->rowCount() + 1; }

int RecordWindow::Columns() const { return recordTable->columnCount(); }

// Row 0 is the heading and row n is table row n - 1: row 4, column 1 reads item (3, 1), the win
// rate for target 101. A position with no item gives an empty string.
QString RecordWindow::CellText(int row, int col) const {
  const QTableWidgetItem* item =
      row == 0 ? recordTable->horizontalHeaderItem(col) : recordTable->item(row - 1, col);
  return item ? item->text() : QString();
}

}  // namespace quonder
