// The twelve back designs, 54 to 65: each a colour of its own and a pattern
// of its own, so they tell apart at a glance in the chooser.
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

#include "table/cards32/art.h"

namespace cards32 {
namespace {

// The patterned field inside the white margin.
const QRectF kField(4.5, 4.5, kCardWidth - 9, kCardHeight - 9);
// This is also the middle of kField: 4.5 + 62 / 2 = 35.5 and 4.5 + 87 / 2 = 48. The field's edges
// therefore lie 31 units to either side and 43.5 above and below, and the loops that tile a
// pattern must reach past that or bare base colour shows at the border.
const QPointF kCentre(kCardWidth / 2.0, kCardHeight / 2.0);

// The table in DesignFor fills these by position, so their order matters. The patterns draw with
// ink and accent only; base is laid down by PaintBack before the pattern runs.
struct Palette {
  QColor base, ink, accent;
};

void Lattice(QPainter& p, const Palette& c) {
  p.setPen(QPen(c.ink, 1.1));
  for (int k = -20; k <= 20; ++k) {
    const qreal d = k * 8;
    p.drawLine(kCentre + QPointF(d - 60, -60), kCentre + QPointF(d + 60, 60));
    p.drawLine(kCentre + QPointF(d + 60, -60), kCentre + QPointF(d - 60, 60));
  }
  for (int a = -10; a <= 10; ++a)
    for (int b = -13; b <= 13; ++b)
      if ((a + b) % 2 == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        p.drawEllipse(kCentre + QPointF(4 * a, 4 * b), 1.1, 1.1);
      }
}

void Stripes(QPainter& p, const Palette& c) {
  for (int k = -25; k <= 25; ++k) {
    const QPointF from = kCentre + QPointF(k * 6 - 60, -60);
    const QPointF to = kCentre + QPointF(k * 6 + 60, 60);
    p.setPen(QPen(c.ink, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
    p.setPen(QPen(c.accent, 0.6, Qt::SolidLine, Qt::FlatCap));
    // Half of the 6-unit pitch, so the thin line runs midway between two broad ones.
    p.drawLine(from + QPointF(3, 0), to + QPointF(3, 0));
  }
}

void Dots(QPainter& p, const Palette& c) {
  p.setPen(Qt::NoPen);
  for (int row = -9; row <= 9; ++row)
    for (int col = -7; col <= 7; ++col) {
      // Odd rows shift by half a column. For a negative odd row, row % 2 is -1, which still counts
      // as true, so the stagger holds above the centre too.
      const QPointF at = kCentre + QPointF(col * 6 + (row % 2 ? 3 : 0), row * 5.2);
      p.setBrush((row + col) % 3 == 0 ? c.accent : c.ink);
      p.drawEllipse(at, 1.8, 1.8);
    }
}

void Waves(QPainter& p, const Palette& c) {
  p.setBrush(Qt::NoBrush);
  for (int row = -10; row <= 10; ++row) {
    QPainterPath wave;
    const qreal y = kCentre.y() + row * 5;
    wave.moveTo(0, y);
    for (qreal x = 0; x < kCardWidth; x += 10) {
      // Both control points coincide, so the curve rises to three quarters of their offset: 0.75 *
      // 2.6 = 1.95 units. One pass of the loop adds a crest and a trough, 10 units long, and ends
      // at height y, where the next pass begins.
      wave.cubicTo(x + 2.5, y - 2.6, x + 2.5, y - 2.6, x + 5, y);
      wave.cubicTo(x + 7.5, y + 2.6, x + 7.5, y + 2.6, x + 10, y);
    }
    p.setPen(QPen(row % 2 ? c.accent : c.ink, 1.3));
    p.drawPath(wave);
  }
}

void Checks(QPainter& p, const Palette& c) {
  const qreal s = 6.2;
  for (int a = -7; a <= 7; ++a)
    for (int b = -9; b <= 9; ++b)
      if ((a + b) % 2 == 0)
        p.fillRect(QRectF(kCentre.x() + a * s - s / 2, kCentre.y() + b * s - s / 2, s, s), c.ink);
  p.setPen(QPen(c.accent, 0.6));
  for (int a = -7; a <= 7; ++a) {
    // The squares are centred on these same multiples of s, so the line cuts through their middles
    // rather than along their edges.
    const qreal x = kCentre.x() + a * s;
    p.drawLine(QPointF(x, 0), QPointF(x, kCardHeight));
  }
  for (int b = -9; b <= 9; ++b) {
    const qreal y = kCentre.y() + b * s;
    p.drawLine(QPointF(0, y), QPointF(kCardWidth, y));
  }
}

void Harlequin(QPainter& p, const Palette& c) {
  const qreal w = 10, h = 14;
  p.setPen(Qt::NoPen);
  p.setBrush(c.ink);
  for (int a = -4; a <= 4; ++a)
    for (int b = -4; b <= 4; ++b) {
      if ((a + b) % 2 != 0) continue;
      const QPointF m = kCentre + QPointF(a * w, b * h);
      QPainterPath d;
      d.moveTo(m + QPointF(0, -h / 2));
      d.lineTo(m + QPointF(w / 2, 0));
      d.lineTo(m + QPointF(0, h / 2));
      d.lineTo(m + QPointF(-w / 2, 0));
      d.closeSubpath();
      p.drawPath(d);
    }
  // Fine overcheck lines through the diamonds' corners, as on argyle.
  p.setPen(QPen(c.accent, 0.6, Qt::DashLine));
  for (int k = -12; k <= 12; ++k) {
    // Slope h / w keeps the line on grid points: for k = 0 it passes offsets (0, 0) and (10, 14),
    // both centres of diamonds.
    const QPointF o = kCentre + QPointF(k * w, 0);
    p.drawLine(o + QPointF(-w * 7, -h * 7), o + QPointF(w * 7, h * 7));
    p.drawLine(o + QPointF(w * 7, -h * 7), o + QPointF(-w * 7, h * 7));
  }
}

void Circles(QPainter& p, const Palette& c) {
  p.setBrush(Qt::NoBrush);
  // The field's corners are about 53.4 units from the centre, so it takes the thirteenth ring, of
  // radius 13 * 4.2 = 54.6, to reach beyond them.
  for (int i = 1; i <= 13; ++i) {
    p.setPen(QPen(i % 3 == 0 ? c.accent : c.ink, i % 3 == 0 ? 1.4 : 0.9));
    p.drawEllipse(kCentre, i * 4.2, i * 4.2);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(c.accent);
  p.drawEllipse(kCentre, 2, 2);
}

QPainterPath Star(QPointF centre, qreal outer) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 ? outer * 0.42 : outer;
    // Points alternate between the outer and inner radius every 36 degrees. The -90 turns the
    // first one straight up, since y grows downwards.
    const qreal a = (i * 36 - 90) * M_PI / 180;
    const QPointF pt = centre + QPointF(r * std::cos(a), r * std::sin(a));
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  return star;
}

void Stars(QPainter& p, const Palette& c) {
  p.setPen(Qt::NoPen);
  for (int row = -6; row <= 6; ++row)
    for (int col = -5; col <= 5; ++col) {
      const QPointF at = kCentre + QPointF(col * 9 + (row % 2 ? 4.5 : 0), row * 8);
      p.setBrush(c.ink);
      p.drawPath(Star(at, 3.2));
      p.setBrush(c.accent);
      // Half a column across and half a row down: the dot falls in the gap between two stars,
      // directly above a star of the next row.
      p.drawEllipse(at + QPointF(4.5, 4), 0.6, 0.6);
    }
}

void Scales(QPainter& p, const Palette& c) {
  const qreal w = 8, h = 5;
  for (int row = -12; row <= 12; ++row)
    for (int col = -6; col <= 6; ++col) {
      const QPointF at = kCentre + QPointF(col * w + (row % 2 ? w / 2 : 0), row * h);
      QPainterPath scale;
      scale.moveTo(at + QPointF(-w / 2, 0));
      // Qt measures arc angles counter-clockwise from three o'clock, so 180 plus a sweep of 180
      // traces the lower half of the circle. The moveTo above is already at the arc's start; from
      // another point, arcTo would add a joining line.
      scale.arcTo(QRectF(at.x() - w / 2, at.y() - w / 2, w, w), 180, 180);
      p.setPen(QPen(c.ink, 1));
      p.setBrush(Qt::NoBrush);
      p.drawPath(scale);
      p.setPen(Qt::NoPen);
      p.setBrush(c.accent);
      p.drawEllipse(at + QPointF(0, 1.6), 0.7, 0.7);
    }
}

void Chevrons(QPainter& p, const Palette& c) {
  p.setBrush(Qt::NoBrush);
  for (int row = -12; row <= 12; ++row) {
    QPainterPath zig;
    const qreal y = kCentre.y() + row * 7;
    zig.moveTo(kCentre.x() - 40, y);
    // Corners alternate 3.5 above and below the row, starting above at i = -8. The swing of 7
    // equals the row pitch, so one row's low corners are level with the high corners of the next.
    for (int i = -8; i < 8; ++i) zig.lineTo(kCentre.x() + i * 5 + 2.5, y + (i % 2 ? 3.5 : -3.5));
    p.setPen(QPen(row % 2 ? c.accent : c.ink, row % 2 ? 1 : 2, Qt::SolidLine, Qt::FlatCap,
                  Qt::MiterJoin));
    p.drawPath(zig);
  }
}

void Flowers(QPainter& p, const Palette& c) {
  p.setPen(Qt::NoPen);
  for (int row = -5; row <= 5; ++row)
    for (int col = -4; col <= 4; ++col) {
      const QPointF at = kCentre + QPointF(col * 12 + (row % 2 ? 6 : 0), row * 10);
      p.setBrush(c.ink);
      for (int i = 0; i < 5; ++i) {
        const qreal a = (i * 72 - 90) * M_PI / 180;
        p.drawEllipse(at + QPointF(2.2 * std::cos(a), 2.2 * std::sin(a)), 1.7, 1.7);
      }
      p.setBrush(c.accent);
      // Drawn after the petals: they stop 2.2 - 1.7 = 0.5 short of the middle, and this disc
      // closes the hole.
      p.drawEllipse(at, 1.2, 1.2);
    }
}

void Honeycomb(QPainter& p, const Palette& c) {
  const qreal r = 4.6;
  // Column and row pitch for hexagons of radius r standing on a point. With odd rows shifted by dx
  // / 2, neighbours share their edges exactly; changing either factor opens gaps or overlaps.
  const qreal dx = r * std::sqrt(3.0), dy = r * 1.5;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(c.ink, 1.1));
  for (int row = -11; row <= 11; ++row)
    for (int col = -6; col <= 6; ++col) {
      const QPointF at = kCentre + QPointF(col * dx + (row % 2 ? dx / 2 : 0), row * dy);
      QPainterPath hex;
      for (int i = 0; i < 6; ++i) {
        const qreal a = (60 * i - 30) * M_PI / 180;
        const QPointF pt = at + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
          hex.moveTo(pt);
        else
          hex.lineTo(pt);
      }
      hex.closeSubpath();
      p.drawPath(hex);
    }
}

using Pattern = void (*)(QPainter&, const Palette&);

struct Design {
  Pattern pattern;
  Palette colours;
};

// Expects 54 to 65, the range cdtDraw lets through; design 58, for example, gives index 4, Checks.
// The table is built on the first call and lives on, so the returned reference stays valid.
const Design& DesignFor(int design) {
  static const Design kDesigns[12] = {
      {Lattice, {QColor(0x1D, 0x3C, 0x8C), QColor(0x8F, 0xAE, 0xEE), QColor(0xFF, 0xFF, 0xFF)}},
      {Stripes, {QColor(0xA8, 0x1C, 0x28), QColor(0xE0, 0x5A, 0x66), QColor(0xF7, 0xD0, 0xD3)}},
      {Dots, {QColor(0x1C, 0x6E, 0x38), QColor(0xA9, 0xDE, 0xB4), QColor(0xF3, 0xE2, 0x7A)}},
      {Waves, {QColor(0x55, 0x27, 0x84), QColor(0xD1, 0xB6, 0xF0), QColor(0x9A, 0x72, 0xC8)}},
      {Checks, {QColor(0xF0, 0x8C, 0x2A), QColor(0x9A, 0x40, 0x0C), QColor(0xFF, 0xE0, 0xB0)}},
      {Harlequin, {QColor(0x0E, 0x6A, 0x6E), QColor(0x2F, 0xA4, 0xA8), QColor(0xE6, 0xFA, 0xFA)}},
      {Circles, {QColor(0x15, 0x24, 0x48), QColor(0x5C, 0x7C, 0xB8), QColor(0xE2, 0xBC, 0x4E)}},
      {Stars, {QColor(0x74, 0x12, 0x2C), QColor(0xF2, 0xC9, 0x4C), QColor(0xF6, 0xE8, 0xC0)}},
      {Scales, {QColor(0x5E, 0x6E, 0x18), QColor(0xD8, 0xE2, 0x8A), QColor(0xFF, 0xF6, 0xC8)}},
      {Chevrons, {QColor(0x24, 0x24, 0x28), QColor(0xE8, 0xE8, 0xEC), QColor(0xD4, 0xA8, 0x3A)}},
      {Flowers, {QColor(0xD9, 0x4E, 0x86), QColor(0xFF, 0xFF, 0xFF), QColor(0xF7, 0xD3, 0x3C)}},
      {Honeycomb, {QColor(0x6A, 0x42, 0x20), QColor(0xE6, 0xB8, 0x72), QColor(0xFF, 0xFF, 0xFF)}},
  };
  return kDesigns[design - 54];
}

}  // namespace

void PaintBack(QImage& image, int design) {
  const Design& d = DesignFor(design);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath field;
  field.addRoundedRect(kField, 2.5, 2.5);
  // The patterns overshoot the field freely and rely on this clip to trim them. Restoring also
  // drops their pens and brushes, while antialiasing, set before the save, stays on.
  p.save();
  p.setClipPath(field);
  p.fillRect(kField, d.colours.base);
  d.pattern(p, d.colours);
  p.restore();
  // A fine rule inside the field gives every design the same finished edge.
  p.setBrush(Qt::NoBrush);
  // Stroked only after the clip is gone, because the pen straddles the path and the clip would cut
  // away its outer half.
  p.setPen(QPen(d.colours.base.darker(140), 1));
  p.drawPath(field);
  p.setPen(QPen(QColor(255, 255, 255, 170), 0.8));
  p.drawRoundedRect(kField.adjusted(2.2, 2.2, -2.2, -2.2), 1.5, 1.5);
}

}  // namespace cards32
