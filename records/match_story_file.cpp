#include "records/match_story_file.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

// The lines after the two header lines, one per entry, numbers apart by
// one blank:
//
//   D round computerTotal playerTotal
//   E round computerTotal playerTotal
//   C round computerTotal playerTotal side card slot took kvip
//   P round computerTotal playerTotal card slot took kvip VIEW
//
// "D" a deal, "E" a round's end, "C" a card without a view (the
// computer's), "P" a card of the player's with the view it was played
// from:
//
//   VIEW = hand(4) otherHolds(4) tableCount table(tableCount)
//          computerTakenCount computerTaken(...) playerTakenCount playerTaken(...)
//          stockCount computerKvips playerKvips computerRoundPoints playerRoundPoints
//          computerTotal playerTotal targetPoints roundNumber turn lastTaker
//          playCount then (side card slot tableBefore covered took) per play
//
// A pile's count says how many cards follow; the decoder checks it against
// its bounds before reading and the line must end where the count says.

namespace quonder {

namespace {

constexpr std::string_view kHeader = "Quonder match story 1";
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}
  void Word(std::string_view w) { out_.append(w); }
  void Number(std::int64_t n) {
    out_.push_back(' ');
    out_.append(std::to_string(n));
  }
  void Pile(const quonder::Pile& pile, std::int32_t count) {
    const int n = count < 0 ? 0 : count > kDeckSize ? kDeckSize : count;
    Number(n);
    for (int i = 0; i < n; ++i) Number(pile[static_cast<std::size_t>(i)]);
  }
  void End() { out_.push_back('\n'); }

 private:
  std::string& out_;
};

void WriteView(LineWriter& w, const SeatView& v) {
  for (CardNumber c : v.hand) w.Number(IsCard(c) ? c : kNoCard);
  for (bool holds : v.otherHolds) w.Number(holds ? 1 : 0);
  w.Pile(v.tableCards, v.tableCount);
  w.Pile(v.computerTaken, v.computerTakenCount);
  w.Pile(v.playerTaken, v.playerTakenCount);
  for (std::int32_t n : {v.stockCount, v.computerKvips, v.playerKvips, v.computerRoundPoints,
                         v.playerRoundPoints, v.computerTotal, v.playerTotal, v.targetPoints,
                         v.roundNumber, v.turn, v.lastTaker})
    w.Number(n);
  const int plays = v.plays.count < 0 ? 0 : std::min<int>(v.plays.count, 2 * kHandSize);
  w.Number(plays);
  for (int i = 0; i < plays; ++i) {
    const PlaySeen& p = v.plays.plays[static_cast<std::size_t>(i)];
    for (std::int64_t n : {std::int64_t{p.side}, std::int64_t{p.card}, std::int64_t{p.slot},
                           std::int64_t{p.tableBefore}, std::int64_t{p.covered}, std::int64_t{p.took}})
      w.Number(n);
  }
}

// Reads one line's numbers, each within the bounds it is asked for; any
// other byte, a number out of bounds or a missing one spoils the line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}
  bool ok() const { return ok_; }
  // True when the line has been read to its end, and well.
  bool Done() const { return ok_ && at_ == line_.size(); }

  std::int64_t Number(std::int64_t lo, std::int64_t hi) {
    if (!ok_ || at_ >= line_.size() || line_[at_] != ' ') return Fail();
    ++at_;
    bool negative = false;
    if (at_ < line_.size() && line_[at_] == '-') {
      negative = true;
      ++at_;
    }
    const std::size_t first = at_;
    std::int64_t n = 0;
    while (at_ < line_.size() && line_[at_] >= '0' && line_[at_] <= '9') {
      if (at_ - first >= 10) return Fail();
      n = n * 10 + (line_[at_] - '0');
      ++at_;
    }
    // No digits, a leading zero, or a minus zero: not as the encoder writes.
    if (at_ == first || (line_[first] == '0' && at_ - first > 1) || (negative && n == 0)) return Fail();
    if (negative) n = -n;
    if (n < lo || n > hi) return Fail();
    return n;
  }
  std::int32_t Int(std::int64_t lo = kIntMin, std::int64_t hi = kIntMax) {
    return static_cast<std::int32_t>(Number(lo, hi));
  }
  CardNumber CardOrNone() { return Int(kNoCard, kDeckSize - 1); }
  // A pile: its count, then that many cards; the rest of it empty.
  void ReadPile(Pile& pile, std::int32_t& count) {
    pile.fill(kNoCard);
    count = Int(0, kDeckSize);
    for (int i = 0; ok_ && i < count; ++i) pile[static_cast<std::size_t>(i)] = Int(0, kDeckSize - 1);
  }

 private:
  std::int64_t Fail() {
    ok_ = false;
    return 0;
  }
  std::string_view line_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

