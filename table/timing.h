// One place for how long things take on the table.
#pragma once

#include <chrono>
#include <cstdint>

namespace quonder {

// animDelay counts "empty iterations" per flight step. We turn the count
// into time: the default 50000 gives 23 steps in a quarter of a second, so
// one iteration lasts 0.25 s / (23 * 50000).
constexpr double kNanosPerDelayIteration = 250'000'000.0 / (23.0 * 50'000.0);

inline std::chrono::nanoseconds DelayToTime(std::int64_t iterations) {
  if (iterations <= 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(
      static_cast<std::int64_t>(static_cast<double>(iterations) * kNanosPerDelayIteration));
}

}  // namespace quonder
