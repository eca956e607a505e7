/*
 * Plays a match through the game's own rules with two chooser callbacks, and counts the player's
 * cards, the total ReviewMatch checks its progress and completeness against.
 */
#include "engine/match_story.h"

#include "engine/game.h"
#include "engine/random_source.h"
#include "engine/silent_screen.h"

namespace quonder {

int PlayerCardCount(const MatchStory& story) {
  int n = 0;
  for (const StoryEntry& e : story.entries)
    if (e.kind == StoryEntry::Kind::Card && e.side == kPlayer) ++n;
  return n;
}

MatchStory PlayRecordedMatch(int target, std::uint64_t shuffleSeed, const SeatChooser& player,
                             const SeatChooser& computer, bool againstStandard) {
  GameState s;
  InitGameState(s);
  s.cardBack = kFirstBackDesign;
  SilentScreen screen;
  SeededRandom shuffles(shuffleSeed);
  Game game(s, screen, shuffles);
  // Capturing by reference holds because the game ends with this call, before the caller's chooser
  // can.
  game.SetComputerChooser([&computer](const SeatView& view) {
    ComputerChoice choice;
    choice.slot = computer(view);
    return choice;
  });
  MatchStory story;
  game.SetStory(&story);
  game.ResetMatch();
  game.SetTarget(target);
  story.againstStandard = againstStandard;
  game.StartRound();
  while (s.gameInProgress) {
    const int slot = player(game.ViewFor(kPlayer));
    // A slot outside 0 to 3, or one without a card, ends play early, and the story so far is
    // returned.
    if (slot < 0 || slot >= kHandSize || !IsCard(s.playerHand[static_cast<std::size_t>(slot)])) break;
    // Choosers count slots from 0, PlayCard from 1: slot 3 is passed as 4.
    game.PlayCard(slot + 1);
  }
  return story;
}

}  // namespace quonder
