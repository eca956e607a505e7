#include "table/sound.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>

namespace quonder {

namespace {

constexpr int kCueCount = 6;

// No cue of ours is anywhere near this long; a damaged header claiming more
// must not hold the game up.
constexpr qint64 kLongestWaitMs = 5000;

quint32 ReadLe(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<quint8>(bytes[at + i]);
  }
  return value;
}

// Playing time of a PCM wave file in milliseconds, rounded up, from its
// header; 0 when the file is missing or not a wave file we understand. The
// data length is trusted only as far as the file really goes.
qint64 WaveLengthMs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return 0;
  quint32 bytesPerSecond = 0;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const quint32 size = ReadLe(bytes, at + 4, 4);
    const qsizetype body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      bytesPerSecond = ReadLe(bytes, body + 8, 4);
    } else if (id == "data") {
      if (bytesPerSecond == 0) return 0;
      const qint64 available = std::min<qint64>(size, bytes.size() - body);
      const qint64 ms = (available * 1000 + bytesPerSecond - 1) / bytesPerSecond;
      return std::min(ms, kLongestWaitMs);
    }
    at = body + size + (size & 1);  // chunks are padded to even length
  }
  return 0;
}

}  // namespace

const char* CueFileName(Cue cue) {
  switch (cue) {
    case Cue::Leti:
      return "Leti.wav";
    case Cue::Dolje:
      return "Dolje.wav";
    case Cue::Kvip:
      return "Kvip.wav";
    case Cue::Quonder:
      return "Quonder.wav";
    case Cue::RoundEnd:
      return "RoundEnd.wav";
    case Cue::GameEnd:
      return "GameEnd.wav";
  }
  return "";
}

struct Sound::Impl {
  std::array<QSoundEffect*, kCueCount> effects{};
  std::array<qint64, kCueCount> lengthsMs{};
};

Sound::Sound(const QString& folder, const bool& soundOn, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()), soundOn_(soundOn) {
  // Loaded once, now: the first playback of a cue can otherwise come late.
  const QDir dir(folder);
  for (int i = 0; i < kCueCount; ++i) {
    const QString path = dir.filePath(QString::fromLatin1(CueFileName(static_cast<Cue>(i))));
    impl_->lengthsMs[i] = WaveLengthMs(path);
    auto* effect = new QSoundEffect(this);
    // A missing file stays silent without a word on the console. A plain
    // path would be taken for a URL and fail with a decoding error.
    if (QFileInfo::exists(path)) effect->setSource(QUrl::fromLocalFile(path));
    impl_->effects[i] = effect;
  }
}

Sound::~Sound() = default;

void Sound::PlayCue(Cue cue, bool wait) {
  if (!soundOn_) return;
  emit cueRequested(cue, wait);

  // Only one cue sounds at a time: a new one cuts off the last.
  for (QSoundEffect* effect : impl_->effects) {
    if (effect->isPlaying()) effect->stop();
  }
  const int index = static_cast<int>(cue);
  if (index < 0 || index >= kCueCount) return;
  QSoundEffect* effect = impl_->effects[index];
  if (effect->status() != QSoundEffect::Ready) return;  // missing or broken: silence
  effect->play();

  // Without an output device the effect may claim to play forever; never
  // wait on a cue nobody can hear. Otherwise wait its own length and no more.
  const qint64 lengthMs = impl_->lengthsMs[index];
  if (!wait || lengthMs <= 0 || QMediaDevices::audioOutputs().isEmpty()) return;
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(lengthMs), &loop, &QEventLoop::quit);
  connect(effect, &QSoundEffect::statusChanged, &loop, [effect, &loop] {
    if (effect->status() == QSoundEffect::Error) loop.quit();
  });
  // Paint and timers go on; the player's clicks and keys wait their turn.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quonder
