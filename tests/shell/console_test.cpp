// The statistics window, the debug console with cheater mode, and the
// player's name, driven through the main window's commands.
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/debug_console.h"
#include "shell/statistics_window.h"
#include "table/animation_speed_dialog.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

const QString kTrophy = QStringLiteral("Pehar32x32.ico");

std::string Str(const QString& s) { return s.toStdString(); }

class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(bool withTrophy = true) {
    if (withTrophy) {
      QFile::copy(QDir(QStringLiteral(QUONDER_PROGRAM_DIR)).filePath(kTrophy), folder.file(kTrophy));
    }
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"57\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    w = std::make_unique<StartedWindow>(folder);
    state().animDelay = 0;
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }
  void UseSerbian() {
    state().languageName = "Srpski";
    window().ApplyLanguage();
  }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

// ---------------------------------------------------------------- statistics

// What the statistics window showed while it was open.
struct Seen {
  int opened = 0;
  bool modal = false;
  bool ownedByMain = false;
  QString caption;
  QString heading;
  QString close;
  int rows = 0;
  std::vector<std::vector<QString>> cells;
  std::set<std::pair<int, int>> trophies;
};

class StatisticsTest : public ConsoleTest {
 protected:
  explicit StatisticsTest(bool withTrophy = true) : ConsoleTest(withTrophy) {}

  // Opens the window through its menu command and closes it with "&Close".
  Seen Open() {
    Seen seen;
    hand.onDialog = [this, &seen](QWidget* d) {
      auto* stats = qobject_cast<StatisticsWindow*>(d);
      if (!stats) return false;
      ++seen.opened;
      seen.modal = stats->isModal();
      seen.ownedByMain = stats->parentWidget() == &window();
      seen.caption = stats->windowTitle();
      seen.heading = stats->title->text();
      seen.close = stats->closeButton->text();
      seen.rows = stats->Rows();
      for (int r = 0; r < stats->Rows(); ++r) {
        seen.cells.push_back({});
        for (int c = 0; c < 3; ++c) {
          seen.cells.back().push_back(stats->CellText(r, c));
          if (!stats->CellPicture(r, c).isNull()) seen.trophies.insert({r, c});
        }
      }
      QTest::mouseClick(stats->closeButton, Qt::LeftButton);
      return true;
    };
    Controls(window()).statisticsAction->trigger();
    return seen;
  }
};

struct StatsCase {
  const char* what;
  int roundNumber;
  bool inProgress;
  std::vector<std::pair<int, int>> rounds;  // roundScores, computer and player
  std::pair<int, int> running;              // ComputerRoundPoints, PlayerRoundPoints
  std::vector<std::pair<QString, QString>> shown;  // point cells of rows 1..
  std::set<std::pair<int, int>> trophies;
};

void PrintTo(const StatsCase& c, std::ostream* os) { *os << c.what; }

class StatisticsRounds : public StatisticsTest, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(StatisticsRounds, RowsPointsAndTrophies) {
  const StatsCase& c = GetParam();
  state().roundNumber = c.roundNumber;
  state().gameInProgress = c.inProgress;
  for (size_t i = 0; i < c.rounds.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    state().roundScores[RoundScoreIndex(r, kComputer)] = c.rounds[i].first;
    state().roundScores[RoundScoreIndex(r, kPlayer)] = c.rounds[i].second;
  }
  state().computerRoundPoints = c.running.first;
  state().playerRoundPoints = c.running.second;

