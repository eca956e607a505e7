#include "records/saved_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/random_source.h"
#include "engine/silent_screen.h"
#include "records/codepage.h"

namespace quonder {
namespace {

// The program right after start-up: every slot empty, every number 0.
GameState StartUpState() {
  GameState s;
  InitGameState(s);
  s.playerName = "Player";
  return s;
}

// Plays whole matches by the rules of the game with random cards for both
// sides, so the records it hands out are those the game itself would save.
class MatchPlayer {
 public:
  MatchPlayer(unsigned seed, std::int32_t target) : rng_(seed) {
    s.targetPoints = target;
    s.chosenTarget = target;
    StartRound();
  }

  GameState s = StartUpState();
  bool matchOver = false;

  void PlayerMove() {
    Play(kPlayer, AnySlot(s.playerHand));
    Resolve();
  }

 private:
  std::mt19937 rng_;

  int AnySlot(const Hand& hand) {
    std::vector<int> slots;
    for (int i = 0; i < kHandSize; ++i) {
      if (hand[i] != kNoCard) slots.push_back(i);
    }
    return slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(rng_)];
  }

  bool AnyCardInHands() const {
    for (int i = 0; i < kHandSize; ++i) {
      if (s.computerHand[i] != kNoCard || s.playerHand[i] != kNoCard) return true;
    }
    return false;
  }

  void StartRound() {
    s.tableCards.fill(kNoCard);
    s.computerTaken.fill(kNoCard);
    s.playerTaken.fill(kNoCard);
    std::vector<CardNumber> deck(kDeckSize);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng_);
    std::copy(deck.begin(), deck.end(), s.stock.begin());
    for (int i = 0; i < kHandSize; ++i) {
      s.computerHand[i] = s.stock[i];
      s.playerHand[i] = s.stock[i + 4];
      s.tableCards[i] = s.stock[48 + i];
    }
    s.tableCount = 4;
    for (int j = 0; j < 40; ++j) s.stock[j] = s.stock[j + 8];
    std::fill(s.stock.begin() + 40, s.stock.end(), kNoCard);
    s.stockCount = 40;
    s.gameInProgress = true;
    s.lastTaker = 0;
    s.computerTakenCount = s.playerTakenCount = 0;
    s.computerRoundPoints = s.playerRoundPoints = 0;
    s.computerKvips = s.playerKvips = 0;
    ++s.roundNumber;
    s.turn = (s.roundNumber % 2 == 1) ? kPlayer : kComputer;
    if (s.turn == kComputer) ComputerMove();
  }

  void Deal() {
    for (int i = 0; i < kHandSize; ++i) {
      s.computerHand[i] = s.stock[i];
      s.playerHand[i] = s.stock[i + 4];
    }
    for (int j = 0; j < kDeckSize; ++j) s.stock[j] = j + 8 < kDeckSize ? s.stock[j + 8] : kNoCard;
    s.stockCount -= 8;
    if (s.turn == kComputer) ComputerMove();
  }

  void ComputerMove() {
    Play(kComputer, AnySlot(s.computerHand));
    Resolve();
  }

  void Recount(std::int32_t side) {
    const bool computer = side == kComputer;
    const Pile& taken = computer ? s.computerTaken : s.playerTaken;
    const int count = computer ? s.computerTakenCount : s.playerTakenCount;
    int points = 10 * (computer ? s.computerKvips : s.playerKvips);
    for (int i = 0; i < count; ++i) points += CardPoints(taken[i]);
    (computer ? s.computerRoundPoints : s.playerRoundPoints) = points;
    int total = points;
    for (int r = 1; r < s.roundNumber; ++r) total += s.roundScores[RoundScoreIndex(r, side)];
    (computer ? s.computerTotal : s.playerTotal) = total;
  }

  void TakeTable(std::int32_t side) {
    Pile& taken = side == kComputer ? s.computerTaken : s.playerTaken;
    std::int32_t& count = side == kComputer ? s.computerTakenCount : s.playerTakenCount;
    for (int i = 0; i < s.tableCount; ++i) {
      taken[count++] = s.tableCards[i];
      s.tableCards[i] = kNoCard;
    }
    s.tableCount = 0;
  }

  void Play(std::int32_t side, int slot) {
    Hand& hand = side == kComputer ? s.computerHand : s.playerHand;
    const CardNumber card = hand[slot];
    hand[slot] = kNoCard;
    s.tableCards[s.tableCount++] = card;
    if (s.tableCount < 2) return;
    const CardNumber below = s.tableCards[s.tableCount - 2];
    if (!SameRank(card, below) && !IsJack(card)) return;
    if (s.tableCount == 2) {
      (side == kComputer ? s.computerKvips : s.playerKvips) += IsJack(below) && IsJack(card) ? 2 : 1;
    }
    TakeTable(side);
    s.lastTaker = side;
    Recount(side);
  }

