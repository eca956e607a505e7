/*
 * Plots the winning chances as a line and turns keys and clicks into a chosen point. PlotRect
 * derives the plot from the font and the widget's size, and PointAt places an index in it;
 * painting and clicking share both, so a click is measured against what is drawn. A key or click
 * does not move the mark itself: it emits pointChosen, and the mark follows when SetSelected is
 * called. The setters store their values and ask for a repaint.
 */
#include "shell/review_chart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quonder {
namespace {

// Whether the palette draws dark backgrounds: the marks then take lighter tones.
bool DarkBase(const QPalette& palette) { return palette.color(QPalette::Base).lightness() < 128; }

QColor CostlyColour(const QPalette& palette) {
  return DarkBase(palette) ? QColor(255, 110, 100) : QColor(200, 20, 20);
}

}  // namespace

ReviewChart::ReviewChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reviewChart"));
  setFocusPolicy(Qt::TabFocus);
  // Qt no longer clears the background first, so paintEvent must cover the whole widget; its
  // fillRect does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReviewChart::SetData(ChartData data) {
  data_ = std::move(data);
  // paintEvent reads costly at the same index as chances, so the lengths must match: 5 chances
  // with 3 flags gain two false ones, and surplus flags are cut.
  data_.costly.resize(data_.chances.size(), false);
  // A selection past the new end is dropped, not moved: point 7 stays with 8 chances and becomes
  // -1 with 7.
  if (selected_ >= static_cast<int>(data_.chances.size())) selected_ = -1;
  update();
}

void ReviewChart::SetTexts(ChartTexts texts) {
  texts_ = std::move(texts);
  update();
}

// The index is stored unchecked, and paintEvent tests its range before drawing. No signal is
// emitted, so a slot of pointChosen can call this without a loop.
void ReviewChart::SetSelected(int point) {
  if (point == selected_) return;
  selected_ = point;
  update();
}

QRectF ReviewChart::PlotRect() const {
  const QFontMetricsF metrics(font());
  const qreal left = metrics.horizontalAdvance(QStringLiteral("100%")) + metrics.height() + 10;
  const qreal top = metrics.height() + 8;  // the round marks
  const qreal bottom = 2 * metrics.height() + 10;  // the cards' axis and the legend
  return QRectF(left, top, std::max<qreal>(10, width() - left - 10),
                std::max<qreal>(10, height() - top - bottom));
}

QPointF ReviewChart::PointAt(const QRectF& plot, int index) const {
  const int n = static_cast<int>(data_.chances.size());
  // A single point sits in the middle, which also avoids dividing by zero. With 5 points on a plot
  // 400 wide, index 1 lies 100 from the left.
  const qreal x = n <= 1 ? plot.center().x() : plot.left() + plot.width() * index / (n - 1);
  const double chance = std::clamp(data_.chances[static_cast<std::size_t>(index)], 0.0, 1.0);
  return {x, plot.bottom() - plot.height() * chance};
}

void ReviewChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Base));
  const QColor text = pal.color(QPalette::Text);
  const QColor faint = pal.color(QPalette::Mid);
  const QRectF plot = PlotRect();
  const QFontMetricsF metrics(font());

  // The frame, the even chance and the axes' labels.
  p.setPen(QPen(faint, 1));
  p.drawRect(plot);
  QPen half(faint, 1, Qt::DotLine);
  p.setPen(half);
  p.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));
  p.setPen(text);
  for (const auto& [value, label] : {std::pair{0.0, "0%"}, {0.5, "50%"}, {1.0, "100%"}}) {
    const qreal y = plot.bottom() - plot.height() * value;
    const QRectF box(metrics.height() + 2, y - metrics.height() / 2,
                     plot.left() - metrics.height() - 6, metrics.height());
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(label));
  }
  p.save();
  // After the quarter turn x runs up the widget, so a box as wide as the plot is high, centred on
  // 0, puts the caption midway along the axis.
  p.translate(metrics.height() * 0.2, plot.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignCenter,
             texts_.chanceAxis);
  p.restore();
  const QRectF cardsAxis(plot.left(), plot.bottom() + 4, plot.width(), metrics.height());
  p.drawText(cardsAxis, Qt::AlignCenter, texts_.cardsAxis);

  // The legend: a costly card's mark and its meaning.
  const QColor costly = CostlyColour(pal);
  const qreal legendY = cardsAxis.bottom() + 4 + metrics.height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(costly);
  p.drawEllipse(QPointF(plot.left() + 5, legendY), 4, 4);
  p.setPen(text);
  p.drawText(QRectF(plot.left() + 14, legendY - metrics.height() / 2, plot.width() - 14,
                    metrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter, texts_.legend);

  const int n = static_cast<int>(data_.chances.size());
  // The frame and legend are drawn even without data; the code below needs a point 0.
  if (n == 0) return;

  // The rounds' boundaries, with the round's number over the plot.
  for (const ChartRound& round : data_.rounds) {
    if (round.firstPoint < 0 || round.firstPoint >= n) continue;
    qreal x = PointAt(plot, round.firstPoint).x();
    // The boundary falls halfway between two rounds' cards: with points 100 apart, a round
    // starting at point 4 gets its line at 350.
    if (round.firstPoint > 0) x = (x + PointAt(plot, round.firstPoint - 1).x()) / 2;
    p.setPen(QPen(faint, 1, Qt::DashLine));
    if (round.firstPoint > 0) p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    p.setPen(text);
    p.drawText(QRectF(x + 2, 2, 60, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               texts_.roundMark.arg(round.roundNumber));
  }

  // The chosen card.
  if (selected_ >= 0 && selected_ < n) {
    const QPointF at = PointAt(plot, selected_);
    p.setPen(QPen(pal.color(QPalette::Highlight), 2));
    p.drawLine(QPointF(at.x(), plot.top()), QPointF(at.x(), plot.bottom()));
  }

  // The line, then the costly cards over it.
  QPainterPath line;
  line.moveTo(PointAt(plot, 0));
  for (int i = 1; i < n; ++i) line.lineTo(PointAt(plot, i));
  QPen linePen(pal.color(QPalette::Text), 2);
  linePen.setJoinStyle(Qt::RoundJoin);
  p.setPen(linePen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  // A path with a single point has no stroke to show, so a small ring stands in.
  if (n == 1) p.drawEllipse(PointAt(plot, 0), 2, 2);
  p.setPen(QPen(pal.color(QPalette::Base), 1));
  p.setBrush(costly);
  for (int i = 0; i < n; ++i) {
    if (data_.costly[static_cast<std::size_t>(i)]) p.drawEllipse(PointAt(plot, i), 4.5, 4.5);
  }

  if (hasFocus()) {
    p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

void ReviewChart::keyPressEvent(QKeyEvent* event) {
  const int n = static_cast<int>(data_.chances.size());
  int point = -1;
  switch (event->key()) {
    // From no selection (-1), Left and Right both arrive at point 0.
    case Qt::Key_Left: point = std::max(selected_ - 1, 0); break;
    case Qt::Key_Right: point = std::min(selected_ + 1, n - 1); break;
    case Qt::Key_Home: point = 0; break;
    case Qt::Key_End: point = n - 1; break;
    default: QWidget::keyPressEvent(event); return;
  }
  // Without points End yields -1, so n is tested too. At either end of the line a further step
  // emits nothing.
  if (n > 0 && point != selected_) emit pointChosen(point);
}

void ReviewChart::mousePressEvent(QMouseEvent* event) {
  const int n = static_cast<int>(data_.chances.size());
  if (n == 0) return;
  const QRectF plot = PlotRect();
  int nearest = 0;
  qreal best = 1e9;
  for (int i = 0; i < n; ++i) {
    const qreal d = std::abs(PointAt(plot, i).x() - event->position().x());
    // Only the horizontal distance counts, and on a tie the earlier card wins.
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  emit pointChosen(nearest);
}

}  // namespace quonder
