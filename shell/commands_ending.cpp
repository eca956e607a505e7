// Ends that do not come from the window: a signal, a session manager.
#include "shell/main_window.h"

namespace quonder {

void MainWindow::EndAsClosed() { close(); }

void MainWindow::KeepForSession() { match_->KeepNow(); }

}  // namespace quonder
