#include "table/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace quonder {

namespace {
bool g_tahoma = false;
bool g_msSansSerif = false;
bool g_ignoreWine = false;
constexpr char kFallbackFamily[] = "DejaVu Sans";
constexpr char kWineFonts[] = "/usr/share/wine/fonts/";
constexpr char kOtherWineFonts[] = "/usr/share/fonts/truetype/wine/";

// Registers the first of the Wine folders' copies of a font file; true when
// the family is there afterwards, from Wine or installed otherwise.
bool Register(const char* file, const QString& family) {
  for (const char* folder : {kWineFonts, kOtherWineFonts}) {
    const QString path = QString::fromLatin1(folder) + QString::fromLatin1(file);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) return true;
  }
  return QFontDatabase::families().contains(family);
}

int PixelsFor(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// The labels' state that SetFittedText keeps between calls.
constexpr char kDesignFont[] = "designFont";
constexpr char kFittedName[] = "fittedAccessibleName";
}  // namespace

void RegisterWineFonts() {
  // Only Tahoma's regular face: Wine's "tahomabd.ttf" draws its bold
  // letters no heavier than the regular ones, while Qt's own emboldening of
  // the regular face reads clearly as bold.
  g_tahoma = Register("tahoma.ttf", QStringLiteral("Tahoma"));
  g_msSansSerif = Register("ms_sans_serif.ttf", QStringLiteral("MS Sans Serif"));
}

void IgnoreWineFonts(bool ignore) { g_ignoreWine = ignore; }

QFont TahomaFont(double points, bool bold) {
  const bool tahoma = g_tahoma && !g_ignoreWine;
  QFont font(tahoma ? QStringLiteral("Tahoma") : QString::fromLatin1(kFallbackFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelsFor(points));
  font.setBold(bold);
  return font;
}

QFont MsSansSerifFont(double points) {
  if (!g_msSansSerif || g_ignoreWine) return TahomaFont(points);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelsFor(points));
  return font;
}

QFont FittedFont(QFont font, const QString& text, int width, int height, int smallestPixels) {
  auto fits = [&](const QFont& f) {
    const QFontMetrics m(f);
    return m.horizontalAdvance(text) <= width && m.height() <= height;
  };
  while (!fits(font) && font.pixelSize() > smallestPixels) {
    QFont smaller = font;
    smaller.setPixelSize(font.pixelSize() - 1);
    // A bitmap face comes in its one size whatever is asked: the smaller
    // sizes are drawn in the window's scalable face.
    if (QFontInfo(smaller).pixelSize() >= QFontInfo(font).pixelSize() &&
        !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family())) {
      const QFont scalable = TahomaFont(8.25);
      smaller.setFamily(scalable.family());
      smaller.setStyleHint(QFont::SansSerif);
    }
    font = smaller;
  }
  return font;
}

void SetFittedText(QLabel* label, const QString& text, int smallestPixels) {
  label->setTextFormat(Qt::PlainText);
  if (!label->property(kDesignFont).isValid()) label->setProperty(kDesignFont, label->font());
  QFont font = label->property(kDesignFont).value<QFont>();
  const int width = label->width();
  font = FittedFont(font, text, width, label->height(), smallestPixels);
  label->setFont(font);
  const QFontMetrics m(font);
  const bool whole = m.horizontalAdvance(text) <= width;
  label->setText(whole ? text : m.elidedText(text, Qt::ElideRight, width));
  label->setToolTip(whole ? QString() : text);
  // Read aloud, an elided text would be cut too. A name the label was
  // given otherwise is left alone.
  if (!whole) {
    label->setAccessibleName(text);
    label->setProperty(kFittedName, true);
  } else if (label->property(kFittedName).toBool()) {
    label->setAccessibleName(QString());
    label->setProperty(kFittedName, false);
  }
}

}  // namespace quonder
