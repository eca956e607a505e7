/*
 * Shows one position twice over, as a drawing and as sentences, from the same SeatView and
 * PositionFacts. Show copies the position in, sets the sentences as the accessible description and
 * asks for a repaint; paintEvent then lays the facts out from top to bottom. PlaysWords and
 * LacksWords serve both forms and return an empty string when there is nothing to tell, which the
 * callers test before adding a line. The state and the card library are held by reference, so both
 * must outlive the widget.
 */
#include "shell/review_position.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "resources/review_texts.h"
#include "resources/string_table.h"
#include "table/card_library.h"
#include "table/spoken_words.h"

namespace quonder {
namespace {

// The drawing shows the cards at a little over half their size on the table.
constexpr qreal kScale = 0.6;
constexpr qreal kGap = 8;
// Under the cards: the plays (two lines), the round's points and the
// totals, the unseen ranks' caption, signs and counts, and the ranks the
// computer lacks (two lines).
constexpr int kTextLines = 9;

QString Text(const GameState& s, ReviewText t) {
  return QString::fromUtf8(ReviewTextFor(s.stringBase, t));
}

QString PointWords(const GameState& s, int n) {
  // One form after 1, 21, 31 (not 11) in Serbian; after 1 alone in English.
  const bool one = s.stringBase == kSerbianBase ? (n % 10 == 1 && n % 100 != 11) : n == 1;
  // So 21 takes PointOne in Serbian but PointMany in English, while 111 takes PointMany in both,
  // as 111 % 100 is 11.
  return Text(s, one ? ReviewText::PointOne : ReviewText::PointMany).arg(n);
}

QString RankSign(int rank) {
  static const char* const kSigns[] = {"A", "2", "3",  "4", "5", "6", "7",
                                       "8", "9", "10", "J", "Q", "K"};
  // Ranks count from 0, so 0 gives "A", 9 gives "10" and 12 gives "K"; a rank outside the table
  // gives an empty string.
  return rank >= 0 && rank < 13 ? QString::fromLatin1(kSigns[rank]) : QString();
}

QString PlaysWords(const GameState& s, const SeatView& seen, bool shortCards) {
  QStringList plays;
  // The loop is bound by the array's size as well as by count, so a count too large cannot read
  // past the end.
  for (int i = 0; i < seen.plays.count && i < static_cast<int>(seen.plays.plays.size()); ++i) {
    const PlaySeen& play = seen.plays.plays[static_cast<std::size_t>(i)];
    if (!IsCard(play.card)) continue;
    plays << Text(s, play.side == kComputer ? ReviewText::PlayByComputer : ReviewText::PlayByYou)
                 .arg(shortCards ? ShortCard(play.card) : CardWords(s, play.card));
  }
  if (plays.isEmpty()) return QString();
  return Text(s, ReviewText::PlaysThisDeal).arg(plays.join(QStringLiteral(", ")));
}

// Bit r of ranks stands for rank r. The mask 0x1005 has bits 0, 2 and 12 set and so names three
// ranks.
QString LacksWords(const GameState& s, unsigned ranks) {
  QStringList lacked;
  for (int r = 0; r < 13; ++r)
    if (ranks & (1u << r)) lacked << QString::fromUtf8(NoRankFor(s.stringBase, r));
  if (lacked.isEmpty()) return QString();
  // The last name is taken off so that the joining word can go before it: three names become the
  // first, a comma, the second, LacksJoin and the third. A single name stays alone.
  QString joined = lacked.takeLast();
  if (!lacked.isEmpty())
    joined = lacked.join(QStringLiteral(", ")) + Text(s, ReviewText::LacksJoin) + joined;
  return Text(s, ReviewText::ComputerLacks).arg(joined);
}

}  // namespace

QString ShortCard(CardNumber card) {
  if (!IsCard(card)) return QString();
  // Suit(card) is the index here, so the order clubs, diamonds, hearts, spades must match its
  // numbering. The IsCard test above keeps other numbers away from the index.
  static const char16_t kSuits[] = {u'\u2663', u'\u2666', u'\u2665', u'\u2660'};
  return RankSign(Rank(card)) + QChar(kSuits[Suit(card)]);
}

QString PositionWords(const GameState& s, const SeatView& seen, const PositionFacts& facts) {
  QStringList hand;
  for (CardNumber c : seen.hand)
    if (IsCard(c)) hand << CardWords(s, c);
  QStringList sentences;
  // The sentences are gathered without a full stop, since the join at the end puts one between
  // them and one after the last. A piece ending in its own stop would show two.
  sentences << Text(s, ReviewText::YourHand) + QStringLiteral(": ") + hand.join(QStringLiteral(", "));
  // The count is checked against both ends before it is used as an index; a count outside
  // 1..kDeckSize is told as an empty table. paintEvent makes the same test, so words and drawing
  // agree.
  if (seen.tableCount > 0 && seen.tableCount <= kDeckSize) {
    // The pile is stored from the bottom up, so the top card is the last one counted.
    const CardNumber top = seen.tableCards[static_cast<std::size_t>(seen.tableCount - 1)];
    sentences << Text(s, ReviewText::TableTop)
                     .arg(CardCount(s, seen.tableCount) + QStringLiteral(", ") + CardWords(s, top));
    sentences << Text(s, ReviewText::TableWorth).arg(PointWords(s, facts.tablePoints));
  } else {
    sentences << Text(s, ReviewText::TableEmpty);
  }
  // Here the cards are named in full words; paintEvent passes true to get the short signs.
  const QString plays = PlaysWords(s, seen, false);
  if (!plays.isEmpty()) sentences << plays;
  sentences << Text(s, ReviewText::RoundPoints)
                   .arg(seen.playerRoundPoints)
                   .arg(seen.computerRoundPoints);
  // Each arg fills the lowest numbered place still open, so the order of these calls has to follow
  // the numbering in the text.
  sentences << Text(s, ReviewText::Totals)
                   .arg(seen.playerTotal)
                   .arg(seen.computerTotal)
                   .arg(seen.targetPoints);
  QStringList unseen;
  for (int r = 0; r < 13; ++r) {
    unseen << QString::fromUtf8(RankWordFor(s.stringBase, r)) + QLatin1Char(' ') +
                  QString::number(facts.unseenByRank[static_cast<std::size_t>(r)]);
  }
  sentences << Text(s, ReviewText::Unseen).arg(unseen.join(QStringLiteral(", ")));
  const QString lacks = LacksWords(s, facts.ranksComputerLacks);
  if (!lacks.isEmpty()) sentences << lacks;
  return sentences.join(QStringLiteral(". ")) + QLatin1Char('.');
}

ReviewPosition::ReviewPosition(const GameState& state, CardLibrary& cards, QWidget* parent)
    : QWidget(parent), s_(state), cards_(cards) {
  setObjectName(QStringLiteral("position"));
  setFocusPolicy(Qt::TabFocus);
  // The rows are painted at offsets from the top with no scrolling, so the size they need is also
  // the least the widget accepts.
  setMinimumSize(sizeHint());
}

QSizeF ReviewPosition::CardSize() const {
  // A state without card sizes falls back to 71 by 96, which at kScale gives 42.6 by 57.6.
  const int w = s_.cardWidth > 0 ? s_.cardWidth : 71;
  const int h = s_.cardHeight > 0 ? s_.cardHeight : 96;
  return {w * kScale, h * kScale};
}

QSize ReviewPosition::sizeHint() const {
  const QSizeF card = CardSize();
  const int line = fontMetrics().lineSpacing() + 1;
  // The wider of two rows decides: five cards, four of the hand and the table's, with their gaps,
  // or thirteen rank columns that each hold "10". With the fallback card the first comes to 213 +
  // 64 = 277.
  const int width = std::max(static_cast<int>(5 * card.width() + 6 * kGap + kGap * 2),
                             static_cast<int>(13 * (fontMetrics().horizontalAdvance(QStringLiteral("10")) + 6) + 2 * kGap));
  // The added line is the caption above the cards, which kTextLines leaves out.
  return QSize(width, static_cast<int>(card.height() + 4 * kGap + (kTextLines + 1) * line));
}

void ReviewPosition::Show(const std::optional<SeatView>& seen, CardNumber played,
                          CardNumber best, const PositionFacts& facts) {
  seen_ = seen;
  played_ = played;
  best_ = best;
  facts_ = facts;
  // Words reads seen_ and facts_, so this has to come after they are set. With no position the
  // description becomes empty.
  setAccessibleDescription(Words());
  update();
}

QString ReviewPosition::Words() const {
  if (!seen_) return QString();
  return PositionWords(s_, *seen_, facts_);
}

void ReviewPosition::DrawCard(QPainter& p, QPointF at, CardNumber card) const {
  const QSizeF size = CardSize();
  if (cards_.loaded()) {
    // The library draws at the table's size; the painter scales its strokes,
    // so the small card is drawn as crisply as the big one at any ratio.
    p.save();
    // Moving comes before scaling so that the position stays in widget units; the other way round,
    // a card meant for (100, 50) would land at (60, 30).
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
  // The background is already filled, so showing nullopt wipes the former position.
  if (!seen_) return;
  const QSizeF card = CardSize();
  const int line = fontMetrics().lineSpacing() + 1;
  const QColor ink = pal.color(QPalette::WindowText);
  p.setPen(ink);
  const qreal top = kGap + line;
  p.drawText(QRectF(kGap, 0, 4 * (card.width() + kGap), line), Qt::AlignLeft | Qt::AlignVCenter,
             Text(s_, ReviewText::YourHand));
  // The played card framed in the highlight colour, the strong player's
  // dashed, when it is another.
  for (int i = 0; i < kHandSize; ++i) {
    const CardNumber c = seen_->hand[static_cast<std::size_t>(i)];
    const QPointF at(kGap + i * (card.width() + kGap), top);
    // An empty slot is skipped but keeps its place, so the other cards do not shift. It also keeps
    // a played_ or best_ of kNoCard from framing an empty slot.
    if (!IsCard(c)) continue;
    DrawCard(p, at, c);
    if (c == played_ || c == best_) {
      // When both are the same card, the test for played_ wins and a single solid frame is drawn.
      QPen pen(c == played_ ? pal.color(QPalette::Highlight) : ink, 2.5,
               c == played_ ? Qt::SolidLine : Qt::DashLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at, card).adjusted(-3, -3, 3, 3), 5, 5);
    }
  }
  // The table's top card, its count and its worth over it.
  const QPointF tableAt(kGap + 4 * (card.width() + kGap) + kGap, top);
  // A frame in the loop may have left its own pen set.
  p.setPen(ink);
  if (seen_->tableCount > 0 && seen_->tableCount <= kDeckSize) {
    DrawCard(p, tableAt, seen_->tableCards[static_cast<std::size_t>(seen_->tableCount - 1)]);
    p.setPen(ink);
    // Over the table card, as far left as the hand's caption allows.
    p.drawText(QRectF(kGap, 0, width() - 2 * kGap, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 / %2").arg(CardCount(s_, seen_->tableCount),
                                            PointWords(s_, facts_.tablePoints)));
  } else {
    p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(tableAt, card), 4, 4);
  }

