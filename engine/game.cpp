#include "engine/game.h"

#include <string>

#include "engine/rules.h"

namespace quonder {

namespace {

constexpr std::array<std::int32_t, kSlotCount> kBoardX{20, 100, 180, 260, 140, 20,
                                                       100, 180, 260, 370, 370, 370};
constexpr std::array<std::int32_t, kSlotCount> kBoardY{20,  20,  20,  20,  200, 365,
                                                       365, 365, 365, 200, 20,  365};

// Everything that belongs to one side, so that a capture is written once
// for whoever made it.
struct SideView {
  std::int32_t side;
  Pile& taken;
  std::int32_t& takenSum;
  std::int32_t& kvips;
  std::int32_t& roundPoints;
  std::int32_t& total;
  int takenSlot;
  ScoreLabel roundLabel;
  ScoreLabel kvipLabel;
  ScoreLabel totalLabel;
};

SideView ViewOf(GameState& s, std::int32_t side) {
  if (side == kComputer)
    return {kComputer,        s.ComputerTaken,        s.ComputerTakenSum,
            s.ComputerKvipova, s.ComputerRoundPoints, s.ComputerTotal,
            kComputerTakenSlot, ScoreLabel::ComputerRoundPoints, ScoreLabel::ComputerKvips,
            ScoreLabel::ComputerTotal};
  return {kPlayer,          s.PlayerTaken,        s.PlayerTakenSum,
          s.PlayerKvipova,  s.PlayerRoundPoints,  s.PlayerTotal,
          kPlayerTakenSlot, ScoreLabel::PlayerRoundPoints, ScoreLabel::PlayerKvips,
          ScoreLabel::PlayerTotal};
}

// Appends table[0..n - 1], bottom first, to a taken pile. Positions past the
// pile's end (only reachable from a doctored saved game) are dropped.
void AppendToTaken(const Pile& table, int n, SideView& side) {
  std::int64_t pos = side.takenSum;
  for (int i = 0; i < n; ++i, ++pos)
    if (pos >= 0 && pos < kDeckSize) side.taken[static_cast<std::size_t>(pos)] = table[i];
  side.takenSum = Saturate(pos);
}

bool AnyCardInHands(const GameState& s) {
  for (int i = 0; i < kHandSize; ++i)
    if (IsCard(s.ComputerHand[i]) || IsCard(s.PlayerHand[i])) return true;
  return false;
}

// Moves the cards still in the stock to its front; the slots they leave
// become empty.
void MoveStockForward(Pile& deck, int by, int keep) {
  for (int j = 0; j < keep; ++j) deck[j] = deck[j + by];
  for (int j = keep; j < kDeckSize; ++j) deck[j] = kNoCard;
}

// A table that can take one more card; a doctored count cannot.
bool TableHasRoom(const GameState& s) { return s.KarataNaStolu >= 0 && s.KarataNaStolu < kDeckSize; }

}  // namespace

void InitGameState(GameState& s) {
  s.BoardX = kBoardX;
  s.BoardY = kBoardY;
  s.RoundScores.fill(0);
  s.TableCards.fill(kNoCard);
  s.Deck.fill(kNoCard);
  s.ComputerTaken.fill(kNoCard);
  s.PlayerTaken.fill(kNoCard);
  s.ComputerHand.fill(kNoCard);
  s.PlayerHand.fill(kNoCard);
  s.CardWidth = 0;
  s.CardHeight = 0;
  s.CardsReady = false;
  s.AnimSteps = 24;
  s.GameInProgress = false;
  s.KarataNaStolu = 0;
  s.KarataUDecku = 0;
  s.KoIgra = 0;
  s.ComputerTakenSum = 0;
  s.PlayerTakenSum = 0;
  s.ComputerRoundPoints = 0;
  s.PlayerRoundPoints = 0;
  s.ComputerTotal = 0;
  s.PlayerTotal = 0;
  s.ComputerKvipova = 0;
  s.PlayerKvipova = 0;
  s.DiscardScores.fill(0);
  s.TargetPoints = 0;
  s.ChosenTarget = 0;
  s.LastTaker = 0;
  s.RoundNumber = 0;
  s.SoundOn = true;
  s.CheaterMode = false;
}

Game::Game(GameState& state, Screen& screen, RandomSource& random)
    : s_(state), screen_(screen), random_(random) {}

void Game::ResetMatch() {
  // Reached only after the player agreed to abandon a running match.
  s_.GameInProgress = false;
  s_.RoundScores.fill(0);
  s_.RoundNumber = 0;
  s_.TargetPoints = 0;
  s_.ChosenTarget = 0;
  s_.ComputerTotal = 0;
  s_.PlayerTotal = 0;
  screen_.SetScoreLabel(ScoreLabel::ComputerTotal, "0");
  screen_.SetScoreLabel(ScoreLabel::PlayerTotal, "0");
  s_.CheaterMode = false;
}

void Game::SetTarget(int target) {
  s_.TargetPoints = target;
  s_.ChosenTarget = target;
}

void Game::StartRound() {
  screen_.ResetSurface();
  s_.TableCards.fill(kNoCard);
  s_.ComputerTaken.fill(kNoCard);
  s_.PlayerTaken.fill(kNoCard);
  s_.KarataUDecku = kDeckSize;
  Shuffle();
  Deal();
  s_.GameInProgress = true;
  s_.LastTaker = 0;
  s_.ComputerTakenSum = 0;
  s_.PlayerTakenSum = 0;
  s_.ComputerRoundPoints = 0;
  s_.PlayerRoundPoints = 0;
  s_.ComputerKvipova = 0;
  s_.PlayerKvipova = 0;
  screen_.SetScoreLabel(ScoreLabel::ComputerRoundPoints, "0");
  screen_.SetScoreLabel(ScoreLabel::PlayerRoundPoints, "0");
  screen_.SetScoreLabel(ScoreLabel::ComputerKvips, KvipCaption(0));
  screen_.SetScoreLabel(ScoreLabel::PlayerKvips, KvipCaption(0));
  screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  s_.RoundNumber = Saturate(static_cast<std::int64_t>(s_.RoundNumber) + 1);
  screen_.ShowRoundCaption(s_.RoundNumber);
  // The player leads odd rounds, the computer even ones.
  s_.KoIgra = (s_.RoundNumber % 2 != 0) ? kPlayer : kComputer;
  if (s_.KoIgra == kComputer) ComputerMove();
}

void Game::Shuffle() {
  s_.Deck.fill(kNoCard);
  random_.Seed();
  // Draw with rejection: a card already in the deck is drawn again.
  std::array<bool, kDeckSize> inDeck{};
  for (int i = 0; i < kDeckSize; ++i) {
    for (;;) {
      const int r = static_cast<int>(random_.Uniform() * kDeckSize);
      if (r < 0 || r >= kDeckSize || inDeck[r]) continue;
      inDeck[r] = true;
      s_.Deck[i] = r;
      break;
    }
  }
}

void Game::Deal() {
  const bool firstDeal = !s_.GameInProgress;
  screen_.DrawBack(kStockSlot);
  for (int i = 0; i < kHandSize; ++i) {
    s_.ComputerHand[i] = s_.Deck[i];
    screen_.FlyCard(kStockSlot, i, false, s_.CardBack);
    s_.Deck[i] = kNoCard;
    s_.PlayerHand[i] = s_.Deck[i + 4];
    screen_.FlyCard(kStockSlot, kFirstPlayerSlot + i, true, s_.PlayerHand[i]);
    s_.Deck[i + 4] = kNoCard;
    if (firstDeal) {
      // The table takes the last four cards of the shuffled deck.
      s_.TableCards[i] = s_.Deck[48 + i];
      s_.KarataNaStolu = 4;
      s_.Deck[48 + i] = kNoCard;
    }
  }
  if (firstDeal) {
    for (int i = 0; i < 4; ++i) {
      screen_.FlyCard(kStockSlot, kTableSlot, true, s_.TableCards[i]);
      screen_.FlightPause(1);
    }
    MoveStockForward(s_.Deck, 8, 40);
    s_.KarataUDecku = Saturate(static_cast<std::int64_t>(s_.KarataUDecku) - 12);
    return;
  }
  MoveStockForward(s_.Deck, 8, kDeckSize - 8);
  s_.KarataUDecku = Saturate(static_cast<std::int64_t>(s_.KarataUDecku) - 8);
  // Whoever led the round leads every deal of it.
  if (s_.KoIgra == kComputer) ComputerMove();
}

void Game::PlayCard(int n) {
  if (n < 1 || n > kHandSize) return;
  const CardNumber c = s_.PlayerHand[n - 1];
  if (!IsCard(c) || !TableHasRoom(s_)) return;
  s_.PlayerHand[n - 1] = kNoCard;
  s_.TableCards[s_.KarataNaStolu] = c;
  ++s_.KarataNaStolu;
  screen_.ClearSlot(n + 4);
  screen_.FlyCard(n + 4, kTableSlot, true, c);
  ResolveTable();
}

void Game::ComputerMove() {
  s_.DiscardScores.fill(0);
  const ComputerChoice choice = ChooseComputerSlot(s_);
  s_.DiscardScores = choice.discardScores;
  const int slot = choice.slot;
  const CardNumber c = s_.ComputerHand[slot];
  if (!IsCard(c) || !TableHasRoom(s_)) {
    screen_.ShowBugMessage();
    return;
  }
  s_.ComputerHand[slot] = kNoCard;
  s_.TableCards[s_.KarataNaStolu] = c;
  ++s_.KarataNaStolu;
  screen_.ClearSlot(slot);
  screen_.FlyCard(slot, kTableSlot, true, c);
  ResolveTable();
}

void Game::ResolveTable() {
  // The capture, made by whoever played the card.
  const TableOutcome outcome = ClassifyTable(s_.TableCards, s_.KarataNaStolu);
  if (IsCapture(outcome)) {
    SideView mover = ViewOf(s_, s_.KoIgra == kComputer ? kComputer : kPlayer);
    const int n = s_.KarataNaStolu;  // 2..52, or the outcome would be no capture
    screen_.FlightPause(1);
    screen_.ClearSlot(kTableSlot);
    screen_.FlyCard(kTableSlot, mover.takenSlot, true, s_.TableCards[n - 1]);
    screen_.DrawBack(mover.takenSlot);
    AppendToTaken(s_.TableCards, n, mover);
    s_.TableCards.fill(kNoCard);
    const int kvips = KvipsOf(outcome);
    if (kvips > 0) {
      mover.kvips = Saturate(static_cast<std::int64_t>(mover.kvips) + kvips);
      screen_.PlayCue(kvips == 2 ? Cue::Quonder : Cue::Kvip, true);
    }
    mover.roundPoints = RoundPoints(mover.taken, mover.takenSum, mover.kvips);
    mover.total = Saturate(StoredRoundsSum(s_, mover.side, s_.RoundNumber - std::int64_t{1}) +
                           mover.roundPoints);
    screen_.SetScoreLabel(mover.totalLabel, std::to_string(mover.total));
    screen_.SetScoreLabel(mover.roundLabel, std::to_string(mover.roundPoints));
    screen_.SetScoreLabel(mover.kvipLabel, KvipCaption(mover.kvips));
    s_.LastTaker = mover.side;
    s_.KarataNaStolu = 0;
  }

  // The turn passes.
  const bool cardsLeft = AnyCardInHands(s_);
  if (s_.ComputerRoundPoints > s_.PlayerRoundPoints) {
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, true);
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  } else if (s_.ComputerRoundPoints < s_.PlayerRoundPoints) {
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, true);
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  } else {
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  }
  s_.KoIgra = (s_.KoIgra == kComputer) ? kPlayer : kComputer;
  // The computer's answer runs to its end (re-deal, round end and all)
  // before this card's turn is over.
  if (s_.KoIgra == kComputer && cardsLeft) ComputerMove();
  if (cardsLeft) return;
  if (s_.KarataUDecku > 0) {
    Deal();
    return;
  }

  // The round is over: the table goes to whoever captured last.
  screen_.FlightPause(1);
  screen_.ClearSlot(kTableSlot);
  const int onTable = PileCount(s_.KarataNaStolu);
  if ((s_.LastTaker == kComputer || s_.LastTaker == kPlayer) && onTable > 0) {
    SideView taker = ViewOf(s_, s_.LastTaker);
    screen_.FlyCard(kTableSlot, taker.takenSlot, true, s_.TableCards[onTable - 1]);
    screen_.DrawBack(taker.takenSlot);
    AppendToTaken(s_.TableCards, onTable, taker);
    s_.TableCards.fill(kNoCard);
    s_.KarataNaStolu = 0;
    taker.roundPoints = RoundPoints(taker.taken, taker.takenSum, taker.kvips);
    screen_.SetScoreLabel(taker.roundLabel, std::to_string(taker.roundPoints));
  }
  if (s_.ComputerTakenSum > s_.PlayerTakenSum) {
    s_.ComputerRoundPoints = Saturate(static_cast<std::int64_t>(s_.ComputerRoundPoints) + 3);
    screen_.SetScoreLabel(ScoreLabel::ComputerRoundPoints, std::to_string(s_.ComputerRoundPoints));
  } else if (s_.PlayerTakenSum > s_.ComputerTakenSum) {
    s_.PlayerRoundPoints = Saturate(static_cast<std::int64_t>(s_.PlayerRoundPoints) + 3);
    screen_.SetScoreLabel(ScoreLabel::PlayerRoundPoints, std::to_string(s_.PlayerRoundPoints));
  }
  // The round table has room for rounds 1 to 100 only.
  const bool roundStored = s_.RoundNumber >= 1 && s_.RoundNumber <= kMaxRounds;
  for (SideView side : {ViewOf(s_, kComputer), ViewOf(s_, kPlayer)}) {
    if (roundStored) s_.RoundScores[RoundScoreIndex(s_.RoundNumber, side.side)] = side.roundPoints;
    side.total = Saturate(StoredRoundsSum(s_, side.side, s_.RoundNumber - std::int64_t{1}) +
                          side.roundPoints);
    screen_.SetScoreLabel(side.totalLabel, std::to_string(side.total));
  }
  screen_.FlightPause(4);

  // The round table ends with round 100: a match still undecided there is
  // over, won by the higher total.
  const bool lastRound = s_.RoundNumber >= kMaxRounds;
  const bool belowTarget = s_.ComputerTotal < s_.TargetPoints && s_.PlayerTotal < s_.TargetPoints;
  const bool totalsDiffer = s_.ComputerTotal != s_.PlayerTotal;
  if (belowTarget && !lastRound) {
    screen_.ShowNotice(Notice::RoundEnd);
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.GameInProgress = false;
    StartRound();
  } else if (totalsDiffer || lastRound) {
    screen_.ShowNotice(Notice::MatchOver);
    if (totalsDiffer && !s_.CheaterMode) screen_.UpdateHighScores();
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.GameInProgress = false;
  } else {
    // Equal totals at the target: play on to a target 100 higher.
    s_.TargetPoints = Saturate(static_cast<std::int64_t>(s_.TargetPoints) + 100);
    screen_.ShowNotice(Notice::Draw);
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.GameInProgress = false;
    StartRound();
  }
}

}  // namespace quonder
