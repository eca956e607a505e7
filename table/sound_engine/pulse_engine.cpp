// The cues on the sound server (PulseAudio, or PipeWire's server for its
// clients). Each cue is handed to the server whole: it plays from the
// server's own buffer, so however busy the game's threads are, nothing can
// run dry in the middle of a cue. A stream exists only while a cue plays;
// between cues the game holds no stream and the sound device may sleep.
//
// Every call into the sound library happens on the engine's own thread,
// which runs the library's main loop. The library may block inside a call
// for as long as anything it reads blocks (its settings file on a hung
// network home, a socket path on a dead mount); the window's thread never
// takes a lock the engine's thread holds while it is inside the library. It
// hands a cue over through one atomic word and a byte down a pipe, and asks
// what the engine knows through atomics.
#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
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

// A cue the engine could not hand to the server within this long of being
// asked for is not played at all: it belonged to a card that has long
// landed. Far above what a busy machine takes to open a stream.
constexpr auto kStaleAfter = std::chrono::milliseconds(250);

// The engine's thread busy in one piece of work for longer than this is
// stuck inside the library: no cue can be heard until it comes back.
constexpr auto kStuckAfter = std::chrono::milliseconds(150);

// How long the game, closing, waits for the engine's thread to let the
// server go. A thread stuck inside the library is left to the end of the
// process.
constexpr auto kLetGoWithin = std::chrono::milliseconds(300);

// Hands an operation back to the library; false when there was none, which
// the library returns when the stream cannot do what was asked.
bool Forget(pa_operation* operation) {
  if (!operation) return false;
  pa_operation_unref(operation);
  return true;
}

qint64 MicrosecondsNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Everything the engine's thread uses. Both threads hold it, so that a
// thread stuck inside the library when the game closes still finds it.
class PulseCore {
 public:
  explicit PulseCore(const QStringList& cuePaths) {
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
  }

  ~PulseCore() {
    for (const int fd : wakePipe_) {
      if (fd >= 0) ::close(fd);
    }
  }

  PulseCore(const PulseCore&) = delete;
  PulseCore& operator=(const PulseCore&) = delete;

