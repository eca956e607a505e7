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
  s.PlayerName = "Player";
  return s;
}

// Plays whole matches by the rules of the game with random cards for both
// sides, so the records it hands out are those the game itself would save.
class MatchPlayer {
 public:
  MatchPlayer(unsigned seed, std::int32_t target) : rng_(seed) {
    s.TargetPoints = target;
    s.ChosenTarget = target;
    StartRound();
  }

  GameState s = StartUpState();
  bool matchOver = false;

  void PlayerMove() {
    Play(kPlayer, AnySlot(s.PlayerHand));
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
      if (s.ComputerHand[i] != kNoCard || s.PlayerHand[i] != kNoCard) return true;
    }
    return false;
  }

  void StartRound() {
    s.TableCards.fill(kNoCard);
    s.ComputerTaken.fill(kNoCard);
    s.PlayerTaken.fill(kNoCard);
    std::vector<CardNumber> deck(kDeckSize);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng_);
    std::copy(deck.begin(), deck.end(), s.Deck.begin());
    for (int i = 0; i < kHandSize; ++i) {
      s.ComputerHand[i] = s.Deck[i];
      s.PlayerHand[i] = s.Deck[i + 4];
      s.TableCards[i] = s.Deck[48 + i];
    }
    s.KarataNaStolu = 4;
    for (int j = 0; j < 40; ++j) s.Deck[j] = s.Deck[j + 8];
    std::fill(s.Deck.begin() + 40, s.Deck.end(), kNoCard);
    s.KarataUDecku = 40;
    s.GameInProgress = true;
    s.LastTaker = 0;
    s.ComputerTakenSum = s.PlayerTakenSum = 0;
    s.ComputerRoundPoints = s.PlayerRoundPoints = 0;
    s.ComputerKvipova = s.PlayerKvipova = 0;
    ++s.RoundNumber;
    s.KoIgra = (s.RoundNumber % 2 == 1) ? kPlayer : kComputer;
    if (s.KoIgra == kComputer) ComputerMove();
  }

  void Deal() {
    for (int i = 0; i < kHandSize; ++i) {
      s.ComputerHand[i] = s.Deck[i];
      s.PlayerHand[i] = s.Deck[i + 4];
    }
    for (int j = 0; j < kDeckSize; ++j) s.Deck[j] = j + 8 < kDeckSize ? s.Deck[j + 8] : kNoCard;
    s.KarataUDecku -= 8;
    if (s.KoIgra == kComputer) ComputerMove();
  }

  void ComputerMove() {
    Play(kComputer, AnySlot(s.ComputerHand));
    Resolve();
  }

  void Recount(std::int32_t side) {
    const bool computer = side == kComputer;
    const Pile& taken = computer ? s.ComputerTaken : s.PlayerTaken;
    const int count = computer ? s.ComputerTakenSum : s.PlayerTakenSum;
    int points = 10 * (computer ? s.ComputerKvipova : s.PlayerKvipova);
    for (int i = 0; i < count; ++i) points += CardPoints(taken[i]);
    (computer ? s.ComputerRoundPoints : s.PlayerRoundPoints) = points;
    int total = points;
    for (int r = 1; r < s.RoundNumber; ++r) total += s.RoundScores[RoundScoreIndex(r, side)];
    (computer ? s.ComputerTotal : s.PlayerTotal) = total;
  }

  void TakeTable(std::int32_t side) {
    Pile& taken = side == kComputer ? s.ComputerTaken : s.PlayerTaken;
    std::int32_t& count = side == kComputer ? s.ComputerTakenSum : s.PlayerTakenSum;
    for (int i = 0; i < s.KarataNaStolu; ++i) {
      taken[count++] = s.TableCards[i];
      s.TableCards[i] = kNoCard;
    }
    s.KarataNaStolu = 0;
  }

  void Play(std::int32_t side, int slot) {
    Hand& hand = side == kComputer ? s.ComputerHand : s.PlayerHand;
    const CardNumber card = hand[slot];
    hand[slot] = kNoCard;
    s.TableCards[s.KarataNaStolu++] = card;
    if (s.KarataNaStolu < 2) return;
    const CardNumber below = s.TableCards[s.KarataNaStolu - 2];
    if (!SameRank(card, below) && !IsJack(card)) return;
    if (s.KarataNaStolu == 2) {
      (side == kComputer ? s.ComputerKvipova : s.PlayerKvipova) += IsJack(below) && IsJack(card) ? 2 : 1;
    }
    TakeTable(side);
    s.LastTaker = side;
    Recount(side);
  }

  void Resolve() {
    const bool cardsLeft = AnyCardInHands();
    s.KoIgra = s.KoIgra == kComputer ? kPlayer : kComputer;
    if (s.KoIgra == kComputer && cardsLeft) ComputerMove();
    if (cardsLeft) return;
    if (s.KarataUDecku > 0) {
      Deal();
      return;
    }
    EndRound();
  }

  void EndRound() {
    if (s.LastTaker != 0 && s.KarataNaStolu > 0) {
      TakeTable(s.LastTaker);
      Recount(s.LastTaker);
    }
    if (s.ComputerTakenSum > s.PlayerTakenSum) s.ComputerRoundPoints += 3;
    if (s.PlayerTakenSum > s.ComputerTakenSum) s.PlayerRoundPoints += 3;
    for (const std::int32_t side : {kComputer, kPlayer}) {
      s.RoundScores[RoundScoreIndex(s.RoundNumber, side)] =
          side == kComputer ? s.ComputerRoundPoints : s.PlayerRoundPoints;
      int total = 0;
      for (int r = 1; r <= s.RoundNumber; ++r) total += s.RoundScores[RoundScoreIndex(r, side)];
      (side == kComputer ? s.ComputerTotal : s.PlayerTotal) = total;
    }
    s.GameInProgress = false;
    if (s.ComputerTotal < s.TargetPoints && s.PlayerTotal < s.TargetPoints) {
      StartRound();
    } else if (s.ComputerTotal != s.PlayerTotal) {
      matchOver = true;
    } else {
      s.TargetPoints += 100;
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
    if (!done && s.RoundNumber == 2 && s.ComputerTakenSum > 0 && s.PlayerTakenSum > 0 &&
        s.KarataNaStolu > 0 && s.KarataUDecku > 0) {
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
  EXPECT_EQ(a.ComputerHand, b.ComputerHand);
  EXPECT_EQ(a.PlayerHand, b.PlayerHand);
  EXPECT_EQ(a.ComputerTaken, b.ComputerTaken);
  EXPECT_EQ(a.PlayerTaken, b.PlayerTaken);
  EXPECT_EQ(a.TableCards, b.TableCards);
  EXPECT_EQ(a.Deck, b.Deck);
  EXPECT_EQ(a.KarataNaStolu, b.KarataNaStolu);
  EXPECT_EQ(a.KarataUDecku, b.KarataUDecku);
  EXPECT_EQ(a.KoIgra, b.KoIgra);
  EXPECT_EQ(a.ComputerTakenSum, b.ComputerTakenSum);
  EXPECT_EQ(a.PlayerTakenSum, b.PlayerTakenSum);
  EXPECT_EQ(a.ComputerRoundPoints, b.ComputerRoundPoints);
  EXPECT_EQ(a.PlayerRoundPoints, b.PlayerRoundPoints);
  EXPECT_EQ(a.ComputerTotal, b.ComputerTotal);
  EXPECT_EQ(a.PlayerTotal, b.PlayerTotal);
  EXPECT_EQ(a.ComputerKvipova, b.ComputerKvipova);
  EXPECT_EQ(a.PlayerKvipova, b.PlayerKvipova);
  EXPECT_EQ(a.LastTaker, b.LastTaker);
  EXPECT_EQ(a.RoundNumber, b.RoundNumber);
  EXPECT_EQ(a.RoundScores, b.RoundScores);
  EXPECT_EQ(a.TargetPoints, b.TargetPoints);
  EXPECT_EQ(a.ChosenTarget, b.ChosenTarget);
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
    saved.ComputerHand[i] = 10 + i;
    saved.PlayerHand[i] = i == 2 ? kNoCard : 20 + i;
  }
  for (int i = 0; i < kDeckSize; ++i) {
    saved.ComputerTaken[i] = i;
    saved.PlayerTaken[i] = 51 - i;
    saved.TableCards[i] = (i * 7) % 52;
    saved.Deck[i] = i % 3 == 0 ? kNoCard : i;
  }
  saved.KarataNaStolu = 5;
  saved.KarataUDecku = 24;
  saved.KoIgra = 2;
  saved.ComputerTakenSum = 9;
  saved.PlayerTakenSum = 11;
  saved.ComputerRoundPoints = 17;
  saved.PlayerRoundPoints = 23;
  saved.ComputerTotal = 2147483647;
  saved.PlayerTotal = -2147483647 - 1;
  saved.ComputerKvipova = 3;
  saved.PlayerKvipova = 4;
  saved.PlayerName = "Jovana Š";
  saved.LastTaker = 1;
  saved.RoundNumber = 42;
  for (int i = 0; i < 2 * kMaxRounds; ++i) saved.RoundScores[i] = 1000 + 37 * i - (i % 2) * 2000;
  saved.TargetPoints = 301;  // raised twice after drawn ends
  saved.ChosenTarget = 101;

  // Fields the file does not keep must come through a load untouched.
  GameState before = StartUpState();
  before.CardWidth = 71;
  before.CardHeight = 96;
  before.CardsReady = true;
  before.CardBack = 60;
  before.LanguageName = "Srpski";
  before.StringBase = 200;
  before.BoardX.fill(5);
  before.BoardY.fill(6);
  before.AnimSteps = 24;
  before.AnimDelay = 1234;
  before.DiscardScores = {1, 2, 3, 4};
  before.SoundOn = false;
  before.CheaterMode = true;
  before.GameInProgress = false;

  const GameState loaded = Reloaded(saved, before);
  ExpectStoredFieldsEqual(loaded, saved);
  EXPECT_EQ(loaded.PlayerName, "Jovana Š");
  EXPECT_TRUE(loaded.GameInProgress);
  EXPECT_EQ(loaded.CardWidth, 71);
  EXPECT_EQ(loaded.CardHeight, 96);
  EXPECT_TRUE(loaded.CardsReady);
  EXPECT_EQ(loaded.CardBack, 60);
  EXPECT_EQ(loaded.LanguageName, "Srpski");
  EXPECT_EQ(loaded.StringBase, 200);
  EXPECT_EQ(loaded.BoardX, before.BoardX);
  EXPECT_EQ(loaded.BoardY, before.BoardY);
  EXPECT_EQ(loaded.AnimDelay, 1234);
  EXPECT_EQ(loaded.DiscardScores, before.DiscardScores);
  EXPECT_FALSE(loaded.SoundOn);
  EXPECT_TRUE(loaded.CheaterMode);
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
    saved.PlayerName = c.saved;
    EXPECT_EQ(Reloaded(saved, StartUpState()).PlayerName, c.loaded) << c.saved;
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
  EXPECT_EQ(r->ComputerHand[0], -1);
  EXPECT_EQ(r->ComputerHand[3], 51);
  EXPECT_EQ(r->PlayerHand[0], 7);
  EXPECT_EQ(r->ComputerTaken[0], 1);
  EXPECT_EQ(r->ComputerTaken[51], 2);
  EXPECT_EQ(r->PlayerTaken[0], 3);
  EXPECT_EQ(r->TableCards[0], 4);
  EXPECT_EQ(r->TableCards[51], 5);
  EXPECT_EQ(r->Deck[0], 6);
  EXPECT_EQ(r->Deck[51], 8);
  const std::int32_t counters[] = {r->KarataNaStolu,       r->KarataUDecku,      r->KoIgra,
                                   r->ComputerTakenSum,    r->PlayerTakenSum,    r->ComputerRoundPoints,
                                   r->PlayerRoundPoints,   r->ComputerTotal,     r->PlayerTotal,
                                   r->ComputerKvipova,     r->PlayerKvipova};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(counters[k], 1000 + k) << "counter " << k;
  EXPECT_EQ(DecodeNameField(r->PlayerName), "Šiža");
  EXPECT_EQ(r->LastTaker, 2);
  EXPECT_EQ(r->RoundNumber, 0x01020304);
  EXPECT_EQ(r->RoundScores[RoundScoreIndex(1, kComputer)], 11);
  EXPECT_EQ(r->RoundScores[RoundScoreIndex(100, kComputer)], 12);
  EXPECT_EQ(r->RoundScores[RoundScoreIndex(1, kPlayer)], 13);
  EXPECT_EQ(r->RoundScores[RoundScoreIndex(100, kPlayer)], 14);
  EXPECT_EQ(r->TargetPoints, 2147483647);
  EXPECT_EQ(r->ChosenTarget, -2147483647 - 1);

  const SavedGameBytes again = EncodeSavedGame(*r);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin()));
}

