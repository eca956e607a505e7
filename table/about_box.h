// The About box: the product's name, who made it, and an OK button.
#pragma once

#include <QDialog>

#include <functional>

#include "engine/game_state.h"
#include "engine/screen.h"

class QLabel;
class QPushButton;

namespace quonder {

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  // Opening plays the match-over cue through `cue` (which knows whether
  // sound is on).
  AboutBox(const GameState& state, const std::function<void(Cue)>& cue, QWidget* parent);

  QLabel* productName;
  QLabel* makerLine1;
  QLabel* makerLine2;
  QLabel* makerLine3;
  QLabel* programIcon;
  QLabel* medallion;
  QPushButton* okButton;
};

}  // namespace quonder
