#include "table/card_canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <cmath>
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
  presentTimer_.setSingleShot(true);
  presentTimer_.setTimerType(Qt::PreciseTimer);
  connect(&presentTimer_, &QTimer::timeout, this, &CardCanvas::Present);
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
  // Room for the widest rectangle a card can touch at this ratio.
  buffer_ = QImage(qCeil(kCardWidth * dpr) + 1, qCeil(kCardHeight * dpr) + 1, QImage::Format_RGB32);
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
  // At a fractional ratio a card's edges fall inside device pixels; the
  // pixels it covers in part are its own too, or a flight leaves them behind.
  const int left = qFloor(x * dpr_);
  const int top = qFloor(y * dpr_);
  const int right = qCeil((x + kCardWidth) * dpr_);
  const int bottom = qCeil((y + kCardHeight) * dpr_);
  return QRect(left, top, right - left, bottom - top);
}

// Plain copies of card-sized rectangles, clipped to both images; no
// allocation, so a flight costs two copies and one draw a frame.
void CardCanvas::CopyRect(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size) {
  QRect src(fromAt, size);
  QRect dst(toAt, size);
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

void CardCanvas::Show(const QRect& device) {
  // The logical rectangle over those device pixels, a pixel wider all round
  // so the window system's own rounding cannot leave an edge out.
  const QRect logical(QPoint(qFloor(device.left() / dpr_) - 1, qFloor(device.top() / dpr_) - 1),
                      QPoint(qCeil((device.right() + 1) / dpr_), qCeil((device.bottom() + 1) / dpr_)));
  pending_ += logical.translated(border_, border_);
  if (presentTimer_.isActive()) return;
  // A screen shows one picture a refresh: a frame computed sooner waits for
  // the next one, together with whatever else changed meanwhile.
  const qreal hz = screen() && screen()->refreshRate() > 1 ? screen()->refreshRate() : 60.0;
  const auto due = lastPresent_ + std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hz));
  const auto now = std::chrono::steady_clock::now();
  if (now >= due) {
    Present();
  } else {
    presentTimer_.start(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
  }
}

void CardCanvas::Present() {
  presentTimer_.stop();
  if (!pending_.isEmpty()) update(pending_);
  pending_ = QRegion();
  lastPresent_ = std::chrono::steady_clock::now();
}

void CardCanvas::WipeCardRect(int x, int y) {
  EnsurePixelRatio();
  const QRect rect = DeviceRect(x, y);
  CopyRect(background_, rect.topLeft(), surface_, rect.topLeft(), rect.size());
  Show(rect);
}

void CardCanvas::DrawCard(int x, int y, int card, int mode) {
  EnsurePixelRatio();
  {
    QPainter p(&surface_);
    cards_.Draw(p, x, y, card, mode);
  }
  Show(DeviceRect(x, y));
}

void CardCanvas::Fly(float x1, float y1, float x2, float y2, bool faceUp, int card, int steps,
                     int delay, const std::function<void(Cue)>& cue) {
  EnsurePixelRatio();
  if (cue) cue(Cue::Leti);
  const int mode = faceUp ? 0 : 1;
  FlightPath path(x1, y1, x2, y2, steps);
  float prevX = -1.0f;
  QRect saved;  // where the buffer's table came from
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
      CopyRect(buffer_, QPoint(0, 0), surface_, saved.topLeft(), saved.size());
      Show(saved);
    }
    prevX = path.x();
    const int cx = RoundHalfEven(path.x());
    const int cy = RoundHalfEven(path.y());
    saved = DeviceRect(cx, cy);
    CopyRect(surface_, saved.topLeft(), buffer_, QPoint(0, 0), saved.size());
    cards_.Draw(painter, cx, cy, card, mode);
    Show(saved);
  }
  if (prevX != -1.0f) {
    CopyRect(buffer_, QPoint(0, 0), surface_, saved.topLeft(), saved.size());
    Show(saved);
  }
  const int endX = RoundHalfEven(x2);
  const int endY = RoundHalfEven(y2);
  cards_.Draw(painter, endX, endY, card, mode);
  painter.end();
  flying_ = false;
  Show(DeviceRect(endX, endY));
  if (cue) cue(Cue::Dolje);
}

void CardCanvas::paintEvent(QPaintEvent* event) {
  EnsurePixelRatio();
  QPainter p(this);
  const QRect area(border_, border_, drawSize_.width(), drawSize_.height());
  if (event->rect().intersects(area)) {
    // The surface's pixels go one to one onto whole device pixels, however
    // the widget itself falls on the screen's grid, and every paint puts
    // them in the same place; the paint's clip keeps it to what changed.
    const QTransform toDevice = p.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(border_, border_));
    const QPointF aligned(std::ceil(corner.x() - 0.001), std::ceil(corner.y() - 0.001));
    p.drawImage(toDevice.inverted().map(aligned), surface_);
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
