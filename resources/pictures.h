// The game's pictures, drawn in code for the screen's pixel density.
#pragma once

#include <QIcon>
#include <QImage>

namespace quonder {

// The playing surface's background, 469 x 481 logical pixels.
// The contrast ratio of two colours, 1 to 21, as the usual accessibility
// rules define it.
double Contrast(const QColor& a, const QColor& b);

QImage TableBackground(qreal dpr);
// The decorative strip under the surface, 381 x 30, for a light window.
QImage DecorativeStrip(qreal dpr);
// The same strip for a window of the given colour: any suit that would not
// stand out from it is lightened or darkened until it does.
QImage DecorativeStripOn(const QColor& window, qreal dpr);
// The match-over notice's picture, 144 x 97.
QImage MatchOverPicture(qreal dpr);
// The About box's picture, 46 x 46.
QImage AboutPicture(qreal dpr);
// The program icon at any size.
QIcon ProgramIcon();
QImage ProgramIconImage(int size);
// Row pictures of the high-score viewer, 32 x 32: 0 green thumb up,
// 1 red thumb down, 2 green smiling face, 3 red frowning face.
QImage RowPicture(int row, qreal dpr);
// The trophy of the statistics window at size x size device pixels.
QImage TrophyImage(int size);

}  // namespace quonder
