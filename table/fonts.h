// Fonts by their point sizes at 96 dots per inch, and labels that never clip.
#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace quonder {

// Registers Tahoma from the system's Wine fonts when they are there.
void RegisterTahoma();
// Tahoma (or the sans fallback) at a point size, as pixels at 96 dpi.
QFont TahomaFont(double points, bool bold = false);
// The font, from `design` down to 7 pixels, that shows the text whole in a
// width and height; the smallest when none does.
QFont FittedFont(QFont design, const QString& text, int width, int height);
// Sets plain text on a label, shrinking its font until the text fits the
// label's width and height; eliding only when even the smallest size fails.
void SetFittedText(QLabel* label, const QString& text);

}  // namespace quonder
