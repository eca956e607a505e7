// Texts of the opponent choice and the hint, in English and Serbian.
#pragma once

namespace quonder {

enum class OpponentText {
  Hint,
  OpponentMenu,
  Standard,
  Strong,
  StrongCaption,  // over the computer's scores, in a match against the strong computer
  NextMatch,      // the choice changed while a match against the other computer is in play
};

// The text in the language of stringBase (200 Serbian, anything else English).
const char* OpponentTextFor(int stringBase, OpponentText text);

}  // namespace quonder
