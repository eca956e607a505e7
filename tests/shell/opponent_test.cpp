// The choice of computer in the Settings menu, kept in the platform's
// settings, the strong computer at the table, and the hint.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/game.h"
#include "engine/silent_screen.h"
#include "engine/strong_player.h"
#include "shell/debug_console.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

QString StoredOpponent() {
  return QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder"))
      .value(QStringLiteral("opponent"))
      .toString();
}

class OpponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).clear();
    folder.Write(QStringLiteral("Quonder.ini"), kIni);
    w = std::make_unique<StartedWindow>(folder);
    w->state.animDelay = 0;
    // The target dialog takes 101; the round-end notice closes at once.
    hand.onDialog = [](QWidget* d) {
      if (auto* target = qobject_cast<TargetDialog*>(d)) {
        target->okButton->click();
        return true;
      }
      auto* dialog = qobject_cast<QDialog*>(d);
      if (dialog) dialog->done(0);
      return dialog != nullptr;
    };
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }

  static constexpr char kIni[] = "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n";
  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

TEST_F(OpponentTest, MenusAddTheirItemsLastInBothLanguages) {
  const QList<QAction*> settings = Controls(window()).settingsMenu->actions();
  ASSERT_FALSE(settings.isEmpty());
  EXPECT_EQ(settings.last()->menu(), Controls(window()).opponentMenu);
  EXPECT_EQ(Controls(window()).opponentMenu->actions(),
            (QList<QAction*>{Controls(window()).standardOpponentAction, Controls(window()).strongOpponentAction}));
  const QList<QAction*> game = Controls(window()).gameMenu->actions();
  ASSERT_GE(game.size(), 4);
  EXPECT_EQ(game[game.size() - 2], Controls(window()).hintAction);
  EXPECT_EQ(game[game.size() - 4], Controls(window()).exitAction);
  EXPECT_EQ(Controls(window()).hintAction->shortcut(), QKeySequence(Qt::Key_H));

  struct Case {
    int index;
    const char *menu, *standard, *strong, *hint;
  };
  for (const Case& c : {Case{1, "P&rotivnik", "&Standardni", "&Jaki", "Sa&vjet"},
                        Case{0, "&Opponent", "&Standard", "S&trong", "&Hint"}}) {
    Controls(window()).languageSelector->setCurrentIndex(c.index);
    emit Controls(window()).languageSelector->activated(c.index);
    EXPECT_EQ(Controls(window()).opponentMenu->title(), QString::fromLatin1(c.menu));
    EXPECT_EQ(Controls(window()).standardOpponentAction->text(), QString::fromLatin1(c.standard));
    EXPECT_EQ(Controls(window()).strongOpponentAction->text(), QString::fromLatin1(c.strong));
    EXPECT_EQ(Controls(window()).hintAction->text(), QString::fromLatin1(c.hint));
  }
}

TEST_F(OpponentTest, ChoiceIsKeptInThePlatformSettingsNotInTheIniFile) {
  EXPECT_TRUE(Controls(window()).standardOpponentAction->isChecked());
  EXPECT_EQ(window().match().chosenOpponent(), Opponent::Standard);
  Controls(window()).strongOpponentAction->trigger();
  EXPECT_TRUE(Controls(window()).strongOpponentAction->isChecked());
  EXPECT_FALSE(Controls(window()).standardOpponentAction->isChecked());
  EXPECT_EQ(StoredOpponent(), QStringLiteral("strong"));
  window().close();
  // The four lines as ever, the first holding the delay this test set.
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")),
            QByteArray("\"0\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n"));

  StartedWindow again(folder);
  EXPECT_EQ(again.window->match().chosenOpponent(), Opponent::Strong);
  EXPECT_TRUE(Controls(*again.window).strongOpponentAction->isChecked());
  Controls(*again.window).standardOpponentAction->trigger();
  EXPECT_EQ(StoredOpponent(), QStringLiteral("standard"));
}

// The window's moves against what the engine makes of the same position
// with a given chooser for the computer.
GameState AfterCard(const GameState& before, int n, const Game::ComputerChooser& chooser) {
  GameState s = before;
  SilentScreen screen;
  SeededRandom unused(1);
  Game game(s, screen, unused);
  game.SetComputerChooser(chooser);
  game.PlayCard(n);
  return s;
}

