// "HighScores.dat": twelve 36-byte records, four kinds for each target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/saved_game.h"

namespace quonder {

constexpr std::size_t kHighScoreRecordSize = 36;
constexpr int kHighScoreRecords = 12;
constexpr std::size_t kHighScoreFileSize = kHighScoreRecordSize * kHighScoreRecords;

enum class ScoreKind { Best = 1, Worst = 2, Shortest = 3, Longest = 4 };

struct HighScoreRecord {
  NameField name{};
  std::int32_t playerPoints = 0;
  std::int32_t computerPoints = 0;
  std::int32_t difference = 0;
  std::int32_t rounds = 0;
};

// Record (target index t 1..3, kind k 1..4) is element (t - 1) * 4 + (k - 1).
using HighScoreTable = std::array<HighScoreRecord, kHighScoreRecords>;
using HighScoreBytes = std::array<std::uint8_t, kHighScoreFileSize>;

// Twelve records named "Player" with all numbers 0.
HighScoreTable DefaultHighScores();
HighScoreBytes EncodeHighScores(const HighScoreTable& table);
// Missing records of a short file read as the defaults.
HighScoreTable DecodeHighScores(const std::uint8_t* data, std::size_t size);

// 101 -> 1, 201 -> 2, 501 -> 3, anything else 0.
int TargetIndex(std::int32_t chosenTarget);

struct MatchResult {
  std::string playerName;  // UTF-8
  std::int32_t playerTotal = 0;
  std::int32_t computerTotal = 0;
  std::int32_t rounds = 0;
};

// Whether the game could have played the match: 1 to 100 rounds, and each
// total within what that many rounds can score. Only such a match enters
// the table; the others come from edited saved games.
bool IsPossibleMatch(const MatchResult& match);

// Which of the four kinds (index kind - 1) the match beat; the beaten
// records of the target are replaced in the table. targetIndex must be 1..3
// and the match possible, or nothing is beaten.
std::array<bool, 4> ApplyMatch(HighScoreTable& table, int targetIndex, const MatchResult& match);

}  // namespace quonder
