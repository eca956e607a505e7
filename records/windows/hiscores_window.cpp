#include "records/windows/hiscores_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>

#include "records/codepage.h"
#include "records/windows/high_score_file.h"
#include "records/windows/readable_table.h"
#include "resources/pictures.h"
#include "table/fonts.h"

namespace quonder {
namespace {

// The window was laid out in twips, fifteen to a pixel.
constexpr int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

constexpr int kShownLeft = 180;
constexpr int kHiddenLeft = -20000;
constexpr int kPanelTop = 480;
constexpr int kRowStep = 960;

const char* const kTabCaptions[] = {"Game 101", "Game 201", "Game 501"};
const char* const kTabTips[] = {"View highscores for game to 101 points",
                                "View highscores for game to 201 points",
                                "View highscores for game to 501 points"};
const char* const kRowCaptions[] = {"Best result", "Worst result", "Shortest game",
                                    "Longest game"};
const char* const kHeaders[] = {"Computer", "Difference", "Rounds"};
// The names tests and assistive tools find the labels by: "best101Holder",
// "best101PlayerPoints" and so on.
const char* const kTargetNames[] = {"101", "201", "501"};
const char* const kRowNames[] = {"best", "worst", "shortest", "longest"};
const char* const kValueNames[] = {"PlayerPoints", "ComputerPoints", "Difference", "Rounds"};
constexpr int kColumnLefts[] = {1200, 2280, 3360, 4440};
// A long name shrinks no further than 7 points (at 96 dpi), still easy to
// read, and is elided past that.
constexpr int kSmallestNamePixels = 9;

// The frame of the tab strip under its row of tabs, drawn the way the style
// draws a tab widget's pane.
class TabStripFrame : public QWidget {
 public:
  TabStripFrame(QTabBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = bar_->height() - overlap;
    opt.rect = QRect(0, top, width(), height() - top);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = bar_->size();
    opt.tabBarRect = bar_->geometry();
    opt.selectedTabRect = bar_->tabRect(bar_->currentIndex()).translated(bar_->pos());
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
  }

 private:
  QTabBar* bar_;
};

// A borderless panel of four rows with the lines between them.
class Panel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int top : {960, 1920, 2880}) p.drawLine(Px(60), Px(top), Px(5460), Px(top));
  }
};

QLabel* CellLabel(QWidget* panel, int left, int top, const QString& text,
                  const QString& name = QString()) {
  auto* label = new QLabel(panel);
  label->setObjectName(name);
  label->setGeometry(Px(left), Px(top), Px(915), Px(195));
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

void Highlight(QLabel* label, QColor colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, colour);
  // A fixed background takes a fixed text colour: a dark theme's light text
  // would hardly show on it.
  pal.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(pal);
  label->setAutoFillBackground(true);
}

}  // namespace

HiscoresWindow::HiscoresWindow(const QString& path, const QString& createdText, QWidget* parent,
                               int stringBase)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      path_(path),
      createdText_(createdText),
      stringBase_(stringBase) {
  setWindowTitle(QStringLiteral("HighScores"));
  setFont(TahomaFont(8.25));
  setFixedSize(Px(5880), Px(5085));

  targetTabs = new QTabBar;
  targetTabs->setObjectName(QStringLiteral("targetTabs"));
  targetTabs->setDrawBase(false);
  targetTabs->setExpanding(false);
  auto* strip = new TabStripFrame(targetTabs, this);
  strip->setGeometry(Px(120), Px(120), Px(5655), Px(4305));
  targetTabs->setParent(strip);
  for (int i = 0; i < kTabs; ++i) {
    targetTabs->addTab(QString::fromLatin1(kTabCaptions[i]));
    targetTabs->setTabToolTip(i, QString::fromLatin1(kTabTips[i]));
  }
  targetTabs->move(2, 0);
  targetTabs->resize(targetTabs->sizeHint());

  for (int t = 0; t < kTabs; ++t) BuildPanel(t);

  // Where the shown panel lies, under everything; in the Tab order between
  // the tabs and OK.
  spokenRecords = MakeUnseenTable(this);
  spokenRecords->setObjectName(QStringLiteral("spokenRecords"));
  spokenRecords->setGeometry(Px(kShownLeft), Px(kPanelTop), Px(5505), Px(3840));
  spokenRecords->lower();
  spokenRecords->setRowCount(kRows);
  // The record each row holds comes first in the row, as a screen reader
  // reading a row whole says it.
  spokenRecords->setColumnCount(6);
  QStringList rowNames;
  for (const char* caption : kRowCaptions) rowNames << QString::fromLatin1(caption);
  NameRowsAndColumns(spokenRecords, rowNames,
                     {ReadableTextFor(stringBase_, ReadableText::HighScoreKind),
                      QStringLiteral("Player"),
                      ReadableTextFor(stringBase_, ReadableText::PlayerPoints),
                      QString::fromLatin1(kHeaders[0]), QString::fromLatin1(kHeaders[1]),
                      QString::fromLatin1(kHeaders[2])});

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(Px(2333), Px(4560), Px(1215), Px(375));
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  setTabOrder(targetTabs, spokenRecords);
  setTabOrder(spokenRecords, okButton);

  connect(targetTabs, &QTabBar::currentChanged, this, [this] { ShowSelectedPanel(); });
  connect(targetTabs, &QTabBar::tabBarClicked, this, [this] { ShowSelectedPanel(); });
  ShowSelectedPanel();

  // The window sees every key before the control that has the focus.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void HiscoresWindow::BuildPanel(int target) {
  auto* panel = new Panel(this);
  panel->setGeometry(Px(kHiddenLeft), Px(kPanelTop), Px(5505), Px(3840));
  panel->setFont(MsSansSerifFont(8.25));
  panel->setObjectName(QStringLiteral("targetPanel") + QLatin1String(kTargetNames[target]));
  targetPanels[static_cast<std::size_t>(target)] = panel;

  const QColor green(0, 192, 0);
  const QColor lightRed(255, 128, 128);
  for (int row = 0; row < kRows; ++row) {
    const int y = kRowStep * row;
    auto* picture = new QLabel(panel);
    picture->setGeometry(Px(420), Px(180 + y), 32, 32);
    QImage image = RowPicture(row, devicePixelRatioF());
    picture->setPixmap(QPixmap::fromImage(image));

    auto* caption = new QLabel(QString::fromLatin1(kRowCaptions[row]), panel);
    caption->setGeometry(Px(60), Px(660 + y), Px(1200), Px(195));
    caption->setAlignment(Qt::AlignCenter);

    const QString prefix = QLatin1String(kRowNames[row]) + QLatin1String(kTargetNames[target]);
    auto& names = holderNames[static_cast<std::size_t>(target)];
    names[static_cast<std::size_t>(row)] = CellLabel(panel, kColumnLefts[0], 240 + y,
                                                     QStringLiteral("Player"),
                                                     prefix + QLatin1String("Holder"));
    for (int h = 0; h < 3; ++h) {
      CellLabel(panel, kColumnLefts[h + 1], 240 + y, QString::fromLatin1(kHeaders[h]));
    }
    auto& values = recordValues[static_cast<std::size_t>(target)][static_cast<std::size_t>(row)];
    for (int e = 0; e < 4; ++e) {
      values[static_cast<std::size_t>(e)] = CellLabel(panel, kColumnLefts[e], 540 + y,
                                                      QStringLiteral("0"),
                                                      prefix + QLatin1String(kValueNames[e]));
    }
    // The cell each row is about stands out: green for the good records,
    // light red for the bad ones.
    switch (static_cast<ScoreKind>(row + 1)) {
      case ScoreKind::Best: Highlight(values[2], green); break;
      case ScoreKind::Worst: Highlight(values[2], lightRed); break;
      case ScoreKind::Shortest: Highlight(values[3], green); break;
      case ScoreKind::Longest: Highlight(values[3], lightRed); break;
    }
  }
}

