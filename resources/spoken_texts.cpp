/*
 * Looks up the words spoken or read to the player in one constant table, where each row holds a
 * text in English and Serbian. The numeric value of a SpokenText is the row's index, so the enum
 * and the table must change together and in the same order. SpokenTextFor picks the row, then the
 * language, and returns the literal with its placeholders still unfilled. Choosing between a
 * noun's singular and plural forms, or a rank's nominative and accusative, is left to the caller.
 */
#include "resources/spoken_texts.h"

#include <cstddef>

#include "resources/string_table.h"

namespace quonder {
namespace {

// Both members need a text in each row: a row written with one string still compiles and leaves
// serbian null.
struct Pair {
  const char* english;
  const char* serbian;
};

// In the order of SpokenText, in UTF-8; the Serbian with its diacritics,
// spoken to a player of either sex in the second person plural.
constexpr Pair kTexts[] = {
    {"Ace", "as"},
    {"Two", "dvojka"},
    {"Three", "trojka"},
    {"Four", "četvorka"},
    {"Five", "petica"},
    {"Six", "šestica"},
    {"Seven", "sedmica"},
    {"Eight", "osmica"},
    {"Nine", "devetka"},
    {"Ten", "desetka"},
    {"Jack", "žandar"},
    {"Queen", "dama"},
    {"King", "kralj"},
    {"clubs", "tref"},
    {"diamonds", "karo"},
    {"hearts", "herc"},
    {"spades", "pik"},
    {"%1 of %2", "%1 %2"},
    {"empty", "prazno"},
    {"Playing table", "Sto za igru"},
    {"%1, %2", "%1, %2"},
    {"Table empty", "Sto prazan"},
    {"Table %1, top card %2", "Na stolu %1, na vrhu %2"},
    {"Stock %1", "U špilu %1"},
    {"Computer holds %1", "Kompjuter ima %1 u ruci"},
    {"Your turn", "Vi ste na potezu"},
    {"Computer's turn", "Kompjuter je na potezu"},
    {"No match in play", "Nema partije u toku"},
    {"Round %1, target %2. %3 %4 this round, total %5. Computer %6 this round, total %7.",
     "Runda %1, cilj %2. %3 %4 u ovoj rundi, ukupno %5. Kompjuter %6 u ovoj rundi, ukupno %7."},
    {"You played the %1.", "Odigrali ste %1."},
    {"Computer played the %1.", "Kompjuter je odigrao %1."},
    {"You played the %1 and took %2.", "Odigrali ste %1 i nosite %2."},
    {"Computer played the %1 and took %2.", "Kompjuter je odigrao %1 i nosi %2."},
    {"Kvip! %1 points for you.", "Kvip! %1 poena za vas."},
    {"Kvip! %1 points for the computer.", "Kvip! %1 poena za kompjuter."},
    {"Double kvip! %1 points for you.", "Dupli kvip! %1 poena za vas."},
    {"Double kvip! %1 points for the computer.", "Dupli kvip! %1 poena za kompjuter."},
    {"You take the last %1 from the table.", "Posljednje karte sa stola nosite vi, %1."},
    {"The computer takes the last %1 from the table.",
     "Posljednje karte sa stola nosi kompjuter, %1."},
    {"Round %1.", "Runda %1."},
    {"You lead.", "Vi počinjete."},
    {"The computer leads.", "Kompjuter počinje."},
    {"Your hand, %1.", "Vaše karte, %1."},
    {"On the table %1, top card %2.", "Na stolu %1, na vrhu %2."},
    {"New cards.", "Nove karte."},
    {"%1 left in the stock.", "U špilu ostaje %1."},
    {"Hint, card %1, the %2.", "Savjet, karta %1, %2."},
    {"Round points, %1 %2, Computer %3.", "Poeni u rundi, %1 %2, Kompjuter %3."},
    {"Totals, %1 %2, Computer %3.", "Ukupno, %1 %2, Kompjuter %3."},
    {"Computer's round points", "Poeni kompjutera u rundi"},
    {"Your round points", "Vaši poeni u rundi"},
    {"Computer's kvips", "Kvipovi kompjutera"},
    {"Your kvips", "Vaši kvipovi"},
    {"Computer's total", "Ukupno kompjuter"},
    {"Your total", "Ukupno vi"},
    {"%1 card", "%1 karta"},
    {"%1 cards", "%1 karte"},
    {"%1 cards", "%1 karata"},
    {"Blue lattice", "Plava rešetka"},
    {"Red stripes", "Crvene pruge"},
    {"Green dots", "Zelene tačke"},
    {"Purple waves", "Ljubičasti talasi"},
    {"Orange checks", "Narandžasta šahovnica"},
    {"Teal harlequin", "Tirkizni rombovi"},
    {"Navy circles", "Teget krugovi"},
    {"Burgundy stars", "Bordo zvijezde"},
    {"Olive scales", "Maslinaste krljusti"},
    {"Charcoal chevrons", "Tamnosivi cikcak"},
    {"Pink flowers", "Ružičasti cvjetovi"},
    {"Brown honeycomb", "Smeđe saće"},
    {"Animation speed", "Brzina animacije"},
    {"Speech &pace", "Brzina &govora"},
    {"&Slower", "&Sporije"},
    {"&Usual", "&Uobičajeno"},
    {"&Faster", "&Brže"},
    {"Game loaded.", "Partija učitana."},
    {"Game's own &voice", "Sopstveni &glas igre"},
    {"Ace", "asa"},
    {"Two", "dvojku"},
    {"Three", "trojku"},
    {"Four", "četvorku"},
    {"Five", "peticu"},
    {"Six", "šesticu"},
    {"Seven", "sedmicu"},
    {"Eight", "osmicu"},
    {"Nine", "devetku"},
    {"Ten", "desetku"},
    {"Jack", "žandara"},
    {"Queen", "damu"},
    {"King", "kralja"},
    {"%1 card", "%1 kartu"},
};
// The table's length comes from its rows, so this catches a row missing or left over, but not two
// rows swapped. Last must be moved to a new final enumerator; if it still named the old one, the
// check would pass without a row for the new one.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == static_cast<std::size_t>(SpokenText::Last) + 1);

}  // namespace

// The text must lie between Ace and Last, as the index is used unchecked. SpokenText::Clubs is 13,
// after the thirteen ranks 0 to 12, and gives "clubs" or "tref". Runs of enumerators can be
// reached by offset: BackDesign54 plus 3 is design 57, "Purple waves".
const char* SpokenTextFor(int stringBase, SpokenText text) {
  const Pair& pair = kTexts[static_cast<std::size_t>(text)];
  return stringBase == kSerbianBase ? pair.serbian : pair.english;
}

}  // namespace quonder
