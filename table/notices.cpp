/*
 * Builds three modal notices from the game state and closes them on a click or key. The base
 * window fixes the size, draws the frame and etched rules and turns input into accept(); each
 * derived constructor lays out labels at fixed pixel positions, then fills them from the string
 * table and the state. A label needs its geometry and font before its text, because the text is
 * fitted to both. The state is read during construction only, so later changes to it do not reach
 * an open notice.
 */
#include "table/notices.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "resources/pictures.h"
#include "resources/string_table.h"
#include "table/accessible_roles.h"
#include "table/fonts.h"
#include "table/screen_reader_presence.h"
#include "table/spoken_words.h"

namespace quonder {

namespace {
// Table strings are read as Latin-1, while the player's name below is read as UTF-8.
QString Text(const GameState& s, int n) { return QString::fromLatin1(TextFor(s.stringBase, n)); }
QString Name(const GameState& s) { return QString::fromStdString(s.playerName); }
}  // namespace

NoticeWindow::NoticeWindow(QSize size, bool toolBorder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), toolBorder_(toolBorder) {
  // A screen reader announces a notice as an alert, whoever opened it.
  InstallAccessibleRoles();
  setModal(true);
  setFixedSize(size);
  setFont(TahomaFont(8.25));
}

// The font set here is the size SetFittedText starts from and shrinks when needed: 8.25 points is
// 11 pixels, 20.25 points is 27. The window owns the label.
QLabel* NoticeWindow::AddLabel(const char* name, QRect geometry, double points, bool bold) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(TahomaFont(points, bold));
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  // A click on a label closes the notice like a click on the window.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Only records the line, without asking for a repaint, so rules belong in the constructor. Each
// takes two pixel rows: y dark and y + 1 light.
void NoticeWindow::AddRule(int x1, int x2, int y) { rules_.append(QLine(x1, y, x2, y)); }

void NoticeWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  accept();
}

// The base class's key handling is not called, so Escape accepts the dialog too instead of
// rejecting it. The event is accepted even when the notice stays open, which keeps the key from
// reaching the parent.
void NoticeWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // With a screen reader the player presses keys to hear things again
  // (Control silences speech): only the keys that answer a dialog close.
  if (ScreenReaderRunning() && !ClosesWithScreenReader(*event)) return;
  accept();
}

bool NoticeWindow::ClosesWithScreenReader(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

void NoticeWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  // Sunken rules, as etched lines.
  for (const QLine& line : rules_) {
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(line);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(line.translated(0, 1));
  }
  // The window's own edge, as there is no title bar to frame it.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  // An outline drawn one pixel wide reaches one past the rectangle's size, hence the reduced r. In
  // a 312-pixel-wide window the shadow edge falls on column 311, the light one on 310 and the dark
  // one on 309.
  p.setPen(palette().color(QPalette::Shadow));
  p.drawRect(r);
  if (!toolBorder_) {
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(2, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, 2, r.right() - 1, r.bottom() - 1);
  }
}

ScoreNotice::ScoreNotice(const GameState& s, const CuePlayer& cue, QWidget* parent)
    : NoticeWindow(QSize(343, 98), true, parent) {
  roundEndHeading = AddLabel("roundEndHeading", QRect(8, 12, 325, 17), 8.25, true);
  roundWinnerLine = AddLabel("roundWinnerLine", QRect(8, 48, 325, 17), 8.25, false);
  AddRule(8, 336, 8);
  AddRule(8, 336, 28);
  AddRule(8, 336, 88);
  // An empty player means no sound.
  if (cue) cue(Cue::RoundEnd);
  SetFittedText(roundEndHeading, Text(s, 36) + QString::number(s.roundNumber) + QStringLiteral("!"));
  QString who;
  // This compares the points of the round, not the running totals.
  if (s.computerRoundPoints > s.playerRoundPoints) {
    who = Text(s, 37);
  } else if (s.computerRoundPoints < s.playerRoundPoints) {
    who = Name(s) + Text(s, 38);
  } else {
    who = Text(s, 39);
  }
  SetFittedText(roundWinnerLine, who);
  setAccessibleName(NoticeWords(s, Notice::RoundEnd));
}

DrawGameNotice::DrawGameNotice(const GameState& s, QWidget* parent)
    : NoticeWindow(QSize(312, 213), false, parent) {
  drawHeading = AddLabel("drawHeading", QRect(20, 80, 273, 33), 20.25, true);
  newTargetLine = AddLabel("newTargetLine", QRect(20, 116, 273, 33), 14.25, true);
  SetFittedText(drawHeading, Text(s, 30));
  // The target is printed as it stands, so the state must already hold the new one.
  SetFittedText(newTargetLine, Text(s, 31) + QString::number(s.targetPoints) + Text(s, 32));
  setAccessibleName(NoticeWords(s, Notice::Draw));
}

GameOverNotice::GameOverNotice(const GameState& s, const CuePlayer& cue, QWidget* parent)
    : NoticeWindow(QSize(342, 220), false, parent) {
  matchOverPicture = new QLabel(this);
  matchOverPicture->setObjectName(QStringLiteral("matchOverPicture"));
  matchOverPicture->setGeometry(96, 12, 149, 101);
  matchOverPicture->setAlignment(Qt::AlignCenter);
  matchOverPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Rendered once, for the pixel ratio at construction.
  matchOverPicture->setPixmap(QPixmap::fromImage(MatchOverPicture(devicePixelRatioF())));
  AddRule(8, 332, 120);
  AddRule(8, 332, 200);
  winnerName = AddLabel("winnerName", QRect(12, 128, 317, 33), 20.25, true);
  wonTheGameLine = AddLabel("wonTheGameLine", QRect(12, 164, 317, 29), 14.25, true);
  SetFittedText(wonTheGameLine, Text(s, 33));
  if (cue) cue(Cue::GameEnd);
  QString winner;
  if (s.computerTotal > s.playerTotal) {
    winner = QStringLiteral("Computer");
  } else if (s.playerTotal > s.computerTotal) {
    winner = Name(s);
  }
  SetFittedText(winnerName, winner);
  setAccessibleName(NoticeWords(s, Notice::MatchOver));
}

}  // namespace quonder
