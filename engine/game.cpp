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
  std::int32_t& takenCount;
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
    return {kComputer,        s.computerTaken,        s.computerTakenCount,
            s.computerKvips, s.computerRoundPoints, s.computerTotal,
            kComputerTakenSlot, ScoreLabel::ComputerRoundPoints, ScoreLabel::ComputerKvips,
            ScoreLabel::ComputerTotal};
  return {kPlayer,          s.playerTaken,        s.playerTakenCount,
          s.playerKvips,  s.playerRoundPoints,  s.playerTotal,
          kPlayerTakenSlot, ScoreLabel::PlayerRoundPoints, ScoreLabel::PlayerKvips,
          ScoreLabel::PlayerTotal};
}

// Appends table[0..n - 1], bottom first, to a taken pile. Positions past the
// pile's end (only reachable from a doctored saved game) are dropped, and
// the count stops at 52, so a save afterwards still holds a count the game
// loads.
void AppendToTaken(const Pile& table, int n, SideView& side) {
  std::int64_t pos = side.takenCount;
  for (int i = 0; i < n; ++i, ++pos)
    if (pos >= 0 && pos < kDeckSize) side.taken[static_cast<std::size_t>(pos)] = table[i];
  side.takenCount = Saturate(pos < kDeckSize ? pos : kDeckSize);
}

// The stock after a deal of `dealt` cards. A doctored count that is no
// multiple of the deal stops at 0 rather than going below it.
std::int32_t StockAfterDeal(std::int32_t count, std::int32_t dealt) {
  return count > dealt ? count - dealt : 0;
}

bool AnyCardInHands(const GameState& s) {
  for (int i = 0; i < kHandSize; ++i)
    if (IsCard(s.computerHand[i]) || IsCard(s.playerHand[i])) return true;
  return false;
}

// Moves the cards still in the stock to its front; the slots they leave
// become empty.
void MoveStockForward(Pile& deck, int by, int keep) {
  for (int j = 0; j < keep; ++j) deck[j] = deck[j + by];
  for (int j = keep; j < kDeckSize; ++j) deck[j] = kNoCard;
}

// A table that can take one more card; a doctored count cannot.
bool TableHasRoom(const GameState& s) { return s.tableCount >= 0 && s.tableCount < kDeckSize; }

}  // namespace

void InitGameState(GameState& s) {
  s.boardX = kBoardX;
  s.boardY = kBoardY;
  s.roundScores.fill(0);
  s.tableCards.fill(kNoCard);
  s.stock.fill(kNoCard);
  s.computerTaken.fill(kNoCard);
  s.playerTaken.fill(kNoCard);
  s.computerHand.fill(kNoCard);
  s.playerHand.fill(kNoCard);
  s.cardWidth = 0;
  s.cardHeight = 0;
  s.cardsReady = false;
  s.animSteps = 24;
  s.gameInProgress = false;
  s.tableCount = 0;
  s.stockCount = 0;
  s.turn = 0;
  s.computerTakenCount = 0;
  s.playerTakenCount = 0;
  s.computerRoundPoints = 0;
  s.playerRoundPoints = 0;
  s.computerTotal = 0;
  s.playerTotal = 0;
  s.computerKvips = 0;
  s.playerKvips = 0;
  s.discardScores.fill(0);
  s.targetPoints = 0;
  s.chosenTarget = 0;
  s.lastTaker = 0;
  s.roundNumber = 0;
  s.soundOn = true;
  s.cheaterMode = false;
}

Game::Game(GameState& state, Screen& screen, RandomSource& random)
    : s_(state), screen_(screen), random_(random) {}

void Game::ResetMatch() {
  // Reached only after the player agreed to abandon a running match.
  s_.gameInProgress = false;
  s_.roundScores.fill(0);
  s_.roundNumber = 0;
  s_.targetPoints = 0;
  s_.chosenTarget = 0;
  s_.computerTotal = 0;
  s_.playerTotal = 0;
  screen_.SetScoreLabel(ScoreLabel::ComputerTotal, "0");
  screen_.SetScoreLabel(ScoreLabel::PlayerTotal, "0");
  s_.cheaterMode = false;
  plays_.Clear();
  if (story_) story_->Clear();
}

