#include "records/saved_game.h"

#include <cstdint>
#include <string>

#include "records/codepage.h"

namespace quonder {
namespace {

// Byte offsets of the fields, each following the one before without a gap.
constexpr std::size_t kIntSize = 4;
constexpr std::size_t kHandBytes = kHandSize * kIntSize;
constexpr std::size_t kPileBytes = kDeckSize * kIntSize;
constexpr std::size_t kSideScoreBytes = kMaxRounds * kIntSize;

constexpr std::size_t kComputerHandAt = 0;
constexpr std::size_t kPlayerHandAt = kComputerHandAt + kHandBytes;
constexpr std::size_t kComputerTakenAt = kPlayerHandAt + kHandBytes;
constexpr std::size_t kPlayerTakenAt = kComputerTakenAt + kPileBytes;
constexpr std::size_t kTableCardsAt = kPlayerTakenAt + kPileBytes;
constexpr std::size_t kDeckAt = kTableCardsAt + kPileBytes;
constexpr std::size_t kKarataNaStoluAt = kDeckAt + kPileBytes;
constexpr std::size_t kKarataUDeckuAt = kKarataNaStoluAt + kIntSize;
constexpr std::size_t kKoIgraAt = kKarataUDeckuAt + kIntSize;
constexpr std::size_t kComputerTakenSumAt = kKoIgraAt + kIntSize;
constexpr std::size_t kPlayerTakenSumAt = kComputerTakenSumAt + kIntSize;
constexpr std::size_t kComputerRoundPointsAt = kPlayerTakenSumAt + kIntSize;
constexpr std::size_t kPlayerRoundPointsAt = kComputerRoundPointsAt + kIntSize;
constexpr std::size_t kComputerTotalAt = kPlayerRoundPointsAt + kIntSize;
constexpr std::size_t kPlayerTotalAt = kComputerTotalAt + kIntSize;
constexpr std::size_t kComputerKvipovaAt = kPlayerTotalAt + kIntSize;
constexpr std::size_t kPlayerKvipovaAt = kComputerKvipovaAt + kIntSize;
constexpr std::size_t kPlayerNameAt = kPlayerKvipovaAt + kIntSize;
constexpr std::size_t kLastTakerAt = kPlayerNameAt + kNameFieldSize;
constexpr std::size_t kRoundNumberAt = kLastTakerAt + kIntSize;
constexpr std::size_t kComputerScoresAt = kRoundNumberAt + kIntSize;
constexpr std::size_t kPlayerScoresAt = kComputerScoresAt + kSideScoreBytes;
constexpr std::size_t kTargetPointsAt = kPlayerScoresAt + kSideScoreBytes;
constexpr std::size_t kChosenTargetAt = kTargetPointsAt + kIntSize;
constexpr std::size_t kRecordEnd = kChosenTargetAt + kIntSize;

static_assert(kPlayerHandAt == 16);
static_assert(kComputerTakenAt == 32);
static_assert(kPlayerTakenAt == 240);
static_assert(kTableCardsAt == 448);
static_assert(kDeckAt == 656);
static_assert(kKarataNaStoluAt == 864);
static_assert(kKarataUDeckuAt == 868);
static_assert(kKoIgraAt == 872);
static_assert(kComputerTakenSumAt == 876);
static_assert(kPlayerTakenSumAt == 880);
static_assert(kComputerRoundPointsAt == 884);
static_assert(kPlayerRoundPointsAt == 888);
static_assert(kComputerTotalAt == 892);
static_assert(kPlayerTotalAt == 896);
static_assert(kComputerKvipovaAt == 900);
static_assert(kPlayerKvipovaAt == 904);
static_assert(kPlayerNameAt == 908);
static_assert(kLastTakerAt == 928);
static_assert(kRoundNumberAt == 932);
static_assert(kComputerScoresAt == 936);
static_assert(kPlayerScoresAt == 1336);
static_assert(kTargetPointsAt == 1736);
static_assert(kChosenTargetAt == 1740);
static_assert(kRecordEnd == kSavedGameSize);
static_assert(kSavedGameSize == 1744);

// Little-endian by arithmetic, so the host's byte order never matters.
void Put(SavedGameBytes& out, std::size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < kIntSize; ++i) {
    out[at + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
  }
}

std::int32_t Get(const std::uint8_t* data, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < kIntSize; ++i) {
    u |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
  }
  // Two's complement without relying on an implementation-defined cast.
  if (u <= 0x7FFFFFFFu) return static_cast<std::int32_t>(u);
  return static_cast<std::int32_t>(u - 0x80000000u) - 0x7FFFFFFF - 1;
}

template <std::size_t N>
void PutAll(SavedGameBytes& out, std::size_t at, const std::array<std::int32_t, N>& values,
            std::size_t first = 0, std::size_t count = N) {
  for (std::size_t i = 0; i < count; ++i) Put(out, at + i * kIntSize, values[first + i]);
}

template <std::size_t N>
void GetAll(const std::uint8_t* data, std::size_t at, std::array<std::int32_t, N>& values,
            std::size_t first = 0, std::size_t count = N) {
  for (std::size_t i = 0; i < count; ++i) values[first + i] = Get(data, at + i * kIntSize);
}

}  // namespace

