#include "engine/rules.h"

#include <limits>

namespace quonder {

TableOutcome ClassifyTable(const Pile& table, int count) {
  if (count < 2 || count > kDeckSize) return TableOutcome::NoCapture;
  const CardNumber top = table[count - 1];
  const CardNumber below = table[count - 2];
  const bool match = SameRank(top, below);
  // Later rules override earlier ones: a Jack takes any pile, but on a lone
  // card a match is worth a kvip, and a Jack on a lone Jack two.
  TableOutcome outcome = TableOutcome::NoCapture;
  if (match && count > 2) outcome = TableOutcome::Capture;
  if (IsJack(top)) outcome = TableOutcome::JackCapture;
  if (match && count == 2) outcome = TableOutcome::Kvip;
  if (match && count == 2 && IsJack(top)) outcome = TableOutcome::DoubleKvip;
  return outcome;
}

int PilePoints(const Pile& pile, int count) {
  int points = 0;
  const int n = PileCount(count);
  for (int i = 0; i < n; ++i) points += CardPoints(pile[i]);
  return points;
}

std::int32_t Saturate(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

std::int32_t RoundPoints(const Pile& taken, int takenCount, std::int32_t kvips) {
  return Saturate(PilePoints(taken, takenCount) + 10 * static_cast<std::int64_t>(kvips));
}

std::int64_t StoredRoundsSum(const GameState& state, std::int32_t side, std::int64_t lastRound) {
  const std::int64_t last = lastRound > kMaxRounds ? kMaxRounds : lastRound;
  std::int64_t sum = 0;
  for (int r = 1; r <= last; ++r) sum += state.roundScores[RoundScoreIndex(r, side)];
  return sum;
}

std::string KvipCaption(std::int32_t kvips) { return "kvip x " + std::to_string(kvips); }

namespace {

// How many cards of each rank the computer can account for: both taken
// piles, the table and its own hand (which counts each held card once).
std::array<std::int32_t, 13> RanksSeen(const GameState& s) {
  std::array<std::int32_t, 13> seen{};
  auto count = [&](const auto& cards, int n) {
    for (int i = 0; i < n; ++i)
      if (IsCard(cards[i])) ++seen[Rank(cards[i])];
  };
  count(s.computerTaken, PileCount(s.computerTakenCount));
  count(s.playerTaken, PileCount(s.playerTakenCount));
  count(s.tableCards, PileCount(s.tableCount));
  count(s.computerHand, kHandSize);
  return seen;
}

}  // namespace

ComputerChoice ChooseComputerSlot(const GameState& s) {
  ComputerChoice choice;
  const int onTable = PileCount(s.tableCount);
  bool chosen = false;
  if (onTable > 0) {
    const CardNumber top = s.tableCards[onTable - 1];
    for (int i = 0; i < kHandSize; ++i) {
      if (SameRank(s.computerHand[i], top)) {
        choice.slot = i;
        chosen = true;
      }
    }
    // A Jack is spent only on a pile worth taking.
    if (!chosen && onTable >= 4) {
      for (int i = 0; i < kHandSize; ++i) {
        if (IsJack(s.computerHand[i])) {
          choice.slot = i;
          chosen = true;
        }
      }
    }
  }
  if (chosen) return choice;

  // Discard the rank seen most often (fewest left for the player to pair
  // with), and keep Jacks: any other card outscores a Jack by ten.
  auto& scores = choice.discardScores;
  const auto seen = RanksSeen(s);
  for (int b = 0; b < kHandSize; ++b)
    if (IsCard(s.computerHand[b])) scores[b] = seen[Rank(s.computerHand[b])];
  std::int32_t best = -1;
  choice.slot = 0;
  for (int i = 0; i < kHandSize; ++i) {
    const CardNumber c = s.computerHand[i];
    if (IsCard(c) && !IsJack(c)) scores[i] += 10;
    if (scores[i] >= best) {
      choice.slot = i;
      best = scores[i];
    }
  }
  return choice;
}

}  // namespace quonder