void Game::SetTarget(int target) {
  s_.targetPoints = target;
  s_.chosenTarget = target;
  if (story_) story_->targetPoints = target;
}

void Game::StartRound() {
  screen_.ResetSurface();
  s_.tableCards.fill(kNoCard);
  s_.computerTaken.fill(kNoCard);
  s_.playerTaken.fill(kNoCard);
  s_.stockCount = kDeckSize;
  Shuffle();
  Deal();
  s_.gameInProgress = true;
  s_.lastTaker = 0;
  s_.computerTakenCount = 0;
  s_.playerTakenCount = 0;
  s_.computerRoundPoints = 0;
  s_.playerRoundPoints = 0;
  s_.computerKvips = 0;
  s_.playerKvips = 0;
  screen_.SetScoreLabel(ScoreLabel::ComputerRoundPoints, "0");
  screen_.SetScoreLabel(ScoreLabel::PlayerRoundPoints, "0");
  screen_.SetScoreLabel(ScoreLabel::ComputerKvips, KvipCaption(0));
  screen_.SetScoreLabel(ScoreLabel::PlayerKvips, KvipCaption(0));
  screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  s_.roundNumber = Saturate(static_cast<std::int64_t>(s_.roundNumber) + 1);
  screen_.ShowRoundCaption(s_.roundNumber);
  // The player leads odd rounds, the computer even ones.
  s_.turn = (s_.roundNumber % 2 != 0) ? kPlayer : kComputer;
  if (story_) Tell(StoryEntry::Kind::Deal);
  Stepped(Step::InPlay);
  if (s_.turn == kComputer) ComputerMove();
}

void Game::Shuffle() {
  s_.stock.fill(kNoCard);
  random_.Seed();
  // Draw with rejection: a card already in the deck is drawn again.
  std::array<bool, kDeckSize> inDeck{};
  for (int i = 0; i < kDeckSize; ++i) {
    for (;;) {
      const int r = static_cast<int>(random_.Uniform() * kDeckSize);
      if (r < 0 || r >= kDeckSize || inDeck[r]) continue;
      inDeck[r] = true;
      s_.stock[i] = r;
      break;
    }
  }
}

void Game::Deal() {
  const bool firstDeal = !s_.gameInProgress;
  plays_.Clear();
  screen_.DrawBack(kStockSlot);
  for (int i = 0; i < kHandSize; ++i) {
    s_.computerHand[i] = s_.stock[i];
    screen_.FlyCard(kStockSlot, i, false, s_.cardBack);
    s_.stock[i] = kNoCard;
    s_.playerHand[i] = s_.stock[i + 4];
    screen_.FlyCard(kStockSlot, kFirstPlayerSlot + i, true, s_.playerHand[i]);
    s_.stock[i + 4] = kNoCard;
    if (firstDeal) {
      // The table takes the last four cards of the shuffled deck.
      s_.tableCards[i] = s_.stock[48 + i];
      s_.tableCount = 4;
      s_.stock[48 + i] = kNoCard;
    }
  }
  if (firstDeal) {
    for (int i = 0; i < 4; ++i) {
      screen_.FlyCard(kStockSlot, kTableSlot, true, s_.tableCards[i]);
      screen_.FlightPause(1);
    }
    MoveStockForward(s_.stock, 8, 40);
    s_.stockCount = StockAfterDeal(s_.stockCount, 12);
    return;
  }
  MoveStockForward(s_.stock, 8, kDeckSize - 8);
  s_.stockCount = StockAfterDeal(s_.stockCount, 8);
  if (story_) Tell(StoryEntry::Kind::Deal);
  Stepped(Step::InPlay);
  // Whoever led the round leads every deal of it.
  if (s_.turn == kComputer) ComputerMove();
}

void Game::PlayCard(int n) {
  if (n < 1 || n > kHandSize) return;
  const CardNumber c = s_.playerHand[n - 1];
  if (!IsCard(c) || !TableHasRoom(s_)) return;
  Played(kPlayer, n - 1, c);
  s_.playerHand[n - 1] = kNoCard;
  s_.tableCards[s_.tableCount] = c;
  ++s_.tableCount;
  screen_.ClearSlot(n + 4);
  screen_.FlyCard(n + 4, kTableSlot, true, c);
  ResolveTable();
}

