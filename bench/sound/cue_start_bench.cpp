// How soon a cue is heard once the game asks for it: the sound engine from
// the program folder plays every cue many times on the sound server that
// PULSE_SERVER (or the desktop) names, while the bench records the default
// sink's monitor, and reports the time from the request to the cue's first
// sample at the sink for every cue, found in the recording.
//
//   cue_start_bench [PROGRAM_FOLDER] [ROUNDS]
//
// Two states of the sink: running, kept awake by another stream (here the
// recording itself, as a program playing would keep it), and idle, asleep
// before each cue (the server's module-suspend-on-idle; the recording then
// lets it sleep). On a running sink a cue starts after a quiet spell, when
// the engine has let its stream go and opens one afresh, and on the heels of
// another, which it cuts off; on an idle sink only after a quiet spell.
//
// The recording is made with parec's settings for --latency-msec=10 (a
// fragment of 10 ms), on a stream of the bench's own so that it can leave
// the sink asleep. A sample's time is known from when its fragment arrived:
// it was mixed no later than that, and the fragment that came soonest after
// its samples were mixed gives the offset for a whole run of recording. On
// a null sink the monitor holds a sample when the server mixes it, at most
// the sink's short latency (10 ms here) before a device would play it.
//
// The engine's own figure (the server's report of when the stream started)
// is shown beside it, for the cues the server reports.
#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "table/cue_table.h"
#include "table/sound_engine/sound_engine.h"
#include "table/sound_engine/wave.h"

namespace {

using Clock = std::chrono::steady_clock;
using quonder::SoundEngine;

constexpr int kRate = 44100;
using quonder::kCueCount;
using quonder::kCueTable;
// The goal for a cue on a running sink.
constexpr double kGoalMs = 30;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The default sink's monitor, recorded as 16-bit mono at kRate.
class Recorder {
 public:
  explicit Recorder(bool keepSinkAwake) {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) return;
    pa_threaded_mainloop_lock(loop_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "cue_start_bench");
    pa_context_set_state_callback(context_, &Recorder::Wake, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
      while (pa_context_get_state(context_) != PA_CONTEXT_READY &&
             PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
        pa_threaded_mainloop_wait(loop_);
      }
    }
    if (pa_context_get_state(context_) == PA_CONTEXT_READY) {
      const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
      stream_ = pa_stream_new(context_, "Monitor for cue_start_bench", &spec, nullptr);
      pa_stream_set_state_callback(stream_, &Recorder::Wake, this);
      pa_stream_set_read_callback(stream_, &Recorder::Read, this);
      pa_stream_set_suspended_callback(stream_, &Recorder::Suspended, this);
      pa_buffer_attr attr;
      std::memset(&attr, 0xff, sizeof attr);
      attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(10'000, &spec));
      const auto flags = static_cast<pa_stream_flags_t>(
          PA_STREAM_ADJUST_LATENCY | (keepSinkAwake ? 0 : PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND));
      if (pa_stream_connect_record(stream_, "@DEFAULT_MONITOR@", &attr, flags) >= 0) {
        while (pa_stream_get_state(stream_) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(loop_);
      }
      ready_ = pa_stream_get_state(stream_) == PA_STREAM_READY;
    }
    pa_threaded_mainloop_unlock(loop_);
  }

  ~Recorder() {
    if (!loop_) return;
    Stop();
    pa_threaded_mainloop_lock(loop_);
    if (context_) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }

  bool ready() const { return ready_; }

  // The default sink's state: "running", "idle", "suspended" or "unknown";
  // and how far ahead of its device it mixes, in milliseconds.
  std::string SinkState() {
    pa_threaded_mainloop_lock(loop_);
    sinkState_ = "unknown";
    sinkLatencyMs_ = 0;
    pa_operation* op = pa_context_get_sink_info_by_name(context_, "@DEFAULT_SINK@", &Recorder::SinkInfo, this);
    if (op) {
      while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
      pa_operation_unref(op);
    }
    std::string state = sinkState_;
    pa_threaded_mainloop_unlock(loop_);
    return state;
  }
  double SinkLatencyMs() {
    SinkState();
    return sinkLatencyMs_;
  }

  // Ends the recording; its samples and their times may be read after.
  void Stop() {
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_suspended_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    Reckon();
  }

  bool Started() {
    pa_threaded_mainloop_lock(loop_);
    const bool any = !samples_.empty();
    pa_threaded_mainloop_unlock(loop_);
    return any;
  }

  const std::vector<float>& samples() const { return samples_; }
  // When sample i was mixed, in the bench's clock.
  Clock::time_point TimeOf(size_t i) const {
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), i,
                                      [](size_t at, const Run& r) { return at < r.first; }) - 1;
    return run->start + std::chrono::microseconds(static_cast<long long>((i - run->first) * 1e6 / kRate));
  }
  // The first sample mixed at or after t.
  size_t SampleAt(Clock::time_point t) const {
    size_t lo = 0, hi = samples_.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (TimeOf(mid) < t) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

 private:
  struct Fragment {
    Clock::time_point arrived;
    size_t end;  // one past its last sample
  };
  // A stretch of recording without a break (the sink slept between runs),
  // and when its first sample was mixed.
  struct Run {
    size_t first;
    Clock::time_point start;
  };

  static void Wake(pa_context*, void* self) { pa_threaded_mainloop_signal(static_cast<Recorder*>(self)->loop_, 0); }
  static void Wake(pa_stream*, void* self) { pa_threaded_mainloop_signal(static_cast<Recorder*>(self)->loop_, 0); }

  static void SinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* recorder = static_cast<Recorder*>(self);
    if (eol == 0 && info) {
      recorder->sinkState_ = info->state == PA_SINK_RUNNING     ? "running"
                             : info->state == PA_SINK_IDLE      ? "idle"
                             : info->state == PA_SINK_SUSPENDED ? "suspended"
                                                                : "unknown";
      recorder->sinkLatencyMs_ = info->configured_latency / 1000.0;
    }
    pa_threaded_mainloop_signal(recorder->loop_, 0);
  }

