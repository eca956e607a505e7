// The small dialogs: animation speed, card backs, About, help and the
// Language window, on their own and through the main window's commands.
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "resources/string_table.h"
#include "shell/language_window.h"
#include "table/about_box.h"
#include "table/animation_speed_dialog.h"
#include "table/card_back_chooser.h"
#include "table/card_canvas.h"
#include "table/card_library.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// A label whose text is drawn whole in its box.
void ExpectFits(const QLabel* label) {
  // Measured in the label's own font, so a font change on one label counts. The checks are
  // non-fatal, so a loop over several labels reports each one that overflows, by its text.
  const QFontMetrics m(label->font());
  EXPECT_LE(m.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
  EXPECT_LE(m.height(), label->height()) << label->text().toStdString();
}

// ---- Names ---------------------------------------------------------------

// Tests and assistive tools find every control of these windows by the name
// of what it does.
TEST(ControlNames, EachControlAnswersToItsRoleName) {
  // The dialogs below work on these two objects, so both are declared first and outlive them.
  CardLibrary cards;
  ASSERT_TRUE(cards.Load(QStringLiteral(QUONDER_PROGRAM_DIR)));
  GameState s;
  InitGameState(s);
  using Named = std::initializer_list<std::pair<const char*, const QObject*>>;
  // findChild searches the whole tree under the window and gives null when nothing has the name.
  // Comparing with the member pointer therefore fails both for a missing name and for a name that
  // sits on another object. The type is QObject rather than QWidget because the chooser's repaint
  // timer is looked up too.
  auto expectNamed = [](const QObject& window, Named controls) {
    SCOPED_TRACE(window.metaObject()->className());
    for (const auto& [name, control] : controls) {
      EXPECT_EQ(window.findChild<QObject*>(QString::fromLatin1(name)), control) << name;
    }
  };

  TargetDialog target(s, nullptr);
  expectNamed(target, {{"targetFrame", target.targetFrame}, {"option101", target.option101},
                       {"option201", target.option201}, {"option501", target.option501},
                       {"okButton", target.okButton}});
  AnimationSpeedDialog speed(s, cards, nullptr);
  expectNamed(speed, {{"speedPrompt", speed.speedPrompt}, {"slowerLabel", speed.slowerLabel},
                      {"speedSlider", speed.speedSlider}, {"fasterLabel", speed.fasterLabel},
                      {"testFlightButton", speed.testFlightButton}, {"sampleBox", speed.sampleBox},
                      {"okButton", speed.okButton}, {"cancelButton", speed.cancelButton}});
  CardBackChooser chooser(s, cards, nullptr);
  // Boxes 0 and 11 are the two ends of the row of twelve that is numbered from zero.
  expectNamed(chooser, {{"backPrompt", chooser.backPrompt}, {"backBox0", chooser.backBoxes[0]},
                        {"backBox11", chooser.backBoxes[11]}, {"okButton", chooser.okButton},
                        {"cancelButton", chooser.cancelButton}, {"repaintTimer", chooser.repaintTimer}});
  AboutBox about(s, nullptr, nullptr);
  expectNamed(about, {{"productName", about.productName}, {"makerLine1", about.makerLine1},
                      {"makerLine2", about.makerLine2}, {"makerLine3", about.makerLine3},
                      {"programIcon", about.programIcon}, {"medallion", about.medallion},
                      {"okButton", about.okButton}});
  LanguageWindow language(nullptr);
  expectNamed(language, {{"programIcon", language.programIcon}, {"okButton", language.okButton}});
  ScoreNotice score(s, nullptr, nullptr);
  expectNamed(score, {{"roundEndHeading", score.roundEndHeading},
                      {"roundWinnerLine", score.roundWinnerLine}});
  DrawGameNotice draw(s, nullptr);
  expectNamed(draw, {{"drawHeading", draw.drawHeading}, {"newTargetLine", draw.newTargetLine}});
  GameOverNotice over(s, nullptr, nullptr);
  expectNamed(over, {{"winnerName", over.winnerName}, {"wonTheGameLine", over.wonTheGameLine},
                     {"matchOverPicture", over.matchOverPicture}});
}

// ---- Target points ------------------------------------------------------

// Each option button is 81 x 17 pixels, shows its text whole in either
// language, and takes a click anywhere on itself and nowhere beside it.
TEST(TargetDialogTest, OptionsTakeClicksOnTheirOwn81By17Pixels) {
  for (const int base : {100, 200}) {
    SCOPED_TRACE(base);
    GameState s;
    InitGameState(s);
    // Set before the dialog is built, as its texts are expected to be in this language from the
    // start.
    s.stringBase = base;
    TargetDialog d(s, nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QRadioButton* const options[] = {d.option101, d.option201, d.option501};
    for (QRadioButton* o : options) {
      EXPECT_EQ(o->size(), QSize(81, 17));
      // The size hint is the width the button would need for its mark and text together. If it
      // passes 81 the text is cut, which the fixed size alone would not reveal.
      EXPECT_LE(o->sizeHint().width(), o->width()) << o->text().toStdString() << " in "
                                                   << o->font().family().toStdString();
    }
    EXPECT_EQ(d.option201->geometry(), QRect(8, 40, 81, 17));
    EXPECT_TRUE(d.option101->isChecked());

    // Up to 49 pixels right of an option: the frame, not the option.
    const QRect second = d.option201->geometry();
    // The option covers x = 8 to 88 in the frame, since QRect::right() is 8 + 81 - 1. The clicks
    // thus land at x = 89, 113 and 137, the first being the pixel directly beside the option.
    for (const int beyond : {1, 25, 49}) {
      QTest::mouseClick(d.targetFrame, Qt::LeftButton, {},
                        QPoint(second.right() + beyond, second.center().y()));
      EXPECT_TRUE(d.option101->isChecked()) << beyond;
    }
    // Its last column, right of its text, is still the option.
    QTest::mouseClick(d.option201, Qt::LeftButton, {}, QPoint(80, 8));
    EXPECT_TRUE(d.option201->isChecked());
    QTest::mouseClick(d.option501, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_TRUE(d.option501->isChecked());
    // The last pick was the third option, so the answer read after OK must be its points, 501, and
    // not the button's index.
    d.okButton->click();
    EXPECT_EQ(d.target(), 501);
  }
}

// ---- Animation speed ----------------------------------------------------

class SpeedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // pictures.
    ASSERT_TRUE(cards.Load(QStringLiteral(QUONDER_PROGRAM_DIR)));
    InitGameState(state);
  }
  // Opens the dialog over a given delay, shown so keys reach the slider.
  AnimationSpeedDialog& Open(std::int32_t delay) {
    // The delay has to be in place before construction, because opening the dialog places the
    // slider by it and may already write a rounded value back. Assigning the new dialog destroys
    // the previous one, so a reference from an earlier Open must not be used afterwards.
    state.animDelay = delay;
    dialog = std::make_unique<AnimationSpeedDialog>(state, cards, nullptr);
    dialog->show();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return *dialog;
  }

  // Members are destroyed in reverse order, so the dialog goes before the state it writes to and
  // the pictures it was given. Keep it last.
  CardLibrary cards;
  GameState state;
  std::unique_ptr<AnimationSpeedDialog> dialog;
};

TEST_F(SpeedDialogTest, OpeningPutsTheSliderWhereTheDelayIs) {
  // One slider step is 50000 of delay and the slider runs backwards: position = 100 - delay /
  // 50000, rounded. For 60000 that is 1.2 steps, rounded to 1, so position 99 and a delay of
  // 50000. When the rounded step count lies outside 0 to 100, as 140 does for 7000000, the slider
  // stops at its end and the delay stays as it was.
  struct Case {
    std::int32_t delay;
    int position;
    std::int32_t delayAfterOpening;
  };
  const Case cases[] = {
      {50000, 99, 50000},           // the default, one step from Faster
      {0, 100, 0},                  // no wait
      {5000000, 0, 5000000},        // the slowest
      {4990000, 0, 5000000},        // rounds to the slowest end: snaps though the slider stays at 0
      {60000, 99, 50000},           // 1.2 steps: to the nearest multiple
      {75000, 98, 100000},          // 1.5 steps: halves to even (2)
      {125000, 98, 100000},         // 2.5 steps: halves to even (2)
      {-20000, 100, 0},             // -0.4 steps rounds into the range
      {7000000, 0, 7000000},        // past the slow end: kept until the slider moves
      {-60000, 100, -60000},        // past the fast end: likewise
  };
  for (const Case& c : cases) {
    AnimationSpeedDialog& d = Open(c.delay);
    EXPECT_EQ(d.speedSlider->value(), c.position) << c.delay;
    // Read straight after opening, with no key or click in between, so a changed value here comes
    // from the opening itself.
    EXPECT_EQ(state.animDelay, c.delayAfterOpening) << c.delay;
  }
}

TEST_F(SpeedDialogTest, EverySliderMoveSetsTheDelayAtOnce) {
  AnimationSpeedDialog& d = Open(50000);
  // The range fixes the scale: 100 steps of 50000 make the slowest delay of 5000000.
  EXPECT_EQ(d.speedSlider->minimum(), 0);
  EXPECT_EQ(d.speedSlider->maximum(), 100);
  QTest::keyClick(d.speedSlider, Qt::Key_End);  // Faster end
  EXPECT_EQ(state.animDelay, 0);
  QTest::keyClick(d.speedSlider, Qt::Key_Home);  // Slower end
  EXPECT_EQ(state.animDelay, 5000000);
  QTest::keyClick(d.speedSlider, Qt::Key_Right);
  // One step up from position 0 is position 1, which leaves 99 steps of 50000.
  EXPECT_EQ(state.animDelay, 4950000);
}

TEST_F(SpeedDialogTest, CancelRestoresTheExactOldDelayAndOkKeepsTheNewOne) {
  // 75000 is 1.5 steps, so opening puts the slider at 98 and the delay at 100000. The Left key
  // then goes to 97, three steps, which gives 150000.
  AnimationSpeedDialog& d = Open(75000);
  QTest::keyClick(d.speedSlider, Qt::Key_Left);
  EXPECT_EQ(state.animDelay, 150000);
  QTest::mouseClick(d.cancelButton, Qt::LeftButton);
  // The dialog has to remember the delay from before its own rounding: going back to 100000 would
  // be wrong here.
  EXPECT_EQ(state.animDelay, 75000);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());

  // This destroys the dialog behind `d`, so from here on just `accepted` may be touched.
  AnimationSpeedDialog& accepted = Open(75000);
  QTest::mouseClick(accepted.okButton, Qt::LeftButton);
  EXPECT_EQ(state.animDelay, 100000);  // moved to the nearest multiple on opening
  EXPECT_EQ(accepted.result(), QDialog::Accepted);
}

