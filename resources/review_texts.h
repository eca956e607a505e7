// Texts of the match's review, in English and Serbian.
#pragma once

namespace quonder {

enum class ReviewText {
  MenuCaption,
  WindowTitle,
  ChartName,          // what the chart shows, as a title and its accessible name
  ChanceAxis,         // the vertical axis
  CardsAxis,          // the horizontal axis
  RoundMark,          // %1 round, at a round boundary on the chart
  CostlyLegend,       // what a red mark on the line means
  ChartWords,         // %1 the rounds in words, each a RoundWords
  RoundWords,         // %1 round, %2 chance at its start, %3 chance at its end (percent)
  ListName,
  ColumnRound, ColumnDeal, ColumnPlayed, ColumnBest, ColumnCost, ColumnMatch, ColumnGrade,
  Good, Inaccurate, Mistake, Blunder,
  // One row in a sentence: %1 round, %2 deal, %3 the card played, %4 grade,
  // %5 the chance before the card (percent).
  RowSame,            // the strong player would have played the same card
  // %1 round, %2 deal, %3 played, %4 best, %5 grade, %6 points given up,
  // %7 chance of the match given up (percent), %8 chance before the card.
  RowOther,
  // %1 the count of cards in words ("8 cards"), %2 points given up per card,
  // %3 good, %4 inaccurate, %5 mistakes, %6 blunders.
  Summary,
  Yardsticks,         // the same figures for the computers, as yardsticks
  FromLoadPoint,      // the story begins where the match was loaded
  NothingYet,         // no card of the player's to review
  Reviewing,          // %1 done, %2 total
  Cancelled,
  CancelButton,
  CloseButton,
  PositionName,       // the small table drawing
  YourHand,
  TableTop,           // %1 count of cards on the table
  TableEmpty,
  PlaysThisDeal,      // %1 the cards seen in this deal so far
  Totals,             // %1 player's total, %2 computer's total, %3 target

  // What the line is, over the chart: %1 the opponent (OpponentStandard or
  // OpponentStrong, as it reads after "against").
  ChartMeaning,
  OpponentStandard,
  OpponentStrong,
  // The match's chance in the summary: %1 opponent, %2 start, %3 end
  // (percent), %4 luck, %5 skill (signed percentage points).
  MatchChance,
  DecidedCount,       // %1 the count of cards in words
  // A round in words: %1 round, %2 start, %3 end, %4 luck, %5 skill.
  RoundFinished,
  // A round still under way: %1 round, %2 start, %3 luck, %4 skill.
  RoundUnderWay,
  NoEffect,           // a decided card's mark, in place of a grade
  EqualCell,          // the Best column of a card as good as the best
  // %1 round, %2 deal, %3 played, %4 chance before the card.
  RowDecided,
  // %1 round, %2 deal, %3 played, %4 the strong player's, %5 grade, %6 chance before.
  RowEqual,
  ChoicesWords,       // %1 each card of the hand, a ChoiceWords each
  ChoiceWords,        // %1 card, %2 round points (signed), %3 chance of the match (percent)
  ChoiceYours,        // %1 the card the player played
  ChoiceBest,         // %1 the strong player's card
  ChoiceListName,
  ColumnCard, ColumnMargin, ColumnChance,
  MarginTip,          // what the margin column holds, in full
  ChanceTip,          // what the chance column holds, in full
  PreviousCostly,
  NextCostly,
  NoMoreCostly,
  CostlyOnly,
  CopyButton,
  SaveButton,
  Copied,
  Saved,              // %1 path
  SaveFailed,         // %1 path, %2 the system's reason
  TableWorth,         // %1 points in words
  PointOne,           // %1 one point (1, 21, 31 in Serbian)
  PointMany,          // %1 points
  PlayByComputer,     // %1 card
  PlayByYou,          // %1 card
  RoundPoints,        // %1 player's round points, %2 computer's
  Unseen,             // %1 each rank and how many of it are unseen
  UnseenCaption,      // over the drawing's row of unseen ranks
  ComputerLacks,      // %1 the ranks, each a NoRankFor, joined
  LacksJoin,          // between the last two of them
  TextFilter,         // the file dialog's filter for Save as text
};

// The text in the language of stringBase (200 Serbian, anything else
// English); UTF-8.
const char* ReviewTextFor(int stringBase, ReviewText text);

// A rank (Ace 0 .. King 12) in words, as a list names it ("Queen"); UTF-8.
const char* RankWordFor(int stringBase, int rank);
// "no Queen": the rank as "the computer holds ..." takes it; UTF-8.
const char* NoRankFor(int stringBase, int rank);

}  // namespace quonder
