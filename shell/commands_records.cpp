// Saved games and the high-score table.
#include "shell/main_window.h"

namespace quonder {

void MainWindow::SaveGame() {}
void MainWindow::LoadGame() {}
void MainWindow::ShowHighScores() {}
// The end of a won match outside cheater mode.
void MainWindow::UpdateHighScores() {}

}  // namespace quonder
