// The windows of figures as a screen reader meets them: each table reached
// by Tab and read cell by cell with its row and column, the window saying
// what it holds, and nothing of it seen by a player without one. The
// language selector with its caption, the score values named as they
// change, and the main window's short name after a dialog.
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/game.h"
#include "records/player_record.h"
#include "records/windows/hiscores_window.h"
#include "records/windows/readable_table.h"
#include "records/windows/record_window.h"
#include "resources/string_table.h"
#include "shell/statistics_window.h"
#include "table/fonts.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Assistive technology coming on for the windows made before, off again
// after the test. (Without a platform bridge, as offscreen, a window made
// afterwards would still find it off.)
struct ScreenReaderOn {
  ScreenReaderOn() { QAccessible::setActive(true); }
  ~ScreenReaderOn() { QAccessible::setActive(false); }
};

struct CellAsRead {
  QString text, row, column;
};

// A cell of the table as the accessibility interface gives it.
CellAsRead ReadCell(QTableWidget* table, int row, int column) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
  if (!view || !view->tableInterface()) return {};
  QAccessibleInterface* cell = view->tableInterface()->cellAt(row, column);
  if (!cell || !cell->tableCellInterface()) return {};
  auto first = [](const QList<QAccessibleInterface*>& heads) {
    return heads.isEmpty() ? QString() : heads.first()->text(QAccessible::Name);
  };
  QAccessibleTableCellInterface* c = cell->tableCellInterface();
  return {cell->text(QAccessible::Name), first(c->rowHeaderCells()), first(c->columnHeaderCells())};
}

// The widget Tab leads to from the window's first focus.
QWidget* AfterTab(QDialog& window, QWidget* from) {
  window.show();
  QApplication::setActiveWindow(&window);
  from->setFocus();
  QTest::keyClick(from, Qt::Key_Tab);
  return window.focusWidget();
}

GameState StateWithRounds(int rounds, int stringBase) {
  GameState s;
  InitGameState(s);
  s.stringBase = stringBase;
  s.playerName = "Ana";
  s.gameInProgress = true;
  s.roundNumber = rounds;
  for (int r = 1; r <= rounds; ++r) {
    s.roundScores[static_cast<std::size_t>(RoundScoreIndex(r, kComputer))] = 10 * r;
    s.roundScores[static_cast<std::size_t>(RoundScoreIndex(r, kPlayer))] = 100 + r;
  }
  s.computerRoundPoints = 7;
  s.playerRoundPoints = 5;
  return s;
}

// One window of figures: how to make it, its table, where its keyboard
// starts, and one cell as it should be read.
struct FiguresWindow {
  const char* name;
  std::function<std::unique_ptr<QDialog>()> make;
  const char* tableName;
  const char* firstFocus;
  int row, column;
  CellAsRead expected;
  const char* contentsWord;  // a word of what the window says it holds
};

std::vector<FiguresWindow> FiguresWindows() {
  PlayerRecord record;
  record.opponents[kStandardOpponent][1].won = 4;
  return {
      {"statistics",
       [] {
         static GameState s = StateWithRounds(3, kEnglishBase);
         return std::make_unique<StatisticsWindow>(s, QString(), nullptr);
       },
       "roundTable", "closeButton", 1, 2, {"102", "Round 2", "Ana"}, "Ana"},
      {"statistics in Serbian",
       [] {
         static GameState s = StateWithRounds(2, kSerbianBase);
         return std::make_unique<StatisticsWindow>(s, QString(), nullptr);
       },
       "roundTable", "closeButton", 0, 1, {"10", "Runda 1", "Computer"}, "runde"},
      {"record",
       [record] {
         return std::make_unique<RecordWindow>(record, kEnglishBase,
                                               [](const PlayerRecord&) { return true; }, nullptr);
       },
       "recordTable", "closeButton", 1, 2, {"4", "Won", "201"}, "record"},
      {"high scores",
       [] {
         return std::make_unique<HiscoresWindow>(QStringLiteral("/nonexistent/HighScores.dat"),
                                                 QString(), nullptr, kSerbianBase);
       },
       "spokenRecords", "targetTabs", 3, 5, {"0", "Longest game", "Rounds"}, "101"},
  };
}

TEST(ReadableWindows, EachTableIsReachedByTabAndReadByRowAndColumn) {
  for (const FiguresWindow& w : FiguresWindows()) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> window = w.make();
    const ScreenReaderOn reader;
    auto* table = window->findChild<QTableWidget*>(QString::fromLatin1(w.tableName));
    auto* first = window->findChild<QWidget*>(QString::fromLatin1(w.firstFocus));
    ASSERT_TRUE(table && first);

    QWidget* next = AfterTab(*window, first);
    EXPECT_EQ(next, table) << (next ? next->objectName().toStdString() : "nothing");
    EXPECT_FALSE(table->tabKeyNavigation()) << "Tab would never leave the table";
    const CellAsRead cell = ReadCell(table, w.row, w.column);
    EXPECT_EQ(cell.text, w.expected.text);
    EXPECT_EQ(cell.row, w.expected.row);
    EXPECT_EQ(cell.column, w.expected.column);
    EXPECT_FALSE(table->accessibleName().isEmpty());
    EXPECT_TRUE(window->accessibleDescription().contains(QString::fromLatin1(w.contentsWord)))
        << window->accessibleDescription().toStdString();
  }
}

