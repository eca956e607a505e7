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

}  // namespace quonder
