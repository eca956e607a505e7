// The points a new match is played to.
#pragma once

#include <QDialog>

#include "engine/game_state.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quonder {

class TargetDialog : public QDialog {
  Q_OBJECT
 public:
  TargetDialog(const GameState& state, QWidget* parent);
  // 101, 201 or 501, as chosen when OK was pressed.
  int target() const { return target_; }

  QGroupBox* targetFrame;
  QRadioButton* option101;
  QRadioButton* option201;
  QRadioButton* option501;
  QPushButton* okButton;

 public slots:
  // The dialog leaves only through OK.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int target_ = 101;
};

}  // namespace quonder