void HiscoresWindow::LoadTable() {
  // Nothing is filled before the whole file has been read, so a failure
  // leaves the design captions in place.
  const std::optional<HighScoreTable> table = OpenHighScores(path_, createdText_, parentWidget());
  if (!table) return;
  for (int t = 0; t < kTabs; ++t) {
    for (int row = 0; row < kRows; ++row) {
      const HighScoreRecord& r = (*table)[static_cast<std::size_t>(t * kRows + row)];
      const auto ti = static_cast<std::size_t>(t);
      const auto ri = static_cast<std::size_t>(row);
      SetFittedText(holderNames[ti][ri], QString::fromStdString(DecodeNameField(r.name)),
                    kSmallestNamePixels);
      const std::int32_t numbers[] = {r.playerPoints, r.computerPoints, r.difference, r.rounds};
      for (std::size_t e = 0; e < 4; ++e) {
        SetFittedText(recordValues[ti][ri][e], QString::number(numbers[e]));
      }
    }
  }
  FillSpokenRecords();
}

void HiscoresWindow::FillSpokenRecords() {
  const auto shown = static_cast<std::size_t>(targetTabs->currentIndex());
  // An elided text is read whole, from the name its label was given.
  auto said = [](const QLabel* label) {
    return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
  };
  for (int row = 0; row < kRows; ++row) {
    const auto ri = static_cast<std::size_t>(row);
    QStringList cells{QString::fromLatin1(kRowCaptions[row]), said(holderNames[shown][ri])};
    for (const QLabel* value : recordValues[shown][ri]) cells << said(value);
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setFlags(Qt::ItemIsEnabled);
      spokenRecords->setItem(row, c, item);
    }
  }
  const QString target = QLatin1String(kTargetNames[shown]);
  spokenRecords->setAccessibleName(
      ReadableTextFor(stringBase_, ReadableText::HighScoresTable).arg(target));
  setAccessibleDescription(
      ReadableTextFor(stringBase_, ReadableText::HighScoresContents).arg(target));
}

void HiscoresWindow::ShowSelectedPanel() {
  const int selected = targetTabs->currentIndex();
  for (int i = 0; i < kTabs; ++i) {
    QWidget* panel = targetPanels[static_cast<std::size_t>(i)];
    const bool shown = i == selected;
    panel->move(Px(shown ? kShownLeft : kHiddenLeft), panel->y());
    panel->setEnabled(shown);
  }
  FillSpokenRecords();
}

bool HiscoresWindow::StepTargetOnCtrlTab(int key, Qt::KeyboardModifiers modifiers) {
  // Ctrl+Tab steps through the targets and wraps; with Shift or Alt held
  // it does nothing.
  modifiers.setFlag(Qt::KeypadModifier, false);
  if (key != Qt::Key_Tab || modifiers != Qt::ControlModifier) return false;
  targetTabs->setCurrentIndex((targetTabs->currentIndex() + 1) % targetTabs->count());
  // A screen reader says nothing of figures changing under the keyboard;
  // on the tabs it says which target is shown.
  if (spokenRecords->hasFocus()) targetTabs->setFocus(Qt::TabFocusReason);
  return true;
}

bool HiscoresWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (StepTargetOnCtrlTab(key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quonder