  // The sink sleeps: the recording breaks off here and goes on when it
  // wakes.
  static void Suspended(pa_stream* stream, void* self) {
    auto* recorder = static_cast<Recorder*>(self);
    if (pa_stream_is_suspended(stream) == 1) recorder->breaks_.push_back(recorder->samples_.size());
  }

  static void Read(pa_stream* stream, size_t, void* self) {
    auto* recorder = static_cast<Recorder*>(self);
    const Clock::time_point now = Clock::now();
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
      const size_t count = bytes / 2;
      if (data) {
        const auto* s = static_cast<const int16_t*>(data);
        for (size_t i = 0; i < count; ++i) recorder->samples_.push_back(s[i] / 32768.0f);
      } else {
        recorder->samples_.insert(recorder->samples_.end(), count, 0.0f);  // a hole: nothing was there
      }
      pa_stream_drop(stream);
    }
    recorder->fragments_.push_back({now, recorder->samples_.size()});
  }

  // Splits the recording into runs where the sink slept (as the server
  // said, or as fragments stopped coming for longer than they held), and
  // times each run by its most prompt fragment.
  void Reckon() {
    size_t nextBreak = 0;
    runs_.clear();
    size_t first = 0;
    std::optional<Clock::time_point> start;
    Clock::time_point lastArrived;
    size_t lastEnd = 0;
    for (const Fragment& f : fragments_) {
      if (f.end == lastEnd) continue;
      const double heldMs = (f.end - lastEnd) * 1000.0 / kRate;
      bool slept = false;
      while (nextBreak < breaks_.size() && breaks_[nextBreak] <= lastEnd) {
        slept = slept || breaks_[nextBreak] > first;
        ++nextBreak;
      }
      if (start && (slept || MsBetween(lastArrived, f.arrived) - heldMs > 200)) {
        runs_.push_back({first, *start});
        first = lastEnd;
        start.reset();
      }
      const Clock::time_point guess =
          f.arrived - std::chrono::microseconds(static_cast<long long>((f.end - first) * 1e6 / kRate));
      if (!start || guess < *start) start = guess;
      lastArrived = f.arrived;
      lastEnd = f.end;
    }
    if (start) runs_.push_back({first, *start});
    if (runs_.empty()) runs_.push_back({0, Clock::now()});
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool ready_ = false;
  std::string sinkState_;
  double sinkLatencyMs_ = 0;
  std::vector<size_t> breaks_;
  std::vector<float> samples_;
  std::vector<Fragment> fragments_;
  std::vector<Run> runs_;
};

// One cue asked for, and when it was heard.
struct Start {
  int cue;
  Clock::time_point asked;
  double serverMs;        // the engine's own figure; -1 when it never came
  double sinkLatencyMs;   // how far ahead of its device the sink mixed meanwhile
  std::optional<double> recordedMs;  // from the recording, when found there
  std::optional<double> marredMs;    // found with its opening marred, placed by what follows
};

