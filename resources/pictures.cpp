#include "resources/pictures.h"

#include <QIconEngine>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quonder {

namespace {

const QColor kCardRed(196, 24, 36);
const QColor kCardBlack(28, 28, 32);
const QColor kGoldDark(112, 72, 6);

// A transparent image of the given logical size for the given pixel ratio; a
// painter on it works in logical pixels.
QImage Canvas(QSizeF logical, qreal dpr, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
  if (!(dpr > 0.0)) dpr = 1.0;
  QImage image(qRound(logical.width() * dpr), qRound(logical.height() * dpr), format);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
}

void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The four suits in a unit square: 0 clubs, 1 diamonds, 2 hearts, 3 spades.
QPainterPath SuitPath(int suit) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  switch (suit) {
    case 0: {
      path.addEllipse(QPointF(0.5, 0.27), 0.21, 0.21);
      path.addEllipse(QPointF(0.27, 0.57), 0.21, 0.21);
      path.addEllipse(QPointF(0.73, 0.57), 0.21, 0.21);
      path.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
      QPainterPath stem;
      stem.moveTo(0.47, 0.5);
      stem.quadTo(0.45, 0.88, 0.3, 1.0);
      stem.lineTo(0.7, 1.0);
      stem.quadTo(0.55, 0.88, 0.53, 0.5);
      stem.closeSubpath();
      // A true union: overlapping parts drawn in opposite directions would
      // cancel out under the winding rule and leave a hairline hole.
      path = path.united(stem);
      break;
    }
    case 1:
      path.moveTo(0.5, 0.0);
      path.quadTo(0.68, 0.3, 0.88, 0.5);
      path.quadTo(0.68, 0.7, 0.5, 1.0);
      path.quadTo(0.32, 0.7, 0.12, 0.5);
      path.quadTo(0.32, 0.3, 0.5, 0.0);
      break;
    case 2:
      path.moveTo(0.5, 0.24);
      path.cubicTo(0.5, 0.04, 0.04, -0.02, 0.04, 0.32);
      path.cubicTo(0.04, 0.56, 0.36, 0.74, 0.5, 0.98);
      path.cubicTo(0.64, 0.74, 0.96, 0.56, 0.96, 0.32);
      path.cubicTo(0.96, -0.02, 0.5, 0.04, 0.5, 0.24);
      break;
    default: {
      path.moveTo(0.5, 0.0);
      path.cubicTo(0.36, 0.22, 0.04, 0.36, 0.04, 0.58);
      path.cubicTo(0.04, 0.84, 0.4, 0.84, 0.47, 0.66);
      path.quadTo(0.45, 0.9, 0.3, 1.0);
      path.lineTo(0.7, 1.0);
      path.quadTo(0.55, 0.9, 0.53, 0.66);
      path.cubicTo(0.6, 0.84, 0.96, 0.84, 0.96, 0.58);
      path.cubicTo(0.96, 0.36, 0.64, 0.22, 0.5, 0.0);
      break;
    }
  }
  return path;
}

QColor SuitColour(int suit) { return (suit == 1 || suit == 2) ? kCardRed : kCardBlack; }

void DrawSuit(QPainter& p, int suit, const QRectF& box, const QColor& colour) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width(), box.height());
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(SuitPath(suit));
  p.restore();
}

// A five-pointed star centred at c.
QPainterPath StarPath(QPointF c, qreal outer, qreal inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const qreal r = (i % 2 == 0) ? outer : inner;
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
    if (i == 0) {
      path.moveTo(pt);
    } else {
      path.lineTo(pt);
    }
  }
  path.closeSubpath();
  return path;
}

QLinearGradient GoldAcross(qreal left, qreal right) {
  QLinearGradient g(left, 0, right, 0);
  g.setColorAt(0.0, QColor(168, 112, 12));
  g.setColorAt(0.3, QColor(255, 226, 110));
  g.setColorAt(0.5, QColor(246, 196, 52));
  g.setColorAt(1.0, QColor(150, 96, 8));
  return g;
}

