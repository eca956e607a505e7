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
constexpr std::size_t kTableCountAt = kDeckAt + kPileBytes;
constexpr std::size_t kStockCountAt = kTableCountAt + kIntSize;
constexpr std::size_t kTurnAt = kStockCountAt + kIntSize;
constexpr std::size_t kComputerTakenCountAt = kTurnAt + kIntSize;
constexpr std::size_t kPlayerTakenCountAt = kComputerTakenCountAt + kIntSize;
constexpr std::size_t kComputerRoundPointsAt = kPlayerTakenCountAt + kIntSize;
constexpr std::size_t kPlayerRoundPointsAt = kComputerRoundPointsAt + kIntSize;
constexpr std::size_t kComputerTotalAt = kPlayerRoundPointsAt + kIntSize;
constexpr std::size_t kPlayerTotalAt = kComputerTotalAt + kIntSize;
constexpr std::size_t kComputerKvipsAt = kPlayerTotalAt + kIntSize;
constexpr std::size_t kPlayerKvipsAt = kComputerKvipsAt + kIntSize;
constexpr std::size_t kPlayerNameAt = kPlayerKvipsAt + kIntSize;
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
static_assert(kTableCountAt == 864);
static_assert(kStockCountAt == 868);
static_assert(kTurnAt == 872);
static_assert(kComputerTakenCountAt == 876);
static_assert(kPlayerTakenCountAt == 880);
static_assert(kComputerRoundPointsAt == 884);
static_assert(kPlayerRoundPointsAt == 888);
static_assert(kComputerTotalAt == 892);
static_assert(kPlayerTotalAt == 896);
static_assert(kComputerKvipsAt == 900);
static_assert(kPlayerKvipsAt == 904);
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
  PutAll(out, kComputerHandAt, r.computerHand);
  PutAll(out, kPlayerHandAt, r.playerHand);
  PutAll(out, kComputerTakenAt, r.computerTaken);
  PutAll(out, kPlayerTakenAt, r.playerTaken);
  PutAll(out, kTableCardsAt, r.tableCards);
  PutAll(out, kDeckAt, r.stock);
  Put(out, kTableCountAt, r.tableCount);
  Put(out, kStockCountAt, r.stockCount);
  Put(out, kTurnAt, r.turn);
  Put(out, kComputerTakenCountAt, r.computerTakenCount);
  Put(out, kPlayerTakenCountAt, r.playerTakenCount);
  Put(out, kComputerRoundPointsAt, r.computerRoundPoints);
  Put(out, kPlayerRoundPointsAt, r.playerRoundPoints);
  Put(out, kComputerTotalAt, r.computerTotal);
  Put(out, kPlayerTotalAt, r.playerTotal);
  Put(out, kComputerKvipsAt, r.computerKvips);
  Put(out, kPlayerKvipsAt, r.playerKvips);
  for (std::size_t i = 0; i < kNameFieldSize; ++i) out[kPlayerNameAt + i] = r.playerName[i];
  Put(out, kLastTakerAt, r.lastTaker);
  Put(out, kRoundNumberAt, r.roundNumber);
  PutAll(out, kComputerScoresAt, r.roundScores, 0, kMaxRounds);
  PutAll(out, kPlayerScoresAt, r.roundScores, kMaxRounds, kMaxRounds);
  Put(out, kTargetPointsAt, r.targetPoints);
  Put(out, kChosenTargetAt, r.chosenTarget);
  return out;
}

std::optional<SavedGameRecord> DecodeSavedGame(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kSavedGameSize) return std::nullopt;
  SavedGameRecord r;
  GetAll(data, kComputerHandAt, r.computerHand);
  GetAll(data, kPlayerHandAt, r.playerHand);
  GetAll(data, kComputerTakenAt, r.computerTaken);
  GetAll(data, kPlayerTakenAt, r.playerTaken);
  GetAll(data, kTableCardsAt, r.tableCards);
  GetAll(data, kDeckAt, r.stock);
  r.tableCount = Get(data, kTableCountAt);
  r.stockCount = Get(data, kStockCountAt);
  r.turn = Get(data, kTurnAt);
  r.computerTakenCount = Get(data, kComputerTakenCountAt);
  r.playerTakenCount = Get(data, kPlayerTakenCountAt);
  r.computerRoundPoints = Get(data, kComputerRoundPointsAt);
  r.playerRoundPoints = Get(data, kPlayerRoundPointsAt);
  r.computerTotal = Get(data, kComputerTotalAt);
  r.playerTotal = Get(data, kPlayerTotalAt);
  r.computerKvips = Get(data, kComputerKvipsAt);
  r.playerKvips = Get(data, kPlayerKvipsAt);
  for (std::size_t i = 0; i < kNameFieldSize; ++i) r.playerName[i] = data[kPlayerNameAt + i];
  r.lastTaker = Get(data, kLastTakerAt);
  r.roundNumber = Get(data, kRoundNumberAt);
  GetAll(data, kComputerScoresAt, r.roundScores, 0, kMaxRounds);
  GetAll(data, kPlayerScoresAt, r.roundScores, kMaxRounds, kMaxRounds);
  r.targetPoints = Get(data, kTargetPointsAt);
  r.chosenTarget = Get(data, kChosenTargetAt);
  return r;
}