SavedGameBytes EncodeSavedGame(const SavedGameRecord& r) {
  SavedGameBytes out{};
  PutAll(out, kComputerHandAt, r.ComputerHand);
  PutAll(out, kPlayerHandAt, r.PlayerHand);
  PutAll(out, kComputerTakenAt, r.ComputerTaken);
  PutAll(out, kPlayerTakenAt, r.PlayerTaken);
  PutAll(out, kTableCardsAt, r.TableCards);
  PutAll(out, kDeckAt, r.Deck);
  Put(out, kKarataNaStoluAt, r.KarataNaStolu);
  Put(out, kKarataUDeckuAt, r.KarataUDecku);
  Put(out, kKoIgraAt, r.KoIgra);
  Put(out, kComputerTakenSumAt, r.ComputerTakenSum);
  Put(out, kPlayerTakenSumAt, r.PlayerTakenSum);
  Put(out, kComputerRoundPointsAt, r.ComputerRoundPoints);
  Put(out, kPlayerRoundPointsAt, r.PlayerRoundPoints);
  Put(out, kComputerTotalAt, r.ComputerTotal);
  Put(out, kPlayerTotalAt, r.PlayerTotal);
  Put(out, kComputerKvipovaAt, r.ComputerKvipova);
  Put(out, kPlayerKvipovaAt, r.PlayerKvipova);
  for (std::size_t i = 0; i < kNameFieldSize; ++i) out[kPlayerNameAt + i] = r.PlayerName[i];
  Put(out, kLastTakerAt, r.LastTaker);
  Put(out, kRoundNumberAt, r.RoundNumber);
  PutAll(out, kComputerScoresAt, r.RoundScores, 0, kMaxRounds);
  PutAll(out, kPlayerScoresAt, r.RoundScores, kMaxRounds, kMaxRounds);
  Put(out, kTargetPointsAt, r.TargetPoints);
  Put(out, kChosenTargetAt, r.ChosenTarget);
  return out;
}