void Game::ComputerMove() {
  s_.discardScores.fill(0);
  const ComputerChoice choice = chooser_ ? chooser_(ViewFor(kComputer)) : ChooseComputerSlot(s_);
  s_.discardScores = choice.discardScores;
  const int slot = choice.slot;
  const CardNumber c = slot >= 0 && slot < kHandSize ? s_.computerHand[slot] : kNoCard;
  if (!IsCard(c) || !TableHasRoom(s_)) {
    screen_.ShowBugMessage();
    return;
  }
  Played(kComputer, slot, c);
  s_.computerHand[slot] = kNoCard;
  s_.tableCards[s_.tableCount] = c;
  ++s_.tableCount;
  screen_.ClearSlot(slot);
  screen_.FlyCard(slot, kTableSlot, true, c);
  ResolveTable();
}

void Game::Played(std::int32_t side, int slot, CardNumber card) {
  PlaySeen play;
  play.side = side;
  play.card = card;
  play.slot = slot;
  play.tableBefore = s_.tableCount;
  play.covered = s_.tableCount > 0 ? s_.tableCards[s_.tableCount - 1] : kNoCard;
  if (story_) {
    StoryEntry& told = Tell(StoryEntry::Kind::Card);
    told.side = side;
    told.card = card;
    told.slot = slot;
    // The view the player chose from: before this card joins the plays.
    if (side == kPlayer) told.seen = ViewOf(s_, kPlayer, plays_);
  }
  plays_.Add(play);
}

StoryEntry& Game::Tell(StoryEntry::Kind kind) {
  StoryEntry entry;
  entry.kind = kind;
  entry.roundNumber = s_.roundNumber;
  entry.computerTotal = s_.computerTotal;
  entry.playerTotal = s_.playerTotal;
  story_->entries.push_back(entry);
  return story_->entries.back();
}

void Game::ResolveTable() {
  // The capture, made by whoever played the card.
  const TableOutcome outcome = ClassifyTable(s_.tableCards, s_.tableCount);
  if (IsCapture(outcome)) {
    SideView mover = ViewOf(s_, s_.turn == kComputer ? kComputer : kPlayer);
    const int n = s_.tableCount;  // 2..52, or the outcome would be no capture
    screen_.FlightPause(1);
    screen_.ClearSlot(kTableSlot);
    screen_.FlyCard(kTableSlot, mover.takenSlot, true, s_.tableCards[n - 1]);
    screen_.DrawBack(mover.takenSlot);
    AppendToTaken(s_.tableCards, n, mover);
    plays_.SetTook(n);
    s_.tableCards.fill(kNoCard);
    const int kvips = KvipsOf(outcome);
    if (kvips > 0) {
      mover.kvips = Saturate(static_cast<std::int64_t>(mover.kvips) + kvips);
      screen_.PlayCue(kvips == 2 ? Cue::Quonder : Cue::Kvip, true);
    }
    mover.roundPoints = RoundPoints(mover.taken, mover.takenCount, mover.kvips);
    mover.total = Saturate(StoredRoundsSum(s_, mover.side, s_.roundNumber - std::int64_t{1}) +
                           mover.roundPoints);
    screen_.SetScoreLabel(mover.totalLabel, std::to_string(mover.total));
    screen_.SetScoreLabel(mover.roundLabel, std::to_string(mover.roundPoints));
    screen_.SetScoreLabel(mover.kvipLabel, KvipCaption(mover.kvips));
    s_.lastTaker = mover.side;
    s_.tableCount = 0;
    if (story_ && !story_->entries.empty() && story_->entries.back().kind == StoryEntry::Kind::Card) {
      // The card just played: what it took, and the totals it made.
      StoryEntry& told = story_->entries.back();
      told.took = n;
      told.kvip = kvips > 0;
      told.computerTotal = s_.computerTotal;
      told.playerTotal = s_.playerTotal;
    }
  }

  // The turn passes.
  const bool cardsLeft = AnyCardInHands(s_);
  if (s_.computerRoundPoints > s_.playerRoundPoints) {
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, true);
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  } else if (s_.computerRoundPoints < s_.playerRoundPoints) {
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, true);
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
  } else {
    screen_.SetLabelRed(ScoreLabel::ComputerRoundPoints, false);
    screen_.SetLabelRed(ScoreLabel::PlayerRoundPoints, false);
  }
  s_.turn = (s_.turn == kComputer) ? kPlayer : kComputer;
  Stepped(cardsLeft || s_.stockCount > 0 ? Step::InPlay : Step::RoundEnding);
  // The computer's answer runs to its end (re-deal, round end and all)
  // before this card's turn is over.
  if (s_.turn == kComputer && cardsLeft) ComputerMove();
  if (cardsLeft) return;
  if (s_.stockCount > 0) {
    Deal();
    return;
  }
  EndRound();
}

