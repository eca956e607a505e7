// Texts of the language in force.
#pragma once

#include <QString>

#include "engine/game_state.h"

namespace quonder {

// Text n (1 to 60) of the string table in the language of stringBase.
QString LoadText(const GameState& state, int n);

// "Engleski" selects English (100), "Srpski" Serbian (200); anything else
// English.
int StringBaseFor(const std::string& languageName);
int LanguageIndexFor(const std::string& languageName);

}  // namespace quonder