  void Resolve() {
    const bool cardsLeft = AnyCardInHands();
    s.turn = s.turn == kComputer ? kPlayer : kComputer;
    if (s.turn == kComputer && cardsLeft) ComputerMove();
    if (cardsLeft) return;
    if (s.stockCount > 0) {
      Deal();
      return;
    }
    EndRound();
  }

  void EndRound() {
    if (s.lastTaker != 0 && s.tableCount > 0) {
      TakeTable(s.lastTaker);
      Recount(s.lastTaker);
    }
    if (s.computerTakenCount > s.playerTakenCount) s.computerRoundPoints += 3;
    if (s.playerTakenCount > s.computerTakenCount) s.playerRoundPoints += 3;
    for (const std::int32_t side : {kComputer, kPlayer}) {
      s.roundScores[RoundScoreIndex(s.roundNumber, side)] =
          side == kComputer ? s.computerRoundPoints : s.playerRoundPoints;
      int total = 0;
      for (int r = 1; r <= s.roundNumber; ++r) total += s.roundScores[RoundScoreIndex(r, side)];
      (side == kComputer ? s.computerTotal : s.playerTotal) = total;
    }
    s.gameInProgress = false;
    if (s.computerTotal < s.targetPoints && s.playerTotal < s.targetPoints) {
      StartRound();
    } else if (s.computerTotal != s.playerTotal) {
      matchOver = true;
    } else {
      s.targetPoints += 100;
      StartRound();
    }
  }
};

// Calls `save` at every moment the game lets the player save: each time the
// player is to move, and once the match is over.
void PlayMatch(unsigned seed, std::int32_t target, const std::function<void(const GameState&)>& save) {
  MatchPlayer match(seed, target);
  while (!match.matchOver) {
    save(match.s);
    match.PlayerMove();
  }
  save(match.s);
}

GameState MidRoundState() {
  GameState found;
  // The first time the player moves with captures on both sides in round 2.
  bool done = false;
  PlayMatch(7, 201, [&](const GameState& s) {
    if (!done && s.roundNumber == 2 && s.computerTakenCount > 0 && s.playerTakenCount > 0 &&
        s.tableCount > 0 && s.stockCount > 0) {
      found = s;
      done = true;
    }
  });
  EXPECT_TRUE(done);
  return found;
}

GameState MatchOverState() {
  GameState last;
  PlayMatch(11, 101, [&](const GameState& s) { last = s; });
  return last;
}

void ExpectStoredFieldsEqual(const GameState& a, const GameState& b) {
  EXPECT_EQ(a.computerHand, b.computerHand);
  EXPECT_EQ(a.playerHand, b.playerHand);
  EXPECT_EQ(a.computerTaken, b.computerTaken);
  EXPECT_EQ(a.playerTaken, b.playerTaken);
  EXPECT_EQ(a.tableCards, b.tableCards);
  EXPECT_EQ(a.stock, b.stock);
  EXPECT_EQ(a.tableCount, b.tableCount);
  EXPECT_EQ(a.stockCount, b.stockCount);
  EXPECT_EQ(a.turn, b.turn);
  EXPECT_EQ(a.computerTakenCount, b.computerTakenCount);
  EXPECT_EQ(a.playerTakenCount, b.playerTakenCount);
  EXPECT_EQ(a.computerRoundPoints, b.computerRoundPoints);
  EXPECT_EQ(a.playerRoundPoints, b.playerRoundPoints);
  EXPECT_EQ(a.computerTotal, b.computerTotal);
  EXPECT_EQ(a.playerTotal, b.playerTotal);
  EXPECT_EQ(a.computerKvips, b.computerKvips);
  EXPECT_EQ(a.playerKvips, b.playerKvips);
  EXPECT_EQ(a.lastTaker, b.lastTaker);
  EXPECT_EQ(a.roundNumber, b.roundNumber);
  EXPECT_EQ(a.roundScores, b.roundScores);
  EXPECT_EQ(a.targetPoints, b.targetPoints);
  EXPECT_EQ(a.chosenTarget, b.chosenTarget);
}

GameState Reloaded(const GameState& saved, GameState into) {
  const SavedGameBytes bytes = EncodeSavedGame(RecordFromState(saved));
  const std::optional<SavedGameRecord> record = DecodeSavedGame(bytes.data(), bytes.size());
  EXPECT_TRUE(record.has_value());
  if (record) ApplyRecord(*record, into);
  return into;
}

