// frmHiscores: the twelve high-score records, one tab per match target.
// Its texts are the window's own English ones in either language.
#pragma once

#include <QDialog>

#include <array>

#include "records/high_scores.h"

class QLabel;
class QPushButton;
class QTabBar;

namespace quonder {

class HiscoresWindow : public QDialog {
  Q_OBJECT
 public:
  // path: the high-score file. createdText: the new-table message in the
  // language in force, the one text here that follows the language.
  HiscoresWindow(const QString& path, const QString& createdText, QWidget* parent);

  // Form_Load: makes the file when it is missing, reads it and fills the
  // labels. After a failure the labels keep their design captions.
  void LoadTable();

  static constexpr int kTabs = 3;
  static constexpr int kRows = 4;  // Best, Worst, Shortest, Longest

  QTabBar* tbsOptions = nullptr;
  // One panel per target (101, 201, 501); the shown one sits at left 180
  // twips, the others far off to the left and disabled.
  std::array<QWidget*, kTabs> picOptions{};
  QPushButton* cmdOK = nullptr;
  // lblPlayer101Best .. lblPlayer501Longest, by [target][row].
  std::array<std::array<QLabel*, kRows>, kTabs> lblPlayer{};
  // lblBest101(1..4) .. lblLongest501(1..4), by [target][row][element - 1]:
  // player's points, computer's points, difference, rounds.
  std::array<std::array<std::array<QLabel*, 4>, kRows>, kTabs> lblValue{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel(int target);
  void tbsOptions_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

  QString path_;
  QString createdText_;
};

}  // namespace quonder
