/*
 * Puts the game state into row texts and sentences for a screen reader, without changing the
 * state. Templates are looked up by the state's stringBase, and their numbered places are filled
 * with counts, names and cards. Small pieces (a card, a counted noun, the hand, the table's top)
 * are built first, and the rows and longer sentences join them. PositionSentence takes finished
 * rows from TableRows by their place, so the two change together.
 */
#include "table/spoken_words.h"

#include "resources/string_table.h"

namespace quonder {

namespace {

// These words are read one byte to a character, while Spoken decodes UTF-8, so the two lookups
// can't stand in for each other.
QString Text(const GameState& s, int n) { return QString::fromLatin1(TextFor(s.stringBase, n)); }
QString Name(const GameState& s) { return QString::fromStdString(s.playerName); }
QString Number(std::int32_t n) { return QString::number(n); }

int CardsIn(const Hand& hand) {
  int n = 0;
  for (CardNumber c : hand) n += IsCard(c) ? 1 : 0;
  return n;
}

// The top card of the table, or no card.
CardNumber TopCard(const GameState& s) {
  // The count is checked before it serves as an index: 0 or anything above kDeckSize gives no
  // card, and the table is then read as empty.
  return s.tableCount > 0 && s.tableCount <= kDeckSize ? s.tableCards[s.tableCount - 1] : kNoCard;
}

QString TableWords(const GameState& s, SpokenText withTop) {
  const CardNumber top = TopCard(s);
  if (!IsCard(top)) return Spoken(s, SpokenText::TableRowEmpty);
  return Spoken(s, withTop).arg(CardCount(s, s.tableCount), CardWords(s, top));
}

QString HandWords(const GameState& s) {
  QStringList cards;
  for (CardNumber c : s.playerHand)
    if (IsCard(c)) cards << CardWords(s, c);
  return Spoken(s, SpokenText::YourHand).arg(cards.join(QStringLiteral(", ")));
}

}  // namespace

QString Spoken(const GameState& s, SpokenText text) {
  return QString::fromUtf8(SpokenTextFor(s.stringBase, text));
}

QString CardWords(const GameState& s, CardNumber card) { return CardWordsAs(s, card, SpokenText::Ace); }

QString CardWordsAs(const GameState& s, CardNumber card, SpokenText firstRank) {
  if (!IsCard(card)) return QString();
  // The rank is an offset from firstRank and the suit one from Clubs, so these entries of
  // SpokenText must stay in the order of Rank and Suit, without gaps. An entry put between them
  // would name the wrong card.
  const auto rank = static_cast<SpokenText>(static_cast<int>(firstRank) + Rank(card));
  const auto suit = static_cast<SpokenText>(static_cast<int>(SpokenText::Clubs) + Suit(card));
  return Spoken(s, SpokenText::CardOfSuit).arg(Spoken(s, rank), Spoken(s, suit));
}

QString CardCount(const GameState& s, int n) {
  // One, a few (2 to 4, not 12 to 14) and many, as Serbian counts; English
  // has the same word for the last two.
  const int lastTwo = n % 100;
  const int last = n % 10;
  SpokenText form = SpokenText::CardMany;
  if (s.stringBase != kSerbianBase) {
    form = n == 1 ? SpokenText::CardOne : SpokenText::CardMany;
  } else if (last == 1 && lastTwo != 11) {
    // 21 ends in 1 and takes the form for one; 11 does not and keeps the form for many set at the
    // start.
    form = SpokenText::CardOne;
  } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
    form = SpokenText::CardFew;
  }
  return Spoken(s, form).arg(n);
}

QString CardCountTaken(const GameState& s, int n) {
  // Comparing the finished text spares a second copy of the counting rule: in Serbian 21 is caught
  // as well as 1.
  const QString counted = CardCount(s, n);
  // Only the form for one changes: "karta" becomes "kartu".
  if (counted == Spoken(s, SpokenText::CardOne).arg(n)) return Spoken(s, SpokenText::CardOneAccusative).arg(n);
  return counted;
}

// The order matters to others: SpokenTable takes the first kHandSize rows as the hand, and
// PositionSentence counts back from the end to the scores and the turn. The number of rows is the
// same in every state, since SpokenTable renames them in place and keeps its sentences after them.
QStringList TableRows(const GameState& s) {
  QStringList rows;
  for (int i = 0; i < kHandSize; ++i) {
    const CardNumber c = s.playerHand[i];
    rows << Spoken(s, SpokenText::HandRow)
                .arg(Number(i + 1), IsCard(c) ? CardWords(s, c) : Spoken(s, SpokenText::Empty));
  }
  rows << TableWords(s, SpokenText::TableRow);
  rows << Spoken(s, SpokenText::StockRow).arg(CardCount(s, s.stockCount));
  rows << Spoken(s, SpokenText::ComputerRow).arg(CardCount(s, CardsIn(s.computerHand)));
  if (!s.gameInProgress) {
    rows << Spoken(s, SpokenText::NoMatch);
  } else {
    rows << Spoken(s, s.turn == kComputer ? SpokenText::ComputerTurn : SpokenText::YourTurn);
  }
  // All at once: a name holding "%4" stays as it is.
  rows << Spoken(s, SpokenText::ScoreRow)
              .arg(Number(s.roundNumber), Number(s.targetPoints), Name(s),
                   Number(s.playerRoundPoints), Number(s.playerTotal),
                   Number(s.computerRoundPoints), Number(s.computerTotal));
  return rows;
}