  const Seen seen = Open();
  ASSERT_EQ(seen.opened, 1);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.ownedByMain);
  EXPECT_EQ(Str(seen.caption), "Statistics");
  EXPECT_EQ(Str(seen.heading), "Statistics");
  EXPECT_EQ(Str(seen.close), "&Close");
  ASSERT_EQ(seen.rows, c.roundNumber + 1);
  EXPECT_EQ(seen.cells[0], (std::vector<QString>{QString(), "Computer", "Ana"}));
  for (int r = 1; r <= c.roundNumber; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Str(seen.cells[r][0]), "Round " + std::to_string(r));
    EXPECT_EQ(seen.cells[r][1], c.shown[r - 1].first);
    EXPECT_EQ(seen.cells[r][2], c.shown[r - 1].second);
  }
  EXPECT_EQ(seen.trophies, c.trophies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsRounds,
    ::testing::Values(
        StatsCase{"before the first match", 0, false, {}, {0, 0}, {}, {}},
        StatsCase{"first round under way", 1, true, {}, {3, 1}, {{"3", "1"}}, {}},
        StatsCase{"during round three",
                  3,
                  true,
                  {{12, 5}, {3, 20}},
                  {4, 7},
                  {{"12", "5"}, {"3", "20"}, {"4", "7"}},
                  {{1, 1}, {2, 2}}},
        // Whatever the entry of the round under way holds, it gets no trophy.
        StatsCase{"round under way never has a trophy", 2, true, {{1, 0}, {9, 2}}, {0, 5},
                  {{"1", "0"}, {"0", "5"}}, {{1, 1}}},
        StatsCase{"tie during play", 2, true, {{8, 8}}, {0, 10}, {{"8", "8"}, {"0", "10"}}, {}},
        StatsCase{"after the match",
                  4,
                  false,
                  {{10, 4}, {6, 6}, {2, 30}, {40, 39}},
                  {40, 39},
                  {{"10", "4"}, {"6", "6"}, {"2", "30"}, {"40", "39"}},
                  {{1, 1}, {3, 2}, {4, 1}}},
        StatsCase{"match ended on a tied round", 2, false, {{0, 101}, {5, 5}}, {5, 5},
                  {{"0", "101"}, {"5", "5"}}, {{1, 2}}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(StatisticsTest, WindowLayout) {
  state().roundNumber = 20;
  state().gameInProgress = true;
  state().playerName = "A rather long player name";
  bool checked = false;
  hand.onDialog = [&](QWidget* d) {
    auto* stats = qobject_cast<StatisticsWindow*>(d);
    if (!stats) return false;
    checked = true;
    EXPECT_EQ(stats->size(), QSize(241, 499));
    EXPECT_EQ(stats->title->geometry(), QRect(8, 4, 213, 21));
    EXPECT_TRUE(stats->title->font().bold());
    EXPECT_TRUE(stats->title->font().italic());
    EXPECT_EQ(stats->title->font().pixelSize(), 16);
    EXPECT_EQ(stats->roundTable->geometry(), QRect(8, 28, 225, 429));
    EXPECT_EQ(stats->roundTable->font().pixelSize(), 12);
    EXPECT_EQ(stats->closeButton->geometry(), QRect(80, 464, 81, 29));
    EXPECT_EQ(stats->findChild<QLabel*>(QStringLiteral("title")), stats->title);
    EXPECT_EQ(stats->findChild<QTableWidget*>(QStringLiteral("roundTable")), stats->roundTable);
    EXPECT_EQ(stats->findChild<QPushButton*>(QStringLiteral("closeButton")), stats->closeButton);
    EXPECT_EQ(stats->roundTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_GE(stats->roundTable->horizontalHeader()->height(), 33);
    for (int r = 0; r < stats->roundTable->rowCount(); ++r) {
      EXPECT_GE(stats->roundTable->rowHeight(r), 33);
    }
    // Twenty rounds do not fit: the rounds scroll, all three columns stay in view.
    EXPECT_TRUE(stats->roundTable->verticalScrollBar()->isVisible());
    const int columns = stats->roundTable->columnWidth(0) + stats->roundTable->columnWidth(1) +
                        stats->roundTable->columnWidth(2);
    EXPECT_LE(columns, stats->roundTable->viewport()->width());
    // A name wider than its column shows its beginning; the heading keeps it whole.
    EXPECT_EQ(Str(stats->CellText(0, 2)), "A rather long player name");
    const QString shown = stats->roundTable->horizontalHeaderItem(2)->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("A rather"))) << Str(shown);
    EXPECT_LE(stats->roundTable->horizontalHeader()->fontMetrics().horizontalAdvance(shown),
              stats->roundTable->columnWidth(2));
    stats->closeButton->click();
    return true;
  };
  Controls(window()).statisticsAction->trigger();
  EXPECT_TRUE(checked);
}

// A loaded game may hold any round number: the table shows the rounds it
// has, 1 to 100, and no more.
TEST_F(StatisticsTest, LoadedRoundNumbersBeyondTheTable) {
  state().gameInProgress = true;
  const std::pair<std::int32_t, int> cases[] = {
      {-2147483647 - 1, 0}, {-5, 0}, {0, 0}, {100, 100}, {500, 100}, {2147483647, 100}};
  for (const auto& [roundNumber, rounds] : cases) {
    state().roundNumber = roundNumber;
    StatisticsWindow stats(state(), folder.path(), &window());
    EXPECT_EQ(stats.Rows(), rounds + 1) << roundNumber;
  }
}

// Points from an edited saved game show whole in their cells, the font
// shrunk as in the labels; where even the smallest size is too wide beside a
// trophy, the cell keeps the whole number in its tip.
TEST_F(StatisticsTest, EditedPointsShowWholeInTheirCells) {
  constexpr std::int32_t kLowest = -2147483647 - 1;
  state().gameInProgress = false;
  state().roundNumber = 3;
  const std::int32_t points[3][2] = {{kLowest, 0}, {kLowest + 1, kLowest}, {2147483647, 2147483647}};
  for (int r = 1; r <= 3; ++r) {
    state().roundScores[RoundScoreIndex(r, kComputer)] = points[r - 1][0];
    state().roundScores[RoundScoreIndex(r, kPlayer)] = points[r - 1][1];
  }
  // The last row shows the points of the round as they stand.
  state().computerRoundPoints = points[2][0];
  state().playerRoundPoints = points[2][1];
  StatisticsWindow stats(state(), folder.path(), &window());
  stats.show();
  QTableWidget* table = stats.roundTable;
  const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 2; ++c) {
      SCOPED_TRACE("round " + std::to_string(r) + ", column " + std::to_string(c));
      const QTableWidgetItem* item = table->item(r - 1, c);
      const QString number = QString::number(points[r - 1][c - 1]);
      EXPECT_EQ(item->text(), number);
      int room = table->visualItemRect(item).width() - 2 * margin;
      if (!item->icon().isNull()) room -= table->iconSize().width() + 2 * margin;
      if (QFontMetrics(item->font()).horizontalAdvance(number) > room) {
        EXPECT_FALSE(item->icon().isNull()) << "only a trophy leaves too little room";
        EXPECT_EQ(item->toolTip(), number);
      }
    }
  }
}

