#include "table/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace quonder {

namespace {
bool g_tahoma = false;
constexpr char kFallbackFamily[] = "DejaVu Sans";
}  // namespace

void RegisterTahoma() {
  // Only the regular face: Wine's "tahomabd.ttf" draws its bold letters no
  // heavier than the regular ones, while Qt's own emboldening of the
  // regular face reads clearly as bold.
  const char* const places[] = {
      "/usr/share/wine/fonts/tahoma.ttf",
      "/usr/share/fonts/truetype/wine/tahoma.ttf",
  };
  for (const char* path : places) {
    if (QFile::exists(QString::fromLatin1(path)) &&
        QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) {
      g_tahoma = true;
      break;
    }
  }
  if (!g_tahoma) g_tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
}

QFont TahomaFont(double points, bool bold) {
  QFont font(g_tahoma ? QStringLiteral("Tahoma") : QString::fromLatin1(kFallbackFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(bold);
  return font;
}

QFont FittedFont(QFont font, const QString& text, int width, int height) {
  while (font.pixelSize() > 7) {
    const QFontMetrics m(font);
    if (m.horizontalAdvance(text) <= width && m.height() <= height) break;
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

void SetFittedText(QLabel* label, const QString& text) {
  label->setTextFormat(Qt::PlainText);
  QFont font = label->property("designFont").value<QFont>();
  if (!label->property("designFont").isValid()) {
    font = label->font();
    label->setProperty("designFont", font);
  }
  const int width = label->width();
  font = FittedFont(font, text, width, label->height());
  label->setFont(font);
  const QFontMetrics m(font);
  label->setText(m.horizontalAdvance(text) <= width ? text : m.elidedText(text, Qt::ElideRight, width));
  label->setToolTip(m.horizontalAdvance(text) <= width ? QString() : text);
}

}  // namespace quonder
