// The review of a match: each of the player's cards judged from what the
// player could see then (the same view the hint uses), against the card the
// strong player would have played, searched with more deals than in play.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/match_story.h"

namespace quonder {

enum class Grade { Good, Inaccurate, Mistake, Blunder };

struct CardVerdict {
  int entry = 0;  // index into MatchStory::entries
  int roundNumber = 0;
  int deal = 0;  // 1-based within the round
  CardNumber played = kNoCard;
  CardNumber best = kNoCard;
  double pointsLost = 0;       // expected round points given up against the best card (>= 0)
  double matchChanceLost = 0;  // chance of the match given up, 0..1
  double chanceBefore = 0;     // the player's chance of the match before the card, 0..1
  Grade grade = Grade::Good;
};

// A round of the match: the index of its first card in MatchReview::cards
// (cards.size() when the player played none in it), and the player's chance
// of the match as it started and once it was scored.
struct RoundMark {
  int firstCard = 0;
  int roundNumber = 0;
  double chanceAtStart = 0;
  double chanceAtEnd = 0;
};

struct MatchReview {
  std::vector<CardVerdict> cards;
  std::vector<RoundMark> rounds;
  double pointsLostPerCard = 0;
  std::array<int, 4> gradeCounts{};  // by Grade
  bool complete = false;             // false when cancelled
};

struct ReviewOptions {
  int dealsPerPosition = 0;  // 0: the review's default
  std::uint64_t seed = 1;
};

// The grade of a card from what it cost: points of the round and, where the
// round can decide the match, the chance of the match.
Grade GradeOf(double pointsLost, double matchChanceLost);

// Reviews the player's cards of the story. progress(done, total) is called
// after each card; returning false cancels (the review then holds the
// cards done, complete false). Runs on any thread; reads nothing else.
MatchReview ReviewMatch(const MatchStory& story, const ReviewOptions& options,
                        const std::function<bool(int, int)>& progress = {});

// "good", "inaccurate", "mistake", "blunder": for the tool; the window
// shows its own translated texts.
const char* GradeName(Grade grade);

}  // namespace quonder