// The golden cup, drawn into a 32 x 32 box of the painter's coordinates.
void DrawTrophy(QPainter& p) {
  const QPen outline(kGoldDark, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

  // Handles first, so the bowl covers their inner ends.
  QPainterPath handles;
  handles.moveTo(8.6, 6.2);
  handles.cubicTo(2.2, 5.2, 2.6, 13.0, 10.4, 13.6);
  handles.moveTo(23.4, 6.2);
  handles.cubicTo(29.8, 5.2, 29.4, 13.0, 21.6, 13.6);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kGoldDark, 3.4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(handles);
  p.setPen(QPen(QColor(240, 190, 50), 1.7, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(handles);

  // Stem and foot.
  QPainterPath stem;
  stem.moveTo(14.4, 17.0);
  stem.lineTo(17.6, 17.0);
  stem.cubicTo(17.0, 19.0, 17.0, 20.5, 19.6, 23.0);
  stem.lineTo(12.4, 23.0);
  stem.cubicTo(15.0, 20.5, 15.0, 19.0, 14.4, 17.0);
  stem.closeSubpath();
  p.setPen(outline);
  p.setBrush(GoldAcross(12.4, 19.6));
  p.drawPath(stem);
  p.drawRoundedRect(QRectF(10.5, 22.6, 11.0, 2.6), 0.8, 0.8);

  // A dark plinth with a gold plate.
  QLinearGradient wood(0, 25.2, 0, 30.5);
  wood.setColorAt(0.0, QColor(120, 66, 30));
  wood.setColorAt(1.0, QColor(62, 30, 12));
  p.setPen(QPen(QColor(40, 18, 6), 0.8));
  p.setBrush(wood);
  p.drawRoundedRect(QRectF(8.5, 25.2, 15.0, 5.3), 1.0, 1.0);
  p.setPen(Qt::NoPen);
  p.setBrush(GoldAcross(12.5, 19.5));
  p.drawRect(QRectF(12.5, 26.9, 7.0, 1.9));

  // The bowl.
  QPainterPath bowl;
  bowl.moveTo(7.6, 3.6);
  bowl.lineTo(24.4, 3.6);
  bowl.cubicTo(24.4, 12.6, 21.4, 17.4, 16.0, 17.6);
  bowl.cubicTo(10.6, 17.4, 7.6, 12.6, 7.6, 3.6);
  bowl.closeSubpath();
  p.setPen(outline);
  p.setBrush(GoldAcross(7.6, 24.4));
  p.drawPath(bowl);

  // The open rim, seen from a little above.
  QLinearGradient inside(0, 2.6, 0, 4.8);
  inside.setColorAt(0.0, QColor(255, 236, 150));
  inside.setColorAt(1.0, QColor(196, 136, 20));
  p.setBrush(inside);
  p.drawEllipse(QRectF(7.6, 2.5, 16.8, 2.4));

  // An embossed star and a shine on the bowl.
  p.setPen(QPen(QColor(160, 104, 10, 200), 0.5));
  p.setBrush(QColor(255, 238, 160));
  p.drawPath(StarPath(QPointF(16.0, 9.6), 3.2, 1.35));
  p.setPen(QPen(QColor(255, 255, 240, 170), 1.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath shine;
  shine.moveTo(10.2, 6.0);
  shine.cubicTo(10.4, 10.0, 11.4, 12.6, 13.0, 14.4);
  p.drawPath(shine);
}

// One playing card, corner at (0, 0), 20 x 28 units, drawn face up or as a back.
void DrawCardShape(QPainter& p, bool faceUp, const QColor& backColour) {
  const QRectF card(0, 0, 20, 28);
  p.setPen(QPen(QColor(60, 60, 70), 0.7));
  p.setBrush(faceUp ? QColor(252, 252, 248) : backColour);
  p.drawRoundedRect(card, 2.4, 2.4);
  if (!faceUp) {
    const QRectF inner = card.adjusted(2.2, 2.2, -2.2, -2.2);
    p.save();
    p.setClipRect(inner);
    p.setPen(QPen(QColor(255, 255, 255, 90), 0.6));
    for (qreal d = -28; d < 20; d += 3) {
      p.drawLine(QPointF(d, 0), QPointF(d + 28, 28));
      p.drawLine(QPointF(d + 28, 0), QPointF(d, 28));
    }
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, 1.2, 1.2);
  }
}

// A green felt disc with an edge of gold.
void DrawMedallion(QPainter& p, QPointF c, qreal r) {
  QRadialGradient felt(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
  felt.setColorAt(0.0, QColor(40, 128, 52));
  felt.setColorAt(1.0, QColor(0, 58, 6));
  p.setPen(QPen(kGoldDark, r * 0.06));
  p.setBrush(felt);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(240, 196, 70), r * 0.09));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.9, r * 0.9);
}

// Small deterministic hash for the felt's grain: the background must come out
// the same every time, since the table wipes a slot by copying it back.
std::uint32_t Grain(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// A thumb seen from the side with the fist below it, in a 32 x 32 box.
void DrawThumb(QPainter& p, const QColor& light, const QColor& dark, const QColor& line) {
  QLinearGradient fill(6, 4, 26, 30);
  fill.setColorAt(0.0, light);
  fill.setColorAt(1.0, dark);
  const QPen pen(line, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

  p.setPen(pen);
  p.setBrush(dark.darker(130));
  p.drawRoundedRect(QRectF(3.0, 14.0, 6.2, 15.2), 1.4, 1.4);  // cuff

  p.setBrush(fill);
  p.drawRoundedRect(QRectF(9.0, 13.2, 10.0, 16.0), 3.0, 3.0);  // palm
  for (int k = 0; k < 4; ++k) {                                // curled fingers
    p.drawRoundedRect(QRectF(14.0, 13.2 + k * 4.0, 13.6 - k * 0.8, 4.0), 2.0, 2.0);
  }

  QPainterPath thumb;
  thumb.moveTo(9.6, 15.0);
  thumb.lineTo(12.6, 6.4);
  thumb.cubicTo(13.4, 3.6, 16.4, 2.6, 18.0, 3.8);
  thumb.cubicTo(19.4, 4.9, 19.2, 6.8, 18.6, 8.6);
  thumb.lineTo(17.4, 13.6);
  thumb.cubicTo(15.0, 14.4, 12.0, 15.2, 9.6, 15.0);
  thumb.closeSubpath();
  p.drawPath(thumb);

  p.setPen(QPen(QColor(255, 255, 255, 110), 0.9, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13.6, 6.8), QPointF(11.8, 12.4));  // shine on the thumb
}

void DrawFace(QPainter& p, bool smiling, const QColor& light, const QColor& mid,
              const QColor& dark, const QColor& line) {
  QRadialGradient fill(QPointF(12.0, 10.5), 17.0);
  fill.setColorAt(0.0, light);
  fill.setColorAt(0.55, mid);
  fill.setColorAt(1.0, dark);
  p.setPen(QPen(line, 1.1));
  p.setBrush(fill);
  p.drawEllipse(QPointF(16, 16), 13.6, 13.6);

  const QColor ink(24, 24, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(11.6, 12.6), 1.7, 2.5);
  p.drawEllipse(QPointF(20.4, 12.6), 1.7, 2.5);

  QPainterPath mouth;
  if (smiling) {
    mouth.moveTo(9.4, 18.6);
    mouth.quadTo(16.0, 26.0, 22.6, 18.6);
  } else {
    mouth.moveTo(10.2, 23.4);
    mouth.quadTo(16.0, 17.4, 21.8, 23.4);
  }
  p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(mouth);
  if (!smiling) {  // brows raised at the middle: a sorry face, not an angry one
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.6, 9.2), QPointF(13.2, 7.6));
    p.drawLine(QPointF(23.4, 9.2), QPointF(18.8, 7.6));
  }
}

// A laurel branch growing up from `root` around the left side; mirrored by the
// caller for the right.
void DrawLaurel(QPainter& p, QPointF root, qreal height) {
  QPainterPath stem;
  stem.moveTo(root);
  const QPointF c1(root.x() - height * 0.62, root.y() - height * 0.12);
  const QPointF c2(root.x() - height * 0.55, root.y() - height * 0.78);
  const QPointF tip(root.x() - height * 0.12, root.y() - height);
  stem.cubicTo(c1, c2, tip);
  p.setPen(QPen(QColor(150, 110, 20), 1.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(stem);

  const int leaves = 9;
  for (int i = 1; i <= leaves; ++i) {
    const qreal t = static_cast<qreal>(i) / (leaves + 0.5);
    const QPointF at = stem.pointAtPercent(t);
    const qreal angle = stem.angleAtPercent(t);
    const qreal size = height * (0.16 - 0.05 * t);
    for (int side : {-1, 1}) {
      p.save();
      p.translate(at);
      p.rotate(-angle + side * 42.0);
      QLinearGradient leaf(0, -size * 0.3, 0, size * 0.3);
      leaf.setColorAt(0.0, QColor(255, 226, 110));
      leaf.setColorAt(1.0, QColor(196, 140, 20));
      p.setPen(QPen(QColor(130, 88, 8), 0.5));
      p.setBrush(leaf);
      p.drawEllipse(QRectF(0, -size * 0.27, size, size * 0.54));
      p.restore();
    }
  }
}

}  // namespace

QImage TableBackground(qreal dpr) {
  QImage image = Canvas(QSizeF(469, 481), dpr, QImage::Format_RGB32);
  {
    QPainter p(&image);
    Smooth(p);
    // A broad lamp-lit centre falling off gently to the edges of the cloth.
    QRadialGradient light(QPointF(234.5, 220.0), 360.0);
    light.setColorAt(0.0, QColor(4, 74, 6));
    light.setColorAt(0.55, QColor(0, 64, 0));
    light.setColorAt(1.0, QColor(0, 44, 0));
    p.fillRect(QRectF(0, 0, 469, 481), light);
  }
  // The felt's grain, one value per device pixel, a couple of levels either
  // way: enough to look like cloth, too little to fight with the cards.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t h = Grain(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      const int grain = static_cast<int>(h % 7) - 3;
      const int weave = ((x + y) % 4 == 0) ? 1 : 0;
      const QRgb c = line[x];
      line[x] = qRgb(qBound(0, qRed(c) + grain / 3, 255), qBound(0, qGreen(c) + grain + weave, 255),
                     qBound(0, qBlue(c) + grain / 2, 255));
    }
  }
  return image;
}

namespace {

// Relative luminance as the usual accessibility rules define it.
double Luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The suit's ink as it is when it stands out from the window by 3 to 1,
// else blended towards white or black, whichever stands out more, until it
// does: black suits on a dark theme turn silver, red ones a lighter red.
QColor InkOn(const QColor& ink, const QColor& window) {
  constexpr double kEnough = 3.0;
  if (Contrast(ink, window) >= kEnough) return ink;
  const QColor end = Contrast(Qt::white, window) >= Contrast(Qt::black, window) ? QColor(Qt::white)
                                                                                 : QColor(Qt::black);
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    const QColor mixed = QColor::fromRgbF(static_cast<float>(ink.redF() + (end.redF() - ink.redF()) * t),
                                          static_cast<float>(ink.greenF() + (end.greenF() - ink.greenF()) * t),
                                          static_cast<float>(ink.blueF() + (end.blueF() - ink.blueF()) * t));
    if (Contrast(mixed, window) >= kEnough) return mixed;
  }
  return end;
}

}  // namespace

