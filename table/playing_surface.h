// The playing surface: the table's cards on their background, the player's
// presses and keys.
#pragma once

#include "engine/game_state.h"
#include "table/card_canvas.h"

namespace quonder {

class PlayingSurface : public CardCanvas {
  Q_OBJECT
 public:
  PlayingSurface(const GameState& state, CardLibrary& cards, QWidget* parent = nullptr);

  // Draws every card the state holds on top of what is there: the
  // computer's hand face down, the top table card, the player's hand, and
  // one back for the stock and each non-empty captured pile.
  void RedrawTable();
  void ClearSlot(int slot);
  void DrawBack(int slot);
  // A card flies between two surface positions.
  void FlyCard(float x1, float y1, float x2, float y2, int faceUp, int card,
                const std::function<void(Cue)>& cue);
  // Tells assistive technology what the table shows now.
  void Describe();
  // Frames the player's card at hand index i (0 to 3) as the hint, until
  // ClearHint; a redraw of the table keeps the frame.
  void MarkHint(int i);
  // Takes the frame away, drawing the card plain again.
  void ClearHint();
  // The hand index framed as the hint, -1 for none.
  int hintedHand() const { return hinted_; }

 signals:
  // The player chose hand position n (1 to 4) with a press or a key.
  void handChosen(int n);
  // The table has been described anew (the state may have changed).
  void described();
  // The hint frame went on the card at hand index i.
  void hintShown(int i);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawHintFrame();

  const GameState& state_;
  int hinted_ = -1;
};

}  // namespace quonder
