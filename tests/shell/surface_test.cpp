// The playing surface: what a redraw shows, where presses and keys land,
// and what a flight leaves behind.
#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "engine/game.h"
#include "table/card_library.h"
#include "table/flight_path.h"
#include "table/card_names.h"
#include "table/input.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Each test gets its own state, a surface that draws from it, and blank, a copy of that surface
// with no cards. Expected pictures are drawn on a second surface during the test, so there are no
// stored ones to keep up to date.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no test meets
    // a null surface.
    ASSERT_TRUE(cards.Load(QStringLiteral(QUONDER_PROGRAM_DIR)));
    InitGameState(state);
    state.cardBack = 54;
    state.animDelay = 0;
    surface = std::make_unique<PlayingSurface>(state, cards);
    surface->ResetSurface();
    blank = surface->surface().copy();
  }
  // The device pixels of one slot's card rectangle.
  QImage SlotPixels(const QImage& image, int slot) const {
    // The copy counts in device pixels while board positions are logical: at a ratio of 1.5,
    // position 20 begins at device pixel 30.
    const qreal dpr = image.devicePixelRatio();
    return image.copy(QRect(QPoint(state.boardX[slot], state.boardY[slot]) * dpr,
                            QSize(kCardWidth, kCardHeight) * dpr));
  }
  // What one card alone looks like at a slot.
  QImage Alone(int slot, int card, int mode) {
    // Sharing the state supplies the slot positions; RedrawTable is not called, so the state's own
    // cards stay out of the picture.
    PlayingSurface other(state, cards);
    other.ResetSurface();
    other.DrawCard(state.boardX[slot], state.boardY[slot], card, mode);
    return SlotPixels(other.surface(), slot);
  }

  CardLibrary cards;
  GameState state;
  std::unique_ptr<PlayingSurface> surface;
  QImage blank;
};

TEST_F(SurfaceTest, RedrawShowsOccupiedSlotsAndOnlyTheTopTableCard) {
  // Hand entries map to slots in order: computerHand[0] is looked for at slot 0, playerHand[1] at
  // slot 5 + 1 = 6. The kNoCard entries must leave slots 1 and 5 blank.
  state.computerHand = {3, kNoCard, 7, kNoCard};
  state.playerHand = {kNoCard, 12, kNoCard, 30};
  state.tableCards[0] = 5;
  state.tableCards[1] = 9;
  state.tableCards[2] = 44;  // the top card
  state.stock[0] = 20;
  state.playerTaken[0] = 1;
  surface->RedrawTable();
  const QImage& now = surface->surface();
  EXPECT_EQ(SlotPixels(now, 0), Alone(0, 54, 1));
  EXPECT_EQ(SlotPixels(now, 1), SlotPixels(blank, 1));
  EXPECT_EQ(SlotPixels(now, 4), Alone(4, 44, 0));
  EXPECT_EQ(SlotPixels(now, 6), Alone(6, 12, 0));
  EXPECT_EQ(SlotPixels(now, 5), SlotPixels(blank, 5));
  EXPECT_EQ(SlotPixels(now, 9), Alone(9, 54, 1));
  EXPECT_EQ(SlotPixels(now, 10), SlotPixels(blank, 10));
  EXPECT_EQ(SlotPixels(now, 11), Alone(11, 54, 1));
}

TEST_F(SurfaceTest, EmptyStateDrawsNothing) {
  surface->RedrawTable();
  EXPECT_EQ(surface->surface(), blank);
}

TEST_F(SurfaceTest, ClearSlotWipesOneCardOnly) {
  state.playerHand = {2, 6, kNoCard, kNoCard};
  surface->RedrawTable();
  surface->ClearSlot(5);
  EXPECT_EQ(SlotPixels(surface->surface(), 5), SlotPixels(blank, 5));
  EXPECT_EQ(SlotPixels(surface->surface(), 6), Alone(6, 6, 0));
}