TEST(SavedGame, OnlyTheFirst1744BytesAreRead) {
  std::vector<std::uint8_t> bytes(kSavedGameSize + 100, 0xAB);
  PutInt(bytes, 1740, 501);
  const std::optional<SavedGameRecord> r = DecodeSavedGame(bytes.data(), bytes.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->ChosenTarget, 501);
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
            << *reason << " (seed " << seed << ", round " << s.RoundNumber << ")";
        const SavedGameBytes bytes = EncodeSavedGame(record);
        EXPECT_EQ(EncodeSavedGame(*DecodeSavedGame(bytes.data(), bytes.size())), bytes);
      });
    }
  }
  EXPECT_GT(moments, 1000);
}

// Plays a loaded record on by the game's own rules, the player always taking
// his first card, until the match is over or for 400 moves. True when the
// game gets stuck: the player is to move in a round that has not ended and
// cannot play, because his hand is empty or the table has no room.
bool GetsStuck(const SavedGameRecord& record) {
  GameState s = StartUpState();
  s.CardBack = kFirstBackDesign;
  ApplyRecord(record, s);
  SilentScreen screen;
  SeededRandom random(5);
  Game game(s, screen, random);
  const auto firstCard = [&] {
    for (int i = 0; i < kHandSize; ++i) {
      if (IsCard(s.PlayerHand[i])) return i + 1;
    }
    return 0;
  };
  bool anyCard = firstCard() != 0;
  for (const CardNumber c : s.ComputerHand) anyCard = anyCard || IsCard(c);
  if (!anyCard && s.KarataUDecku <= 0) return false;  // a finished match
  for (int move = 0; move < 400 && s.GameInProgress; ++move) {
    const int n = firstCard();
    if (n == 0 || s.KarataNaStolu < 0 || s.KarataNaStolu >= kDeckSize) return true;
    game.PlayCard(n);
  }
  return false;
}

