// The texts of the player's record and of the match kept over a close, in
// English and Serbian. They live beside the string table, not in it: the
// table's ids 101 to 160 and 201 to 260 stay as they are.
#pragma once

namespace quonder {

enum class RecordText {
  MenuCaption,       // the Stats menu item
  Title,             // the window's caption and heading
  Finished,          // row captions
  Won,
  Lost,
  WinRate,
  CurrentStreak,
  LongestWinning,
  LongestLosing,
  GivenUp,
  AllTargets,        // heading of the all-targets column
  WinningStreak,     // "%1" in a current streak of wins
  LosingStreak,      // and of losses
  Opponent,          // caption of the opponent selector
  StandardOpponent,
  StrongOpponent,
  ResetButton,
  CloseButton,
  ResetQuestion,     // asked before the record is reset
  DamagedRecord,     // "%1": the name the damaged file was set aside as
  MatchNotKept,      // the match in play could not be kept at a close
  KeptMatchBackOnce, // restored, but its file could be neither removed nor changed
  KeptMatchStuck,    // not restored: its file can be neither changed nor remembered
  RecordNotWritten,  // "%1": the record file a finished match could not be counted in
  RecordUnreadable,  // "%1": the record file there that cannot be read, in the window
  StoryNotWritten,   // the match's story could not be written beside the kept match (UTF-8)
};

// The text in the language of stringBase (200 Serbian, else English).
const char* RecordTextFor(int stringBase, RecordText text);

}  // namespace quonder