TEST(SavedGame, SaveAndLoadRestoreEveryStoredField) {
  GameState saved;
  for (int i = 0; i < kHandSize; ++i) {
    saved.computerHand[i] = 10 + i;
    saved.playerHand[i] = i == 2 ? kNoCard : 20 + i;
  }
  for (int i = 0; i < kDeckSize; ++i) {
    saved.computerTaken[i] = i;
    saved.playerTaken[i] = 51 - i;
    saved.tableCards[i] = (i * 7) % 52;
    saved.stock[i] = i % 3 == 0 ? kNoCard : i;
  }
  saved.tableCount = 5;
  saved.stockCount = 24;
  saved.turn = 2;
  saved.computerTakenCount = 9;
  saved.playerTakenCount = 11;
  saved.computerRoundPoints = 17;
  saved.playerRoundPoints = 23;
  saved.computerTotal = 2147483647;
  saved.playerTotal = -2147483647 - 1;
  saved.computerKvips = 3;
  saved.playerKvips = 4;
  saved.playerName = "Jovana Š";
  saved.lastTaker = 1;
  saved.roundNumber = 42;
  for (int i = 0; i < 2 * kMaxRounds; ++i) saved.roundScores[i] = 1000 + 37 * i - (i % 2) * 2000;
  saved.targetPoints = 301;  // raised twice after drawn ends
  saved.chosenTarget = 101;

  // Fields the file does not keep must come through a load untouched.
  GameState before = StartUpState();
  before.cardWidth = 71;
  before.cardHeight = 96;
  before.cardsReady = true;
  before.cardBack = 60;
  before.languageName = "Srpski";
  before.stringBase = 200;
  before.boardX.fill(5);
  before.boardY.fill(6);
  before.animSteps = 24;
  before.animDelay = 1234;
  before.discardScores = {1, 2, 3, 4};
  before.soundOn = false;
  before.cheaterMode = true;
  before.gameInProgress = false;

  const GameState loaded = Reloaded(saved, before);
  ExpectStoredFieldsEqual(loaded, saved);
  EXPECT_EQ(loaded.playerName, "Jovana Š");
  EXPECT_TRUE(loaded.gameInProgress);
  EXPECT_EQ(loaded.cardWidth, 71);
  EXPECT_EQ(loaded.cardHeight, 96);
  EXPECT_TRUE(loaded.cardsReady);
  EXPECT_EQ(loaded.cardBack, 60);
  EXPECT_EQ(loaded.languageName, "Srpski");
  EXPECT_EQ(loaded.stringBase, 200);
  EXPECT_EQ(loaded.boardX, before.boardX);
  EXPECT_EQ(loaded.boardY, before.boardY);
  EXPECT_EQ(loaded.animDelay, 1234);
  EXPECT_EQ(loaded.discardScores, before.discardScores);
  EXPECT_FALSE(loaded.soundOn);
  EXPECT_TRUE(loaded.cheaterMode);
}