TEST_F(SpeedDialogTest, AnOutOfRangeDelayChangesOnlyWhenTheUserMovesTheSlider) {
  AnimationSpeedDialog& d = Open(7000000);
  QTest::mouseClick(d.okButton, Qt::LeftButton);
  EXPECT_EQ(state.animDelay, 7000000);  // OK without a move keeps it

  AnimationSpeedDialog& moved = Open(7000000);
  // The slider rests at 0 although the delay is 140 steps, so one key press goes to position 1 and
  // the delay drops from 7000000 to 4950000. Cancel must still bring back the raw value.
  QTest::keyClick(moved.speedSlider, Qt::Key_Right);
  EXPECT_EQ(state.animDelay, 4950000);
  QTest::mouseClick(moved.cancelButton, Qt::LeftButton);
  EXPECT_EQ(state.animDelay, 7000000);
}

TEST_F(SpeedDialogTest, EscapeAndCloseDoNotLeaveTheDialog) {
  AnimationSpeedDialog& d = Open(50000);
  QTest::keyClick(d.speedSlider, Qt::Key_End);
  // Move the slider first, so that the delay of 0 checked at the end shows that neither attempt to
  // leave worked as a Cancel, which would have put 50000 back.
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  d.close();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(state.animDelay, 0);
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(SpeedDialogTest, TestFlightStartsFromAClearedBoxAndLandsTheAceOfDiamonds) {
  AnimationSpeedDialog& d = Open(50000);
  QTest::keyClick(d.speedSlider, Qt::Key_End);  // no wait between frames
  EXPECT_EQ(d.sampleBox->drawSize(), QSize(417, 105));
  EXPECT_EQ(d.sampleBox->pos(), QPoint(8, 76));

  // The expected picture is drawn on a separate canvas of the same size and background: an empty
  // box with one card at its landing place, x = 338, y = 2. Any trail left by the flight would
  // make the surfaces differ.
  CardCanvas expected(cards, QSize(417, 105), 0);
  expected.SetBackgroundColour(QColor(0, 64, 0));
  const QImage blank = expected.surface().copy();
  EXPECT_EQ(blank.pixelColor(0, 0), QColor(0, 64, 0));
  expected.DrawCard(338, 2, 1, 0);

  // The second run starts with the landed card of the first still on the box, so a flight that
  // cleared just once would fail here.
  for (int run = 0; run < 2; ++run) {
    // Something on the box that only a clearing removes.
    d.sampleBox->DrawCard(120, 5, 51, 0);
    QTest::mouseClick(d.testFlightButton, Qt::LeftButton);
    // There is no wait between the click and this comparison: the flight has to be finished when
    // the click returns.
    EXPECT_EQ(d.sampleBox->surface(), expected.surface()) << "run " << run;
  }
  // Guards the comparison above, which would also hold for two empty boxes if drawing the card had
  // left no mark.
  EXPECT_NE(expected.surface(), blank);
}

TEST_F(SpeedDialogTest, LabelsFitInBothLanguages) {
  for (int base : {kEnglishBase, kSerbianBase}) {
    // The texts are taken over when the dialog is built, so each language needs a new dialog.
    state.stringBase = base;
    AnimationSpeedDialog& d = Open(50000);
    EXPECT_EQ(d.windowTitle(), QString::fromLatin1(TextFor(base, 24)));
    EXPECT_EQ(d.speedPrompt->text(), QString::fromLatin1(TextFor(base, 21)));
    EXPECT_EQ(d.slowerLabel->text(), QString::fromLatin1(TextFor(base, 22)));
    EXPECT_EQ(d.fasterLabel->text(), QString::fromLatin1(TextFor(base, 23)));
    for (const QLabel* l : {d.speedPrompt, d.slowerLabel, d.fasterLabel}) ExpectFits(l);
  }
}

// ---- Card back chooser -------------------------------------------------

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards.Load(QStringLiteral(QUONDER_PROGRAM_DIR)));
    InitGameState(state);
  }
  CardBackChooser& Open(int cardBack) {
    // As with the speed dialog, the value must be set first, and the dialog from an earlier Open
    // is destroyed by the assignment below.
    state.cardBack = cardBack;
    dialog = std::make_unique<CardBackChooser>(state, cards, nullptr);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return *dialog;
  }
  // The indices of the framed boxes.
  QList<int> Framed() const {
    // A list instead of a single index lets the tests tell no frame at all from two frames at
    // once. It reads the dialog opened last, so Open must come first.
    QList<int> framed;
    for (int i = 0; i < 12; ++i) {
      if (dialog->backBoxes[static_cast<size_t>(i)]->framed()) framed << i;
    }
    return framed;
  }
  void ClickBox(int i) { QTest::mouseClick(dialog->backBoxes[static_cast<size_t>(i)], Qt::LeftButton); }

  // The dialog is last so that it is destroyed before the state and pictures it was given.
  CardLibrary cards;
  GameState state;
  std::unique_ptr<CardBackChooser> dialog;
};

