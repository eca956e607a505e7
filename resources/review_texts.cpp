/*
 * Gives the fixed wording of the match review, in Serbian for one string base and in English for
 * the rest. Sentences, headings, button captions and rank names come back as pointers to string
 * literals, so they stay valid as long as the program runs and must not be freed. Many texts are
 * templates holding %1, %2 and so on, returned unfilled. Some are made to go inside others, as a
 * rank phrase goes inside the sentence on what the computer lacks. The functions share no changing
 * state and need no order of calls.
 */
#include "resources/review_texts.h"

#include "resources/string_table.h"

namespace quonder {

// A placeholder number stands for the same value in both languages, so a change to one wording
// must keep the numbers of the other. The switch has no default, which lets a compiler that checks
// enum switches report a ReviewText added without a case.
const char* ReviewTextFor(int stringBase, ReviewText text) {
  const bool serbian = stringBase == kSerbianBase;
  switch (text) {
    // The ampersand marks the access key of the menu item: P in Serbian, V in English.
    case ReviewText::MenuCaption: return serbian ? "&Pregled partije" : "Re&view";
    case ReviewText::WindowTitle: return serbian ? "Pregled partije" : "Review of the match";
    case ReviewText::ChartName:
      return serbian ? "Vaša šansa za pobjedu u partiji prije svake vaše karte"
                     : "Your chance of winning the match before each of your cards";
    case ReviewText::ChanceAxis: return serbian ? "Šansa za pobjedu" : "Chance of winning";
    case ReviewText::CardsAxis: return serbian ? "Vaše karte" : "Your cards";
    // Runda and Round share their initial, so round 3 reads R3 in both languages.
    case ReviewText::RoundMark: return serbian ? "R%1" : "R%1";
    case ReviewText::CostlyLegend:
      return serbian ? "Crvena tačka: skupa karta" : "Red dot: a costly card";
    case ReviewText::ChartWords: return serbian ? "Tok partije: %1" : "The match in short: %1";
    // A percent sign with no digit after it is literal text: 1, 40 and 55 give "round 1 from 40%
    // to 55%". Whatever fills the template must replace only a sign followed by a number.
    case ReviewText::RoundWords:
      return serbian ? "runda %1 od %2% do %3%" : "round %1 from %2% to %3%";
    case ReviewText::ListName: return serbian ? "Vaše karte" : "Your cards";
    case ReviewText::ColumnRound: return serbian ? "Runda" : "Round";
    case ReviewText::ColumnDeal: return serbian ? "Dijeljenje" : "Deal";
    case ReviewText::ColumnPlayed: return serbian ? "Odigrano" : "Played";
    case ReviewText::ColumnBest: return serbian ? "Najbolje" : "Best";
    case ReviewText::ColumnCost: return serbian ? "Gubitak" : "Cost";
    case ReviewText::ColumnMatch: return serbian ? "Šansa" : "Match";
    case ReviewText::ColumnGrade: return serbian ? "Ocjena" : "Grade";
    case ReviewText::Good: return serbian ? "dobro" : "good";
    case ReviewText::Inaccurate: return serbian ? "neprecizno" : "inaccurate";
    case ReviewText::Mistake: return serbian ? "greška" : "mistake";
    case ReviewText::Blunder: return serbian ? "gruba greška" : "blunder";
    // No better card is named here, so the grade is %4 and the chance %5. RowOther uses the same
    // numbers for other values, and the two cannot share one list of arguments.
    case ReviewText::RowSame:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3, kao i jaki igrač. Ocjena: %4. "
                       "Šansa prije karte %5%."
                     : "Round %1, deal %2: you played %3, as the strong player would. Grade: %4. "
                       "Chance before the card %5%.";
    // %4 is the better card, which moves the grade to %5 and the chance to %8. In Serbian both
    // cards are objects of the verb and want the accusative (osmicu), while RankWordFor returns
    // the nominative (osmica).
    case ReviewText::RowOther:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3, jaki igrač bi odigrao %4. "
                       "Ocjena: %5. Gubitak %6 poena u rundi i %7% šanse za partiju. "
                       "Šansa prije karte %8%."
                     : "Round %1, deal %2: you played %3, the strong player would play %4. "
                       "Grade: %5. It cost %6 points of the round and %7% of the match. "
                       "Chance before the card %8%.";
    // %1 takes a count with its noun, such as "8 cards", because the text itself has no noun after
    // it. The other five values are bare numbers.
    case ReviewText::Summary:
      return serbian ? "Pregledano: %1; prosječan gubitak %2 poena po karti. Dobro %3, "
                       "neprecizno %4, greške %5, grube greške %6."
                     : "Reviewed: %1; %2 points given up per card on average. Good %3, "
                       "inaccurate %4, mistakes %5, blunders %6.";
    case ReviewText::Yardsticks:
      return serbian ? "Za poređenje: standardni kompjuter gubi oko %1, a jaki igrač oko %2 "
                       "poena po karti."
                     : "For comparison: the standard computer gives up about %1 and the strong "
                       "player about %2 points per card.";
    case ReviewText::FromLoadPoint:
      return serbian ? "Pregled počinje od mjesta gdje je partija učitana."
                     : "The review starts where the match was loaded.";
    case ReviewText::NothingYet:
      return serbian ? "Još nema vaših karata za pregled." : "None of your cards to review yet.";
    case ReviewText::Reviewing:
      return serbian ? "Pregled karte %1 od %2" : "Reviewing card %1 of %2";
    case ReviewText::Cancelled:
      return serbian ? "Pregled je prekinut." : "The review was cancelled.";
    case ReviewText::CancelButton: return serbian ? "Odustani" : "Cancel";
    case ReviewText::CloseButton: return serbian ? "Zatvori" : "Close";
    case ReviewText::PositionName:
      return serbian ? "Položaj prije izabrane karte" : "The position before the chosen card";
    case ReviewText::YourHand: return serbian ? "Vaša ruka" : "Your hand";
    case ReviewText::TableTop: return serbian ? "Na stolu: %1" : "On the table: %1";
    case ReviewText::TableEmpty: return serbian ? "Sto je prazan" : "The table is empty";
    case ReviewText::PlaysThisDeal:
      return serbian ? "Viđeno u ovom dijeljenju: %1" : "Seen in this deal: %1";
    // With 87, 92 and 101 this reads "You 87, computer 92, to 101".
    case ReviewText::Totals:
      return serbian ? "Vi %1, kompjuter %2, do %3" : "You %1, computer %2, to %3";

    // %1 takes OpponentStandard or OpponentStrong, fetched with the same stringBase, or the
    // sentence would mix languages.
    case ReviewText::ChartMeaning:
      return serbian ? "Linija je vaša šansa da dobijete partiju od rezultata prije svake vaše "
                       "karte, ako biste odatle igrali kao jaki kompjuter, protiv %1."
                     : "The line is your chance of winning the match from the totals before each "
                       "of your cards, if from there you played as the strong computer plays, "
                       "against %1.";
    // Both opponent texts are worded to follow "protiv" or "against": the Serbian is in the
    // genitive and neither starts with a capital, so they don't suit a label standing alone.
    case ReviewText::OpponentStandard:
      return serbian ? "standardnog kompjutera" : "the standard computer";
    case ReviewText::OpponentStrong: return serbian ? "jakog kompjutera" : "the strong computer";
    // The start and end chances carry a percent sign, but luck and skill don't, since the sentence
    // closes by naming their unit. They need their own plus or minus: +30 and -5 read "Luck (...)
    // +30, skill (...) -5, in percentage points".
    case ReviewText::MatchChance:
      return serbian ? "Vaša šansa za pobjedu u partiji, uz dalju igru kakvu bi igrao jaki "
                       "kompjuter, protiv %1: %2% na početku, %3% na kraju. Udio sreće "
                       "(podijeljene karte i potezi kompjutera) %4, udio vaših izbora %5, u "
                       "procentnim poenima."
                     : "Your chance of winning the match, playing on as the strong computer "
                       "would, against %1: %2% at the start, %3% at the end. Luck (the cards "
                       "dealt and the computer's plays) %4, skill (your choices) %5, in "
                       "percentage points.";
    // The count stands after a colon, so "1 card" and "8 cards" both fit without changing the
    // verb.
    case ReviewText::DecidedCount:
      return serbian ? "Odigrano kada je partija već bila odlučena: %1, bez uticaja na ishod."
                     : "Played once the match was decided: %1, with no effect on the match.";
    case ReviewText::RoundFinished:
      return serbian ? "runda %1 od %2% do %3% (sreća %4, izbori %5)"
                     : "round %1 from %2% to %3% (luck %4, skill %5)";
    // An unfinished round has no end chance, so luck and skill move down to %3 and %4. Filled with
    // the five values of RoundFinished, this text would show the end chance as luck.
    case ReviewText::RoundUnderWay:
      return serbian ? "runda %1 od %2%, u toku (sreća %3, izbori %4)"
                     : "round %1 from %2%, under way (luck %3, skill %4)";
    case ReviewText::NoEffect:
      return serbian ? "bez uticaja na partiju" : "no effect on the match";
    case ReviewText::EqualCell: return serbian ? "jednako dobra" : "equal";
    // A card played after the match was decided gets neither grade nor cost, so the chance follows
    // the played card directly as %4.
    case ReviewText::RowDecided:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3. Partija je već bila odlučena: "
                       "bez uticaja na partiju. Šansa prije karte %4%."
                     : "Round %1, deal %2: you played %3. The match was already decided: no "
                       "effect on the match. Chance before the card %4%.";
    // The strong player's card is still named, as %4, but no cost is given because the played card
    // is as good. That puts the chance at %6, against %8 in RowOther.
    case ReviewText::RowEqual:
      return serbian ? "Runda %1, dijeljenje %2: odigrali ste %3; jaki igrač bi odigrao %4, ali "
                       "je vaša karta jednako dobra. Ocjena: %5. Šansa prije karte %6%."
                     : "Round %1, deal %2: you played %3; the strong player would play %4, but "
                       "yours is as good. Grade: %5. Chance before the card %6%.";
    case ReviewText::ChoicesWords:
      return serbian ? "Karte iz ruke, najbolja prva: %1." : "The cards of the hand, best first: %1.";
    // One entry of the list that ChoicesWords introduces. The card, +3 and 54 give "Eight, +3
    // points, chance 54%" for an eight named by rank alone.
    case ReviewText::ChoiceWords:
      return serbian ? "%1, %2 poena, šansa %3%" : "%1, %2 points, chance %3%";
    case ReviewText::ChoiceYours: return serbian ? "%1 (vaša karta)" : "%1 (your card)";
    case ReviewText::ChoiceBest: return serbian ? "%1 (najbolja)" : "%1 (best)";
    case ReviewText::ChoiceListName:
      return serbian ? "Svaka karta iz ruke, najbolja prva" : "Each card of the hand, best first";
    case ReviewText::ColumnCard: return serbian ? "Karta" : "Card";
    // The minus here is a character outside ASCII, so the English text needs UTF-8 handling just
    // as the Serbian does.
    case ReviewText::ColumnMargin: return serbian ? "Vi − kompjuter" : "You − computer";
    case ReviewText::ColumnChance: return serbian ? "Šansa" : "Chance";
    // The computer's points are taken from the player's: 6 expected against 4 make a margin of 2,
    // and a negative margin means the computer is expected to score more.
    case ReviewText::MarginTip:
      return serbian ? "Očekivani poeni runde: vaši manje kompjuterovih"
                     : "Expected points of the round: yours less the computer's";
    case ReviewText::ChanceTip:
      return serbian ? "Vaša šansa da dobijete partiju s ovom kartom"
                     : "Your chance of winning the match with this card";
    case ReviewText::PreviousCostly:
      return serbian ? "Prethodna skupa karta (P)" : "Previous costly card (P)";
    // The bracketed letter stays N in Serbian although the word begins with S, so both languages
    // show the same letter. The same holds for P in the text before it.
    case ReviewText::NextCostly:
      return serbian ? "Sljedeća skupa karta (N)" : "Next costly card (N)";
    case ReviewText::NoMoreCostly:
      return serbian ? "Nema više skupih karata u tom smjeru."
                     : "No more costly cards that way.";
    case ReviewText::CostlyOnly:
      return serbian ? "Samo neprecizno i gore" : "Only inaccurate and worse";
    case ReviewText::CopyButton: return serbian ? "&Kopiraj" : "&Copy";
    case ReviewText::SaveButton: return serbian ? "&Snimi kao tekst..." : "&Save as text...";
    case ReviewText::Copied:
      return serbian ? "Pregled je kopiran u privremenu memoriju." : "The review is on the clipboard.";
    case ReviewText::Saved: return serbian ? "Pregled je snimljen u %1." : "The review is saved in %1.";
    // The template puts a full stop after %2, so a reason that brings its own would end in two.
    case ReviewText::SaveFailed:
      return serbian ? "Pregled nije snimljen u %1: %2." : "The review could not be saved in %1: %2.";
    case ReviewText::TableWorth: return serbian ? "Sto vrijedi %1" : "The table is worth %1";
    // The choice between PointOne and PointMany depends on the language: 21 is "21 poen" in
    // Serbian but "21 points" in English. Two forms are enough for this noun, because Serbian
    // writes "poena" after 2 as after 5, unlike "karta", which needs three.
    case ReviewText::PointOne: return serbian ? "%1 poen" : "%1 point";
    case ReviewText::PointMany: return serbian ? "%1 poena" : "%1 points";
    case ReviewText::PlayByComputer: return serbian ? "kompjuter %1" : "the computer %1";
    case ReviewText::PlayByYou: return serbian ? "vi %1" : "you %1";
    case ReviewText::RoundPoints:
      return serbian ? "U ovoj rundi: vi %1, kompjuter %2" : "This round: you %1, computer %2";
    case ReviewText::Unseen:
      return serbian ? "Još neviđene karte: %1" : "Not seen yet: %1";
    case ReviewText::UnseenCaption:
      return serbian ? "Još neviđene karte" : "Not seen yet";
    // The negation sits in different places: Serbian has it in the verb and again in the rank
    // phrase, English only in the rank phrase. %1 must therefore come from NoRankFor; with
    // RankWordFor the English would say that the computer does hold the rank.
    case ReviewText::ComputerLacks: return serbian ? "Kompjuter nema %1" : "The computer holds %1";
    // The spaces are part of the text. It joins only the last two ranks, as in "no Ace, no Two and
    // no Queen"; the commas before it must come from elsewhere.
    case ReviewText::LacksJoin: return serbian ? " ni " : " and ";
    // Only the label that the user sees; the literal has no separate pattern part for the dialog.
    case ReviewText::TextFilter: return serbian ? "Tekst (*.txt)" : "Text (*.txt)";
  }
  // Reached only by a value that matches no case, such as a number cast to ReviewText; the result
  // is then empty, not null.
  return "";
}

// Ranks count from zero, so 11 gives "Queen" or "dama", and a rank counted from one would name the
// next card up. Both tables must keep thirteen entries in this order to match the bounds below.
const char* RankWordFor(int stringBase, int rank) {
  static const char* const kEnglish[] = {"Ace",   "Two",  "Three", "Four", "Five",
                                         "Six",   "Seven", "Eight", "Nine", "Ten",
                                         "Jack",  "Queen", "King"};
  static const char* const kSerbian[] = {"as",      "dvojka", "trojka", "četvorka", "petica",
                                         "šestica", "sedmica", "osmica", "devetka",  "desetka",
                                         "žandar",  "dama",    "kralj"};
  // Checked before either table is read; 13 or -1 gives an empty text.
  if (rank < 0 || rank > 12) return "";
  return stringBase == kSerbianBase ? kSerbian[rank] : kEnglish[rank];
}

const char* NoRankFor(int stringBase, int rank) {
  // Whole phrases are stored because the Serbian negative agrees in gender with the rank:
  // "nijednog" for as, žandar and kralj, "nijedne" for the others. It could not be put together
  // from one prefix and the words of RankWordFor.
  static const char* const kEnglish[] = {"no Ace",  "no Two",   "no Three", "no Four", "no Five",
                                         "no Six",  "no Seven", "no Eight", "no Nine", "no Ten",
                                         "no Jack", "no Queen", "no King"};
  // "Kompjuter nema ...": the genitive after the negation.
  static const char* const kSerbian[] = {
      "nijednog asa",     "nijedne dvojke",  "nijedne trojke", "nijedne četvorke",
      "nijedne petice",   "nijedne šestice", "nijedne sedmice", "nijedne osmice",
      "nijedne devetke",  "nijedne desetke", "nijednog žandara", "nijedne dame",
      "nijednog kralja"};
  if (rank < 0 || rank > 12) return "";
  return stringBase == kSerbianBase ? kSerbian[rank] : kEnglish[rank];
}

}  // namespace quonder