TEST(SavedGame, NamesComeBackCutToTwentyAndWithoutTrailingBlanks) {
  const struct {
    std::string saved;
    std::string loaded;
  } cases[] = {
      {"Maximiliana Drugačija", "Maximiliana Drugačij"},  // 21 letters
      {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
      {"Ana  ", "Ana"},
      {"Čedomir ćuti đak šije žito", "Čedomir ćuti đak šij"},
      {"", ""},
  };
  for (const auto& c : cases) {
    GameState saved = StartUpState();
    saved.playerName = c.saved;
    EXPECT_EQ(Reloaded(saved, StartUpState()).playerName, c.loaded) << c.saved;
  }
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(SavedGame, FieldsLieAtTheirByteOffsets) {
  std::vector<std::uint8_t> bytes(kSavedGameSize, 0);
  PutInt(bytes, 0, 0xFFFFFFFF);  // ComputerHand[0]
  PutInt(bytes, 12, 51);         // ComputerHand[3]
  PutInt(bytes, 16, 7);          // PlayerHand[0]
  PutInt(bytes, 32, 1);          // ComputerTaken[0]
  PutInt(bytes, 236, 2);         // ComputerTaken[51]
  PutInt(bytes, 240, 3);         // PlayerTaken[0]
  PutInt(bytes, 448, 4);         // TableCards[0]
  PutInt(bytes, 652, 5);         // TableCards[51]
  PutInt(bytes, 656, 6);         // Deck[0]
  PutInt(bytes, 860, 8);         // Deck[51]
  for (std::uint32_t k = 0; k < 11; ++k) PutInt(bytes, 864 + 4 * k, 1000 + k);
  const std::string name = "\x8Ai\x9E" "a";
  std::fill(bytes.begin() + 908, bytes.begin() + 928, ' ');
  std::copy(name.begin(), name.end(), bytes.begin() + 908);
  PutInt(bytes, 928, 2);
  PutInt(bytes, 932, 0x01020304);
  PutInt(bytes, 936, 11);   // computer, round 1
  PutInt(bytes, 1332, 12);  // computer, round 100
  PutInt(bytes, 1336, 13);  // player, round 1
  PutInt(bytes, 1732, 14);  // player, round 100
  PutInt(bytes, 1736, 0x7FFFFFFF);
  PutInt(bytes, 1740, 0x80000000);

  const std::optional<SavedGameRecord> r = DecodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->computerHand[0], -1);
  EXPECT_EQ(r->computerHand[3], 51);
  EXPECT_EQ(r->playerHand[0], 7);
  EXPECT_EQ(r->computerTaken[0], 1);
  EXPECT_EQ(r->computerTaken[51], 2);
  EXPECT_EQ(r->playerTaken[0], 3);
  EXPECT_EQ(r->tableCards[0], 4);
  EXPECT_EQ(r->tableCards[51], 5);
  EXPECT_EQ(r->stock[0], 6);
  EXPECT_EQ(r->stock[51], 8);
  const std::int32_t counters[] = {r->tableCount,       r->stockCount,      r->turn,
                                   r->computerTakenCount,    r->playerTakenCount,    r->computerRoundPoints,
                                   r->playerRoundPoints,   r->computerTotal,     r->playerTotal,
                                   r->computerKvips,     r->playerKvips};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(counters[k], 1000 + k) << "counter " << k;
  EXPECT_EQ(DecodeNameField(r->playerName), "Šiža");
  EXPECT_EQ(r->lastTaker, 2);
  EXPECT_EQ(r->roundNumber, 0x01020304);
  EXPECT_EQ(r->roundScores[RoundScoreIndex(1, kComputer)], 11);
  EXPECT_EQ(r->roundScores[RoundScoreIndex(100, kComputer)], 12);
  EXPECT_EQ(r->roundScores[RoundScoreIndex(1, kPlayer)], 13);
  EXPECT_EQ(r->roundScores[RoundScoreIndex(100, kPlayer)], 14);
  EXPECT_EQ(r->targetPoints, 2147483647);
  EXPECT_EQ(r->chosenTarget, -2147483647 - 1);

  const SavedGameBytes again = EncodeSavedGame(*r);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
}

TEST(SavedGame, OnlyTheFirst1744BytesAreRead) {
  std::vector<std::uint8_t> bytes(kSavedGameSize + 100, 0xAB);
  PutInt(bytes, 1740, 501);
  const std::optional<SavedGameRecord> r = DecodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->chosenTarget, 501);
  EXPECT_FALSE(DecodeSavedGame(bytes.data(), kSavedGameSize - 1).has_value());
  EXPECT_FALSE(DecodeSavedGame(nullptr, 0).has_value());
}

TEST(SavedGameCheck, EveryMomentTheGameCanSaveIsPlayable) {
  int moments = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    for (const std::int32_t target : {101, 201, 501}) {
      PlayMatch(seed, target, [&](const GameState& s) {
        ++moments;
        const SavedGameRecord record = RecordFromState(s);
        const std::optional<std::string> reason = CheckRecord(record);
        ASSERT_FALSE(reason.has_value())
            << *reason << " (seed " << seed << ", round " << s.roundNumber << ")";
        const SavedGameBytes bytes = EncodeSavedGame(record);
        EXPECT_EQ(EncodeSavedGame(*DecodeSavedGame(bytes.data(), bytes.size())), bytes);
      });
    }
  }
  EXPECT_GT(moments, 1000);
}

// Counts the "BUG!!!" messages; draws, waits and plays nothing.
class BugCountingScreen : public SilentScreen {
 public:
  void ShowBugMessage() override { ++bugs; }
  int bugs = 0;
};

