// The small table drawing of the review: the player's hand and the table's
// top card as the player saw them before a card, the card played and the
// strong player's card framed, and the same in words for a screen reader.
#pragma once

#include <QWidget>

#include <optional>

#include "engine/game_state.h"
#include "engine/seat_view.h"

namespace quonder {

class CardLibrary;

class ReviewPosition : public QWidget {
  Q_OBJECT
 public:
  ReviewPosition(const GameState& state, CardLibrary& cards, QWidget* parent = nullptr);

  // The position before `played`; nullopt shows nothing.
  void Show(const std::optional<SeatView>& seen, CardNumber played, CardNumber best);
  // The position in words, as its accessible description holds it.
  QString Words() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSizeF CardSize() const;
  void DrawCard(QPainter& p, QPointF at, CardNumber card) const;

  const GameState& s_;
  CardLibrary& cards_;
  std::optional<SeatView> seen_;
  CardNumber played_ = kNoCard;
  CardNumber best_ = kNoCard;
};

}  // namespace quonder
