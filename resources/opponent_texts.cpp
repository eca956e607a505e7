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
  }
  return "";
}

}  // namespace quonder
