#include "shell/game_file_dialog.h"

#include <QFileDialog>

namespace quonder {

std::optional<QString> GameFileDialog::Choose(bool save) {
  const QString filter = QStringLiteral("Quonder Savegames (*.qnd)");
  if (!dialog_) {
    dialog_ = new QFileDialog(window_);
    dialog_->setObjectName(QStringLiteral("gameFileDialog"));
  }
  QFileDialog& dialog = *dialog_;
  dialog.setNameFilter(filter);
  dialog.selectNameFilter(filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No suffix is ever added: the path is used as the player typed it.
  dialog.setDefaultSuffix(QString());
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  fileName_ = chosen.first();
  return fileName_;
}

}  // namespace quonder
