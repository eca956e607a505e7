// quonder-duel [--matches N] [--target T] [--seed S] [strong's settings] PLAYER OPPONENT
//
// Plays N matches between two players through the game's own rules (the
// same Game the window plays, with a silent screen) and prints how PLAYER
// fared: its share of matches won first, then the 95% interval of that
// share, the points per round and the time each player took per move.
// Players: standard (the computer's rule), strong (the game's strong
// computer), strong-v1 (the strong computer as it first shipped), random,
// and perfect (or oracle: sees every card and searches the rest of the
// round exactly). Every player but perfect is handed only its seat's view.
//
// The strong player's settings, to measure changes to it: --min-deals N,
// --max-deals N (the random deals of the unseen cards per move),
// --match-weight W (what a round that ends the match is worth beyond its
// margin), --reading tops|plays (what it reads of the standard computer's
// plays: the cards it laid without taking, or every play of the deal),
// --plan sight|each (its later plays of the deal chosen from what it will
// have seen, or searched in each guess alone), --last-deal search|rule
// (a guess that reaches the last deal searches it, or plays it by rule),
// --passed-matches read|ignore (facing anyone but the standard computer,
// whether the ranks of the cards it left lying are kept out of its hand),
// --aim match|margin (facing the standard computer, a finished round is
// worth its chance of then winning the match, or its margin and the match
// weight).
//
// --rounds FILE writes a line for each round played: PLAYER's points, the
// OPPONENT's, PLAYER's kvips, the OPPONENT's, and 1 when PLAYER led it.
// The strong player's odds of winning a match are worked out from rounds
// measured this way.
//
// Matches go in pairs over the same shuffles: in the first PLAYER sits in
// the player's seat and leads the odd rounds, as the game deals them; in
// the second it sits in the computer's seat and leads the even ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <time.h>

#include "engine/game.h"
#include "engine/seat_view.h"
#include "engine/seeing_all.h"
#include "engine/silent_screen.h"
#include "engine/strong_player.h"

namespace {

using namespace quonder;

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The processor time this thread has used, in milliseconds: on a shared
// machine the clock on the wall would count other programs' time too.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One contestant: picks a hand slot (0 to 3) for a side, and keeps count
// of the time it took.
class Contestant {
 public:
  // The strong player knows when it faces the standard rule, as the hint
  // in the game does.
  Contestant(std::string name, const std::string& against, std::uint64_t seed,
             const StrongPlayer::Options& strongOptions)
      : name_(std::move(name)), seed_(seed) {
    StrongPlayer::Options options =
        name_ == "strong-v1" ? StrongPlayer::FirstEdition() : strongOptions;
    options.seed = Mix(seed);
    options.facingStandard = against == "standard";
    if (name_ == "strong" || name_ == "strong-v1") strong_ = std::make_unique<StrongPlayer>(options);
  }
  bool Known() const {
    return name_ == "standard" || strong_ || name_ == "random" || name_ == "perfect" ||
           name_ == "oracle";
  }
  const std::string& name() const { return name_; }
  void NewMatch(std::uint64_t match) { random_.seed(Mix(seed_ ^ Mix(match))); }

  // The view is all a player is handed; the whole state only reaches the
  // yardstick that sees every card.
  ComputerChoice Choose(const SeatView& view, const GameState& s) {
    const double start = CpuMs();
    ComputerChoice choice;
    if (name_ == "standard") {
      choice = StandardChoiceFor(view);
    } else if (strong_) {
      choice.slot = strong_->Choose(view).slot;
    } else if (name_ == "random") {
      const Hand& hand = view.hand;
      int slots[kHandSize];
      int n = 0;
      for (int i = 0; i < kHandSize; ++i)
        if (IsCard(hand[i])) slots[n++] = i;
      choice.slot = n > 0 ? slots[std::uniform_int_distribution<int>(0, n - 1)(random_)] : 0;
    } else {
      choice.slot = ChooseSeeingAll(s, view.side).slot;
    }
    const double ms = CpuMs() - start;
    totalMs_ += ms;
    maxMs_ = std::max(maxMs_, ms);
    ++moves_;
    return choice;
  }

  double MsPerMove() const { return moves_ > 0 ? totalMs_ / moves_ : 0; }
  double MaxMs() const { return maxMs_; }

