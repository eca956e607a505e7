// The one door to the audio device: six short cues beside the program.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>

#include "engine/screen.h"

class QSoundEffect;

namespace quonder {

// "Leti.wav", "Dolje.wav", "Kvip.wav", "Quonder.wav", "RoundEnd.wav", "GameEnd.wav".
const char* CueFileName(Cue cue);

class Sound : public QObject {
  Q_OBJECT
 public:
  // Loads every cue from the folder at once; soundOn is read at every cue.
  Sound(const QString& folder, const bool& soundOn, QObject* parent = nullptr);
  ~Sound() override;

  // Nothing when sound is off. A new cue cuts the one playing. With wait,
  // returns when the cue has ended (bounded by its length), at once when it
  // cannot play; user input is held back meanwhile.
  void PlayCue(Cue cue, bool wait);

 signals:
  // A cue was asked for with sound on (played or not).
  void cueRequested(quonder::Cue cue, bool wait);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  const bool& soundOn_;
};

}  // namespace quonder