TEST_F(SurfaceTest, AFlightOverTheTablePileLeavesItIntact) {
  state.tableCards[0] = 17;
  surface->RedrawTable();
  const QImage pileBefore = SlotPixels(surface->surface(), kTableSlot);
  surface->FlyCard(370.f, 200.f, 20.f, 20.f, 0, 54, nullptr);
  EXPECT_EQ(SlotPixels(surface->surface(), kTableSlot), pileBefore);
  EXPECT_EQ(SlotPixels(surface->surface(), 0), Alone(0, 54, 1));
  // Nothing else was left behind along the way.
  QImage expected = blank.copy();
  {
    // The flight leaves card 54 at slot 0 although the state has no card there. A redraw alone
    // would lack it, so the expected picture adds it by hand.
    PlayingSurface other(state, cards);
    other.ResetSurface();
    other.RedrawTable();
    other.DrawCard(20, 20, 54, 1);
    expected = other.surface();
  }
  EXPECT_EQ(surface->surface(), expected);
}

// Run by ctest once for each pixel ratio (1, 1.25, 1.5, 1.75 and 2, set
// through QT_SCALE_FACTOR): at a fractional ratio a card's edges fall
// inside device pixels, and a flight that saves and restores less than the
// card touched leaves lines along its path.
TEST(ScaledSurface, FirstDealLeavesWhatAFreshRedrawDraws) {
  ProgramFolder folder;
  StartedWindow w(folder);
  w.state.animDelay = 0;
  MainWindow& m = *w.window;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  if (!scale.isEmpty()) {
    // Without this check, a run whose scale was not taken up would pass at another ratio and prove
    // nothing about this one.
    ASSERT_DOUBLE_EQ(Controls(m).surface->devicePixelRatioF(), scale.toDouble());
  }
  SCOPED_TRACE(::testing::Message() << "pixel ratio " << Controls(m).surface->devicePixelRatioF());

  ModalHand hand;
  hand.onDialog = [](QWidget* d) {
    auto* target = qobject_cast<TargetDialog*>(d);
    if (target) target->okButton->click();
    return target != nullptr;
  };
  // The deal is over when trigger returns, so the hand must already be watching: its timer answers
  // the target dialog from inside this call.
  Controls(m).newGameAction->trigger();
  ASSERT_EQ(w.state.stockCount, 40);
  const QImage dealt = Controls(m).surface->surface().copy();
  m.RepaintTable();
  const QImage fresh = Controls(m).surface->surface();
  ASSERT_EQ(dealt.size(), fresh.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < fresh.height(); ++y) {
    for (int x = 0; x < fresh.width(); ++x) {
      if (dealt.pixel(x, y) == fresh.pixel(x, y)) continue;
      // The old count is tested, so only the first mismatch is kept: the topmost one, and the
      // leftmost in its row.
      if (differing++ == 0) first = QPoint(x, y);
    }
  }
  EXPECT_EQ(differing, 0) << "first at device pixel " << first.x() << "," << first.y();
}

struct PathCase {
  float x1, y1, x2, y2;
  std::vector<std::pair<int, int>> firstFrames;
};

TEST(FlightPath, FramesAlongOneAxisAndHalvesToEven) {
  // Stock to the table pile: along X only; Y never moves.
  FlightPath left(370.f, 200.f, 140.f, 200.f, 24);
  for (int i = 1; i < 24; ++i) {
    left.Advance();
    EXPECT_EQ(left.y(), 200.f);
  }
  // 0.5 and 2.5 go to the even neighbours 0 and 2; 1.5 to 2.
  EXPECT_EQ(RoundHalfEven(0.5f), 0);
  EXPECT_EQ(RoundHalfEven(1.5f), 2);
  EXPECT_EQ(RoundHalfEven(2.5f), 2);
  EXPECT_EQ(RoundHalfEven(-0.5f), 0);
  // Twelve pixels in 24 steps: every other frame lands on a half.
  FlightPath half(0.f, 0.f, 12.f, 0.f, 24);
  // A step is 12 / 24 = 0.5, which a float holds exactly. Frame 3 is at 1.5 and gives 2, frame 5
  // is at 2.5 and gives 2 as well; rounding halves up would give 3 there.
  const int expected[] = {0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, 8, 8, 8, 9, 10, 10, 10, 11, 12};
  for (int i = 0; i < 23; ++i) {
    half.Advance();
    EXPECT_EQ(RoundHalfEven(half.x()), expected[i]) << "frame " << i + 1;
  }
}