QImage DecorativeStrip(qreal dpr) { return DecorativeStripOn(QColor(240, 240, 240), dpr); }

QImage DecorativeStripOn(const QColor& window, qreal dpr) {
  const qreal width = 381, height = 30;
  QImage image = Canvas(QSizeF(width, height), dpr);
  QPainter p(&image);
  Smooth(p);

  // Two fine gold rules that fade out towards the ends.
  QLinearGradient rule(0, 0, width, 0);
  rule.setColorAt(0.0, QColor(170, 128, 30, 0));
  rule.setColorAt(0.12, QColor(170, 128, 30, 220));
  rule.setColorAt(0.88, QColor(170, 128, 30, 220));
  rule.setColorAt(1.0, QColor(170, 128, 30, 0));
  p.setPen(QPen(QBrush(rule), 1.0));
  p.drawLine(QPointF(4, 4.5), QPointF(width - 4, 4.5));
  p.drawLine(QPointF(4, 25.5), QPointF(width - 4, 25.5));

  // A row of suits, clubs to spades and again, with small gold lozenges
  // between them; the ends fade with the rules.
  const int count = 13;
  const qreal step = 26.0;
  const qreal first = (width - (count - 1) * step) / 2.0;
  for (int i = 0; i < count; ++i) {
    const qreal cx = first + i * step;
    const qreal fade = qMin<qreal>(1.0, qMin(cx, width - cx) / 60.0);
    const int suit = i % 4;
    QColor colour = InkOn(SuitColour(suit), window);
    colour.setAlphaF(static_cast<float>(0.35 + 0.65 * fade));
    DrawSuit(p, suit, QRectF(cx - 6, 9, 12, 12), colour);
    if (i + 1 < count) {
      const QPointF c(cx + step / 2.0, 15.0);
      QPainterPath lozenge;
      lozenge.moveTo(c + QPointF(0, -2.2));
      lozenge.lineTo(c + QPointF(1.5, 0));
      lozenge.lineTo(c + QPointF(0, 2.2));
      lozenge.lineTo(c + QPointF(-1.5, 0));
      lozenge.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(190, 146, 40, static_cast<int>(255 * (0.35 + 0.65 * fade))));
      p.drawPath(lozenge);
    }
  }
  return image;
}

