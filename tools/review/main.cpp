// quonder-review [--deals N] [--seed S] [--agree S2] [--costs FILE] [--quiet]
//                [--opponent standard|strong] [--deal-points P] [--later-deal-points P]
//                [--gaps] STORY
// quonder-review --play PLAYER OPPONENT [--matches N] [--target T] [--match-seed S]
//                [--errors PERCENT] [--save FILE] [review's switches]
//
// Reviews a match's story as the game's Review window does and prints each
// of the player's cards with its grade, the hand, the table and the cards
// not yet seen by rank (a card --errors planted marked "planted"), each
// round's chance at its start and end with its luck and skill, then the
// summary: the points given up per card, the number of each grade, the
// cards played in a decided match and the luck and skill of the matches.
//
// --opponent reads the story as played against that computer, whatever it
// says (the tables of the strong player against it); --deal-points and
// --later-deal-points set the review's allowance for the deal under way
// and for each later deal (to measure it); --gaps
// prints how far the search's chance stands from the round tables': at
// each round's first card against the chance from the totals, and at each
// deal's first card against the chance once the round was scored.
//
// With --play it plays the matches itself first, through the game's own
// rules with a silent screen, PLAYER in the player's seat against OPPONENT
// (standard: the computer's rule; strong: the strong computer), and reviews
// PLAYER's cards; --errors plants that share of PLAYER's cards as a random
// other card of its hand, to see what the grades make of them; --save
// writes the (last) match's story. Figures for the README come from here.
//
// --deals sets the deals searched per position (0: the review's default),
// --seed the review's seed; --agree reviews each match again with another
// seed and prints the share of cards given the same grade; --costs writes
// each card's points and chance of the match given up, one line per card;
// --quiet prints the summary only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "engine/bit_mix.h"
#include "engine/match_story.h"
#include "engine/review.h"
#include "engine/seat_view.h"
#include "engine/strong_player.h"
#include "records/match_story_file.h"

namespace {

using namespace quonder;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string CardName(CardNumber c) {
  if (!IsCard(c)) return "--";
  static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  static const char kSuits[] = {'c', 'd', 'h', 's'};
  return std::string(kRanks[Rank(c)]) + kSuits[Suit(c)];
}

int Usage() {
  std::fprintf(stderr,
               "usage: quonder-review [--deals N] [--seed S] [--agree S2] [--costs FILE] [--quiet]\n"
               "                      [--opponent standard|strong] [--deal-points P]\n"
               "                      [--later-deal-points P] [--gaps] STORY\n"
               "       quonder-review --play PLAYER OPPONENT [--matches N] [--target T]\n"
               "                      [--match-seed S] [--errors PERCENT] [--save FILE] [same switches]\n"
               "players: standard, strong\n");
  return 2;
}

// A seat's player: the standard rule or the strong computer, each from its
// own view, with a share of its cards swapped for a random other one.
class Seat {
 public:
  Seat(const std::string& name, bool facingStandard, std::uint64_t seed, int errorPercent)
      : name_(name), errorPercent_(errorPercent), random_(Mix(seed)) {
    StrongPlayer::Options options;
    options.seed = Mix(seed ^ 0x77);
    options.facingStandard = facingStandard;
    strong_ = StrongPlayer(options);
  }
  bool Known() const { return name_ == "standard" || name_ == "strong"; }
  int Choose(const SeatView& view) {
    int slot = name_ == "strong" ? strong_.Choose(view).slot : StandardChoiceFor(view).slot;
    bool planted = false;
    if (errorPercent_ > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < errorPercent_) {
      int others[kHandSize];
      int n = 0;
      for (int i = 0; i < kHandSize; ++i)
        if (i != slot && IsCard(view.hand[static_cast<std::size_t>(i)])) others[n++] = i;
      if (n > 0) {
        slot = others[std::uniform_int_distribution<int>(0, n - 1)(random_)];
        planted = true;
      }
    }
    planted_.push_back(planted);
    return slot;
  }
  // Whether each card chosen so far was a planted error, in order.
  const std::vector<bool>& planted() const { return planted_; }

