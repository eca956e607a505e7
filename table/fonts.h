// Fonts by their point sizes at 96 dots per inch, and labels that never clip.
#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace quonder {

// Registers Tahoma and MS Sans Serif from the system's Wine fonts when they
// are there.
void RegisterWineFonts();
// Draws as on a machine without the Wine fonts, whatever is installed: the
// fallback faces are checked this way.
void IgnoreWineFonts(bool ignore);
// Tahoma (or the sans fallback) at a point size, as pixels at 96 dpi.
QFont TahomaFont(double points, bool bold = false);
// MS Sans Serif at a point size; where it is missing, Tahoma (or the sans
// fallback) stands in. Wine's face is a bitmap of one size, the one drawn
// for 8 and 8.25 points at 96 dpi.
QFont MsSansSerifFont(double points);
// The font, from `design` down to smallestPixels, that shows the text whole
// in a width and height; the smallest when none does. A face that cannot be
// drawn smaller (a bitmap) gives way to a scalable one for that.
QFont FittedFont(QFont design, const QString& text, int width, int height, int smallestPixels = 7);
// Sets plain text on a label, shrinking its font until the text fits the
// label's width and height, down to smallestPixels; a face that cannot be
// drawn smaller (a bitmap) gives way to a scalable one for that. Text that
// still does not fit is elided, and then the whole text is the label's
// tooltip and accessible name.
void SetFittedText(QLabel* label, const QString& text, int smallestPixels = 7);

}  // namespace quonder
