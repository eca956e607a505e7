// The cues on the sound server (PulseAudio, or PipeWire's server for its
// clients). Each cue is handed to the server whole: it plays from the
// server's own buffer, so however busy the game's threads are, nothing can
// run dry in the middle of a cue. A stream exists only while a cue plays;
// between cues the game holds no stream and the sound device may sleep.
#include <pulse/pulseaudio.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "table/sound_engine/sound_engine.h"
#include "table/sound_engine/wave.h"

namespace quonder {

namespace {

using Clock = std::chrono::steady_clock;

// The cues go out as 16-bit mono at this rate; the server converts them to
// what the device takes.
constexpr int kRate = 44100;

// How far ahead of the loudspeaker the server mixes: a cue is heard at most
// this long after the server has it. Short, for a card's take-off; the cue
// itself lies whole in the server's buffer, so a short mix-ahead costs
// nothing when the game is busy.
constexpr pa_usec_t kMixAheadUs = 15'000;

// How long after a cue's last sample is due the stream is looked at for
// closing: what the server still mixes ahead, and a margin.
constexpr pa_usec_t kCloseAfterUs = kMixAheadUs + 60'000;

// With no server to be reached, a cue tries again, but no sooner than this
// after the last try.
constexpr auto kConnectAgainAfter = std::chrono::seconds(1);

// Hands an operation back to the library; false when there was none, which
// the library returns when the stream cannot do what was asked.
bool Forget(pa_operation* operation) {
  if (!operation) return false;
  pa_operation_unref(operation);
  return true;
}

class PulseEngine : public SoundEngine {
 public:
  explicit PulseEngine(const QStringList& cuePaths) {
    spec_.format = PA_SAMPLE_S16NE;
    spec_.rate = kRate;
    spec_.channels = 1;
    for (const QString& path : cuePaths) {
      QFile file(path);
      std::optional<Wave> wave;
      if (file.open(QIODevice::ReadOnly)) wave = DecodeWave(file.readAll());
      if (wave && wave->samples.empty()) wave.reset();
      lengthsMs_.push_back(wave ? wave->LengthMs() : 0);
      rendered_.push_back(wave ? RenderWave(*wave, kRate, 1, SampleKind::Int16) : QByteArray());
      largest_ = std::max<size_t>(largest_, static_cast<size_t>(rendered_.back().size()));
    }
    StartLooking();
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
      if (loop_) pa_threaded_mainloop_free(loop_);
      loop_ = nullptr;
      NoServer();
      return;
    }
    pa_threaded_mainloop_lock(loop_);
    AskToConnect();
    pa_threaded_mainloop_unlock(loop_);
  }

  ~PulseEngine() override {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    closing_ = true;
    CloseStream();
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }

  qint64 CueLengthMs(int cue) const override {
    return cue >= 0 && cue < static_cast<int>(lengthsMs_.size()) ? lengthsMs_[cue] : 0;
  }

  Output CurrentOutput(int searchLimitMs) const override {
    const auto output = static_cast<Output>(output_.load());
    if (output != Output::Looking) return output;
    const Clock::time_point since{Clock::duration(lookingSince_.load())};
    return Clock::now() - since < std::chrono::milliseconds(searchLimitMs) ? Output::Looking : Output::None;
  }

  void Play(int cue) override {
    if (!loop_) return;
    const bool playable = cue >= 0 && cue < static_cast<int>(rendered_.size()) && !rendered_[cue].isEmpty();
    pa_threaded_mainloop_lock(loop_);
    ++generation_;
    lastStartUs_ = -1;
    askedAt_ = Clock::now();
    pending_ = playable ? cue : -1;
    if (!context_) {
      // The server that played for us went away: look for it afresh. With
      // none found yet, try again now and then.
      if (lookAgain_) {
        lookAgain_ = false;
        StartLooking();
        AskToConnect();
      } else if (Clock::now() - lastConnect_ >= kConnectAgainAfter) {
        AskToConnect();
      }
    }
    if (!playable) {
      // A cue that cannot play still cuts the one playing off.
      if (streamReady_ && !Forget(pa_stream_flush(stream_, nullptr, nullptr))) CloseStream();
    } else if (streamReady_) {
      StartPending();
    } else if (!stream_ && contextReady_) {
      OpenStream();
    }
    pa_threaded_mainloop_unlock(loop_);
  }