// Waits for the engine to time the cue's start; -1 when it never says.
double ServerMs(const SoundEngine& engine) {
  for (int i = 0; i < 200; ++i) {
    const qint64 us = engine.LastStartLatencyUs();
    if (us >= 0) return us / 1000.0;
    Sleep(5);
  }
  return -1;
}

// Where cue[skip, skip + count) lies in the recording between from and to:
// the first place where it fits closely, at the best fit there.
std::optional<size_t> Find(const std::vector<float>& rec, const std::vector<float>& cue, size_t skip, size_t count,
                           size_t from, size_t to) {
  if (skip + count > cue.size() || rec.size() < count) return std::nullopt;
  double cueEnergy = 0;
  for (size_t k = 0; k < count; ++k) cueEnergy += double(cue[skip + k]) * cue[skip + k];
  if (cueEnergy <= 0) return std::nullopt;
  to = std::min(to, rec.size() - count);
  auto fit = [&](size_t at) {
    double cross = 0, energy = 0;
    for (size_t k = 0; k < count; ++k) {
      cross += double(rec[at + k]) * cue[skip + k];
      energy += double(rec[at + k]) * rec[at + k];
    }
    return energy > 0 ? cross / std::sqrt(energy * cueEnergy) : 0.0;
  };
  for (size_t at = from; at < to; ++at) {
    if (fit(at) < 0.95) continue;
    size_t best = at;
    double bestFit = fit(at);
    for (size_t near = at + 1; near < std::min(to, at + 50); ++near) {
      const double f = fit(near);
      if (f > bestFit) {
        bestFit = f;
        best = near;
      }
    }
    return best;
  }
  return std::nullopt;
}

// Where the cue begins in the recording, from a little before the request
// on and before the next one: where its opening 20 ms are. A cue whose
// opening is not there whole is looked for by its next 20 ms; when those
// are there, the cue played with its opening marred (a gap or a step in
// it), and it is placed by them.
void Place(const Recorder& recorder, const std::vector<float>& cue, Start& start, Clock::time_point next) {
  const std::vector<float>& rec = recorder.samples();
  const size_t n = kRate / 50;
  // A sample is placed up to the sink's latency early (10 ms here): a cue's
  // opening can seem to come a little before it was asked for, and so can
  // the next cue's.
  const size_t from = recorder.SampleAt(start.asked - std::chrono::milliseconds(20));
  const size_t to = recorder.SampleAt(next - std::chrono::milliseconds(20));
  if (const std::optional<size_t> at = Find(rec, cue, 0, n, from, to)) {
    start.recordedMs = MsBetween(start.asked, recorder.TimeOf(*at));
    return;
  }
  const std::optional<size_t> later = Find(rec, cue, n, n, from, to);
  if (!later || *later < n) return;
  start.marredMs = MsBetween(start.asked, recorder.TimeOf(*later - n));
}

