// The statistics window, the debug console and the player's name.
#include "shell/main_window.h"

namespace quonder {

void MainWindow::ShowStatistics() {}
void MainWindow::OpenDebugConsole() {}
void MainWindow::CloseDebugConsole() {}
void MainWindow::ChangePlayerName() {}

}  // namespace quonder