  // Under the cards, line by line.
  p.setPen(ink);
  qreal y = top + card.height() + kGap;
  const qreal textWidth = width() - 2 * kGap;
  const QString plays = PlaysWords(s_, *seen_, true);
  if (!plays.isEmpty()) {
    p.drawText(QRectF(kGap, y, textWidth, 2 * line), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
               plays);
  }
  // Two lines are passed over even when there are no plays, so the rows below stay in place from
  // one position to the next.
  y += 2 * line + kGap / 2;
  p.drawText(QRectF(kGap, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
             Text(s_, ReviewText::RoundPoints)
                 .arg(seen_->playerRoundPoints)
                 .arg(seen_->computerRoundPoints));
  y += line;
  p.drawText(QRectF(kGap, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
             Text(s_, ReviewText::Totals)
                 .arg(seen_->playerTotal)
                 .arg(seen_->computerTotal)
                 .arg(seen_->targetPoints));
  y += line + kGap / 2;
  // The unseen ranks: a sign and a count each; a rank the computer holds
  // none of is struck through.
  p.drawText(QRectF(kGap, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
             Text(s_, ReviewText::UnseenCaption));
  y += line;
  const qreal column = textWidth / 13;
  for (int r = 0; r < 13; ++r) {
    const QRectF sign(kGap + r * column, y, column, line);
    const QRectF count(kGap + r * column, y + line, column, line);
    const bool lacked = facts_.ranksComputerLacks & (1u << r);
    // The pen is set again for each rank, because striking out the one before leaves a thicker
    // pen.
    p.setPen(ink);
    p.drawText(sign, Qt::AlignCenter, RankSign(r));
    p.drawText(count, Qt::AlignCenter,
               QString::number(facts_.unseenByRank[static_cast<std::size_t>(r)]));
    if (lacked) {
      p.setPen(QPen(ink, 1.5));
      p.drawLine(QPointF(sign.left() + 2, sign.center().y()),
                 QPointF(sign.right() - 2, sign.center().y()));
    }
  }
  // Signs and counts took a line each.
  y += 2 * line;
  const QString lacks = LacksWords(s_, facts_.ranksComputerLacks);
  if (!lacks.isEmpty()) {
    p.setPen(ink);
    p.drawText(QRectF(kGap, y, textWidth, 2 * line),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, lacks + QLatin1Char('.'));
  }
}

}  // namespace quonder
