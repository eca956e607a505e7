#include "table/card_canvas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

// The background is made when it is first needed, for the pixel ratio of
// the screen the surface is on by then: a window's first paint, not its
// construction.
void CardCanvas::SetBackgroundPicture(std::function<QImage(qreal)> painter) {
  picture_ = std::move(painter);
  dpr_ = 0;
  if (!surface_.isNull()) EnsurePixelRatio();
}

void CardCanvas::SetBackgroundColour(QColor colour) {
  colour_ = colour;
  picture_ = nullptr;
  dpr_ = 0;
  if (!surface_.isNull()) EnsurePixelRatio();
}

const QImage& CardCanvas::surface() {
  EnsurePixelRatio();
  return surface_;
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
  background_ = picture_ ? picture_(dpr) : QImage();
  if (background_.size() != device || background_.format() != QImage::Format_RGB32) {
    QImage plain(device, QImage::Format_RGB32);
    plain.fill(colour_);
    if (!background_.isNull()) {
      QPainter p(&plain);
      p.drawImage(QRectF(QPointF(0, 0), QSizeF(drawSize_)), background_);
    }
    background_ = plain;
  }
  background_.setDevicePixelRatio(dpr);
  // The surface shares the background's pixels until the first card is
  // drawn on it: no copy of a whole table before it is needed.
  surface_ = background_;
  // Room for the widest rectangle a card can touch at this ratio.
  buffer_ = QImage(qCeil(kCardWidth * dpr) + 1, qCeil(kCardHeight * dpr) + 1, QImage::Format_RGB32);
  buffer_.setDevicePixelRatio(dpr);
  update();
  if (rebuilt) emit surfaceRebuilt();
}

void CardCanvas::ResetSurface() {
  EnsurePixelRatio();
  surface_ = background_;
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
  const size_t bytes = static_cast<size_t>(right - left + 1) * 4;
  const qsizetype fromLine = from.bytesPerLine();
  const qsizetype toLine = to.bytesPerLine();
  const uchar* s = from.constBits() + (src.top() + top) * fromLine + (src.left() + left) * 4;
  uchar* d = to.bits() + (dst.top() + top) * toLine + (dst.left() + left) * 4;
  for (int row = 0; row <= bottom - top; ++row) std::memcpy(d + row * toLine, s + row * fromLine, bytes);
}

std::chrono::nanoseconds CardCanvas::RefreshInterval() const {
  const QScreen* on = screen();
  const qreal hz = on && on->refreshRate() > 1 ? on->refreshRate() : 60.0;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hz));
}

void CardCanvas::Show(const QRect& device) {
  // The logical rectangle over those device pixels, a pixel wider all round
  // so the window system's own rounding cannot leave an edge out.
  const QRect logical(QPoint(qFloor(device.left() / dpr_) - 1, qFloor(device.top() / dpr_) - 1),
                      QPoint(qCeil((device.right() + 1) / dpr_), qCeil((device.bottom() + 1) / dpr_)));
  pending_ |= logical.translated(border_, border_);
  // A flight presents its frames itself.
  if (!flying_) PresentWhenDue();
}

// A screen shows one picture a refresh: what changes sooner waits for a
// timer.
void CardCanvas::PresentWhenDue() {
  const auto due = lastPresent_ + RefreshInterval();
  const auto now = Clock::now();
  if (now >= due) {
    Present();
  } else if (!presentTimer_.isActive()) {
    presentTimer_.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
  }
}

void CardCanvas::Present() {
  presentTimer_.stop();
  if (!pending_.isEmpty()) {
    // In a flight, paint at once rather than through a posted event.
    if (flying_) {
      repaint(pending_);
    } else {
      update(pending_);
    }
  }
  pending_ = QRect();
  lastPresent_ = Clock::now();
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

void CardCanvas::FrameCard(int x, int y, QColor colour) {
  EnsurePixelRatio();
  {
    QPainter p(&surface_);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 3);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(x + 1.5, y + 1.5, kCardWidth - 3, kCardHeight - 3), 3, 3);
  }
  Show(DeviceRect(x, y));
}