bool ReadView(LineReader& r, SeatView& v) {
  v.side = kPlayer;
  for (CardNumber& c : v.hand) c = r.CardOrNone();
  for (bool& holds : v.otherHolds) holds = r.Int(0, 1) == 1;
  r.ReadPile(v.tableCards, v.tableCount);
  r.ReadPile(v.computerTaken, v.computerTakenCount);
  r.ReadPile(v.playerTaken, v.playerTakenCount);
  v.stockCount = r.Int(0, kDeckSize);
  v.computerKvips = r.Int(0);
  v.playerKvips = r.Int(0);
  v.computerRoundPoints = r.Int();
  v.playerRoundPoints = r.Int();
  v.computerTotal = r.Int();
  v.playerTotal = r.Int();
  v.targetPoints = r.Int();
  v.roundNumber = r.Int();
  v.turn = r.Int(0, kPlayer);
  v.lastTaker = r.Int(0, kPlayer);
  const int plays = r.Int(0, 2 * kHandSize);
  v.plays.Clear();
  for (int i = 0; r.ok() && i < plays; ++i) {
    PlaySeen p;
    p.side = r.Int(kComputer, kPlayer);
    p.card = r.Int(0, kDeckSize - 1);
    p.slot = r.Int(0, kHandSize - 1);
    p.tableBefore = r.Int(0, kDeckSize);
    p.covered = r.CardOrNone();
    p.took = r.Int(0, kDeckSize);
    v.plays.Add(p);
  }
  return r.Done();
}

std::optional<StoryEntry> ReadEntry(std::string_view line) {
  if (line.size() < 2) return std::nullopt;
  const char kind = line[0];
  LineReader r(line.substr(1));
  StoryEntry e;
  e.roundNumber = r.Int();
  e.computerTotal = r.Int();
  e.playerTotal = r.Int();
  switch (kind) {
    case 'D':
    case 'E':
      e.kind = kind == 'D' ? StoryEntry::Kind::Deal : StoryEntry::Kind::RoundEnd;
      e.side = 0;
      if (!r.Done()) return std::nullopt;
      return e;
    case 'C':
    case 'P':
      e.kind = StoryEntry::Kind::Card;
      e.side = kind == 'P' ? kPlayer : r.Int(kComputer, kComputer);
      e.card = r.Int(0, kDeckSize - 1);
      e.slot = r.Int(0, kHandSize - 1);
      e.took = r.Int(0, kDeckSize);
      e.kvip = r.Int(0, 1) == 1;
      if (kind == 'C' ? !r.Done() : !ReadView(r, e.seen)) return std::nullopt;
      return e;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string EncodeMatchStory(const MatchStory& story) {
  std::string out;
  LineWriter w(out);
  w.Word(kHeader);
  w.End();
  w.Word("target");
  w.Number(story.targetPoints);
  w.Word(" start");
  w.Number(story.fromStart ? 1 : 0);
  w.Word(" standard");
  w.Number(story.againstStandard ? 1 : 0);
  w.Word(" entries");
  w.Number(static_cast<std::int64_t>(story.entries.size()));
  w.End();
  for (const StoryEntry& e : story.entries) {
    const bool players = e.kind == StoryEntry::Kind::Card && e.side == kPlayer;
    w.Word(e.kind == StoryEntry::Kind::Deal ? "D" : e.kind == StoryEntry::Kind::RoundEnd ? "E" : players ? "P" : "C");
    w.Number(e.roundNumber);
    w.Number(e.computerTotal);
    w.Number(e.playerTotal);
    if (e.kind == StoryEntry::Kind::Card) {
      if (!players) w.Number(kComputer);
      w.Number(e.card);
      w.Number(e.slot);
      w.Number(e.took);
      w.Number(e.kvip ? 1 : 0);
      if (players) WriteView(w, e.seen);
    }
    w.End();
  }
  return out;
}

std::optional<MatchStory> DecodeMatchStory(const std::uint8_t* data, std::size_t size) {
  if (!data || size > kMatchStoryMaxSize) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  // The next line without its end; none when the text ends without one.
  auto nextLine = [&]() -> std::optional<std::string_view> {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
  };
  const auto header = nextLine();
  if (!header || *header != kHeader) return std::nullopt;
  const auto head = nextLine();
  if (!head) return std::nullopt;
  // The header's words are checked one by one.
  MatchStory story;
  std::size_t entries = 0;
  {
    std::string_view h = *head;
    auto word = [&h](std::string_view w) {
      if (h.substr(0, w.size()) != w) return false;
      h.remove_prefix(w.size());
      return true;
    };
    auto number = [&h](std::int64_t lo, std::int64_t hi, std::int64_t& out) {
      std::size_t end = h.find(' ', 1);
      if (end == std::string_view::npos) end = h.size();
      LineReader r(h.substr(0, end));
      out = r.Number(lo, hi);
      h.remove_prefix(end);
      return r.Done();
    };
    std::int64_t target = 0, start = 0, standard = 0, count = 0;
    if (!word("target") || !number(0, kIntMax, target) || !word(" start") || !number(0, 1, start) ||
        !word(" standard") || !number(0, 1, standard) || !word(" entries") ||
        !number(0, static_cast<std::int64_t>(kMatchStoryMaxEntries), count) || !h.empty())
      return std::nullopt;
    story.targetPoints = static_cast<std::int32_t>(target);
    story.fromStart = start == 1;
    story.againstStandard = standard == 1;
    entries = static_cast<std::size_t>(count);
  }
  // The count is a promise the lines must keep; it sizes nothing.
  while (at < text.size()) {
    if (story.entries.size() >= entries) return std::nullopt;
    const auto line = nextLine();
    if (!line) return std::nullopt;
    auto entry = ReadEntry(*line);
    if (!entry) return std::nullopt;
    story.entries.push_back(*entry);
  }
  if (story.entries.size() != entries) return std::nullopt;
  return story;
}

}  // namespace quonder