 private:
  std::string name_;
  std::uint64_t seed_;
  std::unique_ptr<StrongPlayer> strong_;
  std::mt19937_64 random_;
  double totalMs_ = 0;
  double maxMs_ = 0;
  long moves_ = 0;
};

// A silent screen that writes each round's points as its notice shows,
// when asked to.
class RoundWriter : public SilentScreen {
 public:
  RoundWriter(const GameState& s, std::int32_t side, FILE* out) : s_(s), side_(side), out_(out) {}
  void ShowNotice(Notice) override {
    if (!out_) return;
    const bool player = side_ == kPlayer;
    std::fprintf(out_, "%d %d %d %d %d\n", player ? s_.playerRoundPoints : s_.computerRoundPoints,
                 player ? s_.computerRoundPoints : s_.playerRoundPoints,
                 player ? s_.playerKvips : s_.computerKvips, player ? s_.computerKvips : s_.playerKvips,
                 (s_.roundNumber % 2 == 1) == player ? 1 : 0);
  }

 private:
  const GameState& s_;
  std::int32_t side_;
  FILE* out_;
};

struct Tally {
  double won = 0;  // a match still level after round 100 counts half
  int matches = 0;
  long rounds = 0;
  long points = 0;
  long opponentPoints = 0;
  void Add(double w) {
    won += w;
    ++matches;
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: quonder-duel [--matches N] [--target T] [--seed S] [--min-deals N]\n"
               "                    [--max-deals N] [--match-weight W] [--reading tops|plays]\n"
               "                    [--plan sight|each] [--last-deal search|rule]\n"
               "                    [--passed-matches read|ignore] [--aim match|margin]\n"
               "                    [--rounds FILE]\n"
               "                    PLAYER OPPONENT\n"
               "players: standard, strong, strong-v1, random, perfect (also called oracle)\n");
  return 2;
}

// The Wilson interval of a share won, at 95%.
void Interval(double won, int n, double* lo, double* hi) {
  const double z = 1.959964;
  const double p = won / n;
  const double denom = 1 + z * z / n;
  const double centre = (p + z * z / (2.0 * n)) / denom;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denom;
  *lo = std::max(0.0, centre - half);
  *hi = std::min(1.0, centre + half);
}

}  // namespace

