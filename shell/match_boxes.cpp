#include "shell/match_boxes.h"

#include <QFileInfo>
#include <QMessageBox>

#include "records/windows/high_score_file.h"
#include "records/windows/hiscores_window.h"
#include "records/windows/record_files.h"
#include "resources/record_texts.h"
#include "shell/language.h"
#include "shell/window_parts.h"

namespace quonder {
namespace {

void Box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  ShowBox(parent, icon, QStringLiteral("Quonder"), text);
}

}  // namespace

void MatchBoxes::RecordSetAside(const QString& fileName) {
  Box(parent_, QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::DamagedRecord)).arg(fileName));
}

void MatchBoxes::MatchNotKept() {
  Box(parent_, QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::MatchNotKept)));
}

void MatchBoxes::RecordNotWritten() {
  const QString fileName = QFileInfo(RecordFilePath(dataDir_)).fileName();
  Box(parent_, QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::RecordNotWritten)).arg(fileName));
}

void MatchBoxes::KeptMatchBackOnce() {
  Box(parent_, QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::KeptMatchBackOnce)));
}

void MatchBoxes::KeptMatchStuck() {
  Box(parent_, QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::KeptMatchStuck)));
}

void MatchBoxes::HighScoreTableMade() { Box(parent_, QMessageBox::Information, LoadText(s_, 55)); }

void MatchBoxes::HighScoreFailure() { ShowHighScoreFailure(parent_); }

void MatchBoxes::HighScoresBeaten(int target, const std::array<bool, 4>& beaten) {
  QString message = LoadText(s_, 56) + QString::number(target) + QStringLiteral(": ");
  for (int k = 0; k < 4; ++k) {
    if (beaten[static_cast<std::size_t>(k)]) message += LoadText(s_, 57 + k);
  }
  Box(parent_, QMessageBox::Information, message);
  ShowHighScores();
}

void MatchBoxes::ShowHighScores() const {
  HiscoresWindow window(HighScoreFilePath(dataDir_), LoadText(s_, 55), parent_, s_.stringBase);
  window.LoadTable();
  window.exec();
}

}  // namespace quonder
