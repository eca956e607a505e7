// A match through the window: New game, the target dialog, playing by
// press and key, the notices, the Sound toggle.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "shell/statistics_window.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Answers the target dialog with the given option (1, 2 or 3).
std::function<bool(QWidget*)> ChooseTarget(int option, int* opened = nullptr) {
  return [option, opened](QWidget* w) {
    auto* d = qobject_cast<TargetDialog*>(w);
    if (!d) return false;
    if (opened) {
      ++*opened;
      EXPECT_TRUE(d->option101->isChecked());
    }
    (option == 1 ? d->option101 : option == 2 ? d->option201 : d->option501)->setChecked(true);
    d->okButton->click();
    return true;
  };
}

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    w = std::make_unique<StartedWindow>(folder);
    // The quickest flights: one iteration a step.
    w->state.animDelay = 0;
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }
  int HandCount() const {
    int n = 0;
    for (int c : w->state.playerHand) n += c >= 0;
    return n;
  }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
  int statisticsOpened = 0;
  int handWhenStatisticsOpened = -1;
};

TEST_F(MatchTest, NewGameWhileIdleAsksNothingAndDealsRoundOne) {
  int opened = 0;
  hand.onDialog = ChooseTarget(3, &opened);
  Controls(window()).newGameAction->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_EQ(state().targetPoints, 501);
  EXPECT_EQ(state().chosenTarget, 501);
  EXPECT_EQ(state().roundNumber, 1);
  EXPECT_EQ(state().turn, kPlayer);
  EXPECT_EQ(HandCount(), 4);
  EXPECT_EQ(state().stockCount, 40);
  EXPECT_EQ(Controls(window()).roundCaption->text(), QStringLiteral("Round 1"));
  EXPECT_EQ(Controls(window()).computerTotal->text(), QStringLiteral("0"));
}

TEST_F(MatchTest, NoToTheQuestionKeepsTheMatch) {
  hand.onDialog = ChooseTarget(1);
  Controls(window()).newGameAction->trigger();
  const GameState before = state();
  hand.answers << QMessageBox::No;
  Controls(window()).newGameAction->trigger();
  ASSERT_EQ(hand.texts.size(), 1);
  EXPECT_EQ(hand.texts[0], QStringLiteral("Are you sure you want to quit current game?"));
  EXPECT_EQ(hand.titles[0], QStringLiteral("New game"));
  EXPECT_EQ(hand.icons[0], QMessageBox::Question);
  EXPECT_EQ(state().playerHand, before.playerHand);
  EXPECT_EQ(state().stock, before.stock);
  EXPECT_TRUE(state().gameInProgress);
}

TEST_F(MatchTest, APressAndAKeyPlayTheirCards) {
  hand.onDialog = ChooseTarget(1);
  Controls(window()).newGameAction->trigger();
  const int second = state().playerHand[1];
  QTest::mouseClick(Controls(window()).surface, Qt::LeftButton, {},
                    QPoint(2 + state().boardX[6] + 10, 2 + state().boardY[6] + 10));
  EXPECT_EQ(state().playerHand[1], kNoCard);
  // The computer answered within the same press.
  EXPECT_EQ(state().turn, kPlayer);
  EXPECT_EQ(HandCount(), 3);
  bool seen = false;
  for (int c : state().tableCards) seen |= c == second;
  for (int c : state().playerTaken) seen |= c == second;
  for (int c : state().computerTaken) seen |= c == second;
  EXPECT_TRUE(seen);
  const int fourth = state().playerHand[3];
  ASSERT_NE(fourth, kNoCard);
  QTest::keyClick(Controls(window()).surface, Qt::Key_4);
  EXPECT_EQ(state().playerHand[3], kNoCard);
  // What assistive technology hears follows the move.
  EXPECT_TRUE(Controls(window()).surface->accessibleDescription().contains(QStringLiteral("4: empty")));
  // An empty position does nothing.
  const GameState before = state();
  QTest::keyClick(Controls(window()).surface, Qt::Key_2);
  EXPECT_EQ(state().tableCards, before.tableCards);
  EXPECT_EQ(state().turn, before.turn);
}