std::optional<SavedGameRecord> DecodeSavedGame(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kSavedGameSize) return std::nullopt;
  SavedGameRecord r;
  GetAll(data, kComputerHandAt, r.ComputerHand);
  GetAll(data, kPlayerHandAt, r.PlayerHand);
  GetAll(data, kComputerTakenAt, r.ComputerTaken);
  GetAll(data, kPlayerTakenAt, r.PlayerTaken);
  GetAll(data, kTableCardsAt, r.TableCards);
  GetAll(data, kDeckAt, r.Deck);
  r.KarataNaStolu = Get(data, kKarataNaStoluAt);
  r.KarataUDecku = Get(data, kKarataUDeckuAt);
  r.KoIgra = Get(data, kKoIgraAt);
  r.ComputerTakenSum = Get(data, kComputerTakenSumAt);
  r.PlayerTakenSum = Get(data, kPlayerTakenSumAt);
  r.ComputerRoundPoints = Get(data, kComputerRoundPointsAt);
  r.PlayerRoundPoints = Get(data, kPlayerRoundPointsAt);
  r.ComputerTotal = Get(data, kComputerTotalAt);
  r.PlayerTotal = Get(data, kPlayerTotalAt);
  r.ComputerKvipova = Get(data, kComputerKvipovaAt);
  r.PlayerKvipova = Get(data, kPlayerKvipovaAt);
  for (std::size_t i = 0; i < kNameFieldSize; ++i) r.PlayerName[i] = data[kPlayerNameAt + i];
  r.LastTaker = Get(data, kLastTakerAt);
  r.RoundNumber = Get(data, kRoundNumberAt);
  GetAll(data, kComputerScoresAt, r.RoundScores, 0, kMaxRounds);
  GetAll(data, kPlayerScoresAt, r.RoundScores, kMaxRounds, kMaxRounds);
  r.TargetPoints = Get(data, kTargetPointsAt);
  r.ChosenTarget = Get(data, kChosenTargetAt);
  return r;
}

SavedGameRecord RecordFromState(const GameState& s) {
  SavedGameRecord r;
  r.ComputerHand = s.ComputerHand;
  r.PlayerHand = s.PlayerHand;
  r.ComputerTaken = s.ComputerTaken;
  r.PlayerTaken = s.PlayerTaken;
  r.TableCards = s.TableCards;
  r.Deck = s.Deck;
  r.KarataNaStolu = s.KarataNaStolu;
  r.KarataUDecku = s.KarataUDecku;
  r.KoIgra = s.KoIgra;
  r.ComputerTakenSum = s.ComputerTakenSum;
  r.PlayerTakenSum = s.PlayerTakenSum;
  r.ComputerRoundPoints = s.ComputerRoundPoints;
  r.PlayerRoundPoints = s.PlayerRoundPoints;
  r.ComputerTotal = s.ComputerTotal;
  r.PlayerTotal = s.PlayerTotal;
  r.ComputerKvipova = s.ComputerKvipova;
  r.PlayerKvipova = s.PlayerKvipova;
  r.PlayerName = EncodeNameField(s.PlayerName);
  r.LastTaker = s.LastTaker;
  r.RoundNumber = s.RoundNumber;
  r.RoundScores = s.RoundScores;
  r.TargetPoints = s.TargetPoints;
  r.ChosenTarget = s.ChosenTarget;
  return r;
}

void ApplyRecord(const SavedGameRecord& r, GameState& s) {
  s.ComputerHand = r.ComputerHand;
  s.PlayerHand = r.PlayerHand;
  s.ComputerTaken = r.ComputerTaken;
  s.PlayerTaken = r.PlayerTaken;
  s.TableCards = r.TableCards;
  s.Deck = r.Deck;
  s.KarataNaStolu = r.KarataNaStolu;
  s.KarataUDecku = r.KarataUDecku;
  s.KoIgra = r.KoIgra;
  s.ComputerTakenSum = r.ComputerTakenSum;
  s.PlayerTakenSum = r.PlayerTakenSum;
  s.ComputerRoundPoints = r.ComputerRoundPoints;
  s.PlayerRoundPoints = r.PlayerRoundPoints;
  s.ComputerTotal = r.ComputerTotal;
  s.PlayerTotal = r.PlayerTotal;
  s.ComputerKvipova = r.ComputerKvipova;
  s.PlayerKvipova = r.PlayerKvipova;
  s.PlayerName = DecodeNameField(r.PlayerName);
  s.LastTaker = r.LastTaker;
  s.RoundNumber = r.RoundNumber;
  s.RoundScores = r.RoundScores;
  s.TargetPoints = r.TargetPoints;
  s.ChosenTarget = r.ChosenTarget;
  s.GameInProgress = true;
}

