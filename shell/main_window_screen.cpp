// How the rules reach the screen: flights, pauses, cues, labels, notices.
#include <QLabel>
#include <QMessageBox>

#include "shell/language.h"
#include "shell/main_window.h"
#include "table/frame_wait.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/timing.h"

namespace quonder {

// Both slots index the state's `boardX` and `boardY` directly, with no range check here, so
// callers must pass valid slot numbers. Cues raised during the flight come back through the
// callback and are played without waiting, so a sound does not hold up the card.
void MainWindow::FlyCard(int fromSlot, int toSlot, bool faceUp, int card) {
  Picture1->Animiraj(static_cast<float>(s_.boardX[fromSlot]), static_cast<float>(s_.boardY[fromSlot]),
                     static_cast<float>(s_.boardX[toSlot]), static_cast<float>(s_.boardY[toSlot]),
                     faceUp ? 1 : 0, card, [this](Cue cue) { sound_->PlayCue(cue, false); });
}

void MainWindow::FlightPause(int n) {
  // The cast comes first, so the whole product is worked out in 64 bits and cannot overflow an
  // int. With n = 2, 10 steps and a delay of 5, `DelayToTime` receives 100.
  WaitFor(DelayToTime(static_cast<std::int64_t>(n) * s_.animSteps * s_.animDelay));
}

void MainWindow::ClearSlot(int slot) { Picture1->ClearSlot(slot); }
void MainWindow::DrawBack(int slot) { Picture1->DrawBack(slot); }
void MainWindow::ResetSurface() { Picture1->ResetSurface(); }
void MainWindow::RedrawTable() { Picture1->RedrawTable(); }
void MainWindow::PlayCue(Cue cue, bool wait) { sound_->PlayCue(cue, wait); }

QLabel* MainWindow::LabelFor(ScoreLabel label) const {
  switch (label) {
    case ScoreLabel::ComputerRoundPoints: return Label3;
    case ScoreLabel::PlayerRoundPoints: return Label4;
    case ScoreLabel::ComputerKvips: return Label5;
    case ScoreLabel::PlayerKvips: return Label6;
    case ScoreLabel::ComputerTotal: return Label7;
    case ScoreLabel::PlayerTotal: return Label8;
  }
  // Reached only by a value outside the cases above; it keeps every path returning a label.
  return Label3;
}

void MainWindow::SetScoreLabel(ScoreLabel label, const std::string& text) {
  LabelFor(label)->setText(QString::fromStdString(text));
}

void MainWindow::SetLabelRed(ScoreLabel label, bool red) {
  // Not red means the window's own text colour, so a dark theme keeps the
  // points readable. Red is set for the active and inactive window only: a
  // disabled window greys these labels like all the others.
  QPalette pal;
  if (red) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      pal.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
  }
  // The new palette replaces the label's previous one whole. When not red it sets no colour of its
  // own, which is how an earlier red is undone.
  LabelFor(label)->setPalette(pal);
}

void MainWindow::ShowRoundCaption(int roundNumber) {
  // The text is looked up at each call, so a caption already showing changes language only when
  // this runs again.
  Label11->setText(LoadText(s_, 19) + QLatin1Char(' ') + QString::number(roundNumber));
}

// Each notice runs modally through `exec()`, so the caller goes on only once the player has closed
// it.
void MainWindow::ShowNotice(Notice notice) {
  const CuePlayer cue = [this](Cue c) { sound_->PlayCue(c, false); };
  switch (notice) {
    case Notice::RoundEnd: {
      ScoreNotice window(s_, cue, this);
      window.exec();
      break;
    }
    case Notice::Draw: {
      DrawGameNotice window(s_, this);
      window.exec();
      break;
    }
    case Notice::MatchOver: {
      GameOverNotice window(s_, cue, this);
      window.exec();
      break;
    }
  }
  // Once the notice is gone, the main window asks for the focus back so that keys reach it again.
  activateWindow();
}

void MainWindow::ShowBugMessage() {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quonder"), QStringLiteral("BUG!!!"),
                  QMessageBox::Ok, this);
  box.exec();
}

}  // namespace quonder
