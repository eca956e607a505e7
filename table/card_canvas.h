// A surface cards are drawn and flown on: an image the widget shows, so a
// flight never smears and a covered window comes back whole.
#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "engine/screen.h"

namespace quonder {

class CardLibrary;

class CardCanvas : public QWidget {
  Q_OBJECT
 public:
  // drawSize is the drawing area in logical pixels; border (0 or 2) a sunken
  // frame drawn around it.
  CardCanvas(CardLibrary& cards, QSize drawSize, int border, QWidget* parent = nullptr);

  // What the surface shows under the cards: a picture or a plain colour.
  void SetBackgroundPicture(std::function<QImage(qreal)> painter);
  void SetBackgroundColour(QColor colour);

  // The surface back to its background, shown at once.
  void ResetSurface();
  // Copies one card-sized rectangle of the background onto the surface.
  void WipeCardRect(int x, int y);
  // Draws a face (mode 0) or a back design (mode 1) at a surface position.
  void DrawCard(int x, int y, int card, int mode);
  // Draws a frame just inside the edge of the card at a surface position;
  // drawing the card again, or wiping its rectangle, takes the frame away.
  void FrameCard(int x, int y, QColor colour);

  // A card flies in `steps` steps from (x1, y1) to (x2, y2), waiting
  // `delay` iterations between frames; cues go through `cue` when given.
  void Fly(float x1, float y1, float x2, float y2, bool faceUp, int card, int steps,
           int delay, const std::function<void(Cue)>& cue);

  // What the surface holds now (made first if it was not yet).
  const QImage& surface();
  int border() const { return border_; }
  QSize drawSize() const { return drawSize_; }

 signals:
  // The pixel ratio changed and the surface was cleared: draw it again.
  void surfaceRebuilt();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void EnsurePixelRatio();
  // The device pixels a card at a logical position may touch: its logical
  // rectangle rounded outward to whole device pixels. Saving, drawing,
  // restoring and showing all go by this one rectangle.
  QRect DeviceRect(int x, int y) const;
  static void CopyRect(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size);
  // Puts the card's device pixels on screen at the next display refresh.
  void Show(const QRect& device);
  void PresentWhenDue();
  void Present();
  std::chrono::nanoseconds RefreshInterval() const;

  CardLibrary& cards_;
  QSize drawSize_;
  int border_;
  qreal dpr_ = 0;
  std::function<QImage(qreal)> picture_;
  QColor colour_{0, 64, 0};
  QImage background_;
  QImage surface_;
  QImage buffer_;  // what lies under the flying card
  bool flying_ = false;
  // Frames are computed at the flight's pace but shown at the display's:
  // what changed in between waits here for the next refresh. One rectangle
  // around it all: a screen update costs per rectangle more than per pixel.
  QRect pending_;
  QTimer presentTimer_;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace quonder
