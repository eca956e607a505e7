// How soon a cue is heard once the game asks for it: the sound engine from
// the program folder plays every cue many times on the sound server that
// PULSE_SERVER (or the desktop) names, and reports the time from the
// request to the first sample reaching the device.
//
//   cue_start_bench [PROGRAM_FOLDER] [ROUNDS]
//
// Two ways a cue starts: after a quiet spell, when the engine has let the
// device go and opens a stream afresh, and on the heels of another cue,
// which it cuts off.
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "table/sound_engine/sound_engine.h"

namespace {

const char* const kCueFiles[] = {"Leti.wav", "Dolje.wav", "Kvip.wav", "Quonder.wav", "RoundEnd.wav", "GameEnd.wav"};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits for the engine to time the cue's start; -1 when it never says.
double StartMs(const quonder::SoundEngine& engine) {
  for (int i = 0; i < 200; ++i) {
    const qint64 us = engine.LastStartLatencyUs();
    if (us >= 0) return us / 1000.0;
    Sleep(5);
  }
  return -1;
}

void Report(const char* what, std::vector<double> ms, int missing) {
  if (ms.empty()) {
    std::printf("%-34s no start was timed (%d missing)\n", what, missing);
    return;
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
  std::printf("%-34s %4zu cues  median %5.1f ms  90%% %5.1f ms  max %5.1f ms%s\n", what, ms.size(), at(0.5),
              at(0.9), ms.back(), missing ? "  (some not timed)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUONDER_PROGRAM_DIR);
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QLibrary library(QDir(folder).filePath(QStringLiteral("quonder_sound")));
  const auto create =
      reinterpret_cast<quonder::CreateSoundEngine>(library.resolve(quonder::kCreateSoundEngineSymbol));
  if (!create) {
    std::fprintf(stderr, "cue_start_bench: %s\n", qPrintable(library.errorString()));
    return 2;
  }
  QStringList paths;
  for (const char* name : kCueFiles) paths << QDir(folder).filePath(QString::fromLatin1(name));
  std::unique_ptr<quonder::SoundEngine> engine(create(paths));
  while (engine->CurrentOutput(5000) == quonder::SoundEngine::Output::Looking) Sleep(5);
  if (engine->CurrentOutput(5000) != quonder::SoundEngine::Output::Found) {
    std::fprintf(stderr, "cue_start_bench: no sound server\n");
    return 1;
  }

  std::vector<double> fresh, cutIn;
  int freshMissing = 0, cutInMissing = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int cue = 0; cue < 6; ++cue) {
      // Quiet long enough for the engine to have closed its stream.
      engine->Play(cue);
      const double ms = StartMs(*engine);
      if (ms >= 0) fresh.push_back(ms); else ++freshMissing;
      Sleep(static_cast<int>(engine->CueLengthMs(cue)) + 600);
      // A take-off cue, then this cue 100 ms into it.
      engine->Play(0);
      Sleep(100);
      engine->Play(cue);
      const double cut = StartMs(*engine);
      if (cut >= 0) cutIn.push_back(cut); else ++cutInMissing;
      Sleep(static_cast<int>(engine->CueLengthMs(cue)) + 600);
    }
  }
  Report("after a quiet spell (new stream)", fresh, freshMissing);
  Report("cutting the last cue off", cutIn, cutInMissing);
  return 0;
}
