// The one door to the audio device: six short cues beside the program.
#pragma once

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "engine/screen.h"

class QWidget;

namespace quonder {

class SoundEngine;

// The cue's wave file, as table/cue_table.h names it.
const char* CueFileName(Cue cue);

class Sound : public QObject {
  Q_OBJECT
 public:
  // Cues are read from `folder`, the sound engine library from
  // `engineFolder` (the same folder when empty). soundOn is read at every
  // cue. Nothing is loaded yet: see Start.
  Sound(const QString& folder, const bool& soundOn, QObject* parent = nullptr,
        const QString& engineFolder = QString());
  ~Sound() override;

  // Loads the sound engine and the cues, and looks for the output device
  // on the engine's own thread. Once is enough; a cue asked for earlier
  // starts it first.
  void Start();
  // Starts the sound just after the window's first paint: the window shows
  // without waiting for the audio stack.
  void StartAfterFirstPaint(QWidget* window);

  // Nothing when sound is off. A new cue cuts the one playing. With wait,
  // returns when the cue has ended (bounded by its length), at once when it
  // cannot play; user input is held back meanwhile.
  void PlayCue(Cue cue, bool wait);

  // Whether cues can be heard: the engine is started and has reached a
  // sound server. Waits at most timeoutMs for the engine to find out,
  // handling events as a waiting cue does.
  bool HasOutput(int timeoutMs = 0) const;

 signals:
  // A cue was asked for with sound on (played or not).
  void cueRequested(quonder::Cue cue, bool wait);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether the engine has found the server, waiting while it still looks
  // (but no longer than searchLimitMs after it began): the window goes on
  // meanwhile, its input held back.
  bool OutputFound(int searchLimitMs) const;

  QString folder_;
  QString engineFolder_;
  const bool& soundOn_;
  bool started_ = false;
  QLibrary library_;
  std::unique_ptr<SoundEngine> engine_;
  QPointer<QWidget> firstPaintWindow_;
};

}  // namespace quonder
