#include "shell/game_file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace quonder {

std::optional<QString> GameFileDialog::Choose(bool save) {
  const QString& filter = filter_;
  if (!dialog_) {
    dialog_ = new QFileDialog(window_);
    dialog_->setObjectName(name_);
  }
  QFileDialog& dialog = *dialog_;
  dialog.setNameFilter(filter);
  dialog.selectNameFilter(filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No suffix is ever added: the path is used as the player typed it.
  dialog.setDefaultSuffix(QString());
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  const int answer = dialog.exec();
  // Return taken while the file name completer offered names leaves its
  // popup on screen, over the table, until the next click: it goes with
  // the dialog.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (QAbstractItemView* popup = completer->popup()) popup->hide();
  }
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  fileName_ = chosen.first();
  return fileName_;
}

}  // namespace quonder
