// The one file dialog of Save and Load: made on first use, as a child of the
// window named "gameFileDialog", it offers the name chosen last by either
// command.
#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace quonder {

class GameFileDialog {
 public:
  explicit GameFileDialog(QWidget* window) : window_(window) {}

  // A saved game's path (save: the save dialog, else the open dialog);
  // nullopt when the player cancels.
  std::optional<QString> Choose(bool save);

 private:
  QWidget* window_;
  QFileDialog* dialog_ = nullptr;
  QString fileName_;  // the file dialog's file name: the path chosen last
};

}  // namespace quonder
