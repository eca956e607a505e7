// The twelve back designs side by side; the framed one becomes
// the back of every card on the table when OK is pressed.
#pragma once

#include <QDialog>

#include <array>

#include "engine/game_state.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quonder {

class CardLibrary;

// One design in a 75 x 100 box; the selected box wears a sunken frame and
// its design sits inside it.
class BackBox : public QWidget {
  Q_OBJECT
 public:
  BackBox(CardLibrary& cards, int design, QWidget* parent);
  void SetFramed(bool framed);
  bool framed() const { return framed_; }
  int design() const { return design_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CardLibrary& cards_;
  int design_;
  bool framed_ = false;
  bool pressed_ = false;
};

class CardBackChooser : public QDialog {
  Q_OBJECT
 public:
  // OK writes state.cardBack; Cancel and the close box leave it alone.
  CardBackChooser(GameState& state, CardLibrary& cards, QWidget* parent);

  int selectedDesign() const { return selected_; }

  QLabel* backPrompt;
  // In rows of four, designs 54 to 65; box i is named "backBox<i>".
  std::array<BackBox*, 12> backBoxes{};
  QPushButton* okButton;
  QPushButton* cancelButton;
  QTimer* repaintTimer;

 protected:
  // The arrow keys move the frame, so the dialog needs no mouse.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Choose(int index);
  void FocusFramedBox();
  BackBox* BoxFor(int design) const;

  GameState& s_;
  int selected_;
};

}  // namespace quonder