TEST_F(StatisticsTest, SerbianRoundLabelsWithEnglishComputerAndClose) {
  UseSerbian();
  state().roundNumber = 2;
  state().gameInProgress = true;
  state().roundScores[RoundScoreIndex(1, kPlayer)] = 9;
  const Seen seen = Open();
  EXPECT_EQ(Str(seen.caption), "Statistika");
  EXPECT_EQ(Str(seen.heading), "Statistika");
  EXPECT_EQ(Str(seen.close), "&Close");
  ASSERT_EQ(seen.rows, 3);
  EXPECT_EQ(Str(seen.cells[0][1]), "Computer");
  EXPECT_EQ(Str(seen.cells[1][0]), "Runda 1");
  EXPECT_EQ(Str(seen.cells[2][0]), "Runda 2");
  EXPECT_EQ(seen.trophies, (std::set<std::pair<int, int>>{{1, 2}}));
}

// A trophy file that is not there, or is not a picture: no trophy, all else
// as usual.
class StatisticsWithoutTrophy : public StatisticsTest, public ::testing::WithParamInterface<bool> {
 protected:
  StatisticsWithoutTrophy() : StatisticsTest(false) {}
};

TEST_P(StatisticsWithoutTrophy, TableStaysWhole) {
  if (GetParam()) folder.Write(kTrophy, QByteArray("not an icon at all", 18));
  state().roundNumber = 2;
  state().roundScores[RoundScoreIndex(1, kComputer)] = 7;
  state().roundScores[RoundScoreIndex(2, kPlayer)] = 3;
  state().computerRoundPoints = 0;
  state().playerRoundPoints = 3;
  const Seen seen = Open();
  ASSERT_EQ(seen.rows, 3);
  EXPECT_EQ(seen.cells[1], (std::vector<QString>{"Round 1", "7", "0"}));
  EXPECT_EQ(seen.cells[2], (std::vector<QString>{"Round 2", "0", "3"}));
  EXPECT_TRUE(seen.trophies.empty());
}

INSTANTIATE_TEST_SUITE_P(MissingOrBroken, StatisticsWithoutTrophy, ::testing::Bool());

// ---------------------------------------------------------------- console

TEST(ConsoleCardPositions, CapturedRowsOf26) {
  const int row[26] = {10,  22,  34,  46,  57,  69,  81,  93,  105, 116, 128, 140, 152,
                       164, 176, 188, 199, 211, 223, 235, 247, 258, 270, 282, 294, 306};
  for (int i = 0; i < 52; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CapturedCardPosition(i, 260), QPoint(row[i % 26], i < 26 ? 260 : 290));
    EXPECT_EQ(CapturedCardPosition(i, 420), QPoint(row[i % 26], i < 26 ? 420 : 450));
  }
}