  bool OpenWakePipe() {
    if (::pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) == 0) return true;
    wakePipe_[0] = wakePipe_[1] = -1;
    return false;
  }

  // --- Called on the game's thread: atomics and a pipe, nothing else. ---

  qint64 CueLengthMs(int cue) const {
    return cue >= 0 && cue < static_cast<int>(lengthsMs_.size()) ? lengthsMs_[cue] : 0;
  }

  SoundEngine::Output CurrentOutput(int searchLimitMs) const {
    using Output = SoundEngine::Output;
    const qint64 busySince = busySinceUs_.load();
    if (busySince != 0 && std::chrono::microseconds(MicrosecondsNow() - busySince) > kStuckAfter) {
      return Output::None;
    }
    const auto output = static_cast<Output>(output_.load());
    if (output != Output::Looking) return output;
    return std::chrono::microseconds(MicrosecondsNow() - lookingSinceUs_.load()) <
                   std::chrono::milliseconds(searchLimitMs)
               ? Output::Looking
               : Output::None;
  }

  // The newest cue replaces one the engine has not taken yet: only the
  // last cue asked for is ever played, as a new cue cuts the last off.
  void Ask(int cue) {
    request_.store((static_cast<std::uint64_t>(MicrosecondsNow()) << 8) | static_cast<std::uint64_t>(cue + 1));
    Wake();
  }

  void AskToQuit() {
    quit_.store(true);
    Wake();
  }

  bool Finished() const { return finished_.load(); }
  qint64 LastStartLatencyUs() const { return lastStartUs_.load(); }

  // --- The engine's thread. ---

  void Run() {
    MarkBusy();
    loop_ = pa_mainloop_new();
    if (loop_) {
      api_ = pa_mainloop_get_api(loop_);
      wakeEvent_ = api_->io_new(api_, wakePipe_[0], PA_IO_EVENT_INPUT, &PulseCore::Woken, this);
      Connect();
      TakeRequest();
      while (!quit_.load()) {
        if (pa_mainloop_prepare(loop_, -1) < 0) break;
        busySinceUs_.store(0);
        if (pa_mainloop_poll(loop_) < 0) break;
        MarkBusy();
        if (pa_mainloop_dispatch(loop_) < 0) break;
      }
      closing_ = true;
      CloseStream();
      DropContext();
      if (wakeEvent_) api_->io_free(wakeEvent_);
      pa_mainloop_free(loop_);
    } else {
      NoServer();
    }
    busySinceUs_.store(0);
    finished_.store(true);
  }

 private:
  void Wake() {
    const char byte = 1;
    // A full pipe already holds a wake-up: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe_[1], &byte, 1);
  }

  void MarkBusy() { busySinceUs_.store(MicrosecondsNow()); }

  static void Woken(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
    auto* core = static_cast<PulseCore*>(self);
    if (core->quit_.load()) {
      pa_mainloop_quit(core->loop_, 0);
      return;
    }
    core->TakeRequest();
  }

  void TakeRequest() {
    const std::uint64_t request = request_.load();
    if (request == taken_) return;
    taken_ = request;
    const int cue = static_cast<int>(request & 0xff) - 1;
    askedAt_ = Clock::time_point(std::chrono::microseconds(static_cast<qint64>(request >> 8)));
    Play(cue);
  }

  bool Stale() const { return Clock::now() - askedAt_ > kStaleAfter; }

  void Play(int cue) {
    const bool playable = cue >= 0 && cue < static_cast<int>(rendered_.size()) && !rendered_[cue].isEmpty();
    ++generation_;
    lastStartUs_ = -1;
    pending_ = playable && !Stale() ? cue : -1;
    if (!context_) {
      // The server that played for us went away: look for it afresh. With
      // none found yet, try again now and then.
      if (lookAgain_) {
        lookAgain_ = false;
        StartLooking();
        Connect();
      } else if (Clock::now() - lastConnect_ >= kConnectAgainAfter) {
        Connect();
      }
    }
    if (pending_ < 0) {
      // A cue that cannot play still cuts the one playing off.
      if (streamReady_ && !Forget(pa_stream_flush(stream_, nullptr, nullptr))) CloseStream();
    } else if (streamReady_) {
      StartPending();
    } else if (!stream_ && contextReady_) {
      OpenStream();
    }
  }

  // Whatever the library does to reach a server (reading its settings,
  // asking the X server where the sound server is, connecting to a socket)
  // happens here, on the engine's thread: it holds up no window.
  void Connect() {
    if (context_ || closing_) return;
    lastConnect_ = Clock::now();
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Quonder");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "quonder");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(api_, "Quonder", props);
    pa_proplist_free(props);
    if (!context_) {
      NoServer();
      return;
    }
    pa_context_set_state_callback(context_, &PulseCore::ContextChanged, this);
    // Never a server of our own: started by the library for a user who has
    // none, it would be waited for inside this call.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) ContextGone();
  }

  static void ContextChanged(pa_context* context, void* self) {
    auto* core = static_cast<PulseCore*>(self);
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        core->contextReady_ = true;
        core->lookAgain_ = false;
        core->output_ = static_cast<int>(SoundEngine::Output::Found);
        if (core->pending_ >= 0 && !core->stream_) core->OpenStream();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        core->ContextGone();
        break;
      default:
        break;
    }
  }

  void DropContext() {
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }

  // The server could not be reached, or went away.
  void ContextGone() {
    CloseStream();
    DropContext();
    // Lost after it had played for us: the next cue looks for it afresh.
    if (contextReady_) lookAgain_ = true;
    contextReady_ = false;
    NoServer();
  }

  void StartLooking() {
    lookingSinceUs_ = MicrosecondsNow();
    output_ = static_cast<int>(SoundEngine::Output::Looking);
  }

  void NoServer() {
    output_ = static_cast<int>(SoundEngine::Output::None);
    if (toldNoServer_ || lookAgain_) return;
    toldNoServer_ = true;
    std::fprintf(stderr, "Quonder: no audio output device; the game plays without sound.\n");
  }

  void OpenStream() {
    stream_ = pa_stream_new(context_, "Sound cues", &spec_, nullptr);
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, &PulseCore::StreamChanged, this);
    pa_stream_set_started_callback(stream_, &PulseCore::Started, this);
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
    auto* core = static_cast<PulseCore*>(self);
    if (stream != core->stream_) return;
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        core->streamReady_ = true;
        if (core->pending_ >= 0) core->StartPending();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        core->CloseStream();
        break;
      default:
        break;
    }
  }

  // The asked-for cue replaces whatever the stream still holds and plays
  // at once. A stream that refuses any step is given up, and the cue with
  // it; the next cue opens a new one.
  void StartPending() {
    if (Stale()) {
      pending_ = -1;
      if (!Forget(pa_stream_flush(stream_, nullptr, nullptr))) CloseStream();
      return;
    }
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
    Forget(pa_stream_update_timing_info(stream_, &PulseCore::PlayingOn, this));
    ScheduleClose(pa_bytes_to_usec(static_cast<uint64_t>(cue.size()), &spec_) + kCloseAfterUs);
  }

  // The server has begun to play the stream: the cue is heard once what the
  // device holds ahead of it has played.
  static void Started(pa_stream* stream, void* self) {
    auto* core = static_cast<PulseCore*>(self);
    if (stream != core->stream_ || core->measuring_ != core->generation_) return;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    core->TimeStart(timing ? timing->configured_sink_usec : 0);
  }

  static void PlayingOn(pa_stream* stream, int success, void* self) {
    auto* core = static_cast<PulseCore*>(self);
    if (!success || stream != core->stream_ || core->measuring_ != core->generation_) return;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (!timing || !timing->playing) return;  // the start is timed when it comes
    core->TimeStart(timing->sink_usec);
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
      closeTimer_ = pa_context_rttime_new(context_, at, &PulseCore::CloseDue, this);
    }
  }

  // The cue should be over: once the server says the stream has nothing
  // left to play, the stream goes and the device is free.
  static void CloseDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* core = static_cast<PulseCore*>(self);
    if (!core->streamReady_) return;
    core->checking_ = core->generation_;
    if (!Forget(pa_stream_update_timing_info(core->stream_, &PulseCore::TimingKnown, core))) {
      core->CloseStream();
    }
  }

  static void TimingKnown(pa_stream* stream, int success, void* self) {
    auto* core = static_cast<PulseCore*>(self);
    // A cue asked for meanwhile keeps the stream.
    if (stream != core->stream_ || core->checking_ != core->generation_) return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing && !timing->write_index_corrupt && !timing->read_index_corrupt) {
      const int64_t left = timing->write_index - timing->read_index;
      if (left > 0) {
        // A slow server is still at it: look again when it should be done.
        core->ScheduleClose(pa_bytes_to_usec(static_cast<uint64_t>(left), &core->spec_) + kCloseAfterUs);
        return;
      }
    }
    core->CloseStream();
  }

  void CloseStream() {
    if (closeTimer_) {
      api_->time_free(closeTimer_);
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

  // Shared with the game's thread.
  int wakePipe_[2] = {-1, -1};
  std::atomic<std::uint64_t> request_{0};  // when asked, in microseconds, << 8 | cue + 1
  std::atomic<bool> quit_{false};
  std::atomic<bool> finished_{false};
  std::atomic<qint64> busySinceUs_{0};     // 0 while the engine's thread waits for work
  std::atomic<qint64> lastStartUs_{-1};
  std::atomic<int> output_{static_cast<int>(SoundEngine::Output::Looking)};
  std::atomic<qint64> lookingSinceUs_{0};

  // The engine's thread only.
  pa_mainloop* loop_ = nullptr;
  pa_mainloop_api* api_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  std::uint64_t taken_ = 0;
  pa_context* context_ = nullptr;
  bool contextReady_ = false;
  bool lookAgain_ = false;     // the server that played for us went away
  bool toldNoServer_ = false;
  bool closing_ = false;
  Clock::time_point lastConnect_;
  pa_stream* stream_ = nullptr;
  bool streamReady_ = false;
  pa_time_event* closeTimer_ = nullptr;

  int pending_ = -1;         // the cue waiting for a stream
  unsigned generation_ = 0;  // counts the cues asked for
  unsigned measuring_ = 0;   // the cue whose start is being timed
  unsigned checking_ = 0;    // the cue whose end is being checked
  Clock::time_point askedAt_;
};

class PulseEngine : public SoundEngine {
 public:
  explicit PulseEngine(const QStringList& cuePaths) : core_(std::make_shared<PulseCore>(cuePaths)) {
    if (!core_->OpenWakePipe()) return;
    thread_ = std::thread([core = core_] { core->Run(); });
  }

  ~PulseEngine() override {
    if (!thread_.joinable()) return;
    core_->AskToQuit();
    const auto until = Clock::now() + kLetGoWithin;
    while (!core_->Finished() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (core_->Finished()) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  qint64 CueLengthMs(int cue) const override { return core_->CueLengthMs(cue); }
  Output CurrentOutput(int searchLimitMs) const override {
    return thread_.joinable() ? core_->CurrentOutput(searchLimitMs) : Output::None;
  }
  void Play(int cue) override {
    if (thread_.joinable()) core_->Ask(cue);
  }
  qint64 LastStartLatencyUs() const override { return core_->LastStartLatencyUs(); }

 private:
  std::shared_ptr<PulseCore> core_;
  std::thread thread_;
};

}  // namespace

}  // namespace quonder

extern "C" Q_DECL_EXPORT quonder::SoundEngine* quonder_create_sound_engine(const QStringList& cuePaths) {
  return new quonder::PulseEngine(cuePaths);
}
