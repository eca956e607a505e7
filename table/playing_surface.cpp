/*
 * Draws the card slots of a game state and turns presses and keys into hand positions. The state
 * is held by reference and read afresh at each draw, so a change to it shows only after another
 * drawing call. RedrawTable paints over what is there, and ClearSlot wipes a single slot. Hand
 * indices count from 0 in here, while handChosen counts from 1, which leaves 0 free for no choice.
 */
#include "table/playing_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "resources/pictures.h"
#include "table/card_names.h"
#include "table/input.h"

namespace quonder {

namespace {
constexpr QSize kSurfaceSize(469, 481);
constexpr int kSunkenBorder = 2;
}  // namespace

PlayingSurface::PlayingSurface(const GameState& state, CardLibrary& cards, QWidget* parent)
    : CardCanvas(cards, kSurfaceSize, kSunkenBorder, parent), state_(state) {
  setFocusPolicy(Qt::StrongFocus);
  SetBackgroundPicture([](qreal dpr) { return TableBackground(dpr); });
  connect(this, &CardCanvas::surfaceRebuilt, this, &PlayingSurface::RedrawTable);
  setAccessibleName(QStringLiteral("Playing table"));
  Describe();
}

void PlayingSurface::Describe() {
  const QString text = QString::fromStdString(DescribeTable(state_));
  // An unchanged text is not set again, but described goes out either way.
  if (text != accessibleDescription()) setAccessibleDescription(text);
  emit described();
}

void PlayingSurface::RedrawTable() {
  Describe();
  const GameState& s = state_;
  auto at = [&](int slot, int card, int mode) { DrawCard(s.boardX[slot], s.boardY[slot], card, mode); };
  for (int i = 0; i < kHandSize; ++i) {
    if (s.computerHand[i] >= 0) at(i, s.cardBack, 1);
  }
  if (s.tableCards[0] >= 0) {
    // The cards lie from index 0 up to the first kNoCard: with that at index 3, top is 2. A full
    // array has no kNoCard and keeps the last index.
    int top = kDeckSize - 1;
    for (int i = 0; i < kDeckSize; ++i) {
      if (s.tableCards[i] == kNoCard) {
        top = i - 1;
        break;
      }
    }
    at(kTableSlot, s.tableCards[top], 0);
  }
  for (int i = 0; i < kHandSize; ++i) {
    if (s.playerHand[i] >= 0) at(kFirstPlayerSlot + i, s.playerHand[i], 0);
  }
  // Drawn after the player's hand, whose cards would otherwise cover the frame.
  DrawHintFrame();
  if (s.stock[0] >= 0) at(kStockSlot, s.cardBack, 1);
  if (s.computerTaken[0] >= 0) at(kComputerTakenSlot, s.cardBack, 1);
  if (s.playerTaken[0] >= 0) at(kPlayerTakenSlot, s.cardBack, 1);
}

void PlayingSurface::MarkHint(int i) {
  ClearHint();
  // The old frame is gone by now, so an index out of range or without a card leaves no hint and
  // emits nothing.
  if (i < 0 || i >= kHandSize || !IsCard(state_.playerHand[i])) return;
  hinted_ = i;
  DrawHintFrame();
  emit hintShown(i);
}

void PlayingSurface::ClearHint() {
  const int i = hinted_;
  hinted_ = -1;
  // A hinted card that has left the hand is not drawn back.
  if (i < 0 || !IsCard(state_.playerHand[i])) return;
  const int slot = kFirstPlayerSlot + i;
  DrawCard(state_.boardX[slot], state_.boardY[slot], state_.playerHand[i], 0);
}

void PlayingSurface::DrawHintFrame() {
  if (hinted_ < 0 || !IsCard(state_.playerHand[hinted_])) return;
  const int slot = kFirstPlayerSlot + hinted_;
  FrameCard(state_.boardX[slot], state_.boardY[slot], QColor(255, 200, 0));
}

void PlayingSurface::ClearSlot(int slot) { WipeCardRect(state_.boardX[slot], state_.boardY[slot]); }

void PlayingSurface::DrawBack(int slot) {
  DrawCard(state_.boardX[slot], state_.boardY[slot], state_.cardBack, 1);
}

void PlayingSurface::FlyCard(float x1, float y1, float x2, float y2, int faceUp, int card,
                              const std::function<void(Cue)>& cue) {
  Fly(x1, y1, x2, y2, faceUp != 0, card, state_.animSteps, state_.animDelay, cue);
  Describe();
}

void PlayingSurface::mousePressEvent(QMouseEvent* event) {
  // Board positions count from inside the border: with a border of 2, a press at (12, 30) becomes
  // (10, 28).
  const QPointF at = event->position() - QPointF(border(), border());
  const int n = HandPositionAt(state_, at.x(), at.y());
  if (n > 0) emit handChosen(n);
}

void PlayingSurface::keyPressEvent(QKeyEvent* event) {
  const int n = HandPositionForKey(*event);
  if (n > 0) {
    emit handChosen(n);
  } else {
    CardCanvas::keyPressEvent(event);
  }
}

}  // namespace quonder
