// The high-score viewer: the twelve high-score records, one tab per match target.
// Its texts are the window's own English ones in either language.
#pragma once

#include <QDialog>

#include <array>

#include "records/high_scores.h"

class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace quonder {

class HiscoresWindow : public QDialog {
  Q_OBJECT
 public:
  // path: the high-score file. createdText: the new-table message in the
  // language in force, the one text here that follows the language.
  // stringBase: the language in force (100 English, 200 Serbian), for what
  // only a screen reader says.
  HiscoresWindow(const QString& path, const QString& createdText, QWidget* parent,
                 int stringBase = 100);

  // Makes the file when it is missing, reads it and fills the labels.
  // After a failure the labels keep their design captions.
  void LoadTable();

  static constexpr int kTabs = 3;
  static constexpr int kRows = 4;  // Best, Worst, Shortest, Longest

  QTabBar* targetTabs = nullptr;
  // One panel per target (101, 201, 501); the shown one sits at left 180
  // twips, the others far off to the left and disabled.
  std::array<QWidget*, kTabs> targetPanels{};
  QPushButton* okButton = nullptr;
  // Each record holder's name, by [target][row].
  std::array<std::array<QLabel*, kRows>, kTabs> holderNames{};
  // Each record's numbers, by [target][row][column]: player's points,
  // computer's points, difference, rounds.
  std::array<std::array<std::array<QLabel*, 4>, kRows>, kTabs> recordValues{};
  // The shown target's records for a screen reader, by rows and columns:
  // under the panels, drawing nothing, and there only while assistive
  // technology is active.
  QTableWidget* spokenRecords = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanel(int target);
  void ShowSelectedPanel();
  // The spoken table takes the shown target's figures.
  void FillSpokenRecords();
  bool StepTargetOnCtrlTab(int key, Qt::KeyboardModifiers modifiers);

  QString path_;
  QString createdText_;
  int stringBase_;
};

}  // namespace quonder
