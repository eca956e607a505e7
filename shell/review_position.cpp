#include "shell/review_position.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "resources/review_texts.h"
#include "table/card_library.h"
#include "table/spoken_words.h"

namespace quonder {
namespace {

// The drawing shows the cards at a little over half their size on the table.
constexpr qreal kScale = 0.6;
constexpr qreal kGap = 8;
constexpr int kTextLines = 2;

}  // namespace

ReviewPosition::ReviewPosition(const GameState& state, CardLibrary& cards, QWidget* parent)
    : QWidget(parent), s_(state), cards_(cards) {
  setObjectName(QStringLiteral("position"));
  setFocusPolicy(Qt::TabFocus);
  setMinimumSize(sizeHint());
}

QSizeF ReviewPosition::CardSize() const {
  const int w = s_.cardWidth > 0 ? s_.cardWidth : 71;
  const int h = s_.cardHeight > 0 ? s_.cardHeight : 96;
  return {w * kScale, h * kScale};
}

QSize ReviewPosition::sizeHint() const {
  const QSizeF card = CardSize();
  const int line = fontMetrics().height();
  return QSize(static_cast<int>(5 * card.width() + 6 * kGap + kGap * 2),
               static_cast<int>(card.height() + 2 * kGap + (kTextLines + 1) * line));
}

void ReviewPosition::Show(const std::optional<SeatView>& seen, CardNumber played,
                          CardNumber best) {
  seen_ = seen;
  played_ = played;
  best_ = best;
  setAccessibleDescription(Words());
  update();
}

QString ReviewPosition::Words() const {
  if (!seen_) return QString();
  auto text = [this](ReviewText t) { return QString::fromLatin1(ReviewTextFor(s_.stringBase, t)); };
  QStringList hand;
  for (CardNumber c : seen_->hand)
    if (IsCard(c)) hand << CardWords(s_, c);
  QStringList sentences;
  sentences << text(ReviewText::YourHand) + QStringLiteral(": ") + hand.join(QStringLiteral(", "));
  if (seen_->tableCount > 0) {
    const CardNumber top = seen_->tableCards[static_cast<std::size_t>(seen_->tableCount - 1)];
    sentences << text(ReviewText::TableTop)
                     .arg(CardCount(s_, seen_->tableCount) + QStringLiteral(", ") +
                          CardWords(s_, top));
  } else {
    sentences << text(ReviewText::TableEmpty);
  }
  QStringList plays;
  for (int i = 0; i < seen_->plays.count; ++i)
    plays << CardWords(s_, seen_->plays.plays[static_cast<std::size_t>(i)].card);
  if (!plays.isEmpty()) {
    sentences << text(ReviewText::PlaysThisDeal).arg(plays.join(QStringLiteral(", ")));
  }
  sentences << text(ReviewText::Totals)
                   .arg(seen_->playerTotal)
                   .arg(seen_->computerTotal)
                   .arg(seen_->targetPoints);
  return sentences.join(QStringLiteral(". ")) + QLatin1Char('.');
}

void ReviewPosition::DrawCard(QPainter& p, QPointF at, CardNumber card) const {
  const QSizeF size = CardSize();
  if (cards_.loaded()) {
    // The library draws at the table's size; the painter scales its strokes,
    // so the small card is drawn as crisply as the big one at any ratio.
    p.save();
    p.translate(at);
    p.scale(kScale, kScale);
    cards_.Draw(p, 0, 0, card, 0);
    p.restore();
    return;
  }
  // Without the library, a plain card with its name.
  p.save();
  p.setPen(palette().color(QPalette::Text));
  p.setBrush(palette().color(QPalette::Base));
  p.drawRoundedRect(QRectF(at, size), 4, 4);
  p.drawText(QRectF(at, size).adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
             CardWords(s_, card));
  p.restore();
}

void ReviewPosition::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Window));
  if (!seen_) return;
  const QSizeF card = CardSize();
  const int line = fontMetrics().height();
  auto text = [this](ReviewText t) { return QString::fromLatin1(ReviewTextFor(s_.stringBase, t)); };
  p.setPen(pal.color(QPalette::WindowText));
  const qreal top = kGap + line;
  p.drawText(QRectF(kGap, 0, 4 * (card.width() + kGap), line), Qt::AlignLeft | Qt::AlignVCenter,
             text(ReviewText::YourHand));
  // The played card framed in the highlight colour, the strong player's
  // dashed, when it is another.
  for (int i = 0; i < kHandSize; ++i) {
    const CardNumber c = seen_->hand[static_cast<std::size_t>(i)];
    const QPointF at(kGap + i * (card.width() + kGap), top);
    if (!IsCard(c)) continue;
    DrawCard(p, at, c);
    if (c == played_ || c == best_) {
      QPen pen(c == played_ ? pal.color(QPalette::Highlight) : pal.color(QPalette::WindowText), 2.5,
               c == played_ ? Qt::SolidLine : Qt::DashLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at, card).adjusted(-3, -3, 3, 3), 5, 5);
    }
  }
  const QPointF tableAt(kGap + 4 * (card.width() + kGap) + kGap, top);
  p.setPen(pal.color(QPalette::WindowText));
  if (seen_->tableCount > 0) {
    DrawCard(p, tableAt, seen_->tableCards[static_cast<std::size_t>(seen_->tableCount - 1)]);
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(QRectF(tableAt.x(), 0, card.width() + 3 * kGap, line),
               Qt::AlignLeft | Qt::AlignVCenter, CardCount(s_, seen_->tableCount));
  } else {
    p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(tableAt, card), 4, 4);
  }
  p.setPen(pal.color(QPalette::WindowText));
  p.drawText(QRectF(kGap, top + card.height() + kGap, width() - 2 * kGap, kTextLines * line),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             text(ReviewText::Totals)
                 .arg(seen_->playerTotal)
                 .arg(seen_->computerTotal)
                 .arg(seen_->targetPoints));
}

}  // namespace quonder