// Plays a loaded record on by the game's own rules, the player's cards
// chosen at random, until the match is over or for 400 moves, and saves it
// at every moment the player could. The first thing that goes wrong, or
// nullopt: the player is to move in a round that has not ended and cannot
// play (his hand is empty or the table has no room), he would play while it
// is the computer's turn, so that his card counts as the computer's, the
// game shows "BUG!!!", or a save is a file the game refuses to load.
std::optional<std::string> TroubleAhead(const SavedGameRecord& record, unsigned seed) {
  GameState s = StartUpState();
  s.cardBack = kFirstBackDesign;
  ApplyRecord(record, s);
  BugCountingScreen screen;
  SeededRandom random(seed);
  Game game(s, screen, random);
  std::mt19937 rng(seed);
  const auto heldSlots = [&] {
    std::vector<int> slots;
    for (int i = 0; i < kHandSize; ++i) {
      if (IsCard(s.playerHand[i])) slots.push_back(i + 1);
    }
    return slots;
  };
  const auto savedAgain = [&]() -> std::optional<std::string> {
    const SavedGameBytes bytes = EncodeSavedGame(RecordFromState(s));
    const std::optional<std::string> why = CheckRecord(*DecodeSavedGame(bytes.data(), bytes.size()));
    if (why) return "a save after round " + std::to_string(s.roundNumber) + " is refused: " + *why;
    return std::nullopt;
  };
  bool anyCard = !heldSlots().empty();
  for (const CardNumber c : s.computerHand) anyCard = anyCard || IsCard(c);
  if (!anyCard && s.stockCount <= 0) return savedAgain();  // a finished match
  for (int move = 0; move < 400 && s.gameInProgress; ++move) {
    if (const auto why = savedAgain()) return why;
    const std::vector<int> slots = heldSlots();
    if (slots.empty() || s.tableCount < 0 || s.tableCount >= kDeckSize) return std::string("stuck");
    if (s.turn == kComputer) return std::string("the player's card counts as the computer's");
    game.PlayCard(slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(rng)]);
    if (screen.bugs > 0) return std::string("BUG!!!");
  }
  return savedAgain();
}

// Every card dealt as a round starts: four to each hand, four on the table,
// forty in the stock, the player to move.
SavedGameRecord FullDeal(std::int32_t roundNumber) {
  GameState s = StartUpState();
  for (int i = 0; i < kHandSize; ++i) {
    s.computerHand[i] = i;
    s.playerHand[i] = 4 + i;
    s.tableCards[i] = 48 + i;
  }
  s.tableCount = 4;
  for (int i = 0; i < 40; ++i) s.stock[i] = 8 + i;
  s.stockCount = 40;
  s.turn = kPlayer;
  s.roundNumber = roundNumber;
  s.targetPoints = 101;
  s.chosenTarget = 101;
  return RecordFromState(s);
}

// A round 1 of 101 points with these hands, table and stock, the given side
// to move.
SavedGameRecord Hands(std::vector<CardNumber> player, std::vector<CardNumber> computer,
                      std::vector<CardNumber> table, std::vector<CardNumber> stock, std::int32_t stockCount,
                      std::int32_t turn = kPlayer) {
  GameState s = StartUpState();
  std::copy(player.begin(), player.end(), s.playerHand.begin());
  std::copy(computer.begin(), computer.end(), s.computerHand.begin());
  std::copy(table.begin(), table.end(), s.tableCards.begin());
  std::copy(stock.begin(), stock.end(), s.stock.begin());
  s.tableCount = static_cast<std::int32_t>(table.size());
  s.stockCount = stockCount;
  s.turn = turn;
  s.roundNumber = 1;
  s.targetPoints = 101;
  s.chosenTarget = 101;
  s.gameInProgress = true;
  return RecordFromState(s);
}

void MovePlayerCardsToTaken(SavedGameRecord& r, int keep) {
  int held = 0;
  for (CardNumber& c : r.playerHand) {
    if (c == kNoCard) continue;
    if (++held <= keep) continue;
    r.computerTaken[r.computerTakenCount++] = c;
    c = kNoCard;
  }
}

int Count(const Hand& hand) {
  return static_cast<int>(std::count_if(hand.begin(), hand.end(), IsCard));
}