TEST_F(OpponentTest, StrongComputerPlaysFromTheNextMatchOn) {
  Controls(window()).strongOpponentAction->trigger();
  EXPECT_EQ(window().match().opponent(), Opponent::Standard) << "no match has started yet";
  Controls(window()).newGameAction->trigger();
  ASSERT_EQ(window().match().opponent(), Opponent::Strong);

  const StrongPlayer strong;
  const Game::ComputerChooser strongChooser = [&](const SeatView& view) {
    const StrongChoice c = strong.Choose(view);
    ComputerChoice choice;
    choice.slot = c.slot;
    choice.discardScores = c.estimates;
    return choice;
  };
  int differ = 0;
  // The first round's cards but the last (which starts the next round),
  // each answered as the strong player would.
  auto lastCard = [&] {
    return state().stockCount == 0 &&
           std::count_if(state().playerHand.begin(), state().playerHand.end(), IsCard) == 1;
  };
  while (!lastCard()) {
    int n = 1;
    while (!IsCard(state().playerHand[n - 1])) ++n;
    const GameState before = state();
    const GameState expected = AfterCard(before, n, strongChooser);
    const GameState standard = AfterCard(before, n, nullptr);
    window().PlayHand(n);
    ASSERT_EQ(state().tableCards, expected.tableCards);
    ASSERT_EQ(state().computerHand, expected.computerHand);
    ASSERT_EQ(state().discardScores, expected.discardScores);
    differ += state().tableCards != standard.tableCards ||
              state().computerHand != standard.computerHand;
  }
  EXPECT_GT(differ, 0) << "the strong computer never played otherwise than the standard one";

  // Back to Standard: the match in play keeps its computer.
  Controls(window()).standardOpponentAction->trigger();
  EXPECT_EQ(window().match().opponent(), Opponent::Strong);
}

TEST_F(OpponentTest, HintFramesTheStrongCardUntilThePlayerPlays) {
  Controls(window()).newGameAction->trigger();
  PlayingSurface* surface = Controls(window()).surface;
  EXPECT_EQ(surface->hintedHand(), -1);
  Controls(window()).hintAction->trigger();
  const int hinted = surface->hintedHand();
  ASSERT_EQ(hinted, Match::HintPlayer(Opponent::Standard).Choose(window().match().game().ViewFor(kPlayer)).slot);
  EXPECT_FALSE(state().cheaterMode);
  EXPECT_EQ(state().playerName, "Ana");

  // The frame's colour on the card's edge, and gone when the card is drawn plain.
  const QImage& image = surface->surface();
  const qreal dpr = image.devicePixelRatio();
  const int slot = kFirstPlayerSlot + hinted;
  const QPoint edge(qRound((state().boardX[slot] + 2) * dpr),
                    qRound((state().boardY[slot] + kCardHeight / 2) * dpr));
  EXPECT_EQ(image.pixelColor(edge), QColor(255, 200, 0));

  // Asking again keeps the same card framed; a redraw of the table too.
  Controls(window()).hintAction->trigger();
  EXPECT_EQ(surface->hintedHand(), hinted);
  window().RepaintTable();
  EXPECT_EQ(surface->surface().pixelColor(edge), QColor(255, 200, 0));

  const int other = hinted == 0 ? 2 : 1;
  window().PlayHand(other);
  EXPECT_EQ(surface->hintedHand(), -1);
  if (IsCard(state().playerHand[hinted])) {
    EXPECT_NE(surface->surface().pixelColor(edge), QColor(255, 200, 0));
  }
  EXPECT_FALSE(state().cheaterMode);
}

TEST_F(OpponentTest, NoHintOutsideAMatch) {
  Controls(window()).hintAction->trigger();
  EXPECT_EQ(Controls(window()).surface->hintedHand(), -1);
}

}  // namespace
}  // namespace quonder::testing

namespace quonder::testing {
namespace {

// The caption over the computer's scores names the strong computer in a
// match against it, in the window's language; against the standard one it
// stays exactly as it was. A choice changed in a match against the other
// computer says when it plays.
TEST_F(OpponentTest, TheWindowShowsAStrongOpponentAndWhenANewChoicePlays) {
  QLabel* caption = Controls(window()).computerCaption;
  const QString designText = caption->text();
  const QFont designFont = caption->font();
  ASSERT_EQ(designText, QStringLiteral("Computer"));

  window().ChooseOpponent(Opponent::Strong);
  EXPECT_TRUE(hand.texts.isEmpty()) << "no match in play: nothing to say";
  Controls(window()).newGameAction->trigger();
  EXPECT_EQ(caption->text(), QStringLiteral("Strong computer"));
  Controls(window()).languageSelector->setCurrentIndex(1);
  emit Controls(window()).languageSelector->activated(1);
  EXPECT_EQ(caption->text(), QStringLiteral("Jaki kompjuter"));
  Controls(window()).languageSelector->setCurrentIndex(0);
  emit Controls(window()).languageSelector->activated(0);

  window().ChooseOpponent(Opponent::Standard);
  EXPECT_EQ(hand.texts, QStringList{"The new choice applies from the next match. This match goes on "
                                    "against the computer it started with."});
  EXPECT_EQ(caption->text(), QStringLiteral("Strong computer")) << "this match goes on";
  hand.texts.clear();
  window().ChooseOpponent(Opponent::Strong);  // back to this match's own: nothing to say
  EXPECT_TRUE(hand.texts.isEmpty());
  window().ChooseOpponent(Opponent::Standard);
  hand.texts.clear();
  hand.answers = {QMessageBox::Yes};
  Controls(window()).newGameAction->trigger();
  EXPECT_EQ(caption->text(), designText);
  EXPECT_EQ(caption->font(), designFont);
}

}  // namespace
}  // namespace quonder::testing