TEST_F(ChooserTest, BoxesShowTheTwelveDesignsInRowsOfFour) {
  CardBackChooser& d = Open(54);
  EXPECT_EQ(d.size(), QSize(343, 402));
  EXPECT_TRUE(d.repaintTimer->isActive());
  EXPECT_EQ(d.repaintTimer->interval(), 100);
  for (int i = 0; i < 12; ++i) {
    const BackBox* box = d.backBoxes[static_cast<size_t>(i)];
    EXPECT_EQ(box->design(), 54 + i);
    // Columns are 84 apart and rows 108, which leaves gaps of 9 and 8 between boxes of 75 x 100.
    // Box 6 is in column 2, row 1, so it starts at (176, 144). Box 11 starts at x = 260 and ends 8
    // pixels short of the window's width of 343.
    EXPECT_EQ(box->geometry(), QRect(8 + 84 * (i % 4), 36 + 108 * (i / 4), 75, 100)) << i;
  }
  EXPECT_EQ(Framed(), QList<int>{0});
}

TEST_F(ChooserTest, ClicksMoveTheFrameAndOnlyOkKeepsTheLastOne) {
  CardBackChooser& d = Open(54);
  ClickBox(5);
  EXPECT_EQ(Framed(), QList<int>{5});
  ClickBox(5);  // the selected box stays framed
  EXPECT_EQ(Framed(), QList<int>{5});
  ClickBox(11);
  EXPECT_EQ(Framed(), QList<int>{11});
  // The pick lives in the dialog until OK. Then box 11 becomes design 54 + 11 = 65.
  EXPECT_EQ(state.cardBack, 54);
  QTest::mouseClick(d.okButton, Qt::LeftButton);
  EXPECT_EQ(state.cardBack, 65);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(ChooserTest, CancelAndTheCloseBoxKeepTheOldBack) {
  CardBackChooser& d = Open(57);
  // Box 3, because 57 - 54 = 3.
  EXPECT_EQ(Framed(), QList<int>{3});
  ClickBox(8);
  QTest::mouseClick(d.cancelButton, Qt::LeftButton);
  EXPECT_EQ(state.cardBack, 57);

  CardBackChooser& closed = Open(57);
  ClickBox(1);
  // Unlike the speed dialog, this one may be closed by its close box, and that counts as Cancel:
  // box 1 would have been 55.
  closed.close();
  EXPECT_FALSE(closed.isVisible());
  EXPECT_EQ(state.cardBack, 57);
}

TEST_F(ChooserTest, ArrowKeysMoveTheFrameWithinTheGrid) {
  CardBackChooser& d = Open(54);
  // The keys are sent to the dialog itself, so no box needs the focus. The path is 0, 1, 5, 9.
  QTest::keyClick(&d, Qt::Key_Right);
  EXPECT_EQ(Framed(), QList<int>{1});
  QTest::keyClick(&d, Qt::Key_Down);
  EXPECT_EQ(Framed(), QList<int>{5});
  QTest::keyClick(&d, Qt::Key_Down);
  QTest::keyClick(&d, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(Framed(), QList<int>{9});
  QTest::keyClick(&d, Qt::Key_Left);
  // The second Left stays at 8, the start of its row, instead of wrapping to 7 at the end of the
  // row above. Return then works as OK and stores 54 + 8 = 62.
  QTest::keyClick(&d, Qt::Key_Left);
  EXPECT_EQ(Framed(), QList<int>{8});
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(state.cardBack, 62);
  CardBackChooser& unknown = Open(70);
  // With no box framed there is no place to move from, so an arrow key picks the first box.
  QTest::keyClick(&unknown, Qt::Key_Up);
  EXPECT_EQ(Framed(), QList<int>{0});
}

TEST_F(ChooserTest, AnUnknownBackFramesNothingUntilTheUserPicks) {
  CardBackChooser& d = Open(70);
  // 70 lies past the last design, 65, so no box matches. OK without a pick must keep the value
  // rather than replace it with a default.
  EXPECT_TRUE(Framed().isEmpty());
  QTest::mouseClick(d.okButton, Qt::LeftButton);
  EXPECT_EQ(state.cardBack, 70);

  CardBackChooser& picked = Open(70);
  ClickBox(2);
  EXPECT_EQ(Framed(), QList<int>{2});
  QTest::mouseClick(picked.okButton, Qt::LeftButton);
  EXPECT_EQ(state.cardBack, 56);
}

// ---- Through the main window -------------------------------------------

class DialogCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is started from the temporary folder, which is declared before it and so is still
    // there when the window is destroyed.
    w = std::make_unique<StartedWindow>(folder);
    ASSERT_TRUE(w->state.cardsReady);
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }
  // Runs `act` on the first dialog of type D that opens.
  template <typename D>
  void OnDialog(std::function<void(D&)> act, int* opened = nullptr) {
    // The handler answers false for a widget of another type, without running `act` or counting
    // it. It keeps the `opened` pointer and whatever `act` captured by reference, so those
    // variables must live until the command has run. Each `act` has to close its dialog, because
    // these dialogs are modal.
    hand.onDialog = [act, opened](QWidget* widget) {
      auto* d = qobject_cast<D*>(widget);
      if (!d) return false;
      if (opened) ++*opened;
      act(*d);
      return true;
    };
  }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

TEST_F(DialogCommandTest, TheTestFlightIsSilentAndTheDialogIsModalOverTheWindow) {
  // With sound off the silence checked below would prove nothing.
  ASSERT_TRUE(state().soundOn);
  QSignalSpy cues(&window().sound(), &Sound::cueRequested);
  int opened = 0;
  OnDialog<AnimationSpeedDialog>(
      [this](AnimationSpeedDialog& d) {
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.parentWidget(), &window());
        QTest::keyClick(d.speedSlider, Qt::Key_End);
        QTest::mouseClick(d.testFlightButton, Qt::LeftButton);
        QTest::mouseClick(d.okButton, Qt::LeftButton);
      },
      &opened);
  Controls(window()).animationSpeedAction->trigger();
  // The checks made inside the dialog count for something only if it opened, so this is tested
  // apart.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(state().animDelay, 0);
  EXPECT_EQ(cues.count(), 0);
}

