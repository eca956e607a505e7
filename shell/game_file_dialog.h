// The one file dialog of Save and Load: made on first use, as a child of the
// window named "gameFileDialog", it offers the name chosen last by either
// command.
#pragma once

#include <QString>

#include <optional>
#include <utility>

class QFileDialog;
class QWidget;

namespace quonder {

class GameFileDialog {
 public:
  explicit GameFileDialog(QWidget* window) : window_(window) {}
  // Another kind of file: its name filter ("Text (*.txt)") and the dialog's
  // objectName.
  GameFileDialog(QWidget* window, QString filter, QString name)
      : window_(window), filter_(std::move(filter)), name_(std::move(name)) {}

  // The name filter from the next Choose on, as the language asks.
  void SetFilter(QString filter) { filter_ = std::move(filter); }

  // A saved game's path (save: the save dialog, else the open dialog);
  // nullopt when the player cancels.
  std::optional<QString> Choose(bool save);

 private:
  QWidget* window_;
  QString filter_ = QStringLiteral("Quonder Savegames (*.qnd)");
  QString name_ = QStringLiteral("gameFileDialog");
  QFileDialog* dialog_ = nullptr;
  QString fileName_;  // the file dialog's file name: the path chosen last
};

}  // namespace quonder