  qint64 LastStartLatencyUs() const override { return lastStartUs_; }

 private:
  // Everything below runs with the main loop locked: called from Play or
  // the destructor, or as a callback on the main loop's own thread.

  // The connection is made on the main loop's own thread, never on the
  // caller's: whatever the library does to reach a server (reading its
  // settings, asking the X server where the sound server is) holds up no
  // window.
  void AskToConnect() {
    if (connectAsked_ || context_) return;
    connectAsked_ = true;
    lastConnect_ = Clock::now();
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(loop_), &PulseEngine::ConnectNow, this);
  }

  static void ConnectNow(pa_mainloop_api*, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    engine->connectAsked_ = false;
    if (!engine->closing_ && !engine->context_) engine->Connect();
  }

  void Connect() {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Quonder");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "quonder");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Quonder", props);
    pa_proplist_free(props);
    if (!context_) {
      NoServer();
      return;
    }
    pa_context_set_state_callback(context_, &PulseEngine::ContextChanged, this);
    // Never a server of our own: started by the library for a user who has
    // none, it would be waited for inside this call.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) ContextGone();
  }

  static void ContextChanged(pa_context* context, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        engine->contextReady_ = true;
        engine->lookAgain_ = false;
        engine->output_ = static_cast<int>(Output::Found);
        if (engine->pending_ >= 0 && !engine->stream_) engine->OpenStream();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        engine->ContextGone();
        break;
      default:
        break;
    }
  }

  // The server could not be reached, or went away.
  void ContextGone() {
    CloseStream();
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    // Lost after it had played for us: the next cue looks for it afresh.
    if (contextReady_) lookAgain_ = true;
    contextReady_ = false;
    NoServer();
  }

  void StartLooking() {
    lookingSince_ = Clock::now().time_since_epoch().count();
    output_ = static_cast<int>(Output::Looking);
  }

  void NoServer() {
    output_ = static_cast<int>(Output::None);
    if (toldNoServer_ || lookAgain_) return;
    toldNoServer_ = true;
    std::fprintf(stderr, "Quonder: no audio output device; the game plays without sound.\n");
  }

  void OpenStream() {
    stream_ = pa_stream_new(context_, "Sound cues", &spec_, nullptr);
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, &PulseEngine::StreamChanged, this);
    pa_stream_set_started_callback(stream_, &PulseEngine::Started, this);
    pa_buffer_attr attr;
    // Room for the longest cue whole. The server mixes as far ahead of the
    // loudspeaker as the buffer less twice its request size: requests of
    // nearly half the buffer leave kMixAheadUs, so a cue starts soon after
    // it arrives. A cue shorter than the buffer is started by hand.
    const size_t frame = pa_frame_size(&spec_);
    const size_t mixAhead = pa_usec_to_bytes(kMixAheadUs, &spec_);
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(std::max(largest_, 4 * mixAhead));
    attr.minreq = static_cast<uint32_t>((attr.tlength - mixAhead) / 2 / frame * frame);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
      CloseStream();
    }
  }

  static void StreamChanged(pa_stream* stream, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    if (stream != engine->stream_) return;
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        engine->streamReady_ = true;
        if (engine->pending_ >= 0) engine->StartPending();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        engine->CloseStream();
        break;
      default:
        break;
    }
  }

  // The asked-for cue replaces whatever the stream still holds and plays
  // at once. A stream that refuses any step is given up, and the cue with
  // it; the next cue opens a new one.
  void StartPending() {
    const QByteArray& cue = rendered_[pending_];
    pending_ = -1;
    if (!Forget(pa_stream_flush(stream_, nullptr, nullptr)) ||
        pa_stream_write(stream_, cue.constData(), static_cast<size_t>(cue.size()), nullptr, 0,
                        PA_SEEK_RELATIVE) < 0 ||
        !Forget(pa_stream_trigger(stream_, nullptr, nullptr))) {
      CloseStream();
      return;
    }
    measuring_ = generation_;
    // A stream that plays on is not started again: its timing says when.
    Forget(pa_stream_update_timing_info(stream_, &PulseEngine::PlayingOn, this));
    ScheduleClose(pa_bytes_to_usec(static_cast<uint64_t>(cue.size()), &spec_) + kCloseAfterUs);
  }

  // The server has begun to play the stream: the cue is heard once what the
  // device holds ahead of it has played.
  static void Started(pa_stream* stream, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    if (stream != engine->stream_ || engine->measuring_ != engine->generation_) return;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    engine->TimeStart(timing ? timing->configured_sink_usec : 0);
  }

  static void PlayingOn(pa_stream* stream, int success, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    if (!success || stream != engine->stream_ || engine->measuring_ != engine->generation_) return;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (!timing || !timing->playing) return;  // the start is timed when it comes
    engine->TimeStart(timing->sink_usec);
  }

  void TimeStart(pa_usec_t deviceUs) {
    measuring_ = 0;
    const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - askedAt_);
    lastStartUs_ = waited.count() + static_cast<qint64>(deviceUs);
  }

  void ScheduleClose(pa_usec_t after) {
    const pa_usec_t at = pa_rtclock_now() + after;
    if (closeTimer_) {
      pa_context_rttime_restart(context_, closeTimer_, at);
    } else {
      closeTimer_ = pa_context_rttime_new(context_, at, &PulseEngine::CloseDue, this);
    }
  }

  // The cue should be over: once the server says the stream has nothing
  // left to play, the stream goes and the device is free.
  static void CloseDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    if (!engine->streamReady_) return;
    engine->checking_ = engine->generation_;
    if (!Forget(pa_stream_update_timing_info(engine->stream_, &PulseEngine::TimingKnown, engine))) {
      engine->CloseStream();
    }
  }

  static void TimingKnown(pa_stream* stream, int success, void* self) {
    auto* engine = static_cast<PulseEngine*>(self);
    // A cue asked for meanwhile keeps the stream.
    if (stream != engine->stream_ || engine->checking_ != engine->generation_) return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing && !timing->write_index_corrupt && !timing->read_index_corrupt) {
      const int64_t left = timing->write_index - timing->read_index;
      if (left > 0) {
        // A slow server is still at it: look again when it should be done.
        engine->ScheduleClose(pa_bytes_to_usec(static_cast<uint64_t>(left), &engine->spec_) + kCloseAfterUs);
        return;
      }
    }
    engine->CloseStream();
  }

  void CloseStream() {
    if (closeTimer_) {
      pa_threaded_mainloop_get_api(loop_)->time_free(closeTimer_);
      closeTimer_ = nullptr;
    }
    if (stream_) {
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_set_started_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    streamReady_ = false;
  }

  pa_sample_spec spec_{};
  std::vector<qint64> lengthsMs_;
  std::vector<QByteArray> rendered_;
  size_t largest_ = 0;

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  bool contextReady_ = false;
  bool connectAsked_ = false;  // a connection is to be made on the loop's thread
  bool lookAgain_ = false;     // the server that played for us went away
  bool toldNoServer_ = false;
  bool closing_ = false;
  Clock::time_point lastConnect_;
  pa_stream* stream_ = nullptr;
  bool streamReady_ = false;
  pa_time_event* closeTimer_ = nullptr;

  int pending_ = -1;        // the cue waiting for a stream
  unsigned generation_ = 0;  // counts the cues asked for
  unsigned measuring_ = 0;   // the cue whose start is being timed
  unsigned checking_ = 0;    // the cue whose end is being checked
  Clock::time_point askedAt_;
  std::atomic<qint64> lastStartUs_{-1};

  // Read without the lock: whether the game waits for a cue hangs on them.
  std::atomic<int> output_{static_cast<int>(Output::Looking)};
  std::atomic<Clock::rep> lookingSince_{0};
};

}  // namespace

}  // namespace quonder

extern "C" Q_DECL_EXPORT quonder::SoundEngine* quonder_create_sound_engine(const QStringList& cuePaths) {
  return new quonder::PulseEngine(cuePaths);
}