TEST_F(DialogCommandTest, ANewBackShowsOnTheTableAsSoonAsTheChooserCloses) {
  state().stock[0] = 20;  // a stock to show
  state().stockCount = 1;
  OnDialog<CardBackChooser>([](CardBackChooser& d) {
    QTest::mouseClick(d.backBoxes[6], Qt::LeftButton);
    QTest::mouseClick(d.okButton, Qt::LeftButton);
  });
  Controls(window()).cardBackAction->trigger();
  ASSERT_EQ(state().cardBack, 60);

  // A second surface over the same state serves as the model: cleared, then given just the new
  // back, 60 for box 6, at the place of the stock. Comparing with it shows that the window's table
  // was redrawn and not merely that the number changed.
  PlayingSurface alone(state(), window().cards());
  alone.ResetSurface();
  alone.DrawCard(state().boardX[9], state().boardY[9], 60, 1);
  const QImage& now = Controls(window()).surface->surface();
  const qreal dpr = now.devicePixelRatio();
  // The picture is held in device pixels while board places are logical ones, so both the corner
  // and the size are scaled. At a ratio of 2 the copied area is twice as wide and high. The rest
  // of the table is left out of the comparison.
  const QRect stock(QPoint(state().boardX[9], state().boardY[9]) * dpr, QSize(kCardWidth, kCardHeight) * dpr);
  EXPECT_EQ(now.copy(stock), alone.surface().copy(stock));
}