// A file is taken as written by the game only when it could have been: the
// game goes on indexing its arrays by the stored counts, turn and round, so a
// damaged or hand-made file must not reach it. The game saves at these
// moments only: idle after start-up (everything -1 or 0), with the player to
// move during a round, and after a match is over (hands and stock empty, the
// taken piles and perhaps the table still holding the last round's cards).
// A record is playable when all of this holds:
//
//  - every slot of both hands and of the four piles holds -1 or a card 0..51;
//  - KarataNaStolu, KarataUDecku, ComputerTakenSum and PlayerTakenSum lie in
//    0..52, and each pile (TableCards, Deck, ComputerTaken, PlayerTaken)
//    holds cards in its first `count` slots and -1 in all the others;
//  - no card lies in two places;
//  - a round is under way when a hand or the stock holds a card. Then every
//    one of the 52 cards is somewhere, KoIgra is 2 (the game saves only with
//    the player to move), the player's hand is not empty and holds as many
//    cards as the computer's or one more, KarataUDecku is a multiple of 8 no
//    greater than 40 and RoundNumber is 1..100. Otherwise KoIgra is 0..2;
//  - RoundNumber is 0..100, LastTaker 0..2, both kvip counts 0..52;
//  - both round points and every RoundScores entry lie in 0..1000 (a round
//    is worth a few hundred at most), and rounds after RoundNumber hold 0;
//  - each total equals that side's RoundScores of rounds 1..RoundNumber - 1
//    plus its round points. This holds at every moment the game saves, also
//    after the match ended, because the last round stored equals its round
//    points;
//  - TargetPoints is 0..2,000,000,000.
//
// ChosenTarget is free: the high-score update files an odd target nowhere.
std::optional<std::string> CheckRecord(const SavedGameRecord& r) {
  using std::to_string;
  const auto cardOrEmpty = [](CardNumber c) { return c == kNoCard || IsCard(c); };

  const struct {
    const char* name;
    const Hand& hand;
  } hands[] = {{"ComputerHand", r.ComputerHand}, {"PlayerHand", r.PlayerHand}};
  for (const auto& h : hands) {
    for (int i = 0; i < kHandSize; ++i) {
      if (!cardOrEmpty(h.hand[i])) {
        return std::string(h.name) + "[" + to_string(i) + "] holds " + to_string(h.hand[i]) +
               ", which is no card";
      }
    }
  }

  const struct {
    const char* name;
    const Pile& pile;
    const char* countName;
    std::int32_t count;
  } piles[] = {
      {"ComputerTaken", r.ComputerTaken, "ComputerTakenSum", r.ComputerTakenSum},
      {"PlayerTaken", r.PlayerTaken, "PlayerTakenSum", r.PlayerTakenSum},
      {"TableCards", r.TableCards, "KarataNaStolu", r.KarataNaStolu},
      {"Deck", r.Deck, "KarataUDecku", r.KarataUDecku},
  };
  for (const auto& p : piles) {
    if (p.count < 0 || p.count > kDeckSize) {
      return std::string(p.countName) + " is " + to_string(p.count) + ", outside 0..52";
    }
    for (int i = 0; i < kDeckSize; ++i) {
      const CardNumber c = p.pile[i];
      if (!cardOrEmpty(c)) {
        return std::string(p.name) + "[" + to_string(i) + "] holds " + to_string(c) +
               ", which is no card";
      }
      if (i < p.count && c == kNoCard) {
        return std::string(p.name) + "[" + to_string(i) + "] is empty below " + p.countName + " " +
               to_string(p.count);
      }
      if (i >= p.count && c != kNoCard) {
        return std::string(p.name) + "[" + to_string(i) + "] holds a card beyond " + p.countName +
               " " + to_string(p.count);
      }
    }
  }

  std::array<bool, kDeckSize> seen{};
  int cardsSeen = 0;
  const auto place = [&](CardNumber c) {
    if (c == kNoCard) return true;
    if (seen[static_cast<std::size_t>(c)]) return false;
    seen[static_cast<std::size_t>(c)] = true;
    ++cardsSeen;
    return true;
  };
  int computerCards = 0;
  int playerCards = 0;
  for (int i = 0; i < kHandSize; ++i) {
    if (r.ComputerHand[i] != kNoCard) ++computerCards;
    if (r.PlayerHand[i] != kNoCard) ++playerCards;
    if (!place(r.ComputerHand[i]) || !place(r.PlayerHand[i])) {
      return std::string("a card lies in two places");
    }
  }
  for (const auto& p : piles) {
    for (int i = 0; i < p.count; ++i) {
      if (!place(p.pile[i])) return std::string("a card lies in two places");
    }
  }

  if (r.RoundNumber < 0 || r.RoundNumber > kMaxRounds) {
    return "RoundNumber is " + to_string(r.RoundNumber) + ", outside 0..100";
  }

  const bool roundUnderWay = computerCards + playerCards > 0 || r.KarataUDecku > 0;
  if (roundUnderWay) {
    if (cardsSeen != kDeckSize) {
      return "a round is under way with " + to_string(cardsSeen) + " of the 52 cards";
    }
    if (r.KoIgra != kPlayer) {
      return "a round is under way and KoIgra is " + to_string(r.KoIgra) + ", not the player";
    }
    if (playerCards == 0) return std::string("the player is to move with an empty hand");
    if (playerCards != computerCards && playerCards != computerCards + 1) {
      return "the player holds " + to_string(playerCards) + " cards against the computer's " +
             to_string(computerCards);
    }
    if (r.KarataUDecku % 8 != 0 || r.KarataUDecku > 40) {
      return "KarataUDecku is " + to_string(r.KarataUDecku) + " during a round";
    }
    if (r.RoundNumber < 1) return std::string("a round is under way in round 0");
  } else if (r.KoIgra < 0 || r.KoIgra > kPlayer) {
    return "KoIgra is " + to_string(r.KoIgra) + ", outside 0..2";
  }

  if (r.LastTaker < 0 || r.LastTaker > kPlayer) {
    return "LastTaker is " + to_string(r.LastTaker) + ", outside 0..2";
  }
  if (r.ComputerKvipova < 0 || r.ComputerKvipova > kDeckSize || r.PlayerKvipova < 0 ||
      r.PlayerKvipova > kDeckSize) {
    return std::string("a kvip count lies outside 0..52");
  }

  constexpr std::int32_t kMaxRoundPoints = 1000;
  const struct {
    const char* name;
    std::int32_t side;
    std::int32_t roundPoints;
    std::int32_t total;
  } sides[] = {{"computer", kComputer, r.ComputerRoundPoints, r.ComputerTotal},
               {"player", kPlayer, r.PlayerRoundPoints, r.PlayerTotal}};
  for (const auto& s : sides) {
    if (s.roundPoints < 0 || s.roundPoints > kMaxRoundPoints) {
      return std::string("the ") + s.name + "'s round points " + to_string(s.roundPoints) +
             " lie outside 0..1000";
    }
    std::int64_t sum = s.roundPoints;
    for (int round = 1; round <= kMaxRounds; ++round) {
      const std::int32_t score = r.RoundScores[static_cast<std::size_t>(RoundScoreIndex(round, s.side))];
      if (score < 0 || score > kMaxRoundPoints) {
        return std::string("the ") + s.name + "'s score of round " + to_string(round) + " is " +
               to_string(score);
      }
      if (round > r.RoundNumber && score != 0) {
        return std::string("the ") + s.name + " has a score for round " + to_string(round) +
               ", which was not played";
      }
      if (round < r.RoundNumber) sum += score;
    }
    if (sum != s.total) {
      return std::string("the ") + s.name + "'s total " + to_string(s.total) +
             " does not match its rounds (" + to_string(sum) + ")";
    }
  }

  if (r.TargetPoints < 0 || r.TargetPoints > 2000000000) {
    return "TargetPoints is " + to_string(r.TargetPoints);
  }
  return std::nullopt;
}

}  // namespace quonder
