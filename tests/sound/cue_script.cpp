// Plays a fixed run of card flights and cues through the game's own flight
// and sound code, and writes when each cue was asked for (and when a
// waiting cue returned) so that a recording of the output can be checked.
//
//   cue_script PROGRAM_FOLDER LOG
//
// Log lines: "cue INDEX MICROSECONDS" and "return INDEX MICROSECONDS", on
// the wall clock, then "quiet MICROSECONDS" once the last cue is over; the
// program runs on for six quiet seconds after that.
#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <chrono>
#include <cstdio>

#include "engine/game.h"
#include "table/card_library.h"
#include "table/frame_wait.h"
#include "table/playing_surface.h"
#include "table/sound.h"

namespace {

long long NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: cue_script PROGRAM_FOLDER LOG\n");
    return 2;
  }
  using namespace quonder;
  const QString programDir = QString::fromLocal8Bit(argv[1]);
  QFile logFile(QString::fromLocal8Bit(argv[2]));
  if (!logFile.open(QIODevice::WriteOnly | QIODevice::Text)) return 2;
  QTextStream log(&logFile);

  CardLibrary cards;
  if (!cards.Load(programDir)) {
    std::fprintf(stderr, "cue_script: no card library in %s\n", argv[1]);
    return 2;
  }
  GameState state;
  InitGameState(state);
  state.cardBack = 54;
  state.animDelay = 50000;  // the game's default pace: a flight of about a quarter second
  PlayingSurface surface(state, cards);
  surface.show();

  bool soundOn = true;
  Sound sound(programDir, soundOn);
  QObject::connect(&sound, &Sound::cueRequested,
                   [&](Cue cue, bool) { log << "cue " << static_cast<int>(cue) << ' ' << NowMicros() << '\n'; });
  sound.Start();
  if (!sound.HasOutput(10000)) {
    std::fprintf(stderr, "cue_script: the sound engine found no output device\n");
    return 1;
  }
  // Let the stream settle before the first cue.
  WaitFor(std::chrono::milliseconds(500));

  auto fly = [&] {
    surface.FlyCard(static_cast<float>(state.boardX[kStockSlot]), static_cast<float>(state.boardY[kStockSlot]),
                     static_cast<float>(state.boardX[kTableSlot]), static_cast<float>(state.boardY[kTableSlot]),
                     1, 12, [&](Cue cue) { sound.PlayCue(cue, false); });
  };
  auto pause = [](int ms) { WaitFor(std::chrono::milliseconds(ms)); };
  auto waitingCue = [&](Cue cue) {
    sound.PlayCue(cue, true);
    log << "return " << static_cast<int>(cue) << ' ' << NowMicros() << '\n';
  };

  fly();
  pause(400);
  fly();
  pause(400);
  waitingCue(Cue::Kvip);
  fly();  // takes off as soon as the capture cue has played
  pause(400);
  sound.PlayCue(Cue::RoundEnd, false);
  pause(350);
  fly();  // cuts the round-end cue off
  pause(800);
  waitingCue(Cue::Quonder);
  pause(300);
  sound.PlayCue(Cue::GameEnd, false);
  pause(2500);
  // Quiet from here on: the sound device should be let go while the game
  // runs on.
  log << "quiet " << NowMicros() << '\n';
  log.flush();
  pause(6000);
  return 0;
}