SavedGameRecord RecordFromState(const GameState& s) {
  SavedGameRecord r;
  r.computerHand = s.computerHand;
  r.playerHand = s.playerHand;
  r.computerTaken = s.computerTaken;
  r.playerTaken = s.playerTaken;
  r.tableCards = s.tableCards;
  r.stock = s.stock;
  r.tableCount = s.tableCount;
  r.stockCount = s.stockCount;
  r.turn = s.turn;
  r.computerTakenCount = s.computerTakenCount;
  r.playerTakenCount = s.playerTakenCount;
  r.computerRoundPoints = s.computerRoundPoints;
  r.playerRoundPoints = s.playerRoundPoints;
  r.computerTotal = s.computerTotal;
  r.playerTotal = s.playerTotal;
  r.computerKvips = s.computerKvips;
  r.playerKvips = s.playerKvips;
  r.playerName = EncodeNameField(s.playerName);
  r.lastTaker = s.lastTaker;
  r.roundNumber = s.roundNumber;
  r.roundScores = s.roundScores;
  r.targetPoints = s.targetPoints;
  r.chosenTarget = s.chosenTarget;
  return r;
}

void ApplyRecord(const SavedGameRecord& r, GameState& s) {
  s.computerHand = r.computerHand;
  s.playerHand = r.playerHand;
  s.computerTaken = r.computerTaken;
  s.playerTaken = r.playerTaken;
  s.tableCards = r.tableCards;
  s.stock = r.stock;
  s.tableCount = r.tableCount;
  s.stockCount = r.stockCount;
  s.turn = r.turn;
  s.computerTakenCount = r.computerTakenCount;
  s.playerTakenCount = r.playerTakenCount;
  s.computerRoundPoints = r.computerRoundPoints;
  s.playerRoundPoints = r.playerRoundPoints;
  s.computerTotal = r.computerTotal;
  s.playerTotal = r.playerTotal;
  s.computerKvips = r.computerKvips;
  s.playerKvips = r.playerKvips;
  s.playerName = DecodeNameField(r.playerName);
  s.lastTaker = r.lastTaker;
  s.roundNumber = r.roundNumber;
  s.roundScores = r.roundScores;
  s.targetPoints = r.targetPoints;
  s.chosenTarget = r.chosenTarget;
  s.gameInProgress = true;
}

namespace {

// The rest of the round a loaded record starts, counted in cards, step for
// step as the game plays it (PlayCard, ResolveTable, ComputerMove, Deal):
// how many cards each hand holds, whose turn it is, what the stock will
// still deal, and how full the table gets when nobody captures. Which card
// the player picks and whether it captures never changes these counts,
// except that a capture empties the table, so the table is counted as if
// nobody ever captured. When the round ends the next one is shuffled and
// dealt afresh, so nothing of the record can stall it any more.
class RoundAhead {
 public:
  explicit RoundAhead(const SavedGameRecord& r)
      : turn_(r.turn), stock_(r.stockCount), deck_(r.stock), table_(r.tableCount) {
    for (int i = 0; i < kHandSize; ++i) {
      if (IsCard(r.playerHand[i])) ++player_;
      if (IsCard(r.computerHand[i])) ++computer_;
    }
  }

  // Why the round would go wrong from here, or nullopt. With resume, the
  // game first plays on as after a break in a move: the computer's card
  // when it is to play, or the next deal.
  std::optional<std::string> Trouble(bool resume) {
    using std::to_string;
    // Nothing left to play: the game saves a finished match like this, and
    // only New game or Load leads on from it.
    if (player_ == 0 && computer_ == 0 && stock_ <= 0) return std::nullopt;
    const std::int32_t firstTurn = turn_;
    if (resume) {
      if (player_ == 0 && computer_ == 0) {
        Deal();
      } else if (turn_ == kComputer) {
        ComputerMove();
      }
    }
    while (!over_ && !trouble_) {
      // A full table first: it may have stopped the computer's card too.
      if (table_ >= kDeckSize) {
        return std::string("the table would have no room for the next card");
      }
      if (player_ == 0) {
        return "with KoIgra " + to_string(firstTurn) +
               " the player would be left without a card while the computer holds " +
               to_string(computer_) + " and the stock " + to_string(stock_);
      }
      // Whoever's turn it is gets the capture: the player's card would
      // count as the computer's.
      if (turn_ == kComputer) {
        return std::string("the player's card would count as the computer's");
      }
      --player_;
      ++table_;
      Resolve();
    }
    return trouble_;
  }

