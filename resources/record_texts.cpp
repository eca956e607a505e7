/*
 * Keeps the record texts as one constant table of language pairs and looks them up by using the
 * enumerator's value as the row number. Table and enum must therefore change together, which a
 * compile-time check on the row count partly guards. Texts come back raw, with any %1 still in
 * place for the caller to fill.
 */
#include "resources/record_texts.h"

#include <cstddef>

#include "resources/string_table.h"

namespace quonder {
namespace {

// Rows are filled by position, English first; swapping the two fields would swap the languages
// without a compile error.
struct Pair {
  const char* english;
  const char* serbian;
};

// In the order of RecordText; the Serbian written as the string table
// writes it, Latin letters without diacritics, except in the texts added
// later, which are UTF-8 with their diacritics (read with fromUtf8).
constexpr Pair kTexts[] = {
    {"&Record", "&Ucinak"},
    {"Record", "Ucinak"},
    {"Matches finished", "Zavrsene partije"},
    {"Won", "Dobijene"},
    {"Lost", "Izgubljene"},
    {"Win rate", "Procenat pobjeda"},
    {"Current streak", "Trenutni niz"},
    {"Longest winning streak", "Najduzi niz pobjeda"},
    {"Longest losing streak", "Najduzi niz poraza"},
    {"Given up", "Napustene"},
    {"All", "Ukupno"},
    {"%1 won", "pobjede: %1"},
    {"%1 lost", "porazi: %1"},
    {"Opponent:", "Protivnik:"},
    {"Standard", "Standardni"},
    {"Strong", "Jaki"},
    {"&Reset", "&Ponisti"},
    {"&Close", "&Zatvori"},
    {"Are you sure you want to reset the record?",
     "Da li ste sigurni da zelite da ponistite ucinak?"},
    {"The record file was damaged. It has been set aside as \"%1\" and a new record has been "
     "started.",
     "Datoteka sa ucinkom je bila ostecena. Sklonjena je kao \"%1\" i zapocet je novi ucinak."},
    {"The match in play could not be kept for the next start.",
     "Tekuca partija nije mogla biti sacuvana za sljedece pokretanje."},
    {"The kept match is back on the table. Its file KeptGame.qnd could not be changed, so it "
     "will not come back again.",
     "Sacuvana partija je vracena na sto. Njena datoteka KeptGame.qnd nije mogla biti "
     "promijenjena, pa se vise nece vracati."},
    {"The match kept in KeptGame.qnd cannot be taken back: the file cannot be changed. Open it "
     "with Game > Load.",
     "Partija sacuvana u KeptGame.qnd ne moze biti vracena: datoteka ne moze biti promijenjena. "
     "Otvorite je sa Igra > Ucitaj."},
    {"The match just ended could not be counted in your record: the record file \"%1\" could "
     "not be changed.",
     "Upravo zavrsena partija nije mogla biti upisana u ucinak: datoteka sa ucinkom \"%1\" nije "
     "mogla biti promijenjena."},
    {"The record file \"%1\" cannot be read. This window shows no counts, and no match is "
     "counted until the file can be read.",
     "Datoteka sa ucinkom \"%1\" ne moze biti procitana. Ovaj prozor ne prikazuje rezultate, a "
     "partije se ne upisuju u ucinak dok se datoteka ne bude mogla procitati."},
    {"The story of this match could not be written to the disk. Should the game end without a "
     "close, the review will start from where the match is taken back.",
     "Tok ove partije nije mogao biti upisan na disk. Ako se igra prekine bez zatvaranja, "
     "pregled će početi od mjesta na kojem je partija vraćena."},
};
// The array takes its length from its rows, so a forgotten row stops the build: 26 rows need
// StoryNotWritten to be 25. Two rows in the wrong order still pass, and an enumerator added after
// StoryNotWritten must be named here instead.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) ==
              static_cast<std::size_t>(RecordText::StoryNotWritten) + 1);

}  // namespace

// The index is not range-checked, so text must be a real enumerator: value 0 gives the "&Record"
// row, 25 the last one. Any base other than kSerbianBase gets English.
const char* RecordTextFor(int stringBase, RecordText text) {
  const Pair& pair = kTexts[static_cast<std::size_t>(text)];
  return stringBase == kSerbianBase ? pair.serbian : pair.english;
}

}  // namespace quonder