int main(int argc, char** argv) {
  long matches = 1000;
  long target = 101;
  std::uint64_t seed = 1;
  std::string names[2];
  int named = 0;
  StrongPlayer::Options strong;
  std::unique_ptr<FILE, int (*)(FILE*)> rounds(nullptr, &std::fclose);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto number = [&](long* out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      *out = std::strtol(argv[++i], &end, 10);
      return end && *end == '\0';
    };
    // A setting of two words: true for the first, false for the second.
    auto either = [&](const char* first, const char* second, bool* out) {
      if (i + 1 >= argc) return false;
      const std::string word = argv[++i];
      *out = word == first;
      return word == first || word == second;
    };
    if (arg == "--matches") {
      if (!number(&matches) || matches < 1) return Usage();
    } else if (arg == "--target") {
      if (!number(&target) || (target != 101 && target != 201 && target != 501)) return Usage();
    } else if (arg == "--seed") {
      long s = 0;
      if (!number(&s)) return Usage();
      seed = static_cast<std::uint64_t>(s);
    } else if (arg == "--min-deals" || arg == "--max-deals" || arg == "--match-weight") {
      long n = 0;
      if (!number(&n) || n < 0 || n > 100000) return Usage();
      (arg == "--min-deals" ? strong.minDeals
                            : arg == "--max-deals" ? strong.maxDeals : strong.matchWeight) =
          static_cast<int>(n);
    } else if (arg == "--reading") {
      bool tops = false;
      if (!either("tops", "plays", &tops)) return Usage();
      strong.reading = tops ? StrongPlayer::Reading::TableTops : StrongPlayer::Reading::EveryPlay;
    } else if (arg == "--plan") {
      if (!either("sight", "each", &strong.planBySight)) return Usage();
    } else if (arg == "--last-deal") {
      if (!either("search", "rule", &strong.searchLastDeal)) return Usage();
    } else if (arg == "--passed-matches") {
      if (!either("read", "ignore", &strong.readsPassedMatches)) return Usage();
    } else if (arg == "--aim") {
      if (!either("match", "margin", &strong.playsForMatch)) return Usage();
    } else if (arg == "--rounds") {
      if (i + 1 >= argc) return Usage();
      rounds.reset(std::fopen(argv[++i], "w"));
      if (!rounds) {
        std::perror(argv[i]);
        return 1;
      }
    } else if (named < 2 && !arg.empty() && arg[0] != '-') {
      names[named++] = arg;
    } else {
      return Usage();
    }
  }
  if (named != 2) return Usage();
  Contestant player(names[0], names[1], Mix(seed) ^ 1, strong);
  Contestant opponent(names[1], names[0], Mix(seed) ^ 2, strong);
  if (!player.Known() || !opponent.Known()) return Usage();

  // Seat 0 sits in the player's seat (leads odd rounds), seat 1 in the
  // computer's.
  Tally bySeat[2];
  for (long m = 0; m < matches; ++m) {
    const int seat = static_cast<int>(m % 2);
    Contestant& inPlayerSeat = seat == 0 ? player : opponent;
    Contestant& inComputerSeat = seat == 0 ? opponent : player;
    player.NewMatch(static_cast<std::uint64_t>(m));
    opponent.NewMatch(static_cast<std::uint64_t>(m));

    GameState s;
    InitGameState(s);
    s.cardBack = kFirstBackDesign;
    RoundWriter screen(s, seat == 0 ? kPlayer : kComputer, rounds.get());
    // Both matches of a pair see the same shuffles, round by round.
    SeededRandom shuffles(Mix(seed * 0x10001ULL + static_cast<std::uint64_t>(m / 2)) >> 16);
    Game game(s, screen, shuffles);
    game.SetComputerChooser(
        [&](const SeatView& view) { return inComputerSeat.Choose(view, s); });
    game.ResetMatch();
    game.SetTarget(static_cast<int>(target));
    game.StartRound();
    while (s.gameInProgress) {
      int slot = inPlayerSeat.Choose(game.ViewFor(kPlayer), s).slot;
      if (slot < 0 || slot >= kHandSize || !IsCard(s.playerHand[slot])) {
        std::fprintf(stderr, "%s chose an empty slot\n", inPlayerSeat.name().c_str());
        return 1;
      }
      game.PlayCard(slot + 1);
    }
    const std::int32_t mine = seat == 0 ? s.playerTotal : s.computerTotal;
    const std::int32_t theirs = seat == 0 ? s.computerTotal : s.playerTotal;
    Tally& t = bySeat[seat];
    t.Add(mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0);
    t.rounds += s.roundNumber;
    t.points += mine;
    t.opponentPoints += theirs;
  }

  Tally all;
  for (const Tally& t : bySeat) {
    all.won += t.won;
    all.matches += t.matches;
    all.rounds += t.rounds;
    all.points += t.points;
    all.opponentPoints += t.opponentPoints;
  }
  double lo = 0;
  double hi = 0;
  Interval(all.won, all.matches, &lo, &hi);
  const char* p = names[0].c_str();
  const char* o = names[1].c_str();
  std::printf("%.2f%% of %d matches to %ld won by %s against %s (seed %llu)\n",
              100.0 * all.won / all.matches, all.matches, target, p, o,
              static_cast<unsigned long long>(seed));
  std::printf("95%% interval: %.2f%% to %.2f%%\n", 100 * lo, 100 * hi);
  std::printf("points per round: %s %.2f, %s %.2f\n", p,
              static_cast<double>(all.points) / all.rounds, o,
              static_cast<double>(all.opponentPoints) / all.rounds);
  std::printf("processor time per move: %s %.3f ms (at most %.3f), %s %.3f ms (at most %.3f)\n", p,
              player.MsPerMove(), player.MaxMs(), o, opponent.MsPerMove(), opponent.MaxMs());
  for (int seat = 0; seat < 2; ++seat) {
    const Tally& t = bySeat[seat];
    if (t.matches == 0) continue;
    std::printf("%s leading the %s rounds: %.2f%% of %d\n", p, seat == 0 ? "odd" : "even",
                100.0 * t.won / t.matches, t.matches);
  }
  return 0;
}
