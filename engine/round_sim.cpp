#include "engine/round_sim.h"

#include <cstring>

#include "engine/rules.h"

namespace quonder {

namespace {

// The face-up part of a round, the same whoever looks: taken piles, kvips,
// the table and the ranks they show, the turn and the last taker.
void SetOpenCards(RoundSim& r, const Pile& computerTaken, std::int32_t computerCount,
                  std::int32_t computerKvips, const Pile& playerTaken, std::int32_t playerCount,
                  std::int32_t playerKvips, const Pile& table, std::int32_t tableCount,
                  std::int32_t turn, std::int32_t lastTaker) {
  auto taken = [&](int seat, const Pile& pile, std::int32_t count, std::int32_t kvips) {
    const int n = PileCount(count);
    r.takenCount[seat] = n;
    r.cardPoints[seat] = PilePoints(pile, n);
    r.kvips[seat] = kvips;
    for (int i = 0; i < n; ++i)
      if (IsCard(pile[i])) ++r.openRanks[Rank(pile[i])];
  };
  taken(0, computerTaken, computerCount, computerKvips);
  taken(1, playerTaken, playerCount, playerKvips);
  r.tableCount = PileCount(tableCount);
  for (int i = 0; i < r.tableCount; ++i) {
    if (!IsCard(table[i])) continue;
    ++r.openRanks[Rank(table[i])];
    r.tablePoints += CardPoints(table[i]);
  }
  r.tableTop = r.tableCount > 0 ? table[r.tableCount - 1] : kNoCard;
  r.toMove = SeatOf(turn);
  r.lastTaker = lastTaker == kComputer ? 0 : lastTaker == kPlayer ? 1 : -1;
}

}  // namespace

RoundSim RoundSim::FromState(const GameState& s) {
  RoundSim r;
  for (int i = 0; i < kHandSize; ++i) {
    r.hands[0][i] = static_cast<std::int8_t>(IsCard(s.computerHand[i]) ? s.computerHand[i] : -1);
    r.hands[1][i] = static_cast<std::int8_t>(IsCard(s.playerHand[i]) ? s.playerHand[i] : -1);
  }
  SetOpenCards(r, s.computerTaken, s.computerTakenCount, s.computerKvips, s.playerTaken,
               s.playerTakenCount, s.playerKvips, s.tableCards, s.tableCount, s.turn, s.lastTaker);
  r.stockEnd = 0;
  for (int i = 0; i < PileCount(s.stockCount); ++i)
    if (IsCard(s.stock[i])) r.stock[r.stockEnd++] = static_cast<std::int8_t>(s.stock[i]);
  return r;
}

RoundSim RoundSim::FromView(const SeatView& v) {
  RoundSim r;
  const int me = SeatOf(v.side);
  for (int i = 0; i < kHandSize; ++i) {
    r.hands[me][i] = static_cast<std::int8_t>(IsCard(v.hand[i]) ? v.hand[i] : -1);
    r.hands[1 - me][i] = -1;
  }
  SetOpenCards(r, v.computerTaken, v.computerTakenCount, v.computerKvips, v.playerTaken,
               v.playerTakenCount, v.playerKvips, v.tableCards, v.tableCount, v.turn, v.lastTaker);
  return r;
}

int RoundSim::CardsIn(int seat) const {
  // A slot holds a card when its byte is not negative: count the bytes
  // whose top bit is clear, four at once.
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, hands[seat].data(), sizeof bytes);
  const std::uint32_t held = (~bytes >> 7) & 0x01010101u;
  return static_cast<int>((held * 0x01010101u) >> 24);
}

void RoundSim::Play(int slot) {
  const int me = toMove;
  const int c = hands[me][slot];
  hands[me][slot] = -1;
  ++openRanks[Rank(c)];
  const int n = tableCount + 1;
  // As ClassifyTable: a match or a Jack takes a pile of two or more; a
  // match on a lone card is a kvip, a Jack on a lone Jack two.
  const bool match = n >= 2 && SameRank(c, tableTop);
  const bool capture = n >= 2 && (match || IsJack(c));
  if (capture) {
    takenCount[me] += n;
    cardPoints[me] += tablePoints + CardPoints(c);
    if (match && n == 2) kvips[me] += IsJack(c) ? 2 : 1;
    lastTaker = me;
    tableTop = kNoCard;
    tableCount = 0;
    tablePoints = 0;
  } else {
    tableTop = c;
    tableCount = n;
    tablePoints += CardPoints(c);
  }
  toMove = 1 - me;
  if (CardsIn(toMove) > 0) return;
  if (CardsIn(me) > 0) {
    // Only a doctored position leaves one hand short: the other side goes on.
    toMove = me;
    return;
  }
  if (stockEnd - stockNext >= 2 * kHandSize) {
    for (int i = 0; i < kHandSize; ++i) {
      hands[0][i] = stock[stockNext + i];
      hands[1][i] = stock[stockNext + kHandSize + i];
    }
    stockNext += 2 * kHandSize;
    ++deals;
    return;
  }
  // The end of the round.
  if (lastTaker >= 0 && tableCount > 0) {
    takenCount[lastTaker] += tableCount;
    cardPoints[lastTaker] += tablePoints;
    tableTop = kNoCard;
    tableCount = 0;
    tablePoints = 0;
  }
  if (takenCount[0] > takenCount[1]) bonus[0] = 3;
  if (takenCount[1] > takenCount[0]) bonus[1] = 3;
  over = true;
}

int RoundSim::StandardSlotOf(const Cards& hand, int tableTop, int tableCount,
                             const std::array<std::int8_t, 13>& openRanks) {
  // The same choice as ChooseComputerSlot, for whichever side holds `hand`
  // (the look-ahead runs it millions of times a move, hence the rank table).
  std::array<int, kHandSize> ranks{};
  for (int i = 0; i < kHandSize; ++i) ranks[i] = hand[i] >= 0 ? Rank(hand[i]) : -1;
  if (tableCount > 0) {
    const int top = IsCard(tableTop) ? Rank(tableTop) : -2;
    int slot = -1;
    for (int i = 0; i < kHandSize; ++i)
      if (ranks[i] == top) slot = i;
    if (slot < 0 && tableCount >= 4)
      for (int i = 0; i < kHandSize; ++i)
        if (ranks[i] == kJackRank) slot = i;
    if (slot >= 0) return slot;
  }
  // Otherwise the card whose rank is most in sight (the table, the taken
  // piles and this hand), Jacks kept back; ties go to the last slot.
  int best = -1;
  int slot = 0;
  for (int i = 0; i < kHandSize; ++i) {
    int score = 0;
    if (ranks[i] >= 0) {
      score = openRanks[static_cast<std::size_t>(ranks[i])] + (ranks[i] == kJackRank ? 0 : 10);
      for (int j = 0; j < kHandSize; ++j) score += ranks[j] == ranks[i] ? 1 : 0;
    }
    if (score >= best) {
      slot = i;
      best = score;
    }
  }
  return slot;
}

void RoundSim::PlayOut() {
  while (!over) Play(StandardSlot());
}

}  // namespace quonder
