/*
 * Picks one of two string literals by language and text, so the returned pointer stays valid for
 * the whole run and the caller frees nothing.
 */
#include "resources/opponent_texts.h"

#include "resources/string_table.h"

namespace quonder {

const char* OpponentTextFor(int stringBase, OpponentText text) {
  const bool serbian = stringBase == kSerbianBase;
  switch (text) {
    case OpponentText::Hint: return serbian ? "Sa&vjet" : "&Hint";
    case OpponentText::OpponentMenu: return serbian ? "P&rotivnik" : "&Opponent";
    case OpponentText::Standard: return serbian ? "&Standardni" : "&Standard";
    case OpponentText::Strong: return serbian ? "&Jaki" : "S&trong";
    case OpponentText::StrongCaption: return serbian ? "Jaki kompjuter" : "Strong computer";
    case OpponentText::NextMatch:
      return serbian ? "Novi izbor vazi od sljedece partije. Ova partija se nastavlja protiv "
                       "kompjutera s kojim je pocela."
                     : "The new choice applies from the next match. This match goes on against "
                       "the computer it started with.";
  }
  // Reached only by a value that matches no case. Without a default label, compilers can warn when
  // a new enumerator lacks its case.
  return "";
}

}  // namespace quonder
