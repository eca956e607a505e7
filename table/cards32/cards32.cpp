// The three entry points and the picture cache behind them.
#include "table/cards32/cards32.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtMath>
#include <map>
#include <tuple>

#include "table/cards32/art.h"

namespace {

constexpr int kFaceMode = 0;
constexpr int kBackMode = 1;
constexpr int kFirstBack = 54;
constexpr int kLastBack = 65;

// Keyed by card, mode and the ratio in thousandths, so a window moved to a
// screen of another density gets its own sharp set.
using Key = std::tuple<int, int, int>;

std::map<Key, QImage>& Cache() {
  static std::map<Key, QImage> cache;
  return cache;
}

const QImage& Picture(int card, int mode, qreal ratio) {
  const int milli = qMax(1, qRound(ratio * 1000));
  const Key key{card, mode, milli};
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it == cache.end()) {
    QImage image = cards32::BlankCard(milli / 1000.0);
    if (mode == kFaceMode)
      cards32::PaintFace(image, card);
    else
      cards32::PaintBack(image, card);
    it = cache.emplace(key, std::move(image)).first;
  }
  return it->second;
}

}  // namespace

extern "C" {

int cdtInit(int* width, int* height) {
  if (width) *width = cards32::kCardWidth;
  if (height) *height = cards32::kCardHeight;
  return 1;
}

int cdtDraw(void* dc, int x, int y, int card, int mode, unsigned int /*colour*/) {
  auto* painter = static_cast<QPainter*>(dc);
  if (!painter || !painter->isActive() || !painter->device()) return 0;
  const bool face = mode == kFaceMode && card >= 0 && card <= 51;
  const bool back = mode == kBackMode && card >= kFirstBack && card <= kLastBack;
  if (!face && !back) return 0;

  qreal ratio = painter->device()->devicePixelRatioF();
  if (!(ratio > 0)) ratio = 1;
  const QImage& image = Picture(card, mode, ratio);
  const QRectF target(x, y, cards32::kCardWidth, cards32::kCardHeight);
  const qreal r = image.devicePixelRatio();
  if (qFuzzyCompare(image.width() / r, target.width()) &&
      qFuzzyCompare(image.height() / r, target.height())) {
    // Whole device pixels: a straight copy.
    painter->drawImage(target.topLeft(), image);
  } else {
    // A fractional ratio rounds the image up by a pixel; squeeze it back so
    // the card never spills over its neighbour.
    painter->drawImage(target, image, QRectF(image.rect()));
  }
  return 1;
}

int cdtTerm(void) {
  Cache().clear();
  return 1;
}

}  // extern "C"