// Every card dealt as a round starts: four to each hand, four on the table,
// forty in the stock, the player to move.
SavedGameRecord FullDeal(std::int32_t roundNumber) {
  GameState s = StartUpState();
  for (int i = 0; i < kHandSize; ++i) {
    s.ComputerHand[i] = i;
    s.PlayerHand[i] = 4 + i;
    s.TableCards[i] = 48 + i;
  }
  s.KarataNaStolu = 4;
  for (int i = 0; i < 40; ++i) s.Deck[i] = 8 + i;
  s.KarataUDecku = 40;
  s.KoIgra = kPlayer;
  s.RoundNumber = roundNumber;
  s.TargetPoints = 101;
  s.ChosenTarget = 101;
  return RecordFromState(s);
}

void MovePlayerCardsToTaken(SavedGameRecord& r, int keep) {
  int held = 0;
  for (CardNumber& c : r.PlayerHand) {
    if (c == kNoCard) continue;
    if (++held <= keep) continue;
    r.ComputerTaken[r.ComputerTakenSum++] = c;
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
  ASSERT_EQ(mid.KoIgra, kPlayer);
  ASSERT_EQ(Count(mid.PlayerHand), Count(mid.ComputerHand) + 1);  // round 2: the computer led
  ASSERT_GT(mid.KarataNaStolu, 0);
  ASSERT_GT(mid.ComputerTakenSum, 0);
  ASSERT_GT(mid.KarataUDecku, 0);
  ASSERT_LE(mid.KarataUDecku, 40);

  SavedGameRecord evenRoundStart = FullDeal(2);  // the computer led and played its card
  evenRoundStart.TableCards[4] = evenRoundStart.ComputerHand[1];
  evenRoundStart.ComputerHand[1] = kNoCard;
  evenRoundStart.KarataNaStolu = 5;
  evenRoundStart.RoundScores[RoundScoreIndex(1, kComputer)] = 30;
  evenRoundStart.RoundScores[RoundScoreIndex(1, kPlayer)] = 12;
  evenRoundStart.ComputerTotal = 30;
  evenRoundStart.PlayerTotal = 12;

  // A match decided in a round where nobody captured: the table keeps all 52.
  GameState nobodyTook = StartUpState();
  for (int i = 0; i < kDeckSize; ++i) nobodyTook.TableCards[i] = 51 - i;
  nobodyTook.KarataNaStolu = 52;
  nobodyTook.KoIgra = kComputer;
  nobodyTook.RoundNumber = 3;
  nobodyTook.ComputerTotal = 110;
  nobodyTook.TargetPoints = 101;
  nobodyTook.ChosenTarget = 101;

  // One card left in the player's hand and six deals in the stock.
  SavedGameRecord stockOf48 = FullDeal(1);
  stockOf48.ComputerHand.fill(kNoCard);
  stockOf48.PlayerHand = {4, kNoCard, kNoCard, kNoCard};
  stockOf48.TableCards.fill(kNoCard);
  stockOf48.KarataNaStolu = 0;
  for (int i = 0; i < 48; ++i) stockOf48.Deck[i] = i < 4 ? i : 4 + i;
  stockOf48.KarataUDecku = 48;

  using Change = std::function<void(SavedGameRecord&)>;
  const Change asIs = [](SavedGameRecord&) {};
  const struct {
    const char* name;
    SavedGameRecord base;
    Change change;
    const char* refusedFor;  // nullptr: loaded as stored
  } cases[] = {
      // Still refused: a count pointing outside its pile or the stock.
      {"table count of 60", mid, [](SavedGameRecord& r) { r.KarataNaStolu = 60; }, "KarataNaStolu"},
      {"negative table count", mid, [](SavedGameRecord& r) { r.KarataNaStolu = -1; }, "KarataNaStolu"},
      {"stock count of 56", mid, [](SavedGameRecord& r) { r.KarataUDecku = 56; }, "KarataUDecku"},
      {"negative stock count", mid, [](SavedGameRecord& r) { r.KarataUDecku = -8; }, "KarataUDecku"},
      {"taken count of 53", mid, [](SavedGameRecord& r) { r.ComputerTakenSum = 53; }, "ComputerTakenSum"},
      {"negative taken count", mid, [](SavedGameRecord& r) { r.PlayerTakenSum = -1; }, "PlayerTakenSum"},
      // Still refused: the game would get stuck with the player to move.
      {"computer to move after the player's lead", FullDeal(1),
       [](SavedGameRecord& r) {
         r.TableCards[r.KarataNaStolu++] = r.PlayerHand[0];
         r.PlayerHand[0] = kNoCard;
         r.KoIgra = kComputer;
       },
       "without a card"},
      {"a full deal with the computer to move", FullDeal(1),
       [](SavedGameRecord& r) { r.KoIgra = kComputer; }, "without a card"},
      {"player's hand empty", mid, [](SavedGameRecord& r) { MovePlayerCardsToTaken(r, 0); },
       "without a card"},
      {"player holds fewer cards than the computer", FullDeal(1),
       [](SavedGameRecord& r) { MovePlayerCardsToTaken(r, 3); }, "without a card"},
      {"a stock count above what the stock holds", mid, [](SavedGameRecord& r) { r.KarataUDecku = 48; },
       "without a card"},
      {"stock not a multiple of 8", mid,
       [](SavedGameRecord& r) {
         for (int i = 0; i < 4; ++i) {
           r.ComputerTaken[r.ComputerTakenSum++] = r.Deck[--r.KarataUDecku];
           r.Deck[r.KarataUDecku] = kNoCard;
         }
       },
       "without a card"},
      {"table full with the player to move", mid, [](SavedGameRecord& r) { r.KarataNaStolu = 52; },
       "no room"},
      // Loaded as stored.
      {"idle after start-up", RecordFromState(StartUpState()), asIs, nullptr},
      {"mid-round from a real deal", mid, asIs, nullptr},
      {"even round after the computer's lead", evenRoundStart, asIs, nullptr},
      {"match over", RecordFromState(MatchOverState()), asIs, nullptr},
      {"match over with the table left to nobody", RecordFromState(nobodyTook), asIs, nullptr},
      {"a target the high scores do not know", mid, [](SavedGameRecord& r) { r.ChosenTarget = 333; },
       nullptr},
      {"a full deal in round 0", FullDeal(0), asIs, nullptr},
      {"a stock of 48 the stock can deal", stockOf48, asIs, nullptr},
      {"total that does not match its rounds", mid, [](SavedGameRecord& r) { ++r.ComputerTotal; }, nullptr},
      {"round score of 1500", mid,
       [](SavedGameRecord& r) { r.RoundScores[RoundScoreIndex(1, kPlayer)] = 1500; }, nullptr},
      {"score in a round not played", mid,
       [](SavedGameRecord& r) { r.RoundScores[RoundScoreIndex(r.RoundNumber + 1, kPlayer)] = 5; },
       nullptr},
      {"negative round points", mid, [](SavedGameRecord& r) { r.PlayerRoundPoints = -7; }, nullptr},
      {"round points near the top", mid,
       [](SavedGameRecord& r) { r.ComputerRoundPoints = r.ComputerTotal = 2147483647; }, nullptr},
      {"kvip count of 60", mid, [](SavedGameRecord& r) { r.PlayerKvipova = 60; }, nullptr},
      {"round 500", mid, [](SavedGameRecord& r) { r.RoundNumber = 500; }, nullptr},
      {"lowest round number", mid, [](SavedGameRecord& r) { r.RoundNumber = -2147483647 - 1; }, nullptr},
      {"turn 7, taken as the player's", mid, [](SavedGameRecord& r) { r.KoIgra = 7; }, nullptr},
      // The player's next card counts as the computer's; after it the turns
      // fall back into step, as the player holds one card more.
      {"computer to move when the player holds one card more", mid,
       [](SavedGameRecord& r) { r.KoIgra = kComputer; }, nullptr},
      {"last taker 3", mid, [](SavedGameRecord& r) { r.LastTaker = 3; }, nullptr},
      {"negative target", mid, [](SavedGameRecord& r) { r.TargetPoints = -1; }, nullptr},
      {"card 99 in a taken pile", mid, [](SavedGameRecord& r) { r.PlayerTaken[0] = 99; }, nullptr},
      {"card -2 in the stock", mid, [](SavedGameRecord& r) { r.Deck[0] = -2; }, nullptr},
      {"duplicate card", mid, [](SavedGameRecord& r) { r.ComputerTaken[0] = r.TableCards[0]; }, nullptr},
      {"hole below a taken count", mid, [](SavedGameRecord& r) { r.ComputerTaken[0] = kNoCard; }, nullptr},
      {"a card missing", mid,
       [](SavedGameRecord& r) { r.ComputerTaken[--r.ComputerTakenSum] = kNoCard; }, nullptr},
      {"idle with turn 3 in round -1", RecordFromState(StartUpState()),
       [](SavedGameRecord& r) {
         r.KoIgra = 3;
         r.RoundNumber = -1;
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGameRecord r = c.base;
    c.change(r);
    const std::optional<std::string> reason = CheckRecord(r);
    if (c.refusedFor == nullptr) {
      EXPECT_FALSE(reason.has_value()) << *reason;
      EXPECT_FALSE(GetsStuck(r));
      continue;
    }
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find(c.refusedFor), std::string::npos) << *reason;
    // The counts are refused before the game ever uses them; every other
    // refusal is a game that really gets stuck.
    if (reason->find("outside 0..52") == std::string::npos) {
      EXPECT_TRUE(GetsStuck(r));
    }
  }
}

// Records a hand editor might make from moments of real play, a few fields
// changed at random: whatever the check lets through plays on without
// getting stuck, and a hand that would run dry is really refused.
TEST(SavedGameCheck, WhatLoadsPlaysOnAndWhatRunsDryIsRefused) {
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
      [&](SavedGameRecord& r) { r.PlayerHand[pick(0, 3)] = anyCard(); },
      [&](SavedGameRecord& r) { r.ComputerHand[pick(0, 3)] = anyCard(); },
      [&](SavedGameRecord& r) { r.Deck[pick(0, 51)] = anyCard(); },
      [&](SavedGameRecord& r) { r.TableCards[pick(0, 51)] = anyCard(); },
      [&](SavedGameRecord& r) { r.KoIgra = pick(0, 3); },
      [&](SavedGameRecord& r) { r.KarataUDecku = pick(0, 6) * 8 + (pick(0, 3) == 0 ? pick(-3, 3) : 0); },
      [&](SavedGameRecord& r) { r.KarataNaStolu = pick(0, 3) == 0 ? pick(44, 52) : pick(0, 52); },
      [&](SavedGameRecord& r) { r.RoundNumber = pick(-3, 103); },
  };
  int loaded = 0;
  int ranDry = 0;
  for (int i = 0; i < 3000; ++i) {
    SavedGameRecord r = moments[static_cast<std::size_t>(pick(0, static_cast<int>(moments.size()) - 1))];
    for (int k = pick(1, 3); k > 0; --k) changes[pick(0, 7)](r);
    const std::optional<std::string> reason = CheckRecord(r);
    if (!reason) {
      ++loaded;
      EXPECT_FALSE(GetsStuck(r)) << "record " << i;
    } else if (reason->find("without a card") != std::string::npos) {
      ++ranDry;
      EXPECT_TRUE(GetsStuck(r)) << "record " << i << ": " << *reason;
    }
  }
  // Both answers came up often enough to mean something.
  EXPECT_GT(loaded, 300);
  EXPECT_GT(ranDry, 300);
}

}  // namespace
}  // namespace quonder