TEST(ReadableWindows, WithoutAScreenReaderTheWindowsLookAndTabAsBefore) {
  for (const FiguresWindow& w : FiguresWindows()) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> plain = w.make();
    auto* table = plain->findChild<QTableWidget*>(QString::fromLatin1(w.tableName));
    auto* first = plain->findChild<QWidget*>(QString::fromLatin1(w.firstFocus));
    ASSERT_TRUE(table && first);
    EXPECT_NE(AfterTab(*plain, first), table);
    EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);

    // The same window with a screen reader, its keyboard where it starts:
    // the very same pixels, the table under the labels included.
    std::unique_ptr<QDialog> read = w.make();
    const ScreenReaderOn reader;
    read->show();
    QApplication::setActiveWindow(read.get());
    read->findChild<QWidget*>(QString::fromLatin1(w.firstFocus))->setFocus();
    plain->findChild<QWidget*>(QString::fromLatin1(w.firstFocus))->setFocus();
    EXPECT_EQ(read->grab().toImage(), plain->grab().toImage());
  }
}

TEST(ReadableWindows, AHeadingCutShortOnScreenIsReadWhole) {
  GameState s = StateWithRounds(1, kEnglishBase);
  s.playerName = "Maximiliana Konstantinovic";
  StatisticsWindow window(s, QString(), nullptr);
  EXPECT_NE(window.roundTable->horizontalHeaderItem(2)->text(), QString::fromStdString(s.playerName));
  EXPECT_EQ(ReadCell(window.roundTable, 0, 2).column, QString::fromStdString(s.playerName));
}

TEST(ReadableWindows, TheHighScoresTableFollowsTheTargetShown) {
  HiscoresWindow window(QStringLiteral("/nonexistent/HighScores.dat"), QString(), nullptr);
  window.holderNames[2][0]->setText(QStringLiteral("Vera"));
  window.targetTabs->setCurrentIndex(2);
  // A row read whole starts with the record it holds.
  EXPECT_EQ(ReadCell(window.spokenRecords, 0, 0).text, QStringLiteral("Best result"));
  EXPECT_EQ(ReadCell(window.spokenRecords, 0, 1).text, QStringLiteral("Vera"));
  EXPECT_EQ(ReadCell(window.spokenRecords, 0, 1).column, QStringLiteral("Player"));
  EXPECT_TRUE(window.spokenRecords->accessibleName().contains(QStringLiteral("501")));
  EXPECT_TRUE(window.accessibleDescription().contains(QStringLiteral("501")));

  // Ctrl+Tab in the table shows the next target and leaves the keyboard on
  // the tabs, where a screen reader says which one is shown.
  const ScreenReaderOn reader;
  window.show();
  QApplication::setActiveWindow(&window);
  window.spokenRecords->setFocus();
  QTest::keyClick(window.spokenRecords, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window.targetTabs->currentIndex(), 0);
  EXPECT_EQ(window.focusWidget(), window.targetTabs);
}

TEST(ReadableWindows, EveryTextInBothLanguages) {
  for (int i = 0; i <= static_cast<int>(ReadableText::HighScoreKind); ++i) {
    const auto text = static_cast<ReadableText>(i);
    const QString english = ReadableTextFor(kEnglishBase, text);
    const QString serbian = ReadableTextFor(kSerbianBase, text);
    EXPECT_FALSE(english.isEmpty());
    EXPECT_FALSE(serbian.isEmpty());
    EXPECT_NE(english, serbian);
    EXPECT_EQ(english.count(QLatin1Char('%')), serbian.count(QLatin1Char('%'))) << i;
  }
}

class ReadMainWindow : public ::testing::Test {
 protected:
  ProgramFolder folder;
  StartedWindow started{folder};
  MainWindow& window() { return *started.window; }
};

TEST_F(ReadMainWindow, TheLanguageSelectorIsReadWithItsCaptionAndEntry) {
  const WindowControls c = Controls(window());
  EXPECT_EQ(c.languageCaption->buddy(), c.languageSelector);
  EXPECT_EQ(c.languageCaption->text(), QStringLiteral("Language / Jezik:"));
  QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(c.languageSelector);
  ASSERT_TRUE(selector);
  bool labelled = false;
  for (const auto& [other, relation] : selector->relations(QAccessible::Label)) {
    labelled = labelled || other->object() == c.languageCaption;
  }
  EXPECT_TRUE(labelled);
  EXPECT_EQ(c.languageSelector->accessibleDescription(), QStringLiteral("English"));
  c.languageSelector->setCurrentIndex(1);
  emit c.languageSelector->activated(1);
  EXPECT_EQ(c.languageSelector->accessibleDescription(), QStringLiteral("Srpski"));
}

TEST_F(ReadMainWindow, ScoreNamesFollowTheScreenAtOnce) {
  const WindowControls c = Controls(window());
  // As the table's screen shows the scores, with nothing else happening
  // (a notice holds the table still meanwhile).
  for (QLabel* label : {c.computerRoundPoints, c.playerRoundPoints, c.computerTotal, c.playerTotal,
                        c.computerKvips, c.playerKvips}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QString before = label->accessibleName();
    const QString shownBefore = label->text();
    ASSERT_TRUE(before.endsWith(shownBefore));
    SetFittedText(label, QStringLiteral("93"));
    // The same caption, whose value it is, with the value now shown.
    EXPECT_EQ(label->accessibleName(), before.chopped(shownBefore.size()) + QStringLiteral("93"));
  }
}

TEST_F(ReadMainWindow, AfterADialogTheWindowIsNamedShortTheTitleStays) {
  const QString title = window().windowTitle();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&window())->text(QAccessible::Name), title);
  window().show();
  QDialog dialog(&window());
  dialog.show();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&window())->text(QAccessible::Name), title);
  dialog.hide();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&window())->text(QAccessible::Name),
            QStringLiteral("Quonder"));
  EXPECT_EQ(window().windowTitle(), title);
}

}  // namespace
}  // namespace quonder::testing