QImage MatchOverPicture(qreal dpr) {
  const QRectF frame(0, 0, 144, 97);
  QImage image = Canvas(frame.size(), dpr);
  QPainter p(&image);
  Smooth(p);

  // Felt of the table, lit from behind the cup.
  QPainterPath panel;
  panel.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  QRadialGradient felt(QPointF(72, 40), 90);
  felt.setColorAt(0.0, QColor(40, 132, 52));
  felt.setColorAt(1.0, QColor(0, 46, 4));
  p.setPen(QPen(kGoldDark, 1.0));
  p.setBrush(felt);
  p.drawPath(panel);
  p.setClipPath(panel);

  // Rays of light from the cup.
  const QPointF centre(72, 42);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 16; ++i) {
    const qreal a = i * M_PI / 8;
    QPainterPath ray;
    ray.moveTo(centre);
    ray.lineTo(centre + QPointF(140 * qCos(a - 0.09), 140 * qSin(a - 0.09)));
    ray.lineTo(centre + QPointF(140 * qCos(a + 0.09), 140 * qSin(a + 0.09)));
    ray.closeSubpath();
    QRadialGradient glow(centre, 90);
    glow.setColorAt(0.0, QColor(255, 236, 140, 90));
    glow.setColorAt(1.0, QColor(255, 236, 140, 0));
    p.setBrush(glow);
    p.drawPath(ray);
  }

  // Confetti: a fixed scatter, so the picture is the same at every showing.
  const QColor confettiColours[] = {QColor(230, 60, 60), QColor(250, 210, 60), QColor(80, 160, 240),
                                    QColor(250, 250, 250), QColor(240, 120, 200)};
  std::uint32_t seed = 20240611u;
  for (int i = 0; i < 46; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const qreal x = 4 + (seed >> 8) % 136;
    seed = seed * 1664525u + 1013904223u;
    const qreal y = 4 + (seed >> 8) % 86;
    if (QLineF(QPointF(x, y), centre).length() < 34) continue;  // keep the cup clear
    seed = seed * 1664525u + 1013904223u;
    p.save();
    p.translate(x, y);
    p.rotate((seed >> 8) % 180);
    p.setBrush(confettiColours[(seed >> 20) % 5]);
    p.drawRect(QRectF(-1.6, -0.8, 3.2, 1.6));
    p.restore();
  }

  // Laurel branches either side, the cup in the middle.
  DrawLaurel(p, QPointF(64, 90), 64);
  p.save();
  p.translate(144, 0);
  p.scale(-1, 1);
  DrawLaurel(p, QPointF(64, 90), 64);
  p.restore();

  p.save();
  p.translate(72 - 36, 8);
  p.scale(72.0 / 32.0, 80.0 / 32.0 * 0.95);
  DrawTrophy(p);
  p.restore();

  // A few stars around the top.
  p.setPen(QPen(kGoldDark, 0.5));
  p.setBrush(QColor(255, 232, 120));
  p.drawPath(StarPath(QPointF(24, 18), 5.5, 2.3));
  p.drawPath(StarPath(QPointF(120, 18), 5.5, 2.3));
  p.drawPath(StarPath(QPointF(40, 8), 3.2, 1.3));
  p.drawPath(StarPath(QPointF(104, 8), 3.2, 1.3));
  return image;
}

