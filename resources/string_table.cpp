// The string table: English texts at ids 101 to 160, Serbian at 201 to 260.
#include "resources/string_table.h"

namespace quonder {

namespace {

// Text n (1 to 60) in both languages.
constexpr const char* kEnglish[kTextCount] = {
    "&Game",  // 101
    "&New",  // 102
    "&Load",  // 103
    "&Save",  // 104
    "E&xit",  // 105
    "&Stats",  // 106
    "&Game statistics",  // 107
    "&Highscores",  // 108
    "&Debug/Cheat",  // 109
    "&Settings",  // 110
    "&Player Name",  // 111
    "&Sound",  // 112
    "&Language",  // 113
    "&Animation Speed",  // 114
    "&Deck Background",  // 115
    "&Help",  // 116
    "&Help Contents",  // 117
    "&About",  // 118
    "Round",  // 119
    "Cheater",  // 120
    "Use slider to set desired animation speed:",  // 121
    "Slower",  // 122
    "Faster",  // 123
    "Animation speed",  // 124
    "Target points",  // 125
    "Choose target points for new game:",  // 126
    "101 points",  // 127
    "201 points",  // 128
    "501 points",  // 129
    "DRAW!",  // 130
    "Continuing to ",  // 131
    " points!",  // 132
    "won the game!",  // 133
    "Deck Backgrounds",  // 134
    "Choose card background",  // 135
    "End of Round ",  // 136
    "Computer won this round!",  // 137
    " won this round!",  // 138
    "Draw!",  // 139
    "Statistics",  // 140
    "New game",  // 141
    "Are you sure you want to quit current game?",  // 142
    "Enter your name:",  // 143
    "Player Name",  // 144
    "You are a cheater! You can't change your name that easy in this game! Start a new game and try again!",  // 145
    "-= CHEATER DETECTED =-",  // 146
    "You are a cheater! You can't save games! Start a new game and try again!",  // 147
    "Are you sure you want to quit current game and load a new one?",  // 148
    "Sound",  // 149
    "Sound OFF",  // 150
    "Sound ON",  // 151
    "You'll be called a cheater in this game! And it means: You can't save, change name and no HighScores for You! Are you sure?",  // 152
    "Debug/Cheat",  // 153
    "About program",  // 154
    "New HighScores table created!",  // 155
    "You made it! You have the best score in game to ",  // 156
    "- the BEST score (difference) in won games ",  // 157
    "- the WORST score (difference) in lost games ",  // 158
    "- the SHORTEST game (number of rounds) ",  // 159
    "- the LONGEST game (number of rounds)",  // 160
};

// Each entry must stand at the same position as its English counterpart, since both are reached by
// the same offset. An entry too many fails to compile, but one too few leaves a null pointer at
// the end without an error. The Serbian here is written without diacritics, unlike the UTF-8 texts
// of the review and the speech. Spaces at the ends of fragments matter: "Nastavljamo do ", 201 and
// " poena!" join into "Nastavljamo do 201 poena!", and trimming them would run the words together.
constexpr const char* kSerbian[kTextCount] = {
    "&Igra",  // 201
    "&Nova igra",  // 202
    "&Ucitaj",  // 203
    "&Snimi",  // 204
    "I&zlaz",  // 205
    "&Statistika",  // 206
    "&Statistika partije",  // 207
    "&Najbolji rezultati",  // 208
    "&Debug/Varanje",  // 209
    "P&odesavanja",  // 210
    "&Ime igraca",  // 211
    "&Zvuk",  // 212
    "&Jezik",  // 213
    "&Brzina animacije",  // 214
    "&Pozadina karata",  // 215
    "&Pomoc",  // 216
    "&Pomoc",  // 217
    "&O programu",  // 218
    "Runda",  // 219
    "Varalica",  // 220
    "Koristi klizac za podesavanje zeljene brzine animacije:",  // 221
    "Sporije",  // 222
    "Brze",  // 223
    "Brzina animacije",  // 224
    "Ciljni rezultat",  // 225
    "Izaberite ciljni rezultat za novu igru:",  // 226
    "101 poen",  // 227
    "201 poen",  // 228
    "501 poen",  // 229
    "NERIJESENO!",  // 230
    "Nastavljamo do ",  // 231
    " poena!",  // 232
    "je dobio partiju!",  // 233
    "Pozadine karata",  // 234
    "Izaberite pozadinu karata",  // 235
    "Kraj Runde ",  // 236
    "Kompjuter je dobio rundu!",  // 237
    " je dobio rundu!",  // 238
    "Nerijeseno!",  // 239
    "Statistika",  // 240
    "Nova partija",  // 241
    "Da li ste sigurni da zelite da napustite tekucu partiju?",  // 242
    "Unesite vase ime:",  // 243
    "Ime igraca",  // 244
    "Ti si varalica! Ne mozes promijeniti svoje ime tako lako u ovoj partiji! Otpocni novu partiju i probaj ponovo!",  // 245
    "-= VARALICA DETEKTOVANA =-",  // 246
    "Ti si varalica! Ne mozes da snimas partije! Otpocni novu partiju i probaj ponovo!",  // 247
    "Da li si siguran da zelis da napustis tekucu partiju i ucitas novu?",  // 248
    "Zvuk",  // 249
    "Zvuk ISKLJUCEN",  // 250
    "Zvuk UKLJUCEN",  // 251
    "Bices prozvan varalicom u ovoj partiji! A to znaci: Neces moci da snimas, promijenis ime i neces moci da se upises u listu najboljih rezultata! Da li si siguran?",  // 252
    "Debug/Varanje",  // 253
    "O programu",  // 254
    "Kreirana je nova lista najboljih rezultata!",  // 255
    "Uspio si! Postigao si najbolji rezultat u igri do ",  // 256
    "- NAJBOLJI rezultat (razlika) u dobijenim partijama ",  // 257
    "- NAJGORI rezultat (razlika) u izgubljenim partijama ",  // 258
    "- NAJKRACA partija (broj rundi) ",  // 259
    "- NAJDUZA partija (broj rundi)",  // 260
};

}  // namespace

// Maps two separate id ranges onto the two tables, each starting at index 0. Id 141 reads
// kEnglish[40], "New game", and id 241 reads kSerbian[40], "Nova partija". The result points to a
// literal, which the caller must not free.
const char* StringById(int id) {
  if (id >= 101 && id <= 100 + kTextCount) return kEnglish[id - 101];
  // The upper bound follows kTextCount, so a longer table widens the range by itself; above 100
  // texts the English ids would run into the Serbian ones, and the English test, coming first,
  // would win.
  if (id >= 201 && id <= 200 + kTextCount) return kSerbian[id - 201];
  // Ids below 101, between the two ranges or above the second one give an empty text, so callers
  // get no null for an unknown id.
  return "";
}

// Here n counts from 1, because the bases are 100 and 200: base 200 with n 41 makes id 241. An n
// of 0 with either base falls just before its range and gives an empty text. The base is added,
// not compared, so an unknown one doesn't fall back to English as in ReviewTextFor: base 0 with n
// 41 gives id 41 and an empty text.
const char* TextFor(int stringBase, int n) { return StringById(stringBase + n); }

}  // namespace quonder
