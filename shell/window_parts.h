// The pieces the main window is laid out from: its central area, the
// decorative strip and the score panel's labels.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace quonder {

// The central area; it also draws the four lines that frame the totals.
QWidget* MakeClientArea(QWidget* parent);

// The strip of suits under the table, drawn for the window's colour and the
// screen's density.
QLabel* MakeDecorativeStrip(QWidget* parent);

// A plain-text label in the window's font at the given size.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text,
                  double points, Qt::Alignment align = Qt::AlignCenter);

// Calls `changed` each time the label is given a text by SetFittedText,
// which ends every change with the label's tooltip.
void WhenTextSet(QLabel* label, std::function<void()> changed);

// Once the first of the program's other windows closes, `window` is named
// `shortName` to a screen reader. Orca reads a window's name each time it
// becomes active again, after every dialog and notice: its whole title was
// heard as the game started. The title on screen does not change.
void ShortNameAfterDialogs(QWidget* window, const QString& shortName);

// A message box of plain text over parent; the button the player chose.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A line of text asked for in a fixed box that starts empty; nullopt when
// the player cancels.
std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label);

}  // namespace quonder
