// What a screen reader needs of the game's tables of figures: while
// assistive technology is active each table takes the keyboard by Tab and
// names its rows and columns; with none active the tables look and behave
// as they always have. The texts said only to a screen reader live here,
// in English and Serbian.
#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace quonder {

enum class ReadableText {
  StatisticsTable,        // the name of the statistics window's table
  StatisticsContents,     // "%1" rounds, "%2" the player's name
  RecordContents,
  HighScoresTable,        // "%1" the target of the tab shown
  HighScoresContents,     // "%1" the target of the tab shown
  PlayerPoints,           // a high score's column of the player's points
  HighScoreKind,          // the heading of the column that names each record
};

// The text in the language of stringBase (200 Serbian, else English).
QString ReadableTextFor(int stringBase, ReadableText text);

// The table takes the keyboard by Tab (and its arrows move from cell to
// cell) while assistive technology is active, and none otherwise: a
// sighted player's window keeps its focus order and shows no focus frame.
void FocusableWhileRead(QTableWidget* table);

// Names the rows and columns as a screen reader reads them with each cell:
// the rows by the header view the table keeps hidden, the columns by
// their whole names (a heading on screen may show only its beginning).
// What the screen shows does not change.
void NameRowsAndColumns(QTableWidget* table, const QStringList& rowNames,
                        const QStringList& columnNames);

// A table that shows nothing, for a window whose figures are laid out in
// labels: it lies under them, is there only while assistive technology is
// active, and gives the screen reader the same figures by rows and columns.
QTableWidget* MakeUnseenTable(QWidget* parent);

}  // namespace quonder
