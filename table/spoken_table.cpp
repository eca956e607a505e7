#include "table/spoken_table.h"

#include <QKeyEvent>

#include "table/input.h"
#include "table/spoken_words.h"

namespace quonder {

SpokenTable::SpokenTable(const GameState& state, QWidget* parent)
    : QListWidget(parent), s_(state) {
  setObjectName(QStringLiteral("spokenTable"));
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  Refresh();
}

void SpokenTable::Refresh() {
  setAccessibleName(Spoken(s_, SpokenText::TableName));
  const QStringList rows = TableRows(s_);
  // The rows are made once and then only renamed, so the current row and
  // the sentences after them stay where they are.
  for (int i = 0; i < rows.size(); ++i) {
    if (i < tableRows_) {
      if (item(i)->text() != rows[i]) item(i)->setText(rows[i]);
    } else {
      insertItem(i, rows[i]);
    }
  }
  tableRows_ = static_cast<int>(rows.size());
}

void SpokenTable::Say(const QString& sentence) {
  if (sentence.isEmpty()) return;
  addItem(sentence);
  setCurrentRow(count() - 1);
  // The oldest sentence goes once there are more than kept; it is far from
  // the current row, so nothing is said about it.
  while (count() - tableRows_ > kKeptSentences) delete takeItem(tableRows_);
}

QStringList SpokenTable::sentences() const {
  QStringList out;
  for (int i = tableRows_; i < count(); ++i) out << item(i)->text();
  return out;
}

void SpokenTable::keyPressEvent(QKeyEvent* event) {
  if (const int n = HandPositionForKey(*event); n > 0) {
    emit handChosen(n);
    return;
  }
  const int row = currentRow();
  const bool onHand = row >= 0 && row < kHandSize;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (onHand) {
        emit handChosen(row + 1);
        return;
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      QListWidget::keyPressEvent(event);
      return;
    default:
      break;
  }
  // Everything else is the window's: Escape, the menus' keys, Tab.
  event->ignore();
}

}  // namespace quonder