TEST(ConsoleCardPositions, TickDrawsHandThenBothPilesInOrder) {
  GameState s;
  s.cardBack = 60;
  s.computerHand = {5, -1, 40, -1};
  s.computerTakenCount = 28;
  for (int i = 0; i < 28; ++i) s.computerTaken[i] = i;
  s.computerTaken[28] = 51;  // past the count: not drawn
  s.playerTakenCount = 2;
  s.playerTaken[0] = 37;
  s.playerTaken[1] = -1;  // a hole in the pile shows a back

  const std::vector<ConsoleCard> cards = ConsoleCards(s);
  ASSERT_EQ(cards.size(), 4u + 28u + 2u);
  const std::vector<ConsoleCard> hand(cards.begin(), cards.begin() + 4);
  EXPECT_EQ(hand, (std::vector<ConsoleCard>{{10, 41, 5, 0}, {81, 41, 60, 1}, {152, 41, 40, 0},
                                            {223, 41, 60, 1}}));
  EXPECT_EQ(cards[4], (ConsoleCard{10, 260, 0, 0}));
  EXPECT_EQ(cards[4 + 25], (ConsoleCard{306, 260, 25, 0}));
  EXPECT_EQ(cards[4 + 26], (ConsoleCard{10, 290, 26, 0}));
  EXPECT_EQ(cards[4 + 27], (ConsoleCard{22, 290, 27, 0}));
  EXPECT_EQ(cards[32], (ConsoleCard{10, 420, 37, 0}));
  EXPECT_EQ(cards[33], (ConsoleCard{22, 420, 60, 1}));
}

class DebugConsoleTest : public ConsoleTest {
 protected:
  DebugConsole* console() { return window().debugConsole(); }
  bool ConsoleShown() { return console() && console()->isVisible(); }

