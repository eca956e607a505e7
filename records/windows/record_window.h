// The record window: the player's record across matches in a plain table,
// one row a count and one column a target (101, 201, 501, all of them),
// with a button that resets the record after a question. A record file the
// game cannot read is said so, above a table of no counts.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "records/player_record.h"
#include "resources/record_texts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace quonder {

class RecordWindow : public QDialog {
  Q_OBJECT
 public:
  // Writes a record to the file; false when it could not.
  using Saver = std::function<bool(const PlayerRecord&)>;

  // stringBase: the language in force (100 English, 200 Serbian).
  RecordWindow(const PlayerRecord& record, int stringBase, Saver save, QWidget* parent);
  // record: nullopt when the record file, named fileName to the player, is
  // there but cannot be read. The window then says so, shows no counts and
  // offers no reset, so that a record it never saw is not written over.
  RecordWindow(const std::optional<PlayerRecord>& record, const QString& fileName, int stringBase,
               Saver save, QWidget* parent);

  // The opponent whose record the table shows (the standard one at first).
  void ShowOpponent(const std::string& key);
  const std::string& shownOpponent() const { return shown_; }

  // The table as the player sees it: row 0 is the heading row, column 0
  // the row captions.
  int Rows() const;
  int Columns() const;
  QString CellText(int row, int col) const;

  QLabel* title = nullptr;
  // Shown only when the record file cannot be read.
  QLabel* unreadableNotice = nullptr;
  // Shown only when the record holds more than one opponent.
  QLabel* opponentCaption = nullptr;
  QComboBox* opponentSelector = nullptr;
  QTableWidget* recordTable = nullptr;
  QPushButton* resetButton = nullptr;
  QPushButton* closeButton = nullptr;

 private:
  QString Text(RecordText text) const;
  void FillSelector();
  void Fill();
  void Fit();
  void AskAndReset();

  PlayerRecord record_;
  bool readable_;
  int stringBase_;
  Saver save_;
  std::string shown_;
};

}  // namespace quonder