void Game::EndRound() {
  // The round is over: the table goes to whoever captured last.
  screen_.FlightPause(1);
  screen_.ClearSlot(kTableSlot);
  const int onTable = PileCount(s_.tableCount);
  if ((s_.lastTaker == kComputer || s_.lastTaker == kPlayer) && onTable > 0) {
    SideView taker = ViewOf(s_, s_.lastTaker);
    screen_.FlyCard(kTableSlot, taker.takenSlot, true, s_.tableCards[onTable - 1]);
    screen_.DrawBack(taker.takenSlot);
    AppendToTaken(s_.tableCards, onTable, taker);
    s_.tableCards.fill(kNoCard);
    s_.tableCount = 0;
    taker.roundPoints = RoundPoints(taker.taken, taker.takenCount, taker.kvips);
    screen_.SetScoreLabel(taker.roundLabel, std::to_string(taker.roundPoints));
  }
  if (s_.computerTakenCount > s_.playerTakenCount) {
    s_.computerRoundPoints = Saturate(static_cast<std::int64_t>(s_.computerRoundPoints) + 3);
    screen_.SetScoreLabel(ScoreLabel::ComputerRoundPoints, std::to_string(s_.computerRoundPoints));
  } else if (s_.playerTakenCount > s_.computerTakenCount) {
    s_.playerRoundPoints = Saturate(static_cast<std::int64_t>(s_.playerRoundPoints) + 3);
    screen_.SetScoreLabel(ScoreLabel::PlayerRoundPoints, std::to_string(s_.playerRoundPoints));
  }
  // The round table has room for rounds 1 to 100 only.
  const bool roundStored = s_.roundNumber >= 1 && s_.roundNumber <= kMaxRounds;
  for (SideView side : {ViewOf(s_, kComputer), ViewOf(s_, kPlayer)}) {
    if (roundStored) s_.roundScores[RoundScoreIndex(s_.roundNumber, side.side)] = side.roundPoints;
    side.total = Saturate(StoredRoundsSum(s_, side.side, s_.roundNumber - std::int64_t{1}) +
                          side.roundPoints);
    screen_.SetScoreLabel(side.totalLabel, std::to_string(side.total));
  }
  screen_.FlightPause(4);
  if (story_) Tell(StoryEntry::Kind::RoundEnd);
  Stepped(Step::RoundScored);
  AfterRound();
}

void Game::AfterRound() {
  // The round table ends with round 100: a match still undecided there is
  // over, won by the higher total.
  const bool lastRound = s_.roundNumber >= kMaxRounds;
  const bool belowTarget = s_.computerTotal < s_.targetPoints && s_.playerTotal < s_.targetPoints;
  const bool totalsDiffer = s_.computerTotal != s_.playerTotal;
  if (belowTarget && !lastRound) {
    screen_.ShowNotice(Notice::RoundEnd);
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.gameInProgress = false;
    StartRound();
  } else if (totalsDiffer || lastRound) {
    screen_.ShowNotice(Notice::MatchOver);
    if (totalsDiffer && !s_.cheaterMode) screen_.UpdateHighScores();
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.gameInProgress = false;
  } else {
    // Equal totals at the target: play on to a target 100 higher.
    s_.targetPoints = Saturate(static_cast<std::int64_t>(s_.targetPoints) + 100);
    screen_.ShowNotice(Notice::Draw);
    screen_.ResetSurface();
    screen_.RedrawTable();
    s_.gameInProgress = false;
    StartRound();
  }
}

void Game::Resume(Step step) {
  if (AnyCardInHands(s_)) {
    if (s_.turn == kComputer) ComputerMove();
  } else if (s_.stockCount > 0) {
    Deal();
  } else if (step == Step::RoundScored) {
    AfterRound();
  } else {
    EndRound();
  }
}

}  // namespace quonder
