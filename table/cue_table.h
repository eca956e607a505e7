// The game's sound cues, one row each: the cue the game asks for, a short
// name for logs and tests, and the wave file beside the program that holds
// it. The sound engine, the generator that makes the files, the install
// check, the benchmark and the tests all read this table; a new cue is a
// new row here, a value of Cue and a generator in tools/wavegen (which
// will not build without one). The build reads the file names from the
// rows below, one row to a line.
#pragma once

#include <array>
#include <cstddef>

#include "engine/screen.h"

namespace quonder {

struct CueRow {
  Cue cue;
  const char* name;
  const char* file;
};

inline constexpr std::array<CueRow, 6> kCueTable = {{
    {Cue::TakeOff, "take-off", "Leti.wav"},
    {Cue::Landing, "landing", "Dolje.wav"},
    {Cue::Kvip, "kvip", "Kvip.wav"},
    {Cue::Quonder, "quonder", "Quonder.wav"},
    {Cue::RoundEnd, "round-end", "RoundEnd.wav"},
    {Cue::GameEnd, "game-end", "GameEnd.wav"},
}};

inline constexpr std::size_t kCueCount = kCueTable.size();

// The rows follow the values of Cue, so a cue's row is kCueTable[cue].
constexpr bool CueTableInOrder() {
  for (std::size_t i = 0; i < kCueCount; ++i)
    if (static_cast<std::size_t>(kCueTable[i].cue) != i) return false;
  return true;
}
static_assert(CueTableInOrder(), "kCueTable's rows must follow the values of Cue");

constexpr const CueRow& RowOf(Cue cue) { return kCueTable[static_cast<std::size_t>(cue)]; }

}  // namespace quonder