 private:
  void Resolve() {
    const bool cardsLeft = player_ > 0 || computer_ > 0;
    turn_ = turn_ == kComputer ? kPlayer : kComputer;
    if (turn_ == kComputer && cardsLeft) ComputerMove();
    if (cardsLeft || trouble_) return;
    if (stock_ > 0) {
      Deal();
      return;
    }
    over_ = true;
  }

  void ComputerMove() {
    // With no card the game would show "BUG!!!" and leave the turn with the
    // computer, so the player's next card would count as the computer's.
    if (computer_ == 0) {
      trouble_ = "the computer would be asked to move without a card";
      return;
    }
    // With no room for its card the move ends the same way; the full table
    // stops the player next.
    if (table_ >= kDeckSize) return;
    --computer_;
    ++table_;
    Resolve();
  }

  void Deal() {
    computer_ = 0;
    player_ = 0;
    for (int i = 0; i < kHandSize; ++i) {
      if (IsCard(deck_[static_cast<std::size_t>(i)])) ++computer_;
      if (IsCard(deck_[static_cast<std::size_t>(i + 4)])) ++player_;
    }
    for (int j = 0; j < kDeckSize; ++j) {
      deck_[static_cast<std::size_t>(j)] = j + 8 < kDeckSize ? deck_[static_cast<std::size_t>(j + 8)] : kNoCard;
    }
    stock_ = stock_ > 8 ? stock_ - 8 : 0;
    if (turn_ == kComputer) ComputerMove();
  }

  int player_ = 0;
  int computer_ = 0;
  std::int32_t turn_;
  std::int32_t stock_;
  Pile deck_;
  int table_;
  bool over_ = false;
  std::optional<std::string> trouble_;
};

// A count or round number that points outside its pile or the round table.
std::optional<std::string> CountTrouble(const SavedGameRecord& r) {
  using std::to_string;
  const struct {
    const char* name;
    std::int32_t count;
  } counts[] = {{"KarataNaStolu", r.tableCount},
                {"KarataUDecku", r.stockCount},
                {"ComputerTakenSum", r.computerTakenCount},
                {"PlayerTakenSum", r.playerTakenCount}};
  for (const auto& c : counts) {
    if (c.count < 0 || c.count > kDeckSize) {
      return std::string(c.name) + " is " + to_string(c.count) + ", outside 0..52";
    }
  }
  if (r.roundNumber < 0 || r.roundNumber > kMaxRounds) {
    return "the round number " + to_string(r.roundNumber) + " is outside 0..100";
  }
  return std::nullopt;
}

}  // namespace

// A saved game is loaded as stored, whatever it holds, unless playing on
// from it would break the game. The game never trusts a loaded number
// further than that: it treats anything but 0..51 in a hand or pile as no
// card, draws nothing for it, clamps the counts it reads piles by, keeps
// the counts it writes within 0..52, adds scores in 64 bits and saturates
// them, ends the match after round 100, and files in the high-score table
// only a match it could have played. Left to refuse are:
//
//  - a count outside 0..52 (tableCount, stockCount, computerTakenCount,
//    playerTakenCount): it points outside its pile or the stock;
//  - a round number outside 0..100: it points outside the round table, and
//    a match whose rounds are never stored never reaches its target;
//  - a round that would get stuck with the player to move: he holds no card
//    while the computer still does or the stock still has cards to deal, or
//    the table has no room left for his card. Input is all that drives the
//    game, so nothing would ever move again. This is what a player's hand
//    that runs out before the computer's, or a stock count the stock cannot
//    deal comes to;
//  - a round in which a card of the player's would count as the
//    computer's: the computer is to move when the record is loaded, or
//    would be asked to move with no card in its hand.
std::optional<std::string> CheckRecord(const SavedGameRecord& r) {
  if (std::optional<std::string> trouble = CountTrouble(r)) return trouble;
  return RoundAhead(r).Trouble(false);
}

std::optional<std::string> CheckRecordToResume(const SavedGameRecord& r) {
  if (std::optional<std::string> trouble = CountTrouble(r)) return trouble;
  return RoundAhead(r).Trouble(true);
}

}  // namespace quonder
