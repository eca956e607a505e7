// Texts of the opponent choice and the hint, in English and Serbian.
#pragma once

namespace quonder {

enum class OpponentText { Hint, OpponentMenu, Standard, Strong };

// The text in the language of stringBase (200 Serbian, anything else English).
const char* OpponentTextFor(int stringBase, OpponentText text);

}  // namespace quonder