QImage AboutPicture(qreal dpr) {
  QImage image = Canvas(QSizeF(46, 46), dpr);
  QPainter p(&image);
  Smooth(p);
  DrawMedallion(p, QPointF(23, 23), 22);
  // The four suits round the centre, each in its own colour on the felt.
  const QPointF places[] = {{23, 8.5}, {37.5, 23}, {23, 37.5}, {8.5, 23}};
  const int suits[] = {3, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    const QColor colour = suits[i] == 1 || suits[i] == 2 ? QColor(236, 52, 60) : QColor(245, 245, 240);
    DrawSuit(p, suits[i], QRectF(places[i] - QPointF(5.5, 5.5), QSizeF(11, 11)), colour);
  }
  p.setPen(QPen(kGoldDark, 0.5));
  p.setBrush(QColor(255, 222, 100));
  p.drawPath(StarPath(QPointF(23, 23.5), 6.0, 2.5));
  return image;
}

QImage ProgramIconImage(int size) {
  if (size < 1) size = 1;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  Smooth(p);
  p.scale(size / 48.0, size / 48.0);

  // A fan of three cards held at the bottom: two backs and a Queen in front.
  const QPointF pivot(25.5, 40.5);
  const struct {
    qreal angle;
    bool faceUp;
    QColor back;
  } cards[] = {{-22, false, QColor(160, 30, 40)}, {-4, false, QColor(30, 70, 150)}, {16, true, {}}};
  for (const auto& card : cards) {
    p.save();
    p.translate(pivot);
    p.rotate(card.angle);
    p.translate(-11.5, -34.2);
    p.scale(1.15, 1.15);
    // A soft shadow under each card so the fan reads as layers.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(QRectF(0.9, 0.9, 20, 28), 2.4, 2.4);
    DrawCardShape(p, card.faceUp, card.back);
    if (card.faceUp) {
      // The Q: a ring and a tail, drawn, not typed, so it never depends on a font.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0, 96, 36), 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawEllipse(QPointF(10, 12.5), 5.4, 6.4);
      p.drawLine(QPointF(11.2, 15.2), QPointF(16.0, 20.6));
      DrawSuit(p, 2, QRectF(1.6, 21.0, 5.2, 5.2), kCardRed);
      DrawSuit(p, 2, QRectF(1.6, 1.6, 4.0, 4.0), kCardRed);
    }
    p.restore();
  }
  return image;
}

