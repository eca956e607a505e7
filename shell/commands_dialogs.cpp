// The animation speed dialog, the card back chooser, About, help and the
// Language window.
#include "shell/main_window.h"

namespace quonder {

void MainWindow::ShowAnimationSpeed() {}
void MainWindow::ShowDeckBackground() {}
void MainWindow::ShowAbout() {}
void MainWindow::ShowHelp() {}
void MainWindow::ShowLanguageWindow() {}

}  // namespace quonder
