#include "table/sound.h"

#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "table/cue_table.h"
#include "table/frame_wait.h"
#include "table/sound_engine/sound_engine.h"

namespace quonder {

namespace {

// No cue of ours is anywhere near this long; a damaged file claiming more
// must not hold the game up.
constexpr qint64 kLongestWaitMs = 5000;

// How long the engine may look for the sound server, at start or after
// losing it, before it counts as having none (it normally knows long before
// the first cue). Counted from when it began looking.
constexpr int kOutputSearchMs = 2000;

// A waiting cue asked for while the engine still looks for the server (or
// is held up inside the sound library) gives it this long to find it, and
// no more: the game never waits longer than the cue's own length and this.
constexpr auto kWaitGrace = std::chrono::milliseconds(100);

// How often a cue that waits for the engine to find the server looks again.
constexpr auto kLookAgainEvery = std::chrono::milliseconds(5);

}  // namespace

const char* CueFileName(Cue cue) { return RowOf(cue).file; }

Sound::Sound(const QString& folder, const bool& soundOn, QObject* parent, const QString& engineFolder)
    : QObject(parent),
      folder_(folder),
      engineFolder_(engineFolder.isEmpty() ? folder : engineFolder),
      soundOn_(soundOn) {}

Sound::~Sound() = default;

void Sound::Start() {
  if (started_) return;
  started_ = true;
  // No prefix or suffix: QLibrary tries libquonder_sound.so and the rest of
  // the platform's spellings itself.
  library_.setFileName(QDir(engineFolder_).filePath(QStringLiteral("quonder_sound")));
  const auto create = reinterpret_cast<CreateSoundEngine>(library_.resolve(kCreateSoundEngineSymbol));
  if (!create) {
    qWarning("Quonder: the sound engine could not be loaded (%s); the game plays without sound.",
             qPrintable(library_.errorString()));
    return;
  }
  const QDir dir(folder_);
  QStringList paths;
  for (const CueRow& row : kCueTable) paths << dir.filePath(QString::fromLatin1(row.file));
  engine_.reset(create(paths));
}

void Sound::StartAfterFirstPaint(QWidget* window) {
  if (started_ || !window) return;
  firstPaintWindow_ = window;
  window->installEventFilter(this);
}

bool Sound::eventFilter(QObject* watched, QEvent* event) {
  if (watched == firstPaintWindow_ && event->type() == QEvent::Paint) {
    firstPaintWindow_->removeEventFilter(this);
    firstPaintWindow_ = nullptr;
    // Queued: the paint this event starts reaches the screen first.
    QTimer::singleShot(0, this, &Sound::Start);
  }
  return QObject::eventFilter(watched, event);
}

bool Sound::HasOutput(int timeoutMs) const { return engine_ && OutputFound(timeoutMs); }

bool Sound::OutputFound(int searchLimitMs) const {
  for (;;) {
    const SoundEngine::Output output = engine_->CurrentOutput(searchLimitMs);
    if (output != SoundEngine::Output::Looking) return output == SoundEngine::Output::Found;
    if (WaitsEnded()) return false;
    WaitFor(kLookAgainEvery);
  }
}

void Sound::PlayCue(Cue cue, bool wait) {
  if (!soundOn_) return;
  emit cueRequested(cue, wait);
  Start();
  if (!engine_) return;

  // A new cue cuts off the last one, also when it cannot play itself.
  const int index = static_cast<int>(cue);
  engine_->Play(index);

  // Never wait on a cue nobody can hear; otherwise wait its own length and
  // no more.
  const qint64 lengthMs = std::min(engine_->CueLengthMs(index), kLongestWaitMs);
  if (!wait || lengthMs <= 0) return;
  const auto graceEnd = std::chrono::steady_clock::now() + kWaitGrace;
  SoundEngine::Output output;
  while ((output = engine_->CurrentOutput(kOutputSearchMs)) == SoundEngine::Output::Looking) {
    if (std::chrono::steady_clock::now() >= graceEnd || WaitsEnded()) return;
    WaitFor(kLookAgainEvery);
  }
  if (output != SoundEngine::Output::Found) return;
  // Paint and timers go on; the player's clicks and keys wait their turn.
  // A close of the window ends the wait at once.
  WaitFor(std::chrono::milliseconds(lengthMs));
}

}  // namespace quonder
