// A 64-bit finaliser that spreads every input bit over the whole word: the
// strong player's seeds and the search's position hashes both use it.
#pragma once

#include <cstdint>

namespace quonder {

inline std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace quonder
