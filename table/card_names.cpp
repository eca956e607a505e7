/*
 * Puts a card, or the whole table, into English words; the table's text is built from the game
 * state in one pass, and the state is only read.
 */
#include "table/card_names.h"

namespace quonder {

namespace {
// Rank() is the index, so the order here must follow its numbering from 0.
constexpr const char* kRanks[] = {"Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
                                  "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
constexpr const char* kSuits[] = {"clubs", "diamonds", "hearts", "spades"};

std::string Count(int n, const char* what) {
  // Only 1 is singular: 0 gives "0 cards".
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}
}  // namespace

std::string CardName(CardNumber card) {
  if (!IsCard(card)) return "";
  return std::string(kRanks[Rank(card)]) + " of " + kSuits[Suit(card)];
}

std::string DescribeTable(const GameState& s) {
  std::string text = "Your hand: ";
  int computerCards = 0;
  for (int i = 0; i < kHandSize; ++i) {
    if (i > 0) text += ", ";
    // An empty place keeps its number, so later cards do not shift: "2: empty, 3: ...".
    text += std::to_string(i + 1) + ": " +
            (IsCard(s.playerHand[i]) ? CardName(s.playerHand[i]) : std::string("empty"));
    computerCards += IsCard(s.computerHand[i]) ? 1 : 0;
  }
  text += ". Table: " + Count(s.tableCount, "card");
  // A count of 0 would index -1; one above kDeckSize is still spoken, but without a top card.
  if (s.tableCount > 0 && s.tableCount <= kDeckSize) {
    text += ", top card " + CardName(s.tableCards[s.tableCount - 1]);
  }
  text += ". Stock: " + Count(s.stockCount, "card") + ".";
  text += " Computer: " + Count(computerCards, "card") + " in hand, round points " +
          std::to_string(s.computerRoundPoints) + ", total " + std::to_string(s.computerTotal) + ".";
  text += " " + s.playerName + ": round points " + std::to_string(s.playerRoundPoints) +
          ", total " + std::to_string(s.playerTotal) + ".";
  return text;
}

}  // namespace quonder
