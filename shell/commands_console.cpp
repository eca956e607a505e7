// The statistics window, the debug console and the player's name.
#include <QInputDialog>
#include <QLayout>
#include <QLabel>
#include <QMessageBox>

#include "records/player_name.h"
#include "shell/debug_console.h"
#include "shell/language.h"
#include "shell/main_window.h"
#include "shell/statistics_window.h"

namespace quonder {

void MainWindow::ShowStatistics() {
  {
    StatisticsWindow window(s_, programDir_, this);
    window.exec();
  }
  RepaintTable();
}

void MainWindow::OpenDebugConsole() {
  if (!s_.cheaterMode) {
    QMessageBox box(QMessageBox::Question, LoadText(s_, 53), LoadText(s_, 52),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    if (box.exec() != QMessageBox::Yes) return;
    s_.cheaterMode = true;
    // The word in the language of this moment; a later switch keeps it.
    s_.playerName = LoadText(s_, 20).toStdString();
    SetPlayerNameLabel();
  }
  if (!console_) console_ = new DebugConsole(s_, cards_, this);
  // The surface is untouched: the console is a window of its own.
  console_->Open();
}

DebugConsole* MainWindow::debugConsole() const { return console_; }

void MainWindow::CloseDebugConsole() {
  if (console_) console_->close();
}

void MainWindow::ChangePlayerName() {
  if (s_.cheaterMode) {
    QMessageBox box(QMessageBox::Warning, LoadText(s_, 46), LoadText(s_, 45), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  } else {
    QInputDialog box(this);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(LoadText(s_, 44));
    box.setLabelText(LoadText(s_, 43));
    // The current name is not offered: the field starts empty.
    box.setTextValue(QString());
    // A fixed box, like every other dialog of the game: nothing to resize
    // or maximise. The box lays itself out when first asked its size, with
    // a width free to grow; fixed from then on.
    static_cast<void>(box.sizeHint());
    if (QLayout* layout = box.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
    if (box.exec() == QDialog::Accepted) {
      // Taken as typed, blanks and all, as one line the files can keep;
      // empty (as Cancel gives) keeps the name.
      const std::string name = CleanPlayerName(box.textValue().toStdString());
      if (!name.empty()) {
        s_.playerName = name;
        SetPlayerNameLabel();
      }
    }
  }
  RepaintTable();
}

}  // namespace quonder
