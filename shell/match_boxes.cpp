/*
 * Turns what the match reports into message boxes over the parent window, with texts picked by the
 * state's string base. Most reports go through Box, which writes to standard error instead once
 * the silent flag is set. A match not kept while silent is also stored in the settings, and
 * TellUnsaid shows it at the next start.
 */
#include "shell/match_boxes.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

#include "records/windows/high_score_file.h"
#include "records/windows/hiscores_window.h"
#include "records/windows/record_files.h"
#include "resources/record_texts.h"
#include "shell/language.h"
#include "shell/opponent_setting.h"
#include "shell/window_parts.h"

namespace quonder {
namespace {

// The names under which an end remembers what it could not tell.
constexpr char kMatchNotKept[] = "matchNotKept";

}  // namespace

void MatchBoxes::Box(QMessageBox::Icon icon, const QString& text) const {
  if (silent_) {
    // The window is going: standard error is the one place left to say it.
    std::fprintf(stderr, "quonder: %s\n", text.toLocal8Bit().constData());
    // An end through _exit would not write out what stdio still holds.
    std::fflush(stderr);
    return;
  }
  ShowBox(parent_, icon, QStringLiteral("Quonder"), text);
}

// Taking the list also clears it. Call this before Silence(): when silent, MatchNotKept would
// store the name again instead of showing it.
void MatchBoxes::TellUnsaid() {
  if (TakeUnsaidAtEnd().contains(QLatin1String(kMatchNotKept))) MatchNotKept();
}

void MatchBoxes::RecordSetAside(const QString& fileName) {
  Box(QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::DamagedRecord)).arg(fileName));
}

void MatchBoxes::MatchNotKept() {
  if (silent_) SaveUnsaidAtEnd(QLatin1String(kMatchNotKept));
  Box(QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::MatchNotKept)));
}

void MatchBoxes::MatchNotKeptInTime() {
  // Borrowing the flag makes MatchNotKept store its name and open no box, even if Silence() was
  // not called; the earlier value is then put back.
  const bool silent = silent_;
  silent_ = true;
  MatchNotKept();
  silent_ = silent;
}

void MatchBoxes::RecordNotWritten() {
  const QString fileName = QFileInfo(RecordFilePath(dataDir_)).fileName();
  Box(QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::RecordNotWritten)).arg(fileName));
}

void MatchBoxes::KeptMatchBackOnce() {
  Box(QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::KeptMatchBackOnce)));
}

void MatchBoxes::KeptMatchStuck() {
  Box(QMessageBox::Warning,
      QString::fromLatin1(RecordTextFor(s_.stringBase, RecordText::KeptMatchStuck)));
}

void MatchBoxes::StoryNotWritten() {
  Box(QMessageBox::Warning,
      QString::fromUtf8(RecordTextFor(s_.stringBase, RecordText::StoryNotWritten)));
}

void MatchBoxes::HighScoreTableMade() { Box(QMessageBox::Information, LoadText(s_, 55)); }

void MatchBoxes::HighScoreFailure() {
  // When silent, this failure leaves no trace, not even on standard error.
  if (!silent_) ShowHighScoreFailure(parent_);
}

void MatchBoxes::HighScoresBeaten(int target, const std::array<bool, 4>& beaten) {
  QString message = LoadText(s_, 56) + QString::number(target) + QStringLiteral(": ");
  for (int k = 0; k < 4; ++k) {
    // Mark k adds text 57 + k, so marks 0 and 2 add texts 57 and 59.
    if (beaten[static_cast<std::size_t>(k)]) message += LoadText(s_, 57 + k);
  }
  Box(QMessageBox::Information, message);
  ShowHighScores();
}

void MatchBoxes::ShowHighScores() const {
  // HighScoresBeaten calls this without checking the flag, so the check here keeps the viewer shut
  // during an end.
  if (silent_) return;
  HiscoresWindow window(HighScoreFilePath(dataDir_), LoadText(s_, 55), parent_, s_.stringBase);
  window.LoadTable();
  window.exec();
}

}  // namespace quonder
