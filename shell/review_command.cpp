// Game > Review: the main window shows the review's window and hands it the
// match's story; the window does the rest.
#include "shell/main_window.h"
#include "shell/review_window.h"

namespace quonder {

void MainWindow::ShowReview() {
  if (!review_) review_ = new ReviewWindow(s_, cards_, this);
  review_->Retranslate();
  review_->Review(match_->story());
  review_->show();
  review_->raise();
  review_->activateWindow();
}

}  // namespace quonder
