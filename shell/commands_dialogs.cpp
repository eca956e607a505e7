// The animation speed dialog, the card back chooser, About, help and the
// Language window.
#include "shell/debug_console.h"
#include "shell/help_viewer.h"
#include "shell/language_window.h"
#include "shell/main_window.h"
#include "shell/window_parts.h"
#include "table/about_box.h"
#include "table/animation_speed_dialog.h"
#include "table/card_back_chooser.h"
#include "table/sound.h"

namespace quonder {

void MainWindow::ShowAnimationSpeed() {
  AnimationSpeedDialog dialog(s_, cards_, this);
  // The console keeps still during the sample flight too.
  if (console_) {
    connect(&dialog, &AnimationSpeedDialog::testFlightStarting, console_.data(),
            &DebugConsole::HoldTicks);
    connect(&dialog, &AnimationSpeedDialog::testFlightLanded, console_.data(),
            &DebugConsole::ReleaseTicks);
  }
  dialog.exec();
  RepaintTable();
}

void MainWindow::ShowDeckBackground() {
  CardBackChooser dialog(s_, cards_, this);
  dialog.exec();
  // The stock, the computer's hand and the captured piles show the new back.
  RepaintTable();
}

void MainWindow::ShowAbout() {
  AboutBox dialog(s_, [this](Cue cue) { sound_->PlayCue(cue, false); }, this);
  dialog.exec();
  RepaintTable();
}

// The help speaks the language the window speaks.
void MainWindow::ShowHelp() {
  if (StartHelpViewer(programDir_, s_.stringBase, helpLauncher)) return;
  ShowBox(this, QMessageBox::Warning, QStringLiteral("Quonder"),
          QStringLiteral("The help viewer could not be started."));
}

// The Language window changes nothing and covers nothing worth redrawing.
void MainWindow::ShowLanguageWindow() {
  LanguageWindow window(this);
  window.exec();
}

}  // namespace quonder
