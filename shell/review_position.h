// The small table drawing of the review: the player's hand and the table's
// top card as the player saw them before a card, the card played and the
// strong player's card framed, the plays of the deal so far, the round's
// points, how many of each rank the player had not seen and the ranks the
// computer was known not to hold; and the same in words for a screen reader.
#pragma once

#include <QWidget>

#include <optional>

#include "engine/game_state.h"
#include "engine/review.h"
#include "engine/seat_view.h"

namespace quonder {

class CardLibrary;

// The position in words, in the language of the state: the hand, the table
// and its worth, the plays of this deal, the round's points and the totals,
// the unseen ranks and the ranks the computer holds none of.
QString PositionWords(const GameState& s, const SeatView& seen, const PositionFacts& facts);
// A card in two or three signs ("10♥"), for the drawing.
QString ShortCard(CardNumber card);

class ReviewPosition : public QWidget {
  Q_OBJECT
 public:
  ReviewPosition(const GameState& state, CardLibrary& cards, QWidget* parent = nullptr);

  // The position before `played`; nullopt shows nothing.
  void Show(const std::optional<SeatView>& seen, CardNumber played, CardNumber best,
            const PositionFacts& facts = {});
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
  PositionFacts facts_;
};

}  // namespace quonder
