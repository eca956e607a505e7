// The window behind the hidden Language item. It shows the
// program's icon and an OK button, and changes nothing.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quonder {

class LanguageWindow : public QDialog {
  Q_OBJECT
 public:
  explicit LanguageWindow(QWidget* parent);

  QLabel* programIcon;
  QPushButton* okButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quonder
