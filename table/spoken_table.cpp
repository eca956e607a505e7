#include "table/spoken_table.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

#include "table/input.h"
#include "table/spoken_words.h"

namespace quonder {

SpokenTable::SpokenTable(const GameState& state, QWidget* parent)
    : QListWidget(parent), s_(state) {
  setObjectName(QStringLiteral("spokenTable"));
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  waitingTimer_ = new QTimer(this);
  waitingTimer_->setSingleShot(true);
  waitingTimer_->setTimerType(Qt::PreciseTimer);
  connect(waitingTimer_, &QTimer::timeout, this, &SpokenTable::SayWaiting);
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
  if (waiting_.isEmpty() && Clock::now() >= speakingUntil_) {
    ShowNow(sentence);
    return;
  }
  waiting_ << sentence;
  SayWaiting();
}

std::chrono::milliseconds SpokenTable::SpeakingTime(const QString& text) const {
  return pace_ * text.size();
}

Clock::time_point SpokenTable::quietAt() const {
  Clock::time_point at = std::max(speakingUntil_, Clock::now());
  for (const QString& sentence : waiting_) at += SpeakingTime(sentence);
  return at;
}

void SpokenTable::SpeechInterrupted() {
  speakingUntil_ = std::min(speakingUntil_, Clock::now());
  if (!waiting_.isEmpty()) SayWaiting();
}

void SpokenTable::ShowNow(const QString& sentence) {
  addItem(sentence);
  setCurrentRow(count() - 1);
  speakingUntil_ = Clock::now() + SpeakingTime(sentence);
  // The oldest sentence goes once there are more than kept; it is far from
  // the current row, so nothing is said about it.
  while (count() - tableRows_ > kKeptSentences) delete takeItem(tableRows_);
  emit said(sentence);
}

void SpokenTable::SayWaiting() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  const Clock::time_point now = Clock::now();
  if (!waiting_.isEmpty() && now >= speakingUntil_) ShowNow(waiting_.takeFirst());
  if (waiting_.isEmpty()) return;
  // Timers run during the game's waits too, so the next sentence comes in
  // its time whether the game waits for it or not.
  const auto left = duration_cast<milliseconds>(speakingUntil_ - Clock::now()) + milliseconds(1);
  waitingTimer_->start(static_cast<int>(std::max<milliseconds>(left, milliseconds(0)).count()));
}

QStringList SpokenTable::sentences() const {
  QStringList out;
  for (int i = tableRows_; i < count(); ++i) out << item(i)->text();
  return out;
}

void SpokenTable::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  // The screen reader names the list and reads its current row: a
  // sentence waits for that too.
  const QString read = accessibleName() + (currentItem() ? currentItem()->text() : QString());
  speakingUntil_ = std::max(speakingUntil_, Clock::now() + SpeakingTime(read));
}

void SpokenTable::keyPressEvent(QKeyEvent* event) {
  if (const int n = HandPositionForKey(*event); n > 0) {
    emit handChosen(n);
    return;
  }
  if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (event->key() == Qt::Key_R) {
      emit repeatAsked();
      return;
    }
    if (event->key() == Qt::Key_B) {
      emit backAsked();
      return;
    }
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
    case Qt::Key_PageDown: {
      QListWidget::keyPressEvent(event);
      // The row read now is spoken first; sentences still to come wait
      // for it and follow in their order.
      if (currentRow() != row && currentItem()) {
        speakingUntil_ = Clock::now() + SpeakingTime(currentItem()->text());
        if (!waiting_.isEmpty()) SayWaiting();
      }
      return;
    }
    default:
      break;
  }
  // Everything else is the window's: Escape, the menus' keys, Tab.
  event->ignore();
}

}  // namespace quonder
