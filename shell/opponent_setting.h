// Which computer the player faces: the standard rule or the strong player.
// The choice lives in the platform's settings (QSettings, organisation and
// application "Quonder", key "opponent", value "standard" or "strong"),
// never in Quonder.ini.
#pragma once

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

}  // namespace quonder