// The slowest flights the speed dialog sets take half a minute each, a deal
// a few minutes. A close asked for while the cards fly ends the deal at
// once: no card takes off after it, the deal is complete, and the window
// closes with the settings written.
TEST_F(MatchTest, ACloseDuringTheDealFinishesTheDealAtOnceAndCloses) {
  state().animDelay = kSlowestAnimDelay;
  window().show();
  QSignalSpy cues(&window().sound(), &Sound::cueRequested);
  bool closedEarly = false;
  int cuesBeforeClose = -1;
  hand.onDialog = [&](QWidget* w) {
    if (!ChooseTarget(1)(w)) return false;
    // Ask to close while the first card is flying.
    QTimer::singleShot(15, &window(), [&] {
      cuesBeforeClose = cues.count();
      window().close();
      closedEarly = !window().isVisible();
    });
    return true;
  };
  state().playerName = "Dragan";
  Controls(window()).newGameAction->trigger();
  EXPECT_FALSE(closedEarly);
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(HandCount(), 4);
  EXPECT_EQ(state().stockCount, 40);
  ASSERT_GE(cuesBeforeClose, 1) << "the close came before the first flight";
  for (int i = cuesBeforeClose; i < cues.count(); ++i) {
    EXPECT_NE(cues.at(i).at(0).value<Cue>(), Cue::TakeOff) << "a card took off after the close";
  }
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")), "\"5000000\"\r\n\"54\"\r\n\"Dragan\"\r\n\"Engleski\"\r\n");
}

// Keys the window system hands in while the cards fly wait for the deal to
// end, then play, shortcuts included.
TEST_F(MatchTest, KeysDuringTheDealAreHandledAfterIt) {
  state().animDelay = 20000;  // flights that wait
  window().show();
  int handDuringDeal = -1;
  hand.onDialog = [&](QWidget* w) {
    if (ChooseTarget(1)(w)) {
      QTimer::singleShot(15, &window(), [&] {
        QTest::keyClick(window().windowHandle(), Qt::Key_1);
        QTest::keyClick(window().windowHandle(), Qt::Key_G, Qt::ControlModifier);
        handDuringDeal = HandCount();
      });
      return true;
    }
    if (auto* stats = qobject_cast<StatisticsWindow*>(w)) {
      ++statisticsOpened;
      handWhenStatisticsOpened = HandCount();
      stats->close();
      return true;
    }
    return false;
  };
  Controls(window()).newGameAction->trigger();
  EXPECT_EQ(handDuringDeal, 0);
  EXPECT_EQ(HandCount(), 4);
  EXPECT_EQ(statisticsOpened, 0);
  for (int i = 0; i < 500 && statisticsOpened == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(statisticsOpened, 1);
  // The card of position 1 was played before the statistics opened.
  EXPECT_EQ(handWhenStatisticsOpened, 3);
}

// Calls back when a key press reaches a widget, before the widget sees it.
class KeyReached : public QObject {
 public:
  KeyReached(QObject* watched, Qt::Key key, std::function<void()> reached)
      : key_(key), reached_(std::move(reached)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) reached_();
    return false;
  }

 private:
  Qt::Key key_;
  std::function<void()> reached_;
};