  // A card as the library draws it on the console's background.
  QImage Rendered(int card, int mode) {
    QImage image(kCardWidth, kCardHeight, QImage::Format_RGB32);
    image.fill(console()->palette().color(QPalette::Window));
    QPainter p(&image);
    window().cards().Draw(p, 0, 0, card, mode);
    return image;
  }
  // The inside of a card-sized rectangle of the console, as shown.
  static QImage Inner(const QImage& image, QPoint at) {
    return image.copy(QRect(at + QPoint(4, 4), QSize(kCardWidth - 8, kCardHeight - 8)));
  }
  QImage Shot() { return console()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(DebugConsoleTest, NoKeepsEverythingAndTheNextTryAsksAgain) {
  hand.answers = {QMessageBox::No, QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_EQ(hand.texts.size(), 1);
  EXPECT_EQ(Str(hand.texts[0]),
            "You'll be called a cheater in this game! And it means: You can't save, change name "
            "and no HighScores for You! Are you sure?");
  EXPECT_EQ(Str(hand.titles[0]), "Debug/Cheat");
  EXPECT_EQ(hand.icons[0], QMessageBox::Question);
  EXPECT_FALSE(state().cheaterMode);
  EXPECT_EQ(state().playerName, "Ana");
  EXPECT_EQ(Str(Controls(window()).playerName->text()), "Ana");
  EXPECT_FALSE(ConsoleShown());

  Controls(window()).debugConsoleAction->trigger();
  EXPECT_EQ(hand.texts.size(), 2);
  EXPECT_TRUE(state().cheaterMode);
  EXPECT_EQ(state().playerName, "Cheater");
  EXPECT_EQ(Str(Controls(window()).playerName->text()), "Cheater");
  ASSERT_TRUE(ConsoleShown());
  EXPECT_EQ(console()->parentWidget(), &window());
  EXPECT_TRUE(console()->isWindow());
  EXPECT_FALSE(console()->isModal());
  EXPECT_EQ(Str(console()->windowTitle()), "Debug Console (cheat, too :) )");
  EXPECT_EQ(console()->size(), QSize(327, 608));

  // Open already, or closed by its box: either way no second question.
  Controls(window()).debugConsoleAction->trigger();
  console()->close();
  EXPECT_FALSE(console()->tickTimer->isActive());
  Controls(window()).debugConsoleAction->trigger();
  EXPECT_EQ(hand.texts.size(), 2);
  EXPECT_TRUE(ConsoleShown());
  EXPECT_TRUE(console()->tickTimer->isActive());
}

TEST_F(DebugConsoleTest, SerbianCheaterWordStaysAfterSwitchingBack) {
  UseSerbian();
  hand.answers = {QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_EQ(hand.titles.size(), 1);
  EXPECT_EQ(Str(hand.titles[0]), "Debug/Varanje");
  EXPECT_EQ(state().playerName, "Varalica");
  EXPECT_EQ(Str(Controls(window()).playerName->text()), "Varalica");
  // The console's own texts are the same in both languages.
  EXPECT_EQ(Str(console()->windowTitle()), "Debug Console (cheat, too :) )");
  state().languageName = "Engleski";
  window().ApplyLanguage();
  EXPECT_EQ(state().playerName, "Varalica");
}

TEST_F(DebugConsoleTest, DesignTextsUntilTheFirstTickThenTheState) {
  state().cheaterMode = true;  // no question
  state().cardBack = 60;
  state().computerHand = {8, -1, 41, 3};
  state().tableCount = 3;
  state().stockCount = 24;
  state().turn = 2;
  state().computerKvips = 2;
  state().playerKvips = 1;
  state().discardScores = {11, 0, 4, 12};
  state().computerTakenCount = 30;
  for (int i = 0; i < 30; ++i) state().computerTaken[i] = i % 52;
  state().playerTakenCount = 5;
  for (int i = 0; i < 5; ++i) state().playerTaken[i] = 47 - i;
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_TRUE(ConsoleShown());
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_TRUE(console()->tickTimer->isActive());
  EXPECT_EQ(console()->tickTimer->interval(), 500);

  const std::pair<QLabel*, const char*> design[] = {
      {console()->computerCardsCaption, "Computer cards:"},
      {console()->discardScores[0], "P0"},
      {console()->discardScores[3], "P3"},
      {console()->tableCount, "KarataNaStolu:"},
      {console()->computerCapturedCaption, "ComputerTaken(n):"},
      {console()->playerKvips, "PlayerKvipova:"}};
  for (const auto& [label, text] : design) EXPECT_EQ(Str(label->text()), text);
  EXPECT_TRUE(console()->shownCards().empty());
  const QImage before = Shot();
  EXPECT_NE(Inner(before, {10, 41}), Inner(Rendered(8, 0), {0, 0}));

  console()->Tick();
  // Found by their role names, as tests and assistive tools find them.
  const std::pair<const char*, const char*> ticked[] = {
      {"computerCardsCaption", "Computer cards:"},
      {"tableCount", "KarataNaStolu: 3"},
      {"stockCount", "KarataUDecku: 24"},
      {"turn", "KoIgra: 2"},
      {"computerCapturedCount", "ComputerTakenSum: 30"},
      {"playerCapturedCount", "PlayerTakenSum: 5"},
      {"computerCapturedCaption", "ComputerTaken(n):"},
      {"playerCapturedCaption", "PlayerTaken(n):"},
      {"computerKvips", "ComputerKvipova: 2"},
      {"playerKvips", "PlayerKvipova: 1"},
      {"discardScore0", "11"},
      {"discardScore1", "0"},
      {"discardScore2", "4"},
      {"discardScore3", "12"}};
  for (const auto& [name, text] : ticked) {
    const auto* label = console()->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(Str(label->text()), text) << name;
  }
  const QRect labels[] = {{8, 140, 153, 13}, {8, 560, 153, 13}, {52, 24, 21, 13}, {232, 24, 21, 13}};
  EXPECT_EQ(console()->tableCount->geometry(), labels[0]);
  EXPECT_EQ(console()->playerKvips->geometry(), labels[1]);
  EXPECT_EQ(console()->discardScores[0]->geometry(), labels[2]);
  EXPECT_EQ(console()->discardScores[3]->geometry(), labels[3]);
  EXPECT_EQ(console()->shownCards(), ConsoleCards(state()));

  const QImage after = Shot();
  // A face, the back in the empty slot, and the last captured card of the
  // computer's second row lying over the first row.
  EXPECT_EQ(Inner(after, {10, 41}), Inner(Rendered(8, 0), {0, 0}));
  EXPECT_EQ(Inner(after, {81, 41}), Inner(Rendered(60, 1), {0, 0}));
  EXPECT_EQ(Inner(after, {46, 290}), Inner(Rendered(29, 0), {0, 0}));
  EXPECT_EQ(Inner(after, {57, 420}), Inner(Rendered(43, 0), {0, 0}));
}

TEST_F(DebugConsoleTest, OpensBesideTheMainWindowAndOnScreen) {
  state().cheaterMode = true;
  window().show();
  const QRect screen = window().screen()->availableGeometry();
  auto expectPlaced = [&](bool fitsBeside) {
    ASSERT_TRUE(ConsoleShown());
    const QPoint client = window().centralWidget()->mapToGlobal(QPoint(0, 0));
    const QRect at = console()->frameGeometry();
    EXPECT_GE(at.left(), screen.left());
    EXPECT_LE(at.right(), screen.right());
    EXPECT_GE(at.top(), screen.top());
    if (fitsBeside) {
      EXPECT_EQ(console()->geometry().left(), client.x() + 639);
    } else {
      EXPECT_EQ(at.right(), screen.right());
    }
    // As high as the design puts it, unless the screen is too low for that.
    EXPECT_EQ(console()->geometry().top(),
              std::max(screen.top(), std::min(client.y() - 19, screen.bottom() + 1 - at.height())));
  };
  window().move(screen.right() - 1000, 30);
  Controls(window()).debugConsoleAction->trigger();
  expectPlaced(true);

  console()->close();
  window().move(screen.right() - 700, 30);
  Controls(window()).debugConsoleAction->trigger();
  expectPlaced(false);

  // The console goes with the main window.
  window().close();
  EXPECT_FALSE(ConsoleShown());
}

// A move with the console open: the ticks that come due during its flights
// and pauses are held back and drawn once, right after the move, showing
// where the move ended. A notice the move opens is a wait like any other:
// the console ticks while it is up.
TEST_F(DebugConsoleTest, KeepsStillDuringAMoveAndTicksOnceAfterIt) {
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (!target) return false;
    target->okButton->click();
    return true;
  };
  Controls(window()).newGameAction->trigger();
  ASSERT_TRUE(state().gameInProgress);
  ASSERT_EQ(state().turn, kPlayer);
  hand.answers = {QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_TRUE(ConsoleShown());

  QSignalSpy ticks(console(), &DebugConsole::refreshed);
  // Each flight takes about 0.6 s: a timer of 500 ms comes due in every one.
  state().animDelay = 120000;
  QElapsedTimer clock;
  clock.start();
  window().PlayHand(1);
  const qint64 took = clock.elapsed();
  ASSERT_GE(took, 1100) << "the player's card and the computer's answer both fly";
  // Not one tick between the move's first frame and its last; one tick at
  // once afterwards, before any event is handled, with the state the move
  // left.
  EXPECT_EQ(ticks.count(), 1);
  EXPECT_EQ(Str(console()->tableCount->text()),
            "KarataNaStolu: " + std::to_string(state().tableCount));
  EXPECT_EQ(console()->shownCards(), ConsoleCards(state()));
  // The timer goes on at its own pace.
  EXPECT_TRUE(console()->tickTimer->isActive());
  EXPECT_TRUE(ticks.wait(1000));
  EXPECT_EQ(ticks.count(), 2);

  // The last card of a round: the round-end notice opens inside the move
  // and stays up for 1.2 s.
  state().animDelay = 1000;
  state().playerHand = {state().playerHand[0] >= 0 ? state().playerHand[0] : state().playerHand[1],
                        kNoCard, kNoCard, kNoCard};
  state().computerHand.fill(kNoCard);
  state().stock.fill(kNoCard);
  state().stockCount = 0;
  state().turn = kPlayer;
  int ticksWhileNoticeUp = -1;
  hand.onDialog = [&](QWidget* d) {
    if (!qobject_cast<ScoreNotice*>(d)) return false;
    const int before = static_cast<int>(ticks.count());
    QTimer::singleShot(1200, d, [&, d, before] {
      ticksWhileNoticeUp = static_cast<int>(ticks.count()) - before;
      qobject_cast<QDialog*>(d)->accept();
    });
    return true;
  };
  window().PlayHand(1);
  EXPECT_GE(ticksWhileNoticeUp, 2);
}

// Calls back as a round-end notice is shown.
class NoticeShown : public QObject {
 public:
  explicit NoticeShown(std::function<void(QWidget*)> shown) : shown_(std::move(shown)) {
    qApp->installEventFilter(this);
  }
  ~NoticeShown() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<ScoreNotice*>(watched)) {
      shown_(static_cast<QWidget*>(watched));
    }
    return false;
  }

 private:
  std::function<void(QWidget*)> shown_;
};

// A tick that comes due while the move's last flights run is drawn the
// moment the round-end notice opens, showing the table as the notice does,
// not half a second later.
TEST_F(DebugConsoleTest, AHeldTickIsDrawnAsTheNoticeOpens) {
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (!target) return false;
    target->okButton->click();
    return true;
  };
  Controls(window()).newGameAction->trigger();
  hand.answers = {QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_TRUE(ConsoleShown());
  QSignalSpy ticks(console(), &DebugConsole::refreshed);
  ASSERT_TRUE(ticks.wait(1000));

  // The round's last card: its flight, the table's flight and the pause
  // after them take well over one tick's interval.
  state().animDelay = 60000;
  state().playerHand = {state().playerHand[0] >= 0 ? state().playerHand[0] : state().playerHand[1],
                        kNoCard, kNoCard, kNoCard};
  state().computerHand.fill(kNoCard);
  state().stock.fill(kNoCard);
  state().stockCount = 0;
  state().turn = kPlayer;
  const int before = static_cast<int>(ticks.count());
  // Read at the notice's first turn of its event loop: by then the held
  // tick has been drawn, and no timer has had its turn yet.
  int ticksAsItOpened = -1;
  std::string shownAsItOpened;
  NoticeShown shown([&](QWidget* notice) {
    QTimer::singleShot(0, notice, [&] {
      ticksAsItOpened = static_cast<int>(ticks.count()) - before;
      shownAsItOpened = Str(console()->playerCapturedCount->text());
    });
  });
  hand.onDialog = [&](QWidget* d) {
    if (!qobject_cast<ScoreNotice*>(d)) return false;
    qobject_cast<QDialog*>(d)->accept();
    return true;
  };
  QElapsedTimer clock;
  clock.start();
  window().PlayHand(1);
  ASSERT_GE(clock.elapsed(), 700) << "the move's flights outlast a tick's interval";
  EXPECT_EQ(ticksAsItOpened, 1);
  EXPECT_EQ(shownAsItOpened, "PlayerTakenSum: " + std::to_string(state().playerTakenCount));
}

// The speed dialog's sample flight holds the console still like a move's
// flights do; the tick that came due is drawn once it has landed.
TEST_F(DebugConsoleTest, KeepsStillDuringTheSampleFlight) {
  hand.answers = {QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_TRUE(ConsoleShown());
  QSignalSpy ticks(console(), &DebugConsole::refreshed);
  int ticksDuringFlight = -1;
  qint64 took = 0;
  hand.onDialog = [&](QWidget* d) {
    auto* dialog = qobject_cast<AnimationSpeedDialog*>(d);
    if (!dialog) return false;
    dialog->speedSlider->setValue(95);  // about 1.2 s a flight
    const int before = static_cast<int>(ticks.count());
    QElapsedTimer clock;
    clock.start();
    dialog->testFlightButton->click();
    took = clock.elapsed();
    ticksDuringFlight = static_cast<int>(ticks.count()) - before;
    dialog->okButton->click();
    return true;
  };
  Controls(window()).animationSpeedAction->trigger();
  ASSERT_GE(took, 1000) << "the sample flight outlasts two ticks' intervals";
  EXPECT_EQ(ticksDuringFlight, 1);
}

// Not a check: run with --gtest_also_run_disabled_tests to get the console
// with both rows of captured cards and a long statistics table as PNGs in
// /tmp/quonder-console, to look at after a change.
TEST_F(DebugConsoleTest, DISABLED_WritePreviews) {
  const QString dir = QStringLiteral("/tmp/quonder-console");
  QDir().mkpath(dir);
  state().cheaterMode = true;
  state().cardBack = 58;
  state().computerHand = {8, -1, 41, 3};
  state().computerTakenCount = 30;
  for (int i = 0; i < 30; ++i) state().computerTaken[i] = i;
  state().playerTakenCount = 34;
  for (int i = 0; i < 34; ++i) state().playerTaken[i] = 51 - i;
  Controls(window()).debugConsoleAction->trigger();
  console()->Tick();
  console()->grab().save(dir + QStringLiteral("/console.png"));

  state().roundNumber = 20;
  state().gameInProgress = true;
  for (int r = 1; r <= 19; ++r) {
    state().roundScores[RoundScoreIndex(r, kComputer)] = r * 7 % 23;
    state().roundScores[RoundScoreIndex(r, kPlayer)] = r * 5 % 19;
  }
  state().playerName = "A rather long player name";
  StatisticsWindow stats(state(), folder.path(), &window());
  stats.show();
  QTest::qWait(50);
  stats.grab().save(dir + QStringLiteral("/statistics.png"));
}

// ---------------------------------------------------------------- name

struct NameCase {
  const char* what;
  const char* typed;
  bool ok;
  const char* name;  // afterwards
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class PlayerNameTest : public ConsoleTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  // Answers the input box by typing and pressing OK or Cancel; records it.
  void AnswerName(const QString& typed, bool ok) {
    hand.onDialog = [this, typed, ok](QWidget* d) {
      auto* box = qobject_cast<QInputDialog*>(d);
      if (!box) return false;
      ++asked;
      title = box->windowTitle();
      prompt = box->labelText();
      auto* field = box->findChild<QLineEdit*>();
      EXPECT_TRUE(field);
      if (field) {
        startedEmpty = field->text().isEmpty();
        // Test keys stop at ASCII; other letters come in as typed text does.
        bool ascii = true;
        for (const QChar ch : typed) ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
          QTest::keyClicks(field, typed);
        } else {
          field->insert(typed);
        }
      }
      auto* buttons = box->findChild<QDialogButtonBox*>();
      EXPECT_TRUE(buttons);
      if (buttons) {
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok));
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel));
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      }
      return true;
    };
  }
  int asked = 0;
  bool startedEmpty = false;
  QString title;
  QString prompt;
};

