// The animation speed dialog, the card back chooser, About, help and the
// Language window.
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include "resources/string_table.h"
#include "shell/debug_console.h"
#include "shell/language_window.h"
#include "shell/main_window.h"
#include "table/about_box.h"
#include "table/animation_speed_dialog.h"
#include "table/card_back_chooser.h"
#include "table/sound.h"

namespace quonder {

namespace {
constexpr char kHelpViewer[] = "hh";
// One help file per language, beside the viewer.
constexpr char kHelpFile[] = "Quonder.chm";
constexpr char kSerbianHelpFile[] = "Quonder_sr.chm";

bool StartDetached(const QString& program, const QStringList& arguments,
                   const QString& workingDirectory) {
  // Straight to the program with its argument list: no shell in between.
  return QProcess::startDetached(program, arguments, workingDirectory);
}
}  // namespace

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

// The viewer is started from the program folder with the bare file name, as
// it looks for the help beside itself; the game does not wait for it. The
// help speaks the language the window speaks.
void MainWindow::ShowHelp() {
  const ProgramLauncher& launch = helpLauncher ? helpLauncher : ProgramLauncher(StartDetached);
  const QString program = QDir(programDir_).filePath(QString::fromLatin1(kHelpViewer));
  const char* file = s_.stringBase == kSerbianBase ? kSerbianHelpFile : kHelpFile;
  if (launch(program, {QString::fromLatin1(file)}, programDir_)) return;
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quonder"),
                  QStringLiteral("The help viewer could not be started."), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The Language window changes nothing and covers nothing worth redrawing.
void MainWindow::ShowLanguageWindow() {
  LanguageWindow window(this);
  window.exec();
}

}  // namespace quonder
