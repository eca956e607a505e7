/*
 * Both positions share one deal, which overwrites the hands, piles and counts; turn, scores and
 * target are then assigned directly, without playing a card. The deal is identical on every run.
 * Fields not assigned keep the caller's values, and round scores are cleared, so a test sets its
 * own after the call.
 */
#include "match_positions.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quonder::testing {

void Distribute(GameState& s, const std::array<int, 6>& counts, std::vector<CardNumber> first) {
  std::vector<CardNumber> order = first;
  for (int i = 0; i < kDeckSize; ++i) {
    // 19 shares no factor with 52, so each card comes up exactly once: 7, 26, 45, 12 and so on.
    const CardNumber c = (i * 19 + 7) % kDeckSize;
    if (std::find(first.begin(), first.end(), c) == first.end()) order.push_back(c);
  }
  s.computerHand.fill(kNoCard);
  s.playerHand.fill(kNoCard);
  for (Pile* p : {&s.computerTaken, &s.playerTaken, &s.tableCards, &s.stock}) p->fill(kNoCard);
  std::size_t next = 0;
  // The position in the order carries over between calls, so the counts may add up to 52 at most.
  const auto fill = [&](auto& place, int count) {
    for (int i = 0; i < count; ++i) place[static_cast<std::size_t>(i)] = order[next++];
  };
  fill(s.computerHand, counts[0]);
  fill(s.playerHand, counts[1]);
  fill(s.computerTaken, counts[2]);
  fill(s.playerTaken, counts[3]);
  fill(s.tableCards, counts[4]);
  fill(s.stock, counts[5]);
  s.computerTakenCount = counts[2];
  s.playerTakenCount = counts[3];
  s.tableCount = counts[4];
  s.stockCount = counts[5];
}

void MidMatch(GameState& s) {
  Distribute(s, {2, 3, 12, 16, 3, 16});
  s.turn = kPlayer;
  s.roundScores.fill(0);
  s.roundScores[RoundScoreIndex(1, kComputer)] = 12;
  s.roundScores[RoundScoreIndex(2, kComputer)] = 7;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 20;
  s.roundScores[RoundScoreIndex(2, kPlayer)] = 15;
  s.roundNumber = 3;
  s.computerRoundPoints = 4;
  s.playerRoundPoints = 9;
  // Totals include the current round: 12 + 7 + 4 = 23.
  s.computerTotal = 23;
  s.playerTotal = 44;
  s.computerKvips = 1;
  s.playerKvips = 2;
  s.lastTaker = kComputer;
  s.targetPoints = 101;
  s.chosenTarget = 101;
  s.gameInProgress = true;
}

void LastCardOfARound(GameState& s, std::int32_t rounds) {
  Distribute(s, {0, 1, 25, 25, 1, 0}, {0});
  for (Pile* p : {&s.computerTaken, &s.playerTaken}) {
    for (CardNumber& c : *p) {
      // The deal leaves card 40 on the table; swapping it with 51 keeps every card single.
      if (c == 51) std::swap(c, s.tableCards[0]);
    }
  }
  s.turn = kPlayer;
  s.lastTaker = kPlayer;
  s.roundScores.fill(0);
  s.roundNumber = rounds;
  s.computerRoundPoints = 0;
  s.playerRoundPoints = 0;
  s.targetPoints = 101;
  s.chosenTarget = 101;
  s.gameInProgress = true;
}

}  // namespace quonder::testing