QString PlaySentence(const GameState& s, std::int32_t side, CardNumber card) {
  const bool computer = side == kComputer;
  // The played card must already lie on the table and the capture not yet be made, as the outcome
  // is read from the pile itself.
  const TableOutcome outcome = ClassifyTable(s.tableCards, s.tableCount);
  // What was played, as the verb asks it.
  const QString played = CardWordsAs(s, card, SpokenText::AceAccusative);
  QString text;
  if (IsCapture(outcome)) {
    // With five cards on the table, the played one among them, four were taken.
    text = Spoken(s, computer ? SpokenText::ComputerPlayedAndTook : SpokenText::YouPlayedAndTook)
               .arg(played, CardCountTaken(s, s.tableCount - 1));
  } else {
    text = Spoken(s, computer ? SpokenText::ComputerPlayed : SpokenText::YouPlayed).arg(played);
  }
  // Without a kvip nothing is added; one fills in 10, two fill in 20.
  const int kvips = KvipsOf(outcome);
  if (kvips == 1) {
    text += QLatin1Char(' ') +
            Spoken(s, computer ? SpokenText::KvipForComputer : SpokenText::KvipForYou).arg(10);
  } else if (kvips == 2) {
    text += QLatin1Char(' ') +
            Spoken(s, computer ? SpokenText::DoubleKvipForComputer : SpokenText::DoubleKvipForYou)
                .arg(20);
  }
  return text;
}

QString RestSentence(const GameState& s, std::int32_t side, int count) {
  return Spoken(s, side == kComputer ? SpokenText::ComputerTakesTheRest : SpokenText::YouTakeTheRest)
      .arg(CardCountTaken(s, count));
}

QString RoundStartSentence(const GameState& s) {
  // The player leads odd rounds, the computer even ones.
  const bool playerLeads = s.roundNumber % 2 != 0;
  return Spoken(s, SpokenText::NewRound).arg(s.roundNumber) + QLatin1Char(' ') +
         Spoken(s, playerLeads ? SpokenText::YouLead : SpokenText::ComputerLeads) +
         QLatin1Char(' ') + HandWords(s) + QLatin1Char(' ') + TableWords(s, SpokenText::TableTop);
}

QString DealSentence(const GameState& s) {
  // The stock still counts the eight cards of this deal: 24 is said as 16, and 8 or fewer as 0.
  const int left = s.stockCount > 8 ? s.stockCount - 8 : 0;
  return Spoken(s, SpokenText::NewDeal) + QLatin1Char(' ') + HandWords(s) + QLatin1Char(' ') +
         Spoken(s, SpokenText::StockLeft).arg(CardCount(s, left));
}

QString PositionSentence(const GameState& s) {
  const QStringList rows = TableRows(s);
  // The score row, whose turn it is, then the hand and the table.
  QString text = Spoken(s, SpokenText::GameLoaded) + QLatin1Char(' ') + rows.last() +
                 QLatin1Char(' ') + rows[rows.size() - 2] + QStringLiteral(". ");
  bool anyCard = false;
  for (CardNumber c : s.playerHand) anyCard = anyCard || IsCard(c);
  // An empty hand is left out instead of being read as a list with nothing in it.
  if (anyCard) text += HandWords(s) + QLatin1Char(' ');
  return text + TableWords(s, SpokenText::TableTop);
}

QString HintSentence(const GameState& s, int handIndex) {
  // An index outside the hand gives an empty string, which SpokenTable::Say passes over.
  if (handIndex < 0 || handIndex >= kHandSize) return QString();
  return Spoken(s, SpokenText::Hint)
      .arg(Number(handIndex + 1), CardWords(s, s.playerHand[handIndex]));
}

QString NoticeWords(const GameState& s, Notice notice) {
  const QString totals = Spoken(s, SpokenText::Totals)
                             .arg(Name(s), Number(s.playerTotal), Number(s.computerTotal));
  switch (notice) {
    case Notice::RoundEnd: {
      QString who;
      if (s.computerRoundPoints > s.playerRoundPoints) {
        who = Text(s, 37);
      } else if (s.computerRoundPoints < s.playerRoundPoints) {
        who = Name(s) + Text(s, 38);
      } else {
        who = Text(s, 39);
      }
      return Text(s, 36) + QString::number(s.roundNumber) + QStringLiteral("! ") + who +
             QLatin1Char(' ') +
             Spoken(s, SpokenText::RoundPoints)
                 .arg(Name(s), Number(s.playerRoundPoints), Number(s.computerRoundPoints)) +
             QLatin1Char(' ') + totals;
    }
    case Notice::Draw:
      return Text(s, 30) + QLatin1Char(' ') + Text(s, 31) + QString::number(s.targetPoints) +
             Text(s, 32) + QLatin1Char(' ') + totals;
    case Notice::MatchOver: {
      QString winner;
      // The totals decide, not the round: if the player wins the last round 30 to 20 but the
      // totals are 190 to 205, the computer is named.
      if (s.computerTotal > s.playerTotal) {
        winner = QStringLiteral("Computer ") + Text(s, 33);
      } else if (s.playerTotal > s.computerTotal) {
        winner = Name(s) + QLatin1Char(' ') + Text(s, 33);
      } else {
        winner = Text(s, 39);
      }
      // The match's last round is said with it: its notice is this one.
      return winner + QLatin1Char(' ') +
             Spoken(s, SpokenText::RoundPoints)
                 .arg(Name(s), Number(s.playerRoundPoints), Number(s.computerRoundPoints)) +
             QLatin1Char(' ') + totals;
    }
  }
  return QString();
}

}  // namespace quonder