// A key held back during the deal plays its card once the deal is over; the
// keys pressed while that card and the answer fly are held back in turn. A
// shortcut let through there would open a dialog in mid-flight, whose close
// redraws the table under the flying card.
TEST_F(MatchTest, KeysDuringAMoveAHeldKeyStartedAreHeldToo) {
  state().animDelay = 20000;  // flights that wait
  window().show();
  int computerWhenStatisticsOpened = -1;
  hand.onDialog = [&](QWidget* w) {
    if (ChooseTarget(1)(w)) {
      QTimer::singleShot(15, &window(), [&] { QTest::keyClick(window().windowHandle(), Qt::Key_1); });
      return true;
    }
    if (auto* stats = qobject_cast<StatisticsWindow*>(w)) {
      ++statisticsOpened;
      handWhenStatisticsOpened = HandCount();
      computerWhenStatisticsOpened = 0;
      for (int c : state().computerHand) computerWhenStatisticsOpened += c >= 0;
      stats->close();
      return true;
    }
    return false;
  };
  KeyReached replayed(Controls(window()).surface, Qt::Key_1, [&] {
    QTimer::singleShot(15, &window(), [&] {
      QTest::keyClick(window().windowHandle(), Qt::Key_G, Qt::ControlModifier);
    });
  });
  Controls(window()).newGameAction->trigger();
  for (int i = 0; i < 500 && statisticsOpened == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(statisticsOpened, 1);
  // Both cards of the move had landed.
  EXPECT_EQ(handWhenStatisticsOpened, 3);
  EXPECT_EQ(computerWhenStatisticsOpened, 3);
}

TEST_F(MatchTest, SoundToggleSaysSoAndFlipsTheCheckMark) {
  QSignalSpy cues(&window().sound(), &Sound::cueRequested);
  Controls(window()).soundAction->trigger();
  EXPECT_FALSE(state().soundOn);
  EXPECT_FALSE(Controls(window()).soundAction->isChecked());
  Controls(window()).soundAction->trigger();
  EXPECT_TRUE(state().soundOn);
  EXPECT_TRUE(Controls(window()).soundAction->isChecked());
  EXPECT_EQ(hand.texts, (QStringList{QStringLiteral("Sound OFF"), QStringLiteral("Sound ON")}));
  EXPECT_EQ(hand.titles, (QStringList{QStringLiteral("Sound"), QStringLiteral("Sound")}));
  EXPECT_EQ(hand.icons[0], QMessageBox::Information);
  // With sound off a whole deal asks for no cue at all.
  Controls(window()).soundAction->trigger();
  hand.onDialog = ChooseTarget(1);
  Controls(window()).newGameAction->trigger();
  EXPECT_EQ(cues.count(), 0);
}

struct NoticeCase {
  int computer, player;
  const char* line2;
};

TEST(Notices, RoundEndTextsAndCue) {
  GameState s;
  s.stringBase = 100;
  s.playerName = "<b>Ana</b>";
  s.roundNumber = 1;
  const NoticeCase cases[] = {{30, 10, "Computer won this round!"},
                              {10, 30, "<b>Ana</b> won this round!"},
                              {0, 0, "Draw!"}};
  for (const NoticeCase& c : cases) {
    s.computerRoundPoints = c.computer;
    s.playerRoundPoints = c.player;
    QList<Cue> cues;
    ScoreNotice notice(s, [&](Cue cue) { cues << cue; }, nullptr);
    EXPECT_EQ(notice.roundEndHeading->text(), QStringLiteral("End of Round 1!"));
    EXPECT_EQ(notice.roundWinnerLine->text(), QString::fromLatin1(c.line2));
    EXPECT_EQ(notice.roundWinnerLine->textFormat(), Qt::PlainText);
    EXPECT_EQ(cues, QList<Cue>{Cue::RoundEnd});
  }
}

TEST(Notices, DrawAndMatchOverTexts) {
  GameState s;
  s.stringBase = 200;
  s.targetPoints = 201;
  DrawGameNotice draw(s, nullptr);
  EXPECT_EQ(draw.drawHeading->text(), QStringLiteral("NERIJESENO!"));
  EXPECT_EQ(draw.newTargetLine->text(), QStringLiteral("Nastavljamo do 201 poena!"));
  s.computerTotal = 110;
  s.playerTotal = 90;
  QList<Cue> cues;
  GameOverNotice over(s, [&](Cue cue) { cues << cue; }, nullptr);
  EXPECT_EQ(over.winnerName->text(), QStringLiteral("Computer"));
  EXPECT_EQ(over.wonTheGameLine->text(), QStringLiteral("je dobio partiju!"));
  EXPECT_EQ(cues, QList<Cue>{Cue::GameEnd});
  s.playerTotal = 110;
  GameOverNotice level(s, nullptr, nullptr);
  EXPECT_EQ(level.winnerName->text(), QString());
}

TEST(Notices, CloseOnAClickOrAKeyAndNothingElse) {
  GameState s;
  s.stringBase = 100;
  s.playerName = "Ana";
  for (int way = 0; way < 3; ++way) {
    ScoreNotice notice(s, nullptr, nullptr);
    notice.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&notice));
    if (way == 0) QTest::mouseClick(&notice, Qt::LeftButton, {}, notice.roundWinnerLine->geometry().center());
    if (way == 1) QTest::mouseClick(&notice, Qt::RightButton, {}, QPoint(3, 3));
    if (way == 2) QTest::keyClick(&notice, Qt::Key_Space);
    EXPECT_FALSE(notice.isVisible()) << "way " << way;
  }
  ScoreNotice notice(s, nullptr, nullptr);
  notice.show();
  QTest::mouseMove(&notice, QPoint(5, 5));
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(notice.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace quonder::testing