TEST_F(DialogCommandTest, AboutPlaysTheMatchOverCueOnlyWithSoundOn) {
  for (bool soundOn : {true, false}) {
    state().soundOn = soundOn;
    // A new spy for each round starts counting from zero, so the cue of the first round cannot be
    // counted in the second.
    QSignalSpy cues(&window().sound(), &Sound::cueRequested);
    QString title;
    OnDialog<AboutBox>([&title](AboutBox& d) {
      title = d.windowTitle();
      QTest::mouseClick(d.okButton, Qt::LeftButton);
    });
    Controls(window()).aboutAction->trigger();
    // The title starts empty and is filled in by the handler, so this also shows that the box
    // really opened in both rounds.
    EXPECT_EQ(title, QStringLiteral("About program"));
    if (soundOn) {
      ASSERT_EQ(cues.count(), 1);
      EXPECT_EQ(cues[0][0].value<Cue>(), Cue::GameEnd);
      EXPECT_EQ(cues[0][1].toBool(), false);
    } else {
      EXPECT_EQ(cues.count(), 0);
    }
  }
}

TEST_F(DialogCommandTest, AboutFollowsTheLanguageAndShowsItsLinesWhole) {
  state().languageName = "Srpski";
  // Changing the name in the state is not enough: ApplyLanguage carries it over to the window
  // before the command is run.
  window().ApplyLanguage();
  OnDialog<AboutBox>([](AboutBox& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("O programu"));
    EXPECT_EQ(d.productName->text(), QStringLiteral("Quonder"));
    EXPECT_EQ(d.size(), QSize(312, 99));
    for (const QLabel* l : {d.productName, d.makerLine1, d.makerLine2, d.makerLine3}) ExpectFits(l);
    d.close();  // the close box closes it too
  });
  Controls(window()).aboutAction->trigger();
  // The hand collects the texts of message boxes, so an empty list means that no message came up
  // along the way.
  EXPECT_TRUE(hand.texts.isEmpty());
}