// One table of hand-made records: those still refused, because playing on
// would index outside a pile or leave the game stuck, and those loaded as
// stored, because the game's own guards keep them harmless. Each answer is
// checked against the game itself playing the record on.
TEST(SavedGameCheck, RefusedOnlyWhereItWouldFail) {
  const SavedGameRecord mid = RecordFromState(MidRoundState());
  ASSERT_EQ(mid.turn, kPlayer);
  ASSERT_EQ(Count(mid.playerHand), Count(mid.computerHand) + 1);  // round 2: the computer led
  ASSERT_GT(mid.tableCount, 0);
  ASSERT_GT(mid.computerTakenCount, 0);
  ASSERT_GT(mid.stockCount, 0);
  ASSERT_LE(mid.stockCount, 40);

  SavedGameRecord evenRoundStart = FullDeal(2);  // the computer led and played its card
  evenRoundStart.tableCards[4] = evenRoundStart.computerHand[1];
  evenRoundStart.computerHand[1] = kNoCard;
  evenRoundStart.tableCount = 5;
  evenRoundStart.roundScores[RoundScoreIndex(1, kComputer)] = 30;
  evenRoundStart.roundScores[RoundScoreIndex(1, kPlayer)] = 12;
  evenRoundStart.computerTotal = 30;
  evenRoundStart.playerTotal = 12;

  // A match decided in a round where nobody captured: the table keeps all 52.
  GameState nobodyTook = StartUpState();
  for (int i = 0; i < kDeckSize; ++i) nobodyTook.tableCards[i] = 51 - i;
  nobodyTook.tableCount = 52;
  nobodyTook.turn = kComputer;
  nobodyTook.roundNumber = 3;
  nobodyTook.computerTotal = 110;
  nobodyTook.targetPoints = 101;
  nobodyTook.chosenTarget = 101;

  // One card left in the player's hand and six deals in the stock.
  SavedGameRecord stockOf48 = FullDeal(1);
  stockOf48.computerHand.fill(kNoCard);
  stockOf48.playerHand = {4, kNoCard, kNoCard, kNoCard};
  stockOf48.tableCards.fill(kNoCard);
  stockOf48.tableCount = 0;
  for (int i = 0; i < 48; ++i) stockOf48.stock[i] = i < 4 ? i : 4 + i;
  stockOf48.stockCount = 48;

  using Change = std::function<void(SavedGameRecord&)>;
  const Change asIs = [](SavedGameRecord&) {};
  const struct {
    const char* name;
    SavedGameRecord base;
    Change change;
    const char* refusedFor;  // nullptr: loaded as stored
  } cases[] = {
      // Still refused: a count pointing outside its pile or the stock.
      {"table count of 60", mid, [](SavedGameRecord& r) { r.tableCount = 60; }, "KarataNaStolu"},
      {"negative table count", mid, [](SavedGameRecord& r) { r.tableCount = -1; }, "KarataNaStolu"},
      {"stock count of 56", mid, [](SavedGameRecord& r) { r.stockCount = 56; }, "KarataUDecku"},
      {"negative stock count", mid, [](SavedGameRecord& r) { r.stockCount = -8; }, "KarataUDecku"},
      {"taken count of 53", mid, [](SavedGameRecord& r) { r.computerTakenCount = 53; }, "ComputerTakenSum"},
      {"negative taken count", mid, [](SavedGameRecord& r) { r.playerTakenCount = -1; }, "PlayerTakenSum"},
      // Still refused: the game would get stuck with the player to move.
      {"player's hand empty", mid, [](SavedGameRecord& r) { MovePlayerCardsToTaken(r, 0); },
       "player would be left without a card"},
      {"player holds fewer cards than the computer", FullDeal(1),
       [](SavedGameRecord& r) { MovePlayerCardsToTaken(r, 3); }, "player would be left without a card"},
      // The deals of empty slots leave the computer, who leads them, with
      // nothing to play first.
      {"a stock count above what the stock holds", mid, [](SavedGameRecord& r) { r.stockCount = 48; },
       "computer would be asked to move without a card"},
      {"stock not a multiple of 8", mid,
       [](SavedGameRecord& r) {
         for (int i = 0; i < 4; ++i) {
           r.computerTaken[r.computerTakenCount++] = r.stock[--r.stockCount];
           r.stock[r.stockCount] = kNoCard;
         }
       },
       "player would be left without a card"},
      {"table full with the player to move", mid, [](SavedGameRecord& r) { r.tableCount = 52; },
       "no room"},
      // Refused: the round table has rounds 1 to 100 only.
      {"round 101", mid, [](SavedGameRecord& r) { r.roundNumber = 101; }, "outside 0..100"},
      {"round 500", mid, [](SavedGameRecord& r) { r.roundNumber = 500; }, "outside 0..100"},
      {"lowest round number", mid, [](SavedGameRecord& r) { r.roundNumber = -2147483647 - 1; },
       "outside 0..100"},
      {"idle with turn 3 in round -1", RecordFromState(StartUpState()),
       [](SavedGameRecord& r) {
         r.turn = 3;
         r.roundNumber = -1;
       },
       "outside 0..100"},
      // Refused: a card of the player's would count as the computer's.
      {"computer to move after the player's lead", FullDeal(1),
       [](SavedGameRecord& r) {
         r.tableCards[r.tableCount++] = r.playerHand[0];
         r.playerHand[0] = kNoCard;
         r.turn = kComputer;
       },
       "count as the computer's"},
      {"a full deal with the computer to move", FullDeal(1),
       [](SavedGameRecord& r) { r.turn = kComputer; }, "count as the computer's"},
      {"computer to move when the player holds one card more", mid,
       [](SavedGameRecord& r) { r.turn = kComputer; }, "count as the computer's"},
      {"the computer's hand runs out before the player's", Hands({0, 1}, {}, {22}, {}, 0),
       asIs, "computer would be asked to move without a card"},
      {"a deal that leaves the computer to lead with nothing",
       Hands({9}, {}, {}, {kNoCard, kNoCard, kNoCard, kNoCard, 5, 6, 7, 8}, 8), asIs,
       "computer would be asked to move without a card"},
      // A card missing from the stock: the computer's hand runs out one
      // card early in the last deal.
      {"card -2 in the stock", mid, [](SavedGameRecord& r) { r.stock[0] = -2; },
       "computer would be asked to move without a card"},
      // Loaded as stored.
      {"idle after start-up", RecordFromState(StartUpState()), asIs, nullptr},
      {"mid-round from a real deal", mid, asIs, nullptr},
      {"even round after the computer's lead", evenRoundStart, asIs, nullptr},
      {"match over", RecordFromState(MatchOverState()), asIs, nullptr},
      {"match over with the table left to nobody", RecordFromState(nobodyTook), asIs, nullptr},
      {"a target the high scores do not know", mid, [](SavedGameRecord& r) { r.chosenTarget = 333; },
       nullptr},
      {"a full deal in round 0", FullDeal(0), asIs, nullptr},
      {"a stock of 48 the stock can deal", stockOf48, asIs, nullptr},
      {"total that does not match its rounds", mid, [](SavedGameRecord& r) { ++r.computerTotal; }, nullptr},
      {"round score of 1500", mid,
       [](SavedGameRecord& r) { r.roundScores[RoundScoreIndex(1, kPlayer)] = 1500; }, nullptr},
      {"score in a round not played", mid,
       [](SavedGameRecord& r) { r.roundScores[RoundScoreIndex(r.roundNumber + 1, kPlayer)] = 5; },
       nullptr},
      {"negative round points", mid, [](SavedGameRecord& r) { r.playerRoundPoints = -7; }, nullptr},
      {"round points near the top", mid,
       [](SavedGameRecord& r) { r.computerRoundPoints = r.computerTotal = 2147483647; }, nullptr},
      {"kvip count of 60", mid, [](SavedGameRecord& r) { r.playerKvips = 60; }, nullptr},
      {"round 100 under way", mid, [](SavedGameRecord& r) { r.roundNumber = 100; }, nullptr},
      {"turn 7, taken as the player's", mid, [](SavedGameRecord& r) { r.turn = 7; }, nullptr},
      // The game keeps the counts it writes within 0..52: the stock stops at
      // 0 and a taken pile at 52, so the save after it loads again.
      {"stock count 3 with eight cards in the stock", Hands({9}, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 3),
       asIs, nullptr},
      {"taken count of 52 before a kvip", Hands({1, 2}, {12}, {0}, {}, 0),
       [](SavedGameRecord& r) { r.playerTakenCount = 52; }, nullptr},
      {"taken counts of 52 on both sides", mid,
       [](SavedGameRecord& r) { r.playerTakenCount = r.computerTakenCount = 52; }, nullptr},
      {"last taker 3", mid, [](SavedGameRecord& r) { r.lastTaker = 3; }, nullptr},
      {"negative target", mid, [](SavedGameRecord& r) { r.targetPoints = -1; }, nullptr},
      {"card 99 in a taken pile", mid, [](SavedGameRecord& r) { r.playerTaken[0] = 99; }, nullptr},

      {"duplicate card", mid, [](SavedGameRecord& r) { r.computerTaken[0] = r.tableCards[0]; }, nullptr},
      {"hole below a taken count", mid, [](SavedGameRecord& r) { r.computerTaken[0] = kNoCard; }, nullptr},
      {"a card missing", mid,
       [](SavedGameRecord& r) { r.computerTaken[--r.computerTakenCount] = kNoCard; }, nullptr},
  };
  unsigned seed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGameRecord r = c.base;
    c.change(r);
    const std::optional<std::string> reason = CheckRecord(r);
    if (c.refusedFor == nullptr) {
      EXPECT_FALSE(reason.has_value()) << *reason;
      // Whatever loads plays on, and every save on the way loads again.
      for (int game = 0; game < 5; ++game) {
        const std::optional<std::string> trouble = TroubleAhead(r, ++seed);
        EXPECT_FALSE(trouble.has_value()) << *trouble;
      }
      continue;
    }
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find(c.refusedFor), std::string::npos) << *reason;
    // A count or round outside its table is refused before the game ever
    // uses it; every other refusal is a game that really goes wrong.
    if (reason->find("outside") == std::string::npos) {
      EXPECT_TRUE(TroubleAhead(r, ++seed).has_value());
    }
  }
}

