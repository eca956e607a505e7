/*
 * Fetches numbered texts in the state's language and maps language names to string bases.
 */
#include "shell/language.h"

#include "resources/string_table.h"

namespace quonder {

QString LoadText(const GameState& state, int n) {
  return QString::fromLatin1(TextFor(state.stringBase, n));
}

int StringBaseFor(const std::string& languageName) {
  return languageName == "Srpski" ? kSerbianBase : kEnglishBase;
}

// Follows the order in which MainWindow::Start fills the selector: English 0, Srpski 1.
int LanguageIndexFor(const std::string& languageName) { return languageName == "Srpski" ? 1 : 0; }

}  // namespace quonder
