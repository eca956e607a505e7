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
};

// The text in the language of stringBase (200 Serbian, anything else
// English); Latin-1, as the string table is.
const char* ReviewTextFor(int stringBase, ReviewText text);

}  // namespace quonder
