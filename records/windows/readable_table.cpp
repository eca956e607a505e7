/*
 * Serves two needs of a screen reader: texts looked up by language, and tables that respond to
 * assistive technology starting or stopping. Two small observer objects, each a child of the
 * widget it controls, register with QAccessible; one switches the widget's focus policy, the other
 * its visibility. An unseen table gets both, while a table already on screen gets the focus one
 * alone. Row and column names are set separately, once the table has its columns.
 */
#include "records/windows/readable_table.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPointer>
#include <QTableWidget>

#include <algorithm>

namespace quonder {
namespace {

constexpr int kSerbian = 200;

// ReadableTextFor indexes kTexts by the value of ReadableText, so the entries must stand in the
// enum's order. Adding or moving a text means changing both at the same position.
struct TextPair {
  const char* english;
  const char* serbian;
};

// Serbian without diacritics, as the game's other Serbian texts.
constexpr TextPair kTexts[] = {
    {"Round points", "Poeni po rundama"},
    {"Points of every round in a table, a row for each: round, Computer and %2. Rounds: %1. "
     "Tab reaches the table; the arrows move from cell to cell.",
     "Poeni svake runde u tabeli, red za svaku: runda, Computer i %2. Broj rundi: %1. "
     "Tab vodi do tabele; strelice idu od polja do polja."},
    {"Your record in a table: a row for each count, a column for each target. "
     "Tab reaches the table; the arrows move from cell to cell.",
     "Vas ucinak u tabeli: red za svaki broj, kolona za svaki cilj. "
     "Tab vodi do tabele; strelice idu od polja do polja."},
    {"High scores, game to %1", "Najbolji rezultati, partija do %1"},
    {"High scores of the game to %1 points in a table: a row for each record. "
     "Tab reaches the table; the arrows move from cell to cell; Ctrl+Tab shows the next target.",
     "Najbolji rezultati partije do %1 poena u tabeli: red za svaki rekord. "
     "Tab vodi do tabele; strelice idu od polja do polja; Ctrl+Tab pokazuje sljedeci cilj."},
    {"Player's points", "Poeni igraca"},
    {"Record", "Rekord"},
};

// Follows assistive technology coming and going for one table.
class FocusWhileRead : public QObject, public QAccessible::ActivationObserver {
 public:
  // The table is the parent, so the observer dies with it and nobody else has to delete it.
  explicit FocusWhileRead(QTableWidget* table) : QObject(table), table_(table) {
    QAccessible::installActivationObserver(this);
    // The observer hears of later changes alone, so the state at creation is applied by hand.
    accessibilityActiveChanged(QAccessible::isActive());
  }
  // QAccessible holds a bare pointer to the observer, which must be withdrawn before the object
  // goes.
  ~FocusWhileRead() override { QAccessible::removeActivationObserver(this); }
  FocusWhileRead(const FocusWhileRead&) = delete;
  FocusWhileRead& operator=(const FocusWhileRead&) = delete;

  void accessibilityActiveChanged(bool active) override {
    if (table_) table_->setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
  }

 private:
  QPointer<QTableWidget> table_;
};

// Paints nothing at all: no frame, no cells, no background.
class UnseenTable : public QTableWidget {
 public:
  // The viewport is a widget of its own with its own background fill, and so are the two headers,
  // so each is silenced separately from the table.
  explicit UnseenTable(QWidget* parent) : QTableWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
  }

 protected:
  // Paint events of the viewport arrive here, and skipping the base class keeps the cells undrawn.
  void paintEvent(QPaintEvent* event) override { event->accept(); }
};

// Shown only while assistive technology is active: with none, the window
// has no trace of it, not even in its Tab order.
class ShownWhileRead : public QObject, public QAccessible::ActivationObserver {
 public:
  explicit ShownWhileRead(QWidget* widget) : QObject(widget), widget_(widget) {
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
  }
  ~ShownWhileRead() override { QAccessible::removeActivationObserver(this); }
  ShownWhileRead(const ShownWhileRead&) = delete;
  ShownWhileRead& operator=(const ShownWhileRead&) = delete;

  void accessibilityActiveChanged(bool active) override {
    if (widget_) widget_->setVisible(active);
  }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace

QString ReadableTextFor(int stringBase, ReadableText text) {
  // The enum value is the array index, with no range check.
  const TextPair& pair = kTexts[static_cast<int>(text)];
  return QString::fromLatin1(stringBase == kSerbian ? pair.serbian : pair.english);
}

void FocusableWhileRead(QTableWidget* table) {
  // Tab leaves the table for the window's next control rather than
  // stepping through its cells.
  table->setTabKeyNavigation(false);
  new FocusWhileRead(table);
}

void NameRowsAndColumns(QTableWidget* table, const QStringList& rowNames,
                        const QStringList& columnNames) {
  // A hidden header view still names its sections to a screen reader.
  table->setVerticalHeaderLabels(rowNames);
  // The shorter of the two counts ends the loop: five columns and three names leave columns 3 and
  // 4 untouched.
  for (int c = 0; c < std::min<int>(table->columnCount(), columnNames.size()); ++c) {
    QTableWidgetItem* head = table->horizontalHeaderItem(c);
    if (!head) {
      head = new QTableWidgetItem;
      table->setHorizontalHeaderItem(c, head);
    }
    // The accessible role is stored apart from the display text, so an abbreviated heading stays
    // as it is on screen.
    head->setData(Qt::AccessibleTextRole, columnNames[c]);
  }
}

// The parent owns the table. Its visibility belongs to the observer from here on, so the caller
// should fill and place it but not show or hide it.
QTableWidget* MakeUnseenTable(QWidget* parent) {
  auto* table = new UnseenTable(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  new ShownWhileRead(table);
  FocusableWhileRead(table);
  return table;
}

}  // namespace quonder
