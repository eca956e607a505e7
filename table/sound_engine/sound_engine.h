// The sound engine as the game sees it. It lives in a library of its own in
// the program folder (libquonder_sound.so), so that the sound server's
// client loads only when the game asks for it, after its window is up.
#pragma once

#include <QStringList>

namespace quonder {

class SoundEngine {
 public:
  SoundEngine() = default;
  virtual ~SoundEngine() = default;
  // Owns a connection to the sound server: neither copied nor moved.
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  // Playing time of cue i in milliseconds; 0 when it cannot play (a missing
  // or unreadable file).
  virtual qint64 CueLengthMs(int cue) const = 0;
  // What the engine knows of the output device; it never waits. Looking
  // while it is still reaching the sound server, at start or after losing
  // one that played for it, but for no more than searchLimitMs: after that,
  // or when no server could be reached, None until a server answers.
  enum class Output { Looking, Found, None };
  virtual Output CurrentOutput(int searchLimitMs) const = 0;
  // Starts cue i at once; it cuts off the cue still playing.
  virtual void Play(int cue) = 0;
  // For measuring: how long the last cue took from Play to its first
  // sample reaching the device, in microseconds (the server's own delay
  // to the device included); -1 until known.
  virtual qint64 LastStartLatencyUs() const = 0;
};

// The library's one entry point, looked up by this name: an engine over the
// wave files at these paths (cue i is cuePaths[i]), already loading.
using CreateSoundEngine = SoundEngine* (*)(const QStringList& cuePaths);
inline constexpr char kCreateSoundEngineSymbol[] = "quonder_create_sound_engine";

}  // namespace quonder
