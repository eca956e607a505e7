/*
 * Carries out the rules' screen requests by passing them to the playing surface, the sound, the
 * score labels and modal notices. Positions and points are read from the shared game state at the
 * moment of each call. A card flight or notice holds the calling move until it ends, and the
 * window may start closing meanwhile. That is why hurry_ is tested on entry and, in FlyCard, once
 * more after the flight. The spoken game is optional, so each use tests its pointer first.
 */
#include "shell/table_screen.h"

#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include "shell/language.h"
#include "shell/spoken_game.h"
#include "table/fonts.h"
#include "table/frame_wait.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/sound.h"
#include "table/timing.h"

namespace quonder {

// The panel is copied, so its label pointers must be set before this call; the state, window,
// surface and sound are held by reference and must outlive this object.
TableScreen::TableScreen(GameState& state, QWidget& window, PlayingSurface& surface, Sound& sound,
                         const ScorePanel& panel)
    : s_(state), window_(window), surface_(surface), sound_(sound), panel_(panel) {}

void TableScreen::FlyCard(int fromSlot, int toSlot, bool faceUp, int card) {
  if (hurry_) return;
  if (spoken_) spoken_->BeforeFlight(fromSlot, toSlot);
  surface_.FlyCard(static_cast<float>(s_.boardX[fromSlot]),
                    static_cast<float>(s_.boardY[fromSlot]), static_cast<float>(s_.boardX[toSlot]),
                    static_cast<float>(s_.boardY[toSlot]), faceUp ? 1 : 0, card,
                    [this](Cue cue) { sound_.PlayCue(cue, false); });
  // hurry_ is read again because Hurry() may have been called while the card was in the air; the
  // landing then goes unspoken.
  if (spoken_ && !hurry_) spoken_->AfterFlight(fromSlot, toSlot, card);
}

void TableScreen::FlightPause(int n) {
  // Widening n first keeps the whole product in 64 bits. At the speed slider's slowest, animDelay
  // is 5,000,000, and n times animSteps of 430 would already overflow 32 bits.
  WaitFor(DelayToTime(static_cast<std::int64_t>(n) * s_.animSteps * s_.animDelay));
}

void TableScreen::ClearSlot(int slot) { surface_.ClearSlot(slot); }
void TableScreen::DrawBack(int slot) { surface_.DrawBack(slot); }
void TableScreen::ResetSurface() { surface_.ResetSurface(); }
void TableScreen::RedrawTable() { surface_.RedrawTable(); }
void TableScreen::PlayCue(Cue cue, bool wait) {
  if (!hurry_) sound_.PlayCue(cue, wait);
}

QLabel* TableScreen::LabelFor(ScoreLabel label) const {
  switch (label) {
    case ScoreLabel::ComputerRoundPoints: return panel_.computerRoundPoints;
    case ScoreLabel::PlayerRoundPoints: return panel_.playerRoundPoints;
    case ScoreLabel::ComputerKvips: return panel_.computerKvips;
    case ScoreLabel::PlayerKvips: return panel_.playerKvips;
    case ScoreLabel::ComputerTotal: return panel_.computerTotal;
    case ScoreLabel::PlayerTotal: return panel_.playerTotal;
  }
  // Reached only by a value outside the enumeration, so callers still get a label to write to.
  return panel_.computerRoundPoints;
}

void TableScreen::SetScoreLabel(ScoreLabel label, const std::string& text) {
  SetFittedText(LabelFor(label), QString::fromStdString(text));
}

void TableScreen::SetLabelRed(ScoreLabel label, bool red) {
  // Not red means the window's own text colour, so a dark theme keeps the
  // points readable. Red is set for the active and inactive window only: a
  // disabled window greys these labels like all the others.
  QPalette pal;
  if (red) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      pal.setColor(group, QPalette::WindowText, QColor(255, 0, 0));
  }
  // Without red the palette sets no colour of its own, which also removes a red set earlier.
  LabelFor(label)->setPalette(pal);
}

void TableScreen::ShowScores() {
  // Edited files may hold any number: each label shrinks its text to fit.
  SetFittedText(panel_.computerTotal, QString::number(s_.computerTotal));
  SetFittedText(panel_.playerTotal, QString::number(s_.playerTotal));
  SetFittedText(panel_.computerRoundPoints, QString::number(s_.computerRoundPoints));
  SetFittedText(panel_.playerRoundPoints, QString::number(s_.playerRoundPoints));
  SetFittedText(panel_.computerKvips, QStringLiteral("kvip x ") + QString::number(s_.computerKvips));
  SetFittedText(panel_.playerKvips, QStringLiteral("kvip x ") + QString::number(s_.playerKvips));
  // Calls the silent helper, so showing a restored state does not report a new round to the spoken
  // game.
  SetRoundCaption(s_.roundNumber);
}

void TableScreen::ShowRoundLeader() {
  // Both comparisons are strict, so equal points, say 40 to 40, leave neither label red; 52 to 40
  // reddens only the first.
  SetLabelRed(ScoreLabel::ComputerRoundPoints, s_.computerRoundPoints > s_.playerRoundPoints);
  SetLabelRed(ScoreLabel::PlayerRoundPoints, s_.playerRoundPoints > s_.computerRoundPoints);
}

void TableScreen::SetRoundCaption(int roundNumber) {
  SetFittedText(panel_.roundCaption, LoadText(s_, 19) + QLatin1Char(' ') + QString::number(roundNumber));
}

void TableScreen::ShowRoundCaption(int roundNumber) {
  SetRoundCaption(roundNumber);
  // The rules show it once a round's first deal has landed.
  if (spoken_ && !hurry_) spoken_->RoundShown();
}

void TableScreen::ShowNotice(Notice notice) {
  if (hurry_) return;
  if (spoken_) spoken_->BeforeNotice();
  const CuePlayer cue = [this](Cue c) { sound_.PlayCue(c, false); };
  switch (notice) {
    case Notice::RoundEnd: {
      // exec() returns only once the notice is closed, so the rules do not move on before that.
      ScoreNotice window(s_, cue, &window_);
      window.exec();
      break;
    }
    case Notice::Draw: {
      DrawGameNotice window(s_, &window_);
      window.exec();
      break;
    }
    case Notice::MatchOver: {
      GameOverNotice window(s_, cue, &window_);
      window.exec();
      break;
    }
  }
  window_.activateWindow();
}

void TableScreen::ShowBugMessage() {
  if (hurry_) return;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quonder"), QStringLiteral("BUG!!!"),
                  QMessageBox::Ok, &window_);
  box.exec();
}

}  // namespace quonder