TEST_P(PlayerNameTest, TakenExactlyAsTypedOrLeftAlone) {
  const NameCase& c = GetParam();
  AnswerName(QString::fromUtf8(c.typed), c.ok);
  Controls(window()).playerNameAction->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(startedEmpty);
  EXPECT_EQ(Str(title), "Player Name");
  EXPECT_EQ(Str(prompt), "Enter your name:");
  EXPECT_EQ(state().playerName, c.name);
  EXPECT_EQ(Str(Controls(window()).playerName->text()), c.name);
  EXPECT_TRUE(hand.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerNameTest,
    ::testing::Values(NameCase{"cancel", "Mika", false, "Ana"}, NameCase{"empty", "", true, "Ana"},
                      NameCase{"plain", "Mika", true, "Mika"},
                      NameCase{"blanks only", "   ", true, "   "},
                      NameCase{"blanks around", " Zoe ", true, " Zoe "},
                      NameCase{"markup stays text", "<b>x</b>", true, "<b>x</b>"},
                      // As the settings file and the saved games keep it.
                      NameCase{"quotes become apostrophes", "Ana \"Bo\"", true, "Ana 'Bo'"},
                      NameCase{"letters the files lack", "Ωmega SZCZĘŚNIAK", true, "?mega SZCZĘŚNIAK"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(PlayerNameTest, SerbianPrompt) {
  UseSerbian();
  AnswerName(QStringLiteral("Jovan"), true);
  Controls(window()).playerNameAction->trigger();
  EXPECT_EQ(Str(title), "Ime igraca");
  EXPECT_EQ(Str(prompt), "Unesite vase ime:");
  EXPECT_EQ(state().playerName, "Jovan");
}

// Cheater mode through a real match: the console opened mid-round refuses
// the rename; New game closes the console, keeps the cheater word and lets
// the player rename again.
TEST_F(PlayerNameTest, CheaterRefusedUntilTheNextMatch) {
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (!target) return false;
    target->okButton->click();
    return true;
  };
  Controls(window()).newGameAction->trigger();
  ASSERT_TRUE(state().gameInProgress);
  QTest::keyClick(Controls(window()).surface, Qt::Key_1);
  QTest::keyClick(Controls(window()).surface, Qt::Key_2);

  hand.answers = {QMessageBox::Yes};
  Controls(window()).debugConsoleAction->trigger();
  ASSERT_TRUE(state().cheaterMode);
  ASSERT_TRUE(window().debugConsole() && window().debugConsole()->isVisible());

  int inputs = 0;
  const auto targetHandler = hand.onDialog;
  hand.onDialog = [&](QWidget* d) {
    if (qobject_cast<QInputDialog*>(d)) ++inputs;
    return targetHandler(d);
  };
  Controls(window()).playerNameAction->trigger();
  ASSERT_EQ(hand.texts.size(), 2);
  EXPECT_EQ(Str(hand.texts[1]),
            "You are a cheater! You can't change your name that easy in this game! Start a new "
            "game and try again!");
  EXPECT_EQ(Str(hand.titles[1]), "-= CHEATER DETECTED =-");
  EXPECT_EQ(hand.icons[1], QMessageBox::Warning);
  EXPECT_EQ(inputs, 0);
  EXPECT_EQ(state().playerName, "Cheater");

  // The statistics heading names the cheater too.
  StatisticsWindow stats(state(), folder.path(), &window());
  EXPECT_EQ(Str(stats.CellText(0, 2)), "Cheater");

  hand.onDialog = targetHandler;
  hand.answers = {QMessageBox::Yes};  // quit the running match
  Controls(window()).newGameAction->trigger();
  EXPECT_FALSE(state().cheaterMode);
  EXPECT_FALSE(window().debugConsole() && window().debugConsole()->isVisible());
  EXPECT_EQ(state().playerName, "Cheater");
  EXPECT_EQ(Str(Controls(window()).playerName->text()), "Cheater");

  AnswerName(QStringLiteral("Ana"), true);
  Controls(window()).playerNameAction->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(state().playerName, "Ana");
}

}  // namespace
}  // namespace quonder::testing