// Records a hand editor might make from moments of real play, a few fields
// changed at random: whatever the check lets through plays on to the end of
// the match with the player's cards chosen at random, and every save on the
// way loads again; a hand that would run dry is really refused.
TEST(SavedGameCheck, WhatLoadsPlaysOnAndSavesAgainAndWhatRunsDryIsRefused) {
  std::vector<SavedGameRecord> moments;
  int seen = 0;
  PlayMatch(3, 201, [&](const GameState& s) {
    if (++seen % 5 == 0) moments.push_back(RecordFromState(s));
  });
  moments.push_back(RecordFromState(StartUpState()));
  moments.push_back(FullDeal(1));

  std::mt19937 rng(2024);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto anyCard = [&] { return pick(0, 9) == 0 ? 99 : pick(-1, 51); };
  const std::function<void(SavedGameRecord&)> changes[] = {
      [&](SavedGameRecord& r) { r.playerHand[pick(0, 3)] = anyCard(); },
      [&](SavedGameRecord& r) { r.computerHand[pick(0, 3)] = anyCard(); },
      [&](SavedGameRecord& r) { r.stock[pick(0, 51)] = anyCard(); },
      [&](SavedGameRecord& r) { r.tableCards[pick(0, 51)] = anyCard(); },
      [&](SavedGameRecord& r) { r.turn = pick(0, 3); },
      [&](SavedGameRecord& r) { r.stockCount = pick(0, 6) * 8 + (pick(0, 3) == 0 ? pick(-3, 3) : 0); },
      [&](SavedGameRecord& r) { r.tableCount = pick(0, 3) == 0 ? pick(44, 52) : pick(0, 52); },
      [&](SavedGameRecord& r) { r.roundNumber = pick(-3, 103); },
      [&](SavedGameRecord& r) { (pick(0, 1) ? r.playerTakenCount : r.computerTakenCount) = pick(44, 52); },
      [&](SavedGameRecord& r) { (pick(0, 1) ? r.playerKvips : r.computerKvips) = pick(-5, 60); },
  };
  constexpr int kChanges = static_cast<int>(sizeof changes / sizeof changes[0]);
  int loaded = 0;
  int ranDry = 0;
  for (int i = 0; i < 3000; ++i) {
    SavedGameRecord r = moments[static_cast<std::size_t>(pick(0, static_cast<int>(moments.size()) - 1))];
    for (int k = pick(1, 3); k > 0; --k) changes[pick(0, kChanges - 1)](r);
    const std::optional<std::string> reason = CheckRecord(r);
    if (!reason) {
      ++loaded;
      const std::optional<std::string> trouble = TroubleAhead(r, static_cast<unsigned>(i));
      EXPECT_FALSE(trouble.has_value()) << "record " << i << ": " << *trouble;
    } else if (reason->find("without a card") != std::string::npos) {
      ++ranDry;
      EXPECT_TRUE(TroubleAhead(r, static_cast<unsigned>(i)).has_value()) << "record " << i << ": " << *reason;
    }
  }
  // Both answers came up often enough to mean something.
  EXPECT_GT(loaded, 300);
  EXPECT_GT(ranDry, 300);
}

}  // namespace
}  // namespace quonder