TEST(Input, PressesHitOnlyInsideTheHandCards) {
  GameState s;
  InitGameState(s);
  struct Press { double x, y; int n; };
  // Position 1 takes x from 21 to 90 and y from 366 to 460; one pixel beyond these edges gives 0.
  // The hands are empty in this state, so a hit depends on the place alone.
  const Press presses[] = {
      {21, 366, 1},  {20, 366, 0},  {21, 365, 0},  {90, 460, 1},  {91, 366, 0},
      {90, 461, 0},  {101, 400, 2}, {181, 400, 3}, {330, 400, 4}, {331, 400, 0},
      {150, 250, 0}, {400, 250, 0}, {50, 50, 0},   {400, 400, 0},
  };
  for (const Press& p : presses) EXPECT_EQ(HandPositionAt(s, p.x, p.y), p.n) << p.x << "," << p.y;
}

TEST_F(SurfaceTest, KeysAndButtonsChooseHandPositions) {
  QSignalSpy spy(surface.get(), &PlayingSurface::handChosen);
  QTest::keyClick(surface.get(), Qt::Key_1);
  QTest::keyClick(surface.get(), Qt::Key_4, Qt::ControlModifier);
  QTest::keyClick(surface.get(), Qt::Key_2, Qt::ShiftModifier);
  QTest::keyClick(surface.get(), Qt::Key_3, Qt::KeypadModifier);
  QTest::keyClick(surface.get(), Qt::Key_5);
  // Widget coordinates here are 2 more than board ones in both directions.
  QTest::mouseClick(surface.get(), Qt::RightButton, {}, QPoint(2 + 101, 2 + 367));
  QTest::mouseClick(surface.get(), Qt::MiddleButton, {}, QPoint(2 + 181, 2 + 367));
  // Board x is 20, one pixel short of the first card, so this press chooses nothing.
  QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(2 + 20, 2 + 400));
  QList<int> chosen;
  for (const auto& args : spy) chosen << args.at(0).toInt();
  // Ctrl and Shift do not stop a digit, but the keypad's 3 and the 5 add nothing; the last 2 and 3
  // come from the right and middle buttons.
  EXPECT_EQ(chosen, (QList<int>{1, 4, 2, 2, 3}));
}

}  // namespace
}  // namespace quonder::testing

namespace quonder::testing {
namespace {

TEST(Accessibility, TheTableInWords) {
  GameState s;
  InitGameState(s);
  s.playerName = "Ana";
  // A card number is four times the rank, counted from 0 for the ace, plus the suit in the order
  // clubs, diamonds, hearts, spades: 26 = 6 * 4 + 2 is the Seven of hearts.
  s.playerHand = {26, kNoCard, 0, 51};
  s.computerHand = {1, 2, kNoCard, kNoCard};
  s.tableCards[0] = 40;
  s.tableCards[1] = 45;
  s.tableCount = 2;
  s.stockCount = 24;
  s.computerRoundPoints = 12;
  s.computerTotal = 40;
  s.playerRoundPoints = 1;
  s.playerTotal = 33;
  // The computer's cards are counted but not named, and empty hand positions are spoken so that
  // the others keep their numbers.
  EXPECT_EQ(DescribeTable(s),
            "Your hand: 1: Seven of hearts, 2: empty, 3: Ace of clubs, 4: King of spades. "
            "Table: 2 cards, top card Queen of diamonds. Stock: 24 cards. "
            "Computer: 2 cards in hand, round points 12, total 40. "
            "Ana: round points 1, total 33.");
}

}  // namespace
}  // namespace quonder::testing
