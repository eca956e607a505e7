#include "resources/review_texts.h"

#include "resources/string_table.h"

namespace quonder {

const char* ReviewTextFor(int stringBase, ReviewText text) {
  const bool serbian = stringBase == kSerbianBase;
  switch (text) {
    case ReviewText::MenuCaption: return serbian ? "&Pregled partije" : "Re&view";
    case ReviewText::WindowTitle: return serbian ? "Pregled partije" : "Review of the match";
    case ReviewText::ChartName:
      return serbian ? "Vasa sansa za pobjedu u partiji prije svake vase karte"
                     : "Your chance of winning the match before each of your cards";
    case ReviewText::ChanceAxis: return serbian ? "Sansa" : "Chance";
    case ReviewText::CardsAxis: return serbian ? "Vase karte" : "Your cards";
    case ReviewText::RoundMark: return serbian ? "R%1" : "R%1";
    case ReviewText::CostlyLegend:
      return serbian ? "Crvena tacka: skupa karta" : "Red dot: a costly card";
    case ReviewText::ChartWords: return serbian ? "Tok partije: %1" : "The match in short: %1";
    case ReviewText::RoundWords:
      return serbian ? "runda %1 od %2% do %3%" : "round %1 from %2% to %3%";
    case ReviewText::ListName: return serbian ? "Vase karte" : "Your cards";
    case ReviewText::ColumnRound: return serbian ? "Runda" : "Round";
    case ReviewText::ColumnDeal: return serbian ? "Dijeljenje" : "Deal";
    case ReviewText::ColumnPlayed: return serbian ? "Odigrano" : "Played";
    case ReviewText::ColumnBest: return serbian ? "Najbolje" : "Best";
    case ReviewText::ColumnCost: return serbian ? "Gubitak" : "Cost";
    case ReviewText::ColumnMatch: return serbian ? "Sansa" : "Match";
    case ReviewText::ColumnGrade: return serbian ? "Ocjena" : "Grade";
    case ReviewText::Good: return serbian ? "dobro" : "good";
    case ReviewText::Inaccurate: return serbian ? "neprecizno" : "inaccurate";
    case ReviewText::Mistake: return serbian ? "greska" : "mistake";
    case ReviewText::Blunder: return serbian ? "gruba greska" : "blunder";
    case ReviewText::RowSame:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3, kao i jaki igrac. Ocjena: %4. "
                       "Sansa prije karte %5%."
                     : "Round %1, deal %2: you played %3, as the strong player would. Grade: %4. "
                       "Chance before the card %5%.";
    case ReviewText::RowOther:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3, jaki igrac bi odigrao %4. "
                       "Ocjena: %5. Gubitak %6 poena u rundi i %7% sanse za partiju. "
                       "Sansa prije karte %8%."
                     : "Round %1, deal %2: you played %3, the strong player would play %4. "
                       "Grade: %5. It cost %6 points of the round and %7% of the match. "
                       "Chance before the card %8%.";
    case ReviewText::Summary:
      return serbian ? "Pregledano: %1; prosjecan gubitak %2 poena po karti. Dobro %3, "
                       "neprecizno %4, greske %5, grube greske %6."
                     : "Reviewed: %1; %2 points given up per card on average. Good %3, "
                       "inaccurate %4, mistakes %5, blunders %6.";
    case ReviewText::Yardsticks:
      return serbian ? "Za poredjenje: standardni kompjuter gubi oko %1, a jaki igrac oko %2 "
                       "poena po karti."
                     : "For comparison: the standard computer gives up about %1 and the strong "
                       "player about %2 points per card.";
    case ReviewText::FromLoadPoint:
      return serbian ? "Pregled pocinje od mjesta gdje je partija ucitana."
                     : "The review starts where the match was loaded.";
    case ReviewText::NothingYet:
      return serbian ? "Jos nema vasih karata za pregled." : "None of your cards to review yet.";
    case ReviewText::Reviewing:
      return serbian ? "Pregled karte %1 od %2" : "Reviewing card %1 of %2";
    case ReviewText::Cancelled:
      return serbian ? "Pregled je prekinut." : "The review was cancelled.";
    case ReviewText::CancelButton: return serbian ? "Odustani" : "Cancel";
    case ReviewText::CloseButton: return serbian ? "Zatvori" : "Close";
    case ReviewText::PositionName:
      return serbian ? "Polozaj prije izabrane karte" : "The position before the chosen card";
    case ReviewText::YourHand: return serbian ? "Vasa ruka" : "Your hand";
    case ReviewText::TableTop: return serbian ? "Na stolu: %1" : "On the table: %1";
    case ReviewText::TableEmpty: return serbian ? "Sto je prazan" : "The table is empty";
    case ReviewText::PlaysThisDeal:
      return serbian ? "Vidjeno u ovom dijeljenju: %1" : "Seen in this deal: %1";
    case ReviewText::Totals:
      return serbian ? "Vi %1, kompjuter %2, do %3" : "You %1, computer %2, to %3";
  }
  return "";
}

}  // namespace quonder
