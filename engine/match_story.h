// The story of a match: every deal, every card played and every round's
// end, in order, with what the player saw before each of its cards, so
// that each of the player's decisions can be set up again as it was met.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/card.h"
#include "engine/game_state.h"
#include "engine/seat_view.h"

namespace quonder {

struct StoryEntry {
  enum class Kind { Deal, Card, RoundEnd };
  Kind kind = Kind::Card;
  std::int32_t roundNumber = 0;
  // The match totals at this point; at a round's end, after it is scored.
  std::int32_t computerTotal = 0;
  std::int32_t playerTotal = 0;
  // A card: who played it, which, from which hand slot (0 to 3), how many
  // cards it took (itself included; 0 for none), and whether it made a kvip.
  std::int32_t side = 0;  // kComputer or kPlayer
  CardNumber card = kNoCard;
  int slot = 0;
  int took = 0;
  bool kvip = false;
  // The player's cards only: the player's view just before the card, as
  // the hint sees it.
  SeatView seen;
};

struct MatchStory {
  std::int32_t targetPoints = 0;
  // False when the match was taken up from a saved game without its story:
  // the entries start where it was loaded.
  bool fromStart = true;
  // Whether the computer played the standard rule (set by whoever owns
  // the match): the review then reads its plays as the strong player does.
  bool againstStandard = true;
  std::vector<StoryEntry> entries;

  void Clear() {
    targetPoints = 0;
    fromStart = true;
    entries.clear();
  }
};

// The story's card entries that the player played.
int PlayerCardCount(const MatchStory& story);

// Plays a whole match to `target` through the game's rules with a silent
// screen, shuffled from `shuffleSeed`, each seat choosing its hand slot
// (0 to 3) from its own view, and returns its story; for the review's
// tool, its measurements and its tests.
using SeatChooser = std::function<int(const SeatView&)>;
MatchStory PlayRecordedMatch(int target, std::uint64_t shuffleSeed, const SeatChooser& player,
                             const SeatChooser& computer, bool againstStandard);

}  // namespace quonder
