// quonder-review [--deals N] [--seed S] [--agree S2] [--costs FILE] [--quiet] STORY
// quonder-review --play PLAYER OPPONENT [--matches N] [--target T] [--match-seed S]
//                [--errors PERCENT] [--save FILE] [review's switches]
//
// Reviews a match's story as the game's Review window does and prints each
// of the player's cards with its grade, then the summary: the points given
// up per card and the number of each grade.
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
               "usage: quonder-review [--deals N] [--seed S] [--agree S2] [--costs FILE] [--quiet] STORY\n"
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
    if (errorPercent_ > 0 && std::uniform_int_distribution<int>(0, 99)(random_) < errorPercent_) {
      int others[kHandSize];
      int n = 0;
      for (int i = 0; i < kHandSize; ++i)
        if (i != slot && IsCard(view.hand[static_cast<std::size_t>(i)])) others[n++] = i;
      if (n > 0) slot = others[std::uniform_int_distribution<int>(0, n - 1)(random_)];
    }
    return slot;
  }

 private:
  std::string name_;
  int errorPercent_;
  std::mt19937_64 random_;
  StrongPlayer strong_;
};

struct Totals {
  long cards = 0;
  double pointsLost = 0;
  double chanceLost = 0;
  long grades[4] = {0, 0, 0, 0};
  long agreed = 0;
  long compared = 0;
  double seconds = 0;
  int matches = 0;
};

void PrintReview(const MatchStory& story, const MatchReview& review) {
  std::size_t round = 0;
  for (std::size_t k = 0; k < review.cards.size(); ++k) {
    while (round < review.rounds.size() && review.rounds[round].firstCard <= static_cast<int>(k)) {
      const RoundMark& m = review.rounds[round++];
      std::printf("round %d: chance of the match %.1f%% at its start, %.1f%% once scored\n", m.roundNumber,
                  100 * m.chanceAtStart, 100 * m.chanceAtEnd);
    }
    const CardVerdict& v = review.cards[k];
    const StoryEntry& e = story.entries[static_cast<std::size_t>(v.entry)];
    std::printf("  round %d deal %d: %s (totals before it %d-%d), best %s, lost %.2f points, %.1f%% of the match, "
                "chance before %.1f%%: %s\n",
                v.roundNumber, v.deal, CardName(v.played).c_str(), e.seen.playerTotal, e.seen.computerTotal,
                CardName(v.best).c_str(), v.pointsLost, 100 * v.matchChanceLost, 100 * v.chanceBefore,
                GradeName(v.grade));
  }
}

void Add(Totals& t, const MatchReview& review, FILE* costs) {
  for (const CardVerdict& v : review.cards) {
    ++t.cards;
    t.pointsLost += v.pointsLost;
    t.chanceLost += v.matchChanceLost;
    ++t.grades[static_cast<int>(v.grade)];
    if (costs) std::fprintf(costs, "%.4f %.5f %s\n", v.pointsLost, v.matchChanceLost, GradeName(v.grade));
  }
}

void PrintSummary(const Totals& t) {
  if (t.cards == 0) {
    std::printf("no cards of the player's to review\n");
    return;
  }
  const double n = static_cast<double>(t.cards);
  std::printf("%ld cards in %d match(es): %.3f points and %.3f%% of the match lost per card\n", t.cards,
              t.matches, t.pointsLost / n, 100 * t.chanceLost / n);
  std::printf("good %ld (%.1f%%), inaccurate %ld (%.1f%%), mistake %ld (%.1f%%), blunder %ld (%.1f%%)\n",
              t.grades[0], 100 * t.grades[0] / n, t.grades[1], 100 * t.grades[1] / n, t.grades[2],
              100 * t.grades[2] / n, t.grades[3], 100 * t.grades[3] / n);
  std::printf("review time: %.2f s per match, %.1f ms per card (processor time)\n", t.seconds / t.matches,
              1000 * t.seconds / n);
  if (t.compared > 0)
    std::printf("same grade with the other seed: %ld of %ld cards (%.2f%%)\n", t.agreed, t.compared,
                100.0 * static_cast<double>(t.agreed) / static_cast<double>(t.compared));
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
    } else if (!play && storyPath.empty() && !arg.empty() && arg[0] != '-') {
      storyPath = arg;
    } else {
      return Usage();
    }
  }
  if (play == !storyPath.empty()) return Usage();
  std::unique_ptr<FILE, int (*)(FILE*)> costs(nullptr, &std::fclose);
  if (!costsPath.empty()) {
    costs.reset(std::fopen(costsPath.c_str(), "w"));
    if (!costs) {
      std::perror(costsPath.c_str());
      return 1;
    }
  }

  Totals totals;
  auto review = [&](const MatchStory& story) {
    const double start = CpuSeconds();
    const MatchReview r = ReviewMatch(story, options);
    totals.seconds += CpuSeconds() - start;
    ++totals.matches;
    if (!quiet) PrintReview(story, r);
    Add(totals, r, costs.get());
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
    review(*story);
    PrintSummary(totals);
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
    review(story);
    if (!savePath.empty()) {
      std::ofstream out(savePath, std::ios::binary | std::ios::trunc);
      out << EncodeMatchStory(story);
      if (!out) {
        std::perror(savePath.c_str());
        return 1;
      }
    }
  }
  PrintSummary(totals);
  return 0;
}