void CardCanvas::Fly(float x1, float y1, float x2, float y2, bool faceUp, int card, int steps,
                     int delay, const std::function<void(Cue)>& cue) {
  EnsurePixelRatio();
  // What waits to be painted (a table just laid out afresh, a part a closed
  // dialog uncovered) is painted before take-off: the first frame must not
  // wait behind a repaint of the whole window.
  QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
  if (cue) cue(Cue::TakeOff);
  const int mode = faceUp ? 0 : 1;
  FlightPath path(x1, y1, x2, y2, steps);
  float prevX = -1.0f;
  QRect saved;  // where the buffer's table came from
  const auto step = DelayToTime(delay);
  const auto start = Clock::now();
  // One painter for the frames drawn between two waits: opening one a frame
  // cost more than the card itself. None stays open while a wait handles
  // events: whatever draws on the surface meanwhile (the table redrawn as a
  // dialog closes, say) opens its own, and a table laid afresh gives the
  // surface new pixels that a painter begun before would not know of.
  std::optional<QPainter> painter;
  flying_ = true;
  const auto refresh = RefreshInterval();
  int shownFrame = 0;  // the next frame the screen shows
  for (int i = 1; i < steps; ++i) {
    path.Advance();
    if (step.count() > 0 && i > shownFrame) {
      // The screen shows one frame a refresh, and only such a frame needs
      // its moment: the frames before it are drawn right before it, at its
      // time, unseen. The flight wakes once a refresh, not once a frame.
      shownFrame = i;
      while (shownFrame < steps - 1 && start + step * shownFrame < lastPresent_ + refresh) ++shownFrame;
      painter.reset();
      WaitUntil(start + step * shownFrame);
    }
    if (prevX != -1.0f) {
      CopyRect(buffer_, QPoint(0, 0), surface_, saved.topLeft(), saved.size());
      Show(saved);
    }
    prevX = path.x();
    const int cx = RoundHalfEven(path.x());
    const int cy = RoundHalfEven(path.y());
    saved = DeviceRect(cx, cy);
    CopyRect(surface_, saved.topLeft(), buffer_, QPoint(0, 0), saved.size());
    if (!painter) painter.emplace(&surface_);
    cards_.Draw(*painter, cx, cy, card, mode);
    Show(saved);
    if ((step.count() == 0 || i == shownFrame) && Clock::now() >= lastPresent_ + refresh) Present();
  }
  if (prevX != -1.0f) {
    CopyRect(buffer_, QPoint(0, 0), surface_, saved.topLeft(), saved.size());
    Show(saved);
  }
  const int endX = RoundHalfEven(x2);
  const int endY = RoundHalfEven(y2);
  if (!painter) painter.emplace(&surface_);
  cards_.Draw(*painter, endX, endY, card, mode);
  painter.reset();
  flying_ = false;
  Show(DeviceRect(endX, endY));
  if (cue) cue(Cue::Landing);
}

void CardCanvas::paintEvent(QPaintEvent* event) {
  EnsurePixelRatio();
  QPainter p(this);
  const QRect area(border_, border_, drawSize_.width(), drawSize_.height());
  if (event->rect().intersects(area)) {
    // The surface's pixels go one to one onto whole device pixels, however
    // the widget itself falls on the screen's grid, and every paint puts
    // them in the same place. Only the pieces that changed are copied: a
    // whole-surface copy, even clipped, is split over worker threads.
    const QTransform toDevice = p.deviceTransform();
    const QTransform toLogical = toDevice.inverted();
    const QPointF corner = toDevice.map(QPointF(border_, border_));
    const QPoint origin(qCeil(corner.x() - 0.001), qCeil(corner.y() - 0.001));
    for (const QRect& dirty : event->region()) {
      const QRect device = toDevice.mapRect(QRectF(dirty)).toAlignedRect();
      const QRect source = device.translated(-origin).intersected(surface_.rect());
      if (source.isEmpty()) continue;
      p.drawImage(toLogical.map(QPointF(source.topLeft() + origin)), surface_, source);
    }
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
  if (event->type() == QEvent::ScreenChangeInternal && !surface_.isNull()) EnsurePixelRatio();
  return QWidget::event(event);
}

}  // namespace quonder