namespace quonder {
namespace {

// Every point the game names as one to take a match up from is a record the
// resuming check accepts, and what it refuses still includes the records
// that would break the game.
TEST(SavedGameCheck, EveryStepTheGameKeepsCanBeResumed) {
  int steps = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    GameState s = StartUpState();
    s.cardBack = kFirstBackDesign;
    SilentScreen screen;
    SeededRandom random(seed);
    Game game(s, screen, random);
    game.SetStepListener([&](Step) {
      ++steps;
      const std::optional<std::string> reason = CheckRecordToResume(RecordFromState(s));
      ASSERT_FALSE(reason.has_value()) << *reason << " (seed " << seed << ", round " << s.roundNumber << ")";
    });
    game.SetTarget(201);
    game.StartRound();
    std::mt19937 rng(seed);
    while (s.gameInProgress) {
      std::vector<int> held;
      for (int i = 0; i < kHandSize; ++i) {
        if (IsCard(s.playerHand[i])) held.push_back(i + 1);
      }
      ASSERT_FALSE(held.empty());
      game.PlayCard(held[rng() % held.size()]);
    }
  }
  EXPECT_GT(steps, 500);

  GameState s = StartUpState();
  s.gameInProgress = true;
  s.roundNumber = 1;
  s.turn = kComputer;
  s.playerHand = {0, kNoCard, kNoCard, kNoCard};
  s.computerHand = {2, kNoCard, kNoCard, kNoCard};
  EXPECT_FALSE(CheckRecordToResume(RecordFromState(s))) << "the computer plays, then the player";
  EXPECT_TRUE(CheckRecord(RecordFromState(s))) << "a saved game never has the computer to play";
  s.computerHand.fill(kNoCard);
  EXPECT_TRUE(CheckRecordToResume(RecordFromState(s))) << "the computer to play without a card";
  s.tableCount = 60;
  EXPECT_TRUE(CheckRecordToResume(RecordFromState(s))) << "a count outside its pile";
}

}  // namespace
}  // namespace quonder
