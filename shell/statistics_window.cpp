#include "shell/statistics_window.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "records/io/plain_file.h"
#include "records/windows/readable_table.h"
#include "resources/pictures.h"
#include "shell/language.h"
#include "table/fonts.h"

namespace quonder {

namespace {

constexpr char kTrophyFile[] = "Pehar32x32.ico";
// Every row is tall enough for the 32 x 32 trophy.
constexpr int kRowHeight = 33;
constexpr int kPointsColumnWidth = 66;

int Points(const GameState& s, int round, int side) { return s.roundScores[RoundScoreIndex(round, side)]; }

}  // namespace

int LastFinishedRound(const GameState& s) {
  if (!s.gameInProgress) return s.roundNumber;
  // A loaded game may hold any round number, the lowest one too.
  return s.roundNumber == std::numeric_limits<std::int32_t>::min() ? s.roundNumber : s.roundNumber - 1;
}

int RoundWinner(const GameState& s, int round) {
  const int computer = Points(s, round, kComputer);
  const int player = Points(s, round, kPlayer);
  if (computer > player) return kComputer;
  if (player > computer) return kPlayer;
  return 0;
}

StatisticsWindow::StatisticsWindow(const GameState& s, const QString& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      trophyFile_(QDir(programDir).filePath(QString::fromLatin1(kTrophyFile))) {
  setModal(true);
  setFixedSize(241, 499);
  setFont(TahomaFont(8.25));
  setWindowIcon(ProgramIcon());

  title = new QLabel(this);
  title->setObjectName(QStringLiteral("title"));
  title->setGeometry(8, 4, 213, 21);
  QFont titleFont = TahomaFont(12, true);
  titleFont.setItalic(true);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  title->setTextFormat(Qt::PlainText);

  roundTable = new QTableWidget(this);
  roundTable->setObjectName(QStringLiteral("roundTable"));
  roundTable->setGeometry(8, 28, 225, 429);
  roundTable->setFont(TahomaFont(9));
  roundTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  roundTable->setSelectionMode(QAbstractItemView::NoSelection);
  FocusableWhileRead(roundTable);
  roundTable->setWordWrap(false);
  roundTable->setIconSize(QSize(32, 32));
  roundTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  roundTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  roundTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The heading row is the grid's own header, so it stays put while the
  // rounds scroll under it; the round labels are cells in the header colour.
  roundTable->verticalHeader()->hide();
  roundTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  roundTable->verticalHeader()->setMinimumSectionSize(kRowHeight);
  roundTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
  QHeaderView* top = roundTable->horizontalHeader();
  top->setFixedHeight(kRowHeight);
  top->setSectionsClickable(false);
  top->setHighlightSections(false);
  top->setMinimumSectionSize(20);
  top->setDefaultAlignment(Qt::AlignCenter);

  closeButton = new QPushButton(QStringLiteral("&Close"), this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  closeButton->setGeometry(80, 464, 81, 29);
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  // The window opens on Close, as it always has; Tab leads to the table.
  closeButton->setFocus();

  Fill(s);
}

void StatisticsWindow::Fill(const GameState& s) {
  const QString text = LoadText(s, 40);
  setWindowTitle(text);
  title->setText(text);

  const int rounds = std::max(0, std::min(s.roundNumber, kMaxRounds));
  roundTable->setColumnCount(3);
  roundTable->setRowCount(rounds);
  const QString heads[] = {QString(), QStringLiteral("Computer"), QString::fromStdString(s.playerName)};
  for (int c = 0; c < 3; ++c) roundTable->setHorizontalHeaderItem(c, HeaderItem(heads[c]));
  // The round labels take what the two point columns and the scroll bar leave.
  QHeaderView* top = roundTable->horizontalHeader();
  top->setSectionResizeMode(0, QHeaderView::Stretch);
  top->setSectionResizeMode(1, QHeaderView::Fixed);
  top->setSectionResizeMode(2, QHeaderView::Fixed);
  top->resizeSection(1, kPointsColumnWidth);
  top->resizeSection(2, kPointsColumnWidth);

  const QColor headerColour = palette().color(QPalette::Button);
  for (int r = 1; r <= rounds; ++r) {
    auto* label = new QTableWidgetItem(LoadText(s, 19) + QLatin1Char(' ') + QString::number(r));
    label->setFlags(Qt::ItemIsEnabled);
    label->setBackground(headerColour);
    label->setTextAlignment(Qt::AlignCenter);
    roundTable->setItem(r - 1, 0, label);
    SetNumber(r, 1, Points(s, r, kComputer));
    SetNumber(r, 2, Points(s, r, kPlayer));
  }

  // Read aloud, each cell comes with its round and its side.
  QStringList roundNames;
  for (int r = 1; r <= rounds; ++r) roundNames << roundTable->item(r - 1, 0)->text();
  NameRowsAndColumns(roundTable, roundNames, {LoadText(s, 19), heads[1], heads[2]});
  roundTable->setAccessibleName(ReadableTextFor(s.stringBase, ReadableText::StatisticsTable));
  setAccessibleDescription(ReadableTextFor(s.stringBase, ReadableText::StatisticsContents)
                               .arg(QString::number(rounds), heads[2]));

  const int finished = std::min(LastFinishedRound(s), rounds);
  for (int r = 1; r <= finished; ++r) {
    const int winner = RoundWinner(s, r);
    if (winner != 0) GiveTrophy(r, winner);
  }

  // The round under way has no entry yet: show its running points.
  if (rounds > 0 && rounds == s.roundNumber) {
    roundTable->item(rounds - 1, 1)->setText(QString::number(s.computerRoundPoints));
    roundTable->item(rounds - 1, 2)->setText(QString::number(s.playerRoundPoints));
  }
  FitCells();
}

// An edited saved game may hold any number: each cell shrinks its text
// until it shows whole beside its trophy, as the labels do, and keeps the
// whole text in a tip where even the smallest size is too wide.
void StatisticsWindow::FitCells() {
  const int margin = roundTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, roundTable) + 1;
  for (int r = 0; r < roundTable->rowCount(); ++r) {
    for (int c = 0; c < roundTable->columnCount(); ++c) {
      QTableWidgetItem* item = roundTable->item(r, c);
      if (!item) continue;
      // The grid line takes the last pixel of the column.
      int room = roundTable->columnWidth(c) - (roundTable->showGrid() ? 1 : 0) - 2 * margin;
      if (!item->icon().isNull()) room -= roundTable->iconSize().width() + 2 * margin;
      const QFont font = FittedFont(roundTable->font(), item->text(), room, roundTable->rowHeight(r));
      item->setFont(font);
      const bool whole = QFontMetrics(font).horizontalAdvance(item->text()) <= room;
      item->setToolTip(whole ? QString() : item->text());
    }
  }
}

// The heading keeps the whole name; a name wider than its column shows its
// beginning and the rest in a tip.
QTableWidgetItem* StatisticsWindow::HeaderItem(const QString& text) const {
  const QHeaderView* top = roundTable->horizontalHeader();
  const int room = kPointsColumnWidth - 2 * top->style()->pixelMetric(QStyle::PM_HeaderMargin) - 2;
  const QString shown = top->fontMetrics().elidedText(text, Qt::ElideRight, room);
  auto* item = new QTableWidgetItem(shown);
  item->setData(Qt::UserRole, text);
  if (shown != text) item->setToolTip(text);
  return item;
}

void StatisticsWindow::SetNumber(int row, int col, int value) {
  auto* item = new QTableWidgetItem(QString::number(value));
  item->setFlags(Qt::ItemIsEnabled);
  item->setTextAlignment(Qt::AlignCenter);
  roundTable->setItem(row - 1, col, item);
}

// The file is read again for every cell: a trophy that cannot be read is
// simply not shown, nor one that is no plain file (a pipe would hold the
// window until some other program wrote to it).
void StatisticsWindow::GiveTrophy(int row, int col) {
  ReadOutcome outcome;
  const int fd = OpenPlainFile(QFile::encodeName(trophyFile_).toStdString(), outcome);
  if (fd < 0) return;
  ::close(fd);
  const QIcon trophy(trophyFile_);
  if (trophy.isNull() || trophy.availableSizes().isEmpty()) return;
  roundTable->item(row - 1, col)->setIcon(trophy);
}

int StatisticsWindow::Rows() const { return roundTable->rowCount() + 1; }

QString StatisticsWindow::CellText(int row, int col) const {
  if (row == 0) {
    const QTableWidgetItem* head = roundTable->horizontalHeaderItem(col);
    return head ? head->data(Qt::UserRole).toString() : QString();
  }
  const QTableWidgetItem* item = roundTable->item(row - 1, col);
  return item ? item->text() : QString();
}

QIcon StatisticsWindow::CellPicture(int row, int col) const {
  if (row == 0) return QIcon();
  const QTableWidgetItem* item = roundTable->item(row - 1, col);
  return item ? item->icon() : QIcon();
}

}  // namespace quonder
