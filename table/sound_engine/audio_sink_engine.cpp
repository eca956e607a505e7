// One long-lived audio stream carries every cue: a new cue replaces what the
// stream is playing. Six effects that were stopped and started again on
// their own streams lost the sound on PulseAudio; one stream fed by us
// cannot.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "table/sound_engine/sound_engine.h"
#include "table/sound_engine/wave.h"

namespace quonder {

namespace {

// The stream's buffer: how long a cue can lag behind its moment, and how
// long a cut-off cue can still be heard. Short enough for a card's take-off,
// long enough that a busy moment does not starve the stream.
constexpr int kBufferMs = 60;

// What the stream plays: the latest cue from its start, then nothing. Reads
// go straight to the cue (no read-ahead), so a new cue is heard from the
// next buffer on.
class CueStream : public QIODevice {
 public:
  explicit CueStream(QObject* parent) : QIODevice(parent) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

  void Begin(const QByteArray* cue) {
    cue_ = cue;
    at_ = 0;
    emit readyRead();
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return (cue_ ? cue_->size() - at_ : 0) + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (!cue_) return 0;
    const qint64 n = std::min<qint64>(maxSize, cue_->size() - at_);
    std::memcpy(data, cue_->constData() + at_, static_cast<size_t>(n));
    at_ += n;
    if (at_ >= cue_->size()) cue_ = nullptr;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const QByteArray* cue_ = nullptr;
  qint64 at_ = 0;
};

// While the engine looks for an output device, what the audio stack says on
// the engine's thread is held back: without a device the player gets one
// line from us instead of the stack's own complaints; with one, the held
// messages go out as they came.
class HeldMessages {
 public:
  // One engine at a time holds messages back: the handler is the whole
  // program's.
  HeldMessages() : oneAtATime_(&searching_) {
    QMutexLocker lock(&mutex_);
    holder_ = QThread::currentThread();
    held_.clear();
    previous_ = qInstallMessageHandler(&Handle);
  }
  ~HeldMessages() {
    qInstallMessageHandler(previous_);
    QMutexLocker lock(&mutex_);
    holder_ = nullptr;
  }
  // Lets the held messages out.
  void Release() {
    QMutexLocker lock(&mutex_);
    for (const Held& m : held_) {
      const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
      Forward(m.type, context, m.text);
    }
    held_.clear();
  }

 private:
  struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
  };
  static void Forward(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previous_) {
      previous_(type, context, text);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
  }
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
      QMutexLocker lock(&mutex_);
      if (holder_ && QThread::currentThread() == holder_) {
        held_.push_back({type, QByteArray(context.category ? context.category : "default"), text});
        return;
      }
    }
    Forward(type, context, text);
  }
  QMutexLocker<QMutex> oneAtATime_;
  static inline QMutex searching_;
  static inline QMutex mutex_;
  static inline QThread* holder_ = nullptr;
  static inline std::vector<Held> held_;
  static inline QtMessageHandler previous_ = nullptr;
};

// Everything that touches the audio stack, on the engine's own thread: the
// stream keeps being fed while the game's thread paints or waits.
class StreamOwner : public QObject {
 public:
  explicit StreamOwner(std::vector<std::optional<Wave>> waves)
      : waves_(std::move(waves)), rendered_(waves_.size()), stream_(new CueStream(this)) {}

  // Finds the output, opens the stream and renders the cues for it; true
  // when cues can be heard.
  bool Open() {
    std::optional<HeldMessages> held(std::in_place);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      held.reset();
      qWarning("Quonder: no audio output device; the game plays without sound.");
      return false;
    }
    held->Release();
    held.reset();
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) format = device.preferredFormat();
    SampleKind kind;
    switch (format.sampleFormat()) {
      case QAudioFormat::UInt8: kind = SampleKind::UInt8; break;
      case QAudioFormat::Int16: kind = SampleKind::Int16; break;
      case QAudioFormat::Int32: kind = SampleKind::Int32; break;
      case QAudioFormat::Float: kind = SampleKind::Float; break;
      default:
        qWarning("Quonder: the audio output takes no sample format we know; the game plays without sound.");
        return false;
    }
    // Each cue ends in a buffer's worth of silence: a stream that ran dry
    // starts again only once its buffer is full, and the last of a short
    // cue must not wait for the next one.
    const QByteArray tail(format.bytesForDuration(kBufferMs * 2000), kind == SampleKind::UInt8 ? '\x80' : '\0');
    for (size_t i = 0; i < waves_.size(); ++i) {
      if (!waves_[i]) continue;
      rendered_[i] = RenderWave(*waves_[i], format.sampleRate(), format.channelCount(), kind) + tail;
    }
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    sink_->start(stream_);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
      qWarning("Quonder: the audio output could not be opened; the game plays without sound.");
      sink_.reset();
      return false;
    }
    return true;
  }

  void Play(int cue) {
    if (!sink_ || cue < 0 || cue >= static_cast<int>(rendered_.size()) || rendered_[cue].isEmpty()) {
      stream_->Begin(nullptr);
      return;
    }
    // A stream the sound server dropped is opened again for the next cue.
    if (sink_->state() == QAudio::StoppedState) sink_->start(stream_);
    stream_->Begin(&rendered_[cue]);
  }

  void Close() {
    if (sink_) sink_->stop();
    sink_.reset();
  }

 private:
  std::vector<std::optional<Wave>> waves_;
  std::vector<QByteArray> rendered_;
  CueStream* stream_;
  std::unique_ptr<QAudioSink> sink_;
};

class AudioSinkEngine : public SoundEngine {
 public:
  explicit AudioSinkEngine(const QStringList& cuePaths) {
    std::vector<std::optional<Wave>> waves;
    for (const QString& path : cuePaths) {
      QFile file(path);
      std::optional<Wave> wave;
      if (file.open(QIODevice::ReadOnly)) wave = DecodeWave(file.readAll());
      if (wave && wave->samples.empty()) wave.reset();
      lengthsMs_.push_back(wave ? wave->LengthMs() : 0);
      waves.push_back(std::move(wave));
    }
    owner_ = new StreamOwner(std::move(waves));
    owner_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("Quonder sound"));
    hasOutput_ = opened_.get_future().share();
    StreamOwner* owner = owner_;
    QObject::connect(&thread_, &QThread::started, owner, [this, owner] { opened_.set_value(owner->Open()); });
    thread_.start();
  }

  ~AudioSinkEngine() override {
    // The stream and its owner end on the thread they live on.
    QMetaObject::invokeMethod(owner_, [owner = owner_] {
      owner->Close();
      delete owner;
    }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
  }

  qint64 CueLengthMs(int cue) const override {
    return cue >= 0 && cue < static_cast<int>(lengthsMs_.size()) ? lengthsMs_[cue] : 0;
  }

  bool HasOutput(int timeoutMs) const override {
    return hasOutput_.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready &&
           hasOutput_.get();
  }

  void Play(int cue) override {
    QMetaObject::invokeMethod(owner_, [owner = owner_, cue] { owner->Play(cue); }, Qt::QueuedConnection);
  }

 private:
  std::vector<qint64> lengthsMs_;
  QThread thread_;
  StreamOwner* owner_ = nullptr;
  std::promise<bool> opened_;
  std::shared_future<bool> hasOutput_;
};

}  // namespace

}  // namespace quonder

extern "C" Q_DECL_EXPORT quonder::SoundEngine* quonder_create_sound_engine(const QStringList& cuePaths) {
  return new quonder::AudioSinkEngine(cuePaths);
}