 private:
  std::string name_;
  int errorPercent_;
  std::mt19937_64 random_;
  StrongPlayer strong_;
  std::vector<bool> planted_;
};

struct Totals {
  long cards = 0;
  double pointsLost = 0;
  double chanceLost = 0;
  long grades[4] = {0, 0, 0, 0};
  long decided = 0;
  long equal = 0;
  long planted = 0;
  long plantedGraded[4] = {0, 0, 0, 0};
  long agreed = 0;
  long compared = 0;
  double seconds = 0;
  int matches = 0;
  double luck = 0;
  double luckSquares = 0;
  double skill = 0;
  double luckPoints = 0;
  double skillPoints = 0;
  long rounds = 0;
  double roundLuck = 0;
  double roundLuckSquares = 0;
  // The search's chance less the round tables': at the rounds' first cards
  // (against the chance from the totals) and at each deal's first card
  // (against the chance once its round was scored), by deal.
  struct Gap {
    long n = 0;
    double sum = 0;
    double squares = 0;
    void Add(double d) {
      ++n;
      sum += d;
      squares += d * d;
    }
  };
  Gap atRoundStart;
  Gap byDeal[7];
};

std::string HandText(const Hand& hand) {
  std::string out;
  for (CardNumber c : hand) {
    if (!IsCard(c)) continue;
    if (!out.empty()) out += ' ';
    out += CardName(c);
  }
  return out.empty() ? "-" : out;
}

std::string TableText(const SeatView& v) {
  const int n = PileCount(v.tableCount);
  if (n == 0) return "empty";
  std::string out = std::to_string(n) + (n == 1 ? " card, top " : " cards, top ") +
                    CardName(v.tableCards[static_cast<std::size_t>(n - 1)]);
  return out;
}

std::string FactsText(const PositionFacts& f) {
  static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  std::string out = "unseen";
  for (int r = 0; r < 13; ++r)
    out += std::string(" ") + kRanks[r] + ":" + std::to_string(f.unseenByRank[static_cast<std::size_t>(r)]);
  if (f.ranksComputerLacks != 0) {
    out += "; computer holds no";
    for (int r = 0; r < 13; ++r)
      if (f.ranksComputerLacks & (1u << r)) out += std::string(" ") + kRanks[r];
  }
  return out;
}

void PrintRound(const RoundMark& m) {
  if (m.finished)
    std::printf("round %d: from %.1f%% (%.1f%% from the totals) to %.1f%%: luck %+.1f, skill %+.1f; "
                "points: luck %+.1f, skill %+.1f\n",
                m.roundNumber, 100 * m.chanceAtStart, 100 * m.chanceFromTotals, 100 * m.chanceAtEnd,
                100 * m.luck, 100 * m.skill, m.luckPoints, m.skillPoints);
  else
    std::printf("round %d: from %.1f%% (%.1f%% from the totals), under way at %.1f%%: luck %+.1f, skill %+.1f\n",
                m.roundNumber, 100 * m.chanceAtStart, 100 * m.chanceFromTotals, 100 * m.chanceAtEnd,
                100 * m.luck, 100 * m.skill);
}

void PrintReview(const MatchStory& story, const MatchReview& review, bool againstStandard,
                 const std::vector<bool>& planted) {
  std::size_t round = 0;
  for (std::size_t k = 0; k < review.cards.size(); ++k) {
    while (round < review.rounds.size() && review.rounds[round].firstCard <= static_cast<int>(k))
      PrintRound(review.rounds[round++]);
    const CardVerdict& v = review.cards[k];
    const StoryEntry& e = story.entries[static_cast<std::size_t>(v.entry)];
    const bool wasPlanted = k < planted.size() && planted[k];
    std::printf("  round %d deal %d: %s%s (totals before it %d-%d), best %s, lost %.2f points, %.1f%% of the "
                "match, chance %.1f%% before, %.1f%% after: %s%s%s\n",
                v.roundNumber, v.deal, CardName(v.played).c_str(), wasPlanted ? " [planted]" : "",
                e.seen.playerTotal, e.seen.computerTotal, CardName(v.best).c_str(), v.pointsLost,
                100 * v.matchChanceLost, 100 * v.chanceBefore, 100 * v.chanceAfter, GradeName(v.grade),
                v.decided ? " (decided)" : "", v.equalToBest && v.best != v.played ? " (as good as the best)" : "");
    std::printf("      hand %s; table %s; %s\n", HandText(e.seen.hand).c_str(), TableText(e.seen).c_str(),
                FactsText(FactsOf(e.seen, againstStandard)).c_str());
    std::printf("      cards:");
    for (const CardChoice& c : v.choices)
      std::printf(" %s %+.2f points %.1f%%;", CardName(c.card).c_str(), c.points, 100 * c.chance);
    std::printf("\n");
  }
  for (; round < review.rounds.size(); ++round) PrintRound(review.rounds[round]);
  std::printf("match: from %.1f%% to %.1f%%: luck %+.1f, skill %+.1f; points: luck %+.1f, skill %+.1f; "
              "%d card(s) in a decided match\n",
              100 * review.chanceAtStart, 100 * review.chanceAtEnd, 100 * review.luck, 100 * review.skill,
              review.luckPoints, review.skillPoints, review.decidedCount);
}

void Add(Totals& t, const MatchReview& review, FILE* costs, const std::vector<bool>& planted) {
  for (std::size_t k = 0; k < review.cards.size(); ++k) {
    const CardVerdict& v = review.cards[k];
    ++t.cards;
    t.pointsLost += v.pointsLost;
    t.chanceLost += v.matchChanceLost;
    if (v.decided)
      ++t.decided;
    else
      ++t.grades[static_cast<int>(v.grade)];
    if (v.equalToBest && v.best != v.played) ++t.equal;
    if (k < planted.size() && planted[k]) {
      ++t.planted;
      ++t.plantedGraded[static_cast<int>(v.grade)];
    }
    if (costs)
      std::fprintf(costs, "%.4f %.5f %s%s\n", v.pointsLost, v.matchChanceLost, GradeName(v.grade),
                   v.decided ? " decided" : "");
  }
  t.luck += review.luck;
  t.luckSquares += review.luck * review.luck;
  t.skill += review.skill;
  t.luckPoints += review.luckPoints;
  t.skillPoints += review.skillPoints;
  for (const RoundMark& m : review.rounds) {
    if (!m.finished) continue;
    ++t.rounds;
    t.roundLuck += m.luck;
    t.roundLuckSquares += m.luck * m.luck;
    if (m.firstCard >= static_cast<int>(review.cards.size())) continue;
    t.atRoundStart.Add(m.chanceAtStart - m.chanceFromTotals);
    // The first card of each deal of the round.
    int lastDeal = 0;
    for (std::size_t k = static_cast<std::size_t>(m.firstCard); k < review.cards.size(); ++k) {
      const CardVerdict& v = review.cards[k];
      if (v.roundNumber != m.roundNumber) break;
      if (v.deal == lastDeal) continue;
      lastDeal = v.deal;
      t.byDeal[std::clamp(v.deal, 1, 6)].Add(v.chanceBefore - m.chanceAtEnd);
    }
  }
}

void PrintGap(const char* what, const Totals::Gap& g) {
  if (g.n == 0) return;
  const double mean = g.sum / static_cast<double>(g.n);
  const double sd = std::sqrt(std::max(0.0, g.squares / static_cast<double>(g.n) - mean * mean));
  std::printf("  %s: %+.2f points of chance (standard error %.2f) over %ld\n", what, 100 * mean,
              100 * sd / std::sqrt(static_cast<double>(g.n)), g.n);
}

void PrintSummary(const Totals& t, bool gaps) {
  if (t.cards == 0) {
    std::printf("no cards of the player's to review\n");
    return;
  }
  const double n = static_cast<double>(t.cards);
  const double graded = static_cast<double>(t.cards - t.decided);
  std::printf("%ld cards in %d match(es): %.3f points and %.3f%% of the match lost per card\n", t.cards,
              t.matches, t.pointsLost / n, 100 * t.chanceLost / n);
  std::printf("good %ld (%.1f%%), inaccurate %ld (%.1f%%), mistake %ld (%.1f%%), blunder %ld (%.1f%%) "
              "of %.0f graded; %ld in a decided match; %ld as good as a best other card\n",
              t.grades[0], 100 * t.grades[0] / graded, t.grades[1], 100 * t.grades[1] / graded, t.grades[2],
              100 * t.grades[2] / graded, t.grades[3], 100 * t.grades[3] / graded, graded, t.decided, t.equal);
  if (t.planted > 0)
    std::printf("planted errors %ld: good %ld, inaccurate %ld, mistake %ld, blunder %ld\n", t.planted,
                t.plantedGraded[0], t.plantedGraded[1], t.plantedGraded[2], t.plantedGraded[3]);
  // The standard error of a mean from its sum and sum of squares.
  auto error = [](double sum, double squares, double count) {
    if (count < 2) return 0.0;
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, (squares - mean * sum) / (count - 1)) / count);
  };
  const double rounds = static_cast<double>(t.rounds);
  std::printf("luck %+.2f%% (standard error %.2f) and skill %+.2f%% of the match per match; points per match: "
              "luck %+.2f, skill %+.2f; luck per finished round %+.2f%% (standard error %.2f) over %ld\n",
              100 * t.luck / t.matches, 100 * error(t.luck, t.luckSquares, t.matches), 100 * t.skill / t.matches,
              t.luckPoints / t.matches, t.skillPoints / t.matches, rounds > 0 ? 100 * t.roundLuck / rounds : 0.0,
              100 * error(t.roundLuck, t.roundLuckSquares, rounds), t.rounds);
  std::printf("review time: %.2f s per match, %.1f ms per card (processor time)\n", t.seconds / t.matches,
              1000 * t.seconds / n);
  if (t.compared > 0)
    std::printf("same grade with the other seed: %ld of %ld cards (%.2f%%)\n", t.agreed, t.compared,
                100.0 * static_cast<double>(t.agreed) / static_cast<double>(t.compared));
  if (gaps) {
    std::printf("the search's chance less the round tables':\n");
    PrintGap("at a round's first card, against the chance from the totals", t.atRoundStart);
    for (int d = 1; d <= 6; ++d) {
      const std::string what = "at deal " + std::to_string(d) + "'s first card (" + std::to_string(6 - d) +
                               " later deals), against the chance once the round was scored";
      PrintGap(what.c_str(), t.byDeal[d]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ReviewOptions options;
  std::optional<std::uint64_t> agreeSeed;
  std::string storyPath;
  std::string savePath;
  std::string costsPath;
  std::string names[2];
  bool play = false;
  bool quiet = false;
  bool gaps = false;
  std::optional<bool> opponent;  // whether the story is read as against the standard computer
  std::optional<double> allowance[2];  // the review's allowance: the deal under way, each later deal
  long matches = 1;
  long target = 101;
  long matchSeed = 1;
  long errors = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto number = [&](long* out, long lo, long hi) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      *out = std::strtol(argv[++i], &end, 10);
      return end && *end == '\0' && *out >= lo && *out <= hi;
    };
    auto text = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    long n = 0;
    if (arg == "--deals") {
      if (!number(&n, 0, 100000)) return Usage();
      options.dealsPerPosition = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!number(&n, 0, 1L << 40)) return Usage();
      options.seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--agree") {
      if (!number(&n, 0, 1L << 40)) return Usage();
      agreeSeed = static_cast<std::uint64_t>(n);
    } else if (arg == "--play") {
      if (i + 2 >= argc) return Usage();
      play = true;
      names[0] = argv[++i];
      names[1] = argv[++i];
    } else if (arg == "--matches") {
      if (!number(&matches, 1, 100000)) return Usage();
    } else if (arg == "--target") {
      if (!number(&target, 1, 100000)) return Usage();
    } else if (arg == "--match-seed") {
      if (!number(&matchSeed, 0, 1L << 40)) return Usage();
    } else if (arg == "--errors") {
      if (!number(&errors, 0, 100)) return Usage();
    } else if (arg == "--save") {
      if (!text(&savePath)) return Usage();
    } else if (arg == "--costs") {
      if (!text(&costsPath)) return Usage();
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--gaps") {
      gaps = true;
    } else if (arg == "--opponent") {
      std::string who;
      if (!text(&who) || (who != "standard" && who != "strong")) return Usage();
      opponent = who == "standard";
    } else if (arg == "--deal-points" || arg == "--later-deal-points") {
      if (i + 1 >= argc) return Usage();
      char* end = nullptr;
      const double p = std::strtod(argv[++i], &end);
      if (!end || *end != '\0' || !(p > -50 && p < 50)) return Usage();
      allowance[arg == "--deal-points" ? 0 : 1] = p;
    } else if (!play && storyPath.empty() && !arg.empty() && arg[0] != '-') {
      storyPath = arg;
    } else {
      return Usage();
    }
  }
  if (play == !storyPath.empty()) return Usage();
  // The allowance given in part keeps the measured figure for the rest,
  // the opponent's being known only once the story is read.
  auto allowanceFor = [&](bool againstStandard) {
    SearchAllowance a = AllowanceFor(againstStandard);
    if (allowance[0]) a.currentDeal = *allowance[0];
    if (allowance[1]) a.perLaterDeal = *allowance[1];
    return a;
  };
  std::unique_ptr<FILE, int (*)(FILE*)> costs(nullptr, &std::fclose);
  if (!costsPath.empty()) {
    costs.reset(std::fopen(costsPath.c_str(), "w"));
    if (!costs) {
      std::perror(costsPath.c_str());
      return 1;
    }
  }

  Totals totals;
  auto review = [&](MatchStory story, const std::vector<bool>& planted) {
    if (opponent) story.againstStandard = *opponent;
    if (allowance[0] || allowance[1]) options.allowance = allowanceFor(story.againstStandard);
    const double start = CpuSeconds();
    const MatchReview r = ReviewMatch(story, options);
    totals.seconds += CpuSeconds() - start;
    ++totals.matches;
    if (!quiet) PrintReview(story, r, story.againstStandard, planted);
    Add(totals, r, costs.get(), planted);
    if (agreeSeed) {
      ReviewOptions other = options;
      other.seed = *agreeSeed;
      const MatchReview again = ReviewMatch(story, other);
      for (std::size_t k = 0; k < r.cards.size() && k < again.cards.size(); ++k) {
        ++totals.compared;
        if (r.cards[k].grade == again.cards[k].grade) ++totals.agreed;
      }
    }
  };

  if (!play) {
    std::ifstream in(storyPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::perror(storyPath.c_str());
      return 1;
    }
    const std::optional<MatchStory> story = DecodeMatchStory(bytes);
    if (!story) {
      std::fprintf(stderr, "%s: not a match story this program reads\n", storyPath.c_str());
      return 1;
    }
    review(*story, {});
    PrintSummary(totals, gaps);
    return 0;
  }

  const bool facingStandard = names[1] == "standard";
  for (long m = 0; m < matches; ++m) {
    const std::uint64_t seed = Mix(static_cast<std::uint64_t>(matchSeed) * 0x10001ULL + static_cast<std::uint64_t>(m));
    Seat player(names[0], facingStandard, seed ^ 1, static_cast<int>(errors));
    Seat computer(names[1], names[0] == "standard", seed ^ 2, 0);
    if (!player.Known() || !computer.Known()) return Usage();
    const MatchStory story = PlayRecordedMatch(
        static_cast<int>(target), seed >> 16, [&](const SeatView& v) { return player.Choose(v); },
        [&](const SeatView& v) { return computer.Choose(v); }, facingStandard);
    if (!quiet) std::printf("match %ld (%s against %s)\n", m + 1, names[0].c_str(), names[1].c_str());
    review(story, player.planted());
    if (!savePath.empty()) {
      std::ofstream out(savePath, std::ios::binary | std::ios::trunc);
      out << EncodeMatchStory(story);
      if (!out) {
        std::perror(savePath.c_str());
        return 1;
      }
    }
  }
  PrintSummary(totals, gaps);
  return 0;
}
