#include "table/card_names.h"

namespace quonder {

namespace {
constexpr const char* kRanks[] = {"Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
                                  "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
constexpr const char* kSuits[] = {"clubs", "diamonds", "hearts", "spades"};

std::string Count(int n, const char* what) {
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
    text += std::to_string(i + 1) + ": " +
            (IsCard(s.PlayerHand[i]) ? CardName(s.PlayerHand[i]) : std::string("empty"));
    computerCards += IsCard(s.ComputerHand[i]) ? 1 : 0;
  }
  text += ". Table: " + Count(s.KarataNaStolu, "card");
  if (s.KarataNaStolu > 0 && s.KarataNaStolu <= kDeckSize) {
    text += ", top card " + CardName(s.TableCards[s.KarataNaStolu - 1]);
  }
  text += ". Stock: " + Count(s.KarataUDecku, "card") + ".";
  text += " Computer: " + Count(computerCards, "card") + " in hand, round points " +
          std::to_string(s.ComputerRoundPoints) + ", total " + std::to_string(s.ComputerTotal) + ".";
  text += " " + s.PlayerName + ": round points " + std::to_string(s.PlayerRoundPoints) +
          ", total " + std::to_string(s.PlayerTotal) + ".";
  return text;
}

}  // namespace quonder
