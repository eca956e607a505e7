// Where the shuffle gets its randomness: the game seeds from the clock,
// tests and tools give their own sequence.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace quonder {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // The top 53 bits of a 64-bit draw as a number in [0, 1), never 1.
  static double ToUnit(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }
  // Called once at the start of every shuffle.
  virtual void Seed() = 0;
  // A uniform number in [0, 1).
  virtual double Uniform() = 0;
};

// A fresh clock-based seed at every shuffle.
class ClockRandom : public RandomSource {
 public:
  void Seed() override {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    gen_.seed(static_cast<std::uint64_t>(now) ^ (++calls_ * 0x9E3779B97F4A7C15ULL));
  }
  double Uniform() override { return ToUnit(gen_()); }

 private:
  std::mt19937_64 gen_;
  std::uint64_t calls_ = 0;
};

// A fixed sequence: every shuffle reseeds with the next of a known series,
// so a test replays exact deals.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : next_seed_(seed) {}
  void Seed() override { gen_.seed(next_seed_++); }
  double Uniform() override { return ToUnit(gen_()); }

 private:
  std::uint64_t next_seed_;
  std::mt19937_64 gen_;
};

}  // namespace quonder
