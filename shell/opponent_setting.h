// Which computer the player faces: the standard rule or the strong player.
// The choice lives in the platform's settings (QSettings, organisation and
// application "Quonder", key "opponent", value "standard" or "strong"),
// never in Quonder.ini.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace quonder {

enum class Opponent { Standard, Strong };

// The stored choice; missing or unknown values read as Standard.
Opponent LoadOpponentSetting();
void SaveOpponentSetting(Opponent opponent);

// The computer of the match kept over a close (key "keptMatchOpponent"),
// which the kept file's layout has no room for. Taking it removes it; with
// none stored, `otherwise` is the answer.
void SaveKeptMatchOpponent(Opponent opponent);
Opponent TakeKeptMatchOpponent(Opponent otherwise);

// The fingerprint of a kept match taken back while its file could be
// neither removed nor written over (key "keptMatchTaken"): that match does
// not come back again. Saving answers false when the settings cannot be
// written; a match kept anew forgets it.
QByteArray TakenKeptMatch();
bool SaveTakenKeptMatch(const QByteArray& fingerprint);
void ForgetTakenKeptMatch();

// What the game could not tell the player because it was ending (key
// "unsaidAtEnd", a list of names): told at the next start, once.
void SaveUnsaidAtEnd(const QString& what);
QStringList TakeUnsaidAtEnd();

}  // namespace quonder