namespace {

// Draws the icon at whatever size is asked for, when it is asked for:
// drawing every size up front cost a noticeable part of the start-up.
class ProgramIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = qMax(1, qRound(qMin(rect.width(), rect.height()) * dpr));
    QImage image = ProgramIconImage(side);
    image.setDevicePixelRatio(dpr);
    painter->drawImage(rect.topLeft(), image);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return QPixmap::fromImage(ProgramIconImage(qMax(1, qMin(size.width(), size.height()))));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
  }
  QIconEngine* clone() const override { return new ProgramIconEngine; }
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new ProgramIconEngine); }

QImage RowPicture(int row, qreal dpr) {
  QImage image = Canvas(QSizeF(32, 32), dpr);
  QPainter p(&image);
  Smooth(p);
  const QColor greenLight(150, 232, 120), greenMid(60, 178, 56), greenDark(24, 120, 28),
      greenLine(0, 72, 8);
  const QColor redLight(255, 178, 164), redMid(228, 64, 52), redDark(160, 22, 22),
      redLine(104, 0, 0);
  switch (row) {
    case 0:
      DrawThumb(p, greenLight, greenDark, greenLine);
      break;
    case 1:
      // The same hand turned thumb down: mirrored top to bottom.
      p.translate(0, 32);
      p.scale(1, -1);
      DrawThumb(p, redLight, redDark, redLine);
      break;
    case 2:
      DrawFace(p, true, greenLight, greenMid, greenDark, greenLine);
      break;
    case 3:
      DrawFace(p, false, redLight, redMid, redDark, redLine);
      break;
    default:
      break;
  }
  return image;
}

QImage TrophyImage(int size) {
  if (size < 1) size = 1;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  Smooth(p);
  p.scale(size / 32.0, size / 32.0);
  DrawTrophy(p);
  return image;
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace quonder
