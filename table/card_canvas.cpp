#include "table/card_canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstring>

#include "engine/game_state.h"
#include "table/card_library.h"
#include "table/flight_path.h"
#include "table/frame_wait.h"
#include "table/timing.h"

namespace quonder {

CardCanvas::CardCanvas(CardLibrary& cards, QSize drawSize, int border, QWidget* parent)
    : QWidget(parent), cards_(cards), drawSize_(drawSize), border_(border) {
  setFixedSize(drawSize + QSize(2 * border, 2 * border));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CardCanvas::SetBackgroundPicture(std::function<QImage(qreal)> painter) {
  picture_ = std::move(painter);
  dpr_ = 0;
  EnsurePixelRatio();
}

void CardCanvas::SetBackgroundColour(QColor colour) {
  colour_ = colour;
  picture_ = nullptr;
  dpr_ = 0;
  EnsurePixelRatio();
}

void CardCanvas::EnsurePixelRatio() {
  // A screen change in mid-flight waits for the card to land: the flight
  // paints on the surface it started with.
  if (flying_) return;
  const qreal dpr = devicePixelRatioF();
  if (dpr == dpr_ && !surface_.isNull()) return;
  const bool rebuilt = !surface_.isNull();
  dpr_ = dpr;
  const QSize device = (QSizeF(drawSize_) * dpr).toSize();
  background_ = QImage(device, QImage::Format_RGB32);
  background_.setDevicePixelRatio(dpr);
  background_.fill(colour_);
  if (picture_) {
    QPainter p(&background_);
    p.drawImage(QPointF(0, 0), picture_(dpr));
  }
  surface_ = background_.copy();
  surface_.setDevicePixelRatio(dpr);
  buffer_ = QImage((QSizeF(kCardWidth, kCardHeight) * dpr).toSize(), QImage::Format_RGB32);
  buffer_.setDevicePixelRatio(dpr);
  update();
  if (rebuilt) emit surfaceRebuilt();
}

void CardCanvas::ResetSurface() {
  EnsurePixelRatio();
  surface_ = background_.copy();
  surface_.setDevicePixelRatio(dpr_);
  update();
}

QRect CardCanvas::DeviceRect(int x, int y) const {
  return QRect(static_cast<int>(x * dpr_), static_cast<int>(y * dpr_),
               static_cast<int>(kCardWidth * dpr_), static_cast<int>(kCardHeight * dpr_));
}

// Plain copies of card-sized rectangles, clipped to both images; no
// allocation, so a flight costs two copies and one draw a frame.
void CardCanvas::CopyRect(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt) const {
  QRect src(fromAt, buffer_.size());
  QRect dst(toAt, buffer_.size());
  // Clip against both images, keeping the two rectangles aligned.
  const QRect srcClip = src.intersected(from.rect());
  const QRect dstClip = dst.intersected(to.rect());
  const int left = std::max(srcClip.left() - src.left(), dstClip.left() - dst.left());
  const int top = std::max(srcClip.top() - src.top(), dstClip.top() - dst.top());
  const int right = std::min(srcClip.right() - src.left(), dstClip.right() - dst.left());
  const int bottom = std::min(srcClip.bottom() - src.top(), dstClip.bottom() - dst.top());
  if (right < left || bottom < top) return;
  const int bytes = (right - left + 1) * 4;
  for (int row = top; row <= bottom; ++row) {
    const uchar* s = from.constScanLine(src.top() + row) + (src.left() + left) * 4;
    uchar* d = to.scanLine(dst.top() + row) + (dst.left() + left) * 4;
    std::memcpy(d, s, static_cast<size_t>(bytes));
  }
}

void CardCanvas::Show(int x, int y) {
  update(QRect(x + border_, y + border_, kCardWidth, kCardHeight));
}

void CardCanvas::WipeCardRect(int x, int y) {
  EnsurePixelRatio();
  const QPoint at = DeviceRect(x, y).topLeft();
  CopyRect(background_, at, surface_, at);
  Show(x, y);
}

void CardCanvas::DrawCard(int x, int y, int card, int mode) {
  EnsurePixelRatio();
  {
    QPainter p(&surface_);
    cards_.Draw(p, x, y, card, mode);
  }
  Show(x, y);
}

void CardCanvas::Fly(float x1, float y1, float x2, float y2, bool faceUp, int card, int steps,
                     int delay, const std::function<void(Cue)>& cue) {
  EnsurePixelRatio();
  if (cue) cue(Cue::Leti);
  const int mode = faceUp ? 0 : 1;
  FlightPath path(x1, y1, x2, y2, steps);
  float prevX = -1.0f;
  float prevY = -1.0f;
  const auto step = DelayToTime(delay);
  const auto start = Clock::now();
  // One painter for the whole flight: opening one a frame cost more than
  // the card itself.
  QPainter painter(&surface_);
  flying_ = true;
  for (int i = 1; i < steps; ++i) {
    path.Advance();
    if (step.count() > 0) WaitUntil(start + step * i);
    if (prevX != -1.0f) {
      const int px = RoundHalfEven(prevX);
      const int py = RoundHalfEven(prevY);
      CopyRect(buffer_, QPoint(0, 0), surface_, DeviceRect(px, py).topLeft());
      Show(px, py);
    }
    prevX = path.x();
    prevY = path.y();
    const int cx = RoundHalfEven(path.x());
    const int cy = RoundHalfEven(path.y());
    CopyRect(surface_, DeviceRect(cx, cy).topLeft(), buffer_, QPoint(0, 0));
    cards_.Draw(painter, cx, cy, card, mode);
    Show(cx, cy);
  }
  if (prevX != -1.0f) {
    const int px = RoundHalfEven(prevX);
    const int py = RoundHalfEven(prevY);
    CopyRect(buffer_, QPoint(0, 0), surface_, DeviceRect(px, py).topLeft());
    Show(px, py);
  }
  cards_.Draw(painter, RoundHalfEven(x2), RoundHalfEven(y2), card, mode);
  painter.end();
  flying_ = false;
  Show(RoundHalfEven(x2), RoundHalfEven(y2));
  if (cue) cue(Cue::Dolje);
}

void CardCanvas::paintEvent(QPaintEvent* event) {
  EnsurePixelRatio();
  QPainter p(this);
  const QRect area(border_, border_, drawSize_.width(), drawSize_.height());
  const QRect dirty = event->rect().intersected(area);
  if (!dirty.isEmpty()) {
    const QRect logical = dirty.translated(-border_, -border_);
    const QRectF source(logical.x() * dpr_, logical.y() * dpr_, logical.width() * dpr_,
                        logical.height() * dpr_);
    p.drawImage(QRectF(dirty), surface_, source);
  }
  if (border_ > 0 && !area.contains(event->rect())) {
    // A sunken frame: dark above and left, light below and right.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor darker = palette().color(QPalette::Shadow);
    const QColor light = palette().color(QPalette::Light);
    const QColor mid = palette().color(QPalette::Midlight);
    const int w = width();
    const int h = height();
    p.setPen(shadow);
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(darker);
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(light);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(mid);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
  }
}

bool CardCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
    EnsurePixelRatio();
  }
  return QWidget::event(event);
}

}  // namespace quonder
