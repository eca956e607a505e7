// The speed of every card flight, set on a slider and
// tried on a sample flight.
#pragma once

#include <QDialog>

#include "engine/game_state.h"

class QLabel;
class QPushButton;
class QSlider;

namespace quonder {

class CardCanvas;
class CardLibrary;

class AnimationSpeedDialog : public QDialog {
  Q_OBJECT
 public:
  // Writes state.animDelay as the slider moves; Cancel puts the old value back.
  AnimationSpeedDialog(GameState& state, CardLibrary& cards, QWidget* parent);

  // Slider position for a delay: 100 - delay / 50000, halves to even. May
  // lie outside 0..100 for a delay outside 0..5,000,000.
  static int PositionForDelay(std::int32_t delay);
  static std::int32_t DelayForPosition(int position);

  QLabel* speedPrompt;
  QLabel* slowerLabel;
  QSlider* speedSlider;
  QLabel* fasterLabel;
  QPushButton* testFlightButton;
  CardCanvas* sampleBox;  // where the test flight is shown
  QPushButton* okButton;
  QPushButton* cancelButton;

 signals:
  // Around the sample flight, which holds the thread like a move's flights.
  void testFlightStarting();
  void testFlightLanded();

 public slots:
  // The dialog has no close box and leaves only through its buttons, so
  // Esc does nothing.
  void reject() override {}

 private:
  void Test();
  void Cancel();

  GameState& s_;
  std::int32_t rememberedDelay_;
};

}  // namespace quonder