TEST_F(DialogCommandTest, HelpStartsTheViewerInTheProgramFolderInTheWindowsLanguage) {
  QStringList calls;
  // Records the call instead of starting a process, and reports success. The arguments are joined
  // with a bar, so a second argument would show up in the comparison.
  window().helpLauncher = [&calls](const QString& program, const QStringList& args, const QString& dir) {
    calls << program << args.join(QLatin1Char('|')) << dir;
    return true;
  };
  // The language as the player picks it in the selector, there and back.
  const struct {
    int selectorIndex;
    const char* helpFile;
  } cases[] = {{0, "Quonder.chm"}, {1, "Quonder_sr.chm"}, {0, "Quonder.chm"}};
  for (const auto& c : cases) {
    // The list is compared whole, so after this clearing its three entries also mean exactly one
    // launch per command.
    calls.clear();
    Controls(window()).languageSelector->setCurrentIndex(c.selectorIndex);
    // QComboBox does not send activated when the index is set by code, only on a user's choice, so
    // the signal is sent by hand to act as the player's pick.
    emit Controls(window()).languageSelector->activated(c.selectorIndex);
    Controls(window()).helpContentsAction->trigger();
    EXPECT_EQ(calls, (QStringList{folder.path() + QStringLiteral("/hh"),
                                  QString::fromLatin1(c.helpFile), folder.path()}))
        << c.helpFile;
  }
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogCommandTest, AViewerThatCannotStartIsReportedAndTheGameGoesOn) {
  // The temporary program folder holds no viewer, so the real launcher fails;
  // a replaced one that refuses does the same.
  Controls(window()).helpContentsAction->trigger();
  window().helpLauncher = [](const QString&, const QStringList&, const QString&) { return false; };
  Controls(window()).helpContentsAction->trigger();
  // Fatal, since the loop below reads both entries. There must be one message for each failed
  // start.
  ASSERT_EQ(hand.texts.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(hand.texts[i], QStringLiteral("The help viewer could not be started."));
    EXPECT_EQ(hand.titles[i], QStringLiteral("Quonder"));
  }
  EXPECT_TRUE(Controls(window()).newGameAction->isEnabled());
}

TEST_F(DialogCommandTest, CtrlUOpensTheLanguageWindowAndOkClosesIt) {
  window().show();
  QApplication::setActiveWindow(&window());
  // Qt delivers a window's shortcuts while that window is active, so the key below would do
  // nothing before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  // A full copy taken before the window opens, to show that looking at it and pressing OK leaves
  // the language as it was.
  const GameState before = state();
  int opened = 0;
  OnDialog<LanguageWindow>(
      [](LanguageWindow& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Language"));
        EXPECT_EQ(d.size(), QSize(375, 217));
        EXPECT_EQ(d.okButton->geometry(), QRect(144, 180, 81, 29));
        QTest::mouseClick(d.okButton, Qt::LeftButton);
      },
      &opened);
  QTest::keyClick(&window(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(state().stringBase, before.stringBase);
  EXPECT_EQ(state().languageName, before.languageName);
  // The key works although the action is not visible, so the shortcut is the way in and the action
  // must stay hidden.
  EXPECT_FALSE(Controls(window()).languageAction->isVisible());
}

}  // namespace
}  // namespace quonder::testing