void Report(const char* what, const std::vector<Start>& starts, bool goal) {
  std::vector<double> recorded, server, ahead;
  for (const Start& s : starts) {
    ahead.push_back(s.sinkLatencyMs);
    if (s.recordedMs) recorded.push_back(*s.recordedMs + s.sinkLatencyMs);
    if (s.serverMs >= 0) server.push_back(s.serverMs);
  }
  std::printf("  %-32s %zu of %zu cues found whole in the recording", what, recorded.size(), starts.size());
  if (!recorded.empty()) {
    std::sort(recorded.begin(), recorded.end());
    const auto at = [&](double q) { return recorded[static_cast<size_t>(q * double(recorded.size() - 1))]; };
    std::printf(": median %5.1f ms  90%% %5.1f ms  max %5.1f ms", at(0.5), at(0.9), recorded.back());
    if (goal) {
      const auto within = std::count_if(recorded.begin(), recorded.end(), [](double ms) { return ms <= kGoalMs; });
      std::printf("  (%td within %.0f ms)", within, kGoalMs);
    }
  }
  std::vector<double> marred;
  for (const Start& s : starts) {
    if (s.marredMs) marred.push_back(*s.marredMs + s.sinkLatencyMs);
  }
  if (!marred.empty()) {
    std::sort(marred.begin(), marred.end());
    std::printf("\n  %-32s %zu more with their opening 20 ms marred, starting %.1f to %.1f ms", "", marred.size(),
                marred.front(), marred.back());
  }
  std::sort(ahead.begin(), ahead.end());
  std::printf("\n  %-32s the sink mixed %.1f ms ahead (median, counted in); the server timed %zu", "",
              ahead.empty() ? 0.0 : ahead[ahead.size() / 2], server.size());
  if (!server.empty()) {
    std::sort(server.begin(), server.end());
    std::printf(", median %5.1f ms", server[server.size() / 2]);
  }
  std::printf("\n");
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
  std::vector<std::vector<float>> cues;
  for (const quonder::CueRow& row : kCueTable) {
    const char* name = row.file;
    paths << QDir(folder).filePath(QString::fromLatin1(name));
    QFile file(paths.back());
    std::optional<quonder::Wave> wave;
    if (file.open(QIODevice::ReadOnly)) wave = quonder::DecodeWave(file.readAll());
    if (!wave) {
      std::fprintf(stderr, "cue_start_bench: cannot read %s\n", name);
      return 2;
    }
    const QByteArray f32 = quonder::RenderWave(*wave, kRate, 1, quonder::SampleKind::Float);
    const auto* p = reinterpret_cast<const float*>(f32.constData());
    cues.emplace_back(p, p + f32.size() / 4);
  }
  std::unique_ptr<SoundEngine> engine(create(paths));
  while (engine->CurrentOutput(5000) == SoundEngine::Output::Looking) Sleep(5);
  if (engine->CurrentOutput(5000) != SoundEngine::Output::Found) {
    std::fprintf(stderr, "cue_start_bench: no sound server\n");
    return 1;
  }

  std::unique_ptr<Recorder> recorder;
  // Every request, so that a cue is looked for only until the next one.
  std::vector<Clock::time_point> requests;
  auto play = [&](int cue) {
    Start s{cue, Clock::now(), -1, 0, std::nullopt, std::nullopt};
    requests.push_back(s.asked);
    engine->Play(cue);
    s.serverMs = ServerMs(*engine);
    s.sinkLatencyMs = recorder->SinkLatencyMs();
    return s;
  };
  auto record = [&](bool keepSinkAwake) {
    recorder = std::make_unique<Recorder>(keepSinkAwake);
    for (int i = 0; i < 400 && recorder->ready() && !recorder->Started(); ++i) Sleep(5);
  };
  auto find = [&](std::vector<Start>& starts) {
    for (Start& s : starts) {
      const auto next = std::upper_bound(requests.begin(), requests.end(), s.asked);
      Place(*recorder, cues[s.cue], s, next == requests.end() ? s.asked + std::chrono::seconds(3) : *next);
    }
  };

  // A running sink: the recording keeps it awake.
  std::vector<Start> fresh, cutIn;
  {
    record(true);
    if (!recorder->Started()) {
      std::fprintf(stderr, "cue_start_bench: the sink's monitor cannot be recorded\n");
      return 1;
    }
    for (int round = 0; round < rounds; ++round) {
      for (int cue = 0; cue < static_cast<int>(kCueCount); ++cue) {
        // Quiet long enough for the engine to have closed its stream.
        fresh.push_back(play(cue));
        Sleep(static_cast<int>(engine->CueLengthMs(cue)) + 600);
        // A take-off cue, then this cue 100 ms into it.
        requests.push_back(Clock::now());
        engine->Play(0);
        Sleep(100);
        cutIn.push_back(play(cue));
        Sleep(static_cast<int>(engine->CueLengthMs(cue)) + 600);
      }
    }
    recorder->Stop();
    find(fresh);
    find(cutIn);
  }

  // An idle sink: asleep before each cue; the recording lets it sleep.
  std::vector<Start> asleep;
  bool slept = true;
  {
    record(false);
    for (int round = 0; round < rounds && slept; ++round) {
      for (int cue = 0; cue < static_cast<int>(kCueCount) && slept; ++cue) {
        slept = false;
        for (int i = 0; i < 300 && !slept; ++i) {
          slept = recorder->SinkState() == "suspended";
          if (!slept) Sleep(50);
        }
        if (slept) asleep.push_back(play(cue));
        Sleep(static_cast<int>(engine->CueLengthMs(cue)) + 100);
      }
    }
    recorder->Stop();
    find(asleep);
  }

  std::printf("running sink (kept awake by another stream):\n");
  Report("after a quiet spell (new stream)", fresh, true);
  Report("cutting the last cue off", cutIn, true);
  std::printf("idle sink (asleep before the cue):\n");
  if (asleep.empty()) {
    std::printf("  the sink never went to sleep (no module-suspend-on-idle?)\n");
  } else {
    Report("after a quiet spell (new stream)", asleep, false);
  }
  return 0;
}
