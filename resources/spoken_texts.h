// Texts a screen reader speaks or reads: the table in words, what each card
// did, the notices whole, the score panel's names, in English and Serbian.
#pragma once

namespace quonder {

enum class SpokenText {
  // Cards: ranks Ace to King, then suits clubs, diamonds, hearts, spades.
  Ace, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King,
  Clubs, Diamonds, Hearts, Spades,
  CardOfSuit,      // %1 rank, %2 suit
  Empty,
  // The rows of the spoken table.
  TableName,
  HandRow,         // %1 position, %2 card or Empty
  TableRowEmpty,
  TableRow,        // %1 count of cards, %2 top card
  StockRow,        // %1 count
  ComputerRow,     // %1 count
  YourTurn,
  ComputerTurn,
  NoMatch,
  ScoreRow,        // %1 round, %2 target, %3 player, %4 player's round points, %5 player's total,
                   // %6 computer's round points, %7 computer's total
  // What happened.
  YouPlayed,       // %1 card
  ComputerPlayed,  // %1 card
  YouPlayedAndTook,        // %1 card, %2 count
  ComputerPlayedAndTook,   // %1 card, %2 count
  KvipForYou,              // %1 points
  KvipForComputer,         // %1 points
  DoubleKvipForYou,        // %1 points
  DoubleKvipForComputer,   // %1 points
  YouTakeTheRest,          // %1 count
  ComputerTakesTheRest,    // %1 count
  NewRound,        // %1 round
  YouLead,
  ComputerLeads,
  YourHand,        // %1 the cards
  TableTop,        // %1 count, %2 top card
  NewDeal,
  StockLeft,       // %1 count
  Hint,            // %1 position, %2 card
  // The notices, whole.
  RoundPoints,     // %1 player, %2 player's round points, %3 computer's round points
  Totals,          // %1 player, %2 player's total, %3 computer's total
  // The score panel.
  ComputerRoundPointsName,
  PlayerRoundPointsName,
  ComputerKvipsName,
  PlayerKvipsName,
  ComputerTotalName,
  PlayerTotalName,
  // Counted nouns: one, two to four, five and more (Serbian needs all three).
  CardOne, CardFew, CardMany,
  // The twelve back designs, 54 to 65, and the speed slider.
  BackDesign54, BackDesign55, BackDesign56, BackDesign57, BackDesign58, BackDesign59,
  BackDesign60, BackDesign61, BackDesign62, BackDesign63, BackDesign64, BackDesign65,
  SpeedSliderName,
  // The speech pace, a menu shown only while a screen reader runs.
  SpeechPaceMenu, SpeechPaceSlower, SpeechPaceUsual, SpeechPaceFaster,
  // Said before a loaded match's round, scores, hand and table.
  GameLoaded,
  // The game's own voice, an item shown only while a screen reader runs.
  OwnVoice,
  // The ranks as what was played ("Odigrali ste osmicu tref"); in English
  // as they are.
  AceAccusative, TwoAccusative, ThreeAccusative, FourAccusative, FiveAccusative, SixAccusative,
  SevenAccusative, EightAccusative, NineAccusative, TenAccusative, JackAccusative, QueenAccusative,
  KingAccusative,
  // One card as what was taken ("nosi 1 kartu").
  CardOneAccusative,
  Last = CardOneAccusative,
};

// The text in the language of stringBase (200 Serbian, anything else
// English), in UTF-8.
const char* SpokenTextFor(int stringBase, SpokenText text);

}  // namespace quonder
