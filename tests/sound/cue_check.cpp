// Checks a recording of the sound output against the log cue_script wrote:
// every cue must be heard in order, each in its time window, as its own
// file's sound at about the file's level, from its first sample on; a cue cut off by the next one
// must stop, and between cues there must be silence.
//
//   cue_check RECORDING LOG PROGRAM_FOLDER STARTED_MICROSECONDS RUNNING_MICROSECONDS
//
// RECORDING is raw signed 16-bit little-endian mono at 44.1 kHz; its first
// sample was taken between the two wall-clock moments.
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "table/cue_table.h"
#include "table/sound_engine/wave.h"

namespace {

using quonder::DecodeWave;
using quonder::RenderWave;
using quonder::SampleKind;
using quonder::Wave;

constexpr int kRate = 44100;
using quonder::kCueTable;

// How far a cue may land from where the first cue's timing puts it: the
// stream's buffer and the hand-over to the engine's thread. Generous.
constexpr double kEarlyMs = 50;
constexpr double kLateMs = 120;
// The part of a cue's end not compared when the next cue follows on its
// heels: the cut can fall on the last few buffers.
constexpr double kTailMarginMs = 100;
constexpr double kSilenceRms = 0.005;
// The opening compared on its own.
constexpr double kOpeningMs = 10;

struct Event {
  int cue = 0;
  long long atMicros = 0;
  long long returnedMicros = -1;  // a waiting cue: when it returned
};

int Samples(double ms) { return static_cast<int>(std::lround(ms * kRate / 1000.0)); }
double Ms(long long samples) { return samples * 1000.0 / kRate; }

double Rms(const std::vector<float>& s, long long from, long long count) {
  from = std::max(0LL, from);
  count = std::min<long long>(count, static_cast<long long>(s.size()) - from);
  if (count <= 0) return 0;
  double sum = 0;
  for (long long i = 0; i < count; ++i) sum += double(s[from + i]) * s[from + i];
  return std::sqrt(sum / count);
}

// Normalised correlation of `count` samples of the cue with the recording
// at `at`.
double Correlation(const std::vector<float>& rec, long long at, const std::vector<float>& cue, int count) {
  if (at < 0 || at + count > static_cast<long long>(rec.size())) return 0;
  double cross = 0, r2 = 0, c2 = 0;
  for (int k = 0; k < count; ++k) {
    cross += double(rec[at + k]) * cue[k];
    r2 += double(rec[at + k]) * rec[at + k];
    c2 += double(cue[k]) * cue[k];
  }
  return r2 > 0 && c2 > 0 ? cross / std::sqrt(r2 * c2) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: cue_check RECORDING LOG PROGRAM_FOLDER STARTED_MICROSECONDS RUNNING_MICROSECONDS\n");
    return 2;
  }
  QFile recFile(QString::fromLocal8Bit(argv[1]));
  QFile logFile(QString::fromLocal8Bit(argv[2]));
  if (!recFile.open(QIODevice::ReadOnly) || !logFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "cue_check: cannot read the recording or the log\n");
    return 2;
  }
  const QByteArray raw = recFile.readAll();
  std::vector<float> rec(static_cast<size_t>(raw.size() / 2));
  for (size_t i = 0; i < rec.size(); ++i) {
    const auto lo = static_cast<quint8>(raw[2 * i]);
    const auto hi = static_cast<quint8>(raw[2 * i + 1]);
    rec[i] = static_cast<qint16>(lo | (hi << 8)) / 32768.0f;
  }
  const long long recStart = std::atoll(argv[4]);
  const long long recRunning = std::atoll(argv[5]);

  std::vector<std::vector<float>> cues;
  for (const quonder::CueRow& row : kCueTable) {
    const char* name = row.file;
    QFile f(QDir(QString::fromLocal8Bit(argv[3])).filePath(QString::fromLatin1(name)));
    std::optional<Wave> wave;
    if (f.open(QIODevice::ReadOnly)) wave = DecodeWave(f.readAll());
    if (!wave) {
      std::fprintf(stderr, "cue_check: cannot read %s\n", name);
      return 2;
    }
    const QByteArray f32 = RenderWave(*wave, kRate, 1, SampleKind::Float);
    const auto* p = reinterpret_cast<const float*>(f32.constData());
    cues.emplace_back(p, p + f32.size() / 4);
  }

  std::vector<Event> events;
  QTextStream log(&logFile);
  while (!log.atEnd()) {
    const QStringList parts = log.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3) continue;
    const int cue = parts[1].toInt();
    const long long at = parts[2].toLongLong();
    if (cue < 0 || cue >= 6) continue;
    if (parts[0] == QLatin1String("cue")) events.push_back({cue, at, -1});
    if (parts[0] == QLatin1String("return") && !events.empty() && events.back().cue == cue) {
      events.back().returnedMicros = at;
    }
  }
  std::printf("recording: %.0f ms, %zu cues in the log\n", Ms(static_cast<long long>(rec.size())), events.size());
  if (events.empty()) return 1;

  bool ok = true;
  auto fail = [&ok](const char* what, int i) {
    std::printf("  FAIL event %d: %s\n", i, what);
    ok = false;
  };

  // The first sound in the recording anchors every later cue.
  long long onset = -1;
  for (long long at = 0; at + Samples(5) < static_cast<long long>(rec.size()); at += Samples(2.5)) {
    if (Rms(rec, at, Samples(5)) > 0.01) {
      onset = at;
      break;
    }
  }
  if (onset < 0) {
    std::printf("  FAIL: the recording is silent throughout\n");
    return 1;
  }
  const double earliestMs = (events[0].atMicros - recRunning) / 1000.0;
  const double latestMs = (events[0].atMicros - recStart) / 1000.0;
  std::printf("first sound at %.0f ms of the recording; the first cue was asked for at %.0f to %.0f ms\n",
              Ms(onset), earliestMs, latestMs);
  // Generous: the output has a buffer, and a busy machine is slow.
  if (Ms(onset) < earliestMs - 100 || Ms(onset) > latestMs + 400) fail("first sound out of its window", 0);

  long long anchor = onset - Samples(20);  // refined by the first cue's own match
  std::printf("%-3s %-13s %9s %9s %7s %6s %6s %6s %6s\n", "#", "cue", "asked ms", "heard ms", "shift", "match", "level",
              "start", "slevel");
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    const std::vector<float>& cue = cues[e.cue];
    const double lengthMs = Ms(static_cast<long long>(cue.size()));
    const double untilNextMs = i + 1 < events.size() ? (events[i + 1].atMicros - e.atMicros) / 1000.0 : 1e9;
    const double heardMs = std::min(lengthMs, untilNextMs);
    // A cue that the next one follows closely may lose its last buffers.
    const bool cut = untilNextMs < lengthMs + kTailMarginMs;
    const int compared = Samples(std::min(400.0, heardMs - (cut ? kTailMarginMs : 0)));
    const long long expected = anchor + Samples((e.atMicros - events[0].atMicros) / 1000.0);
    const long long from = expected - Samples(i == 0 ? 60 : kEarlyMs);
    const long long to = expected + Samples(i == 0 ? 60 : kLateMs);
    long long best = from;
    double bestCorrelation = -1;
    if (compared > Samples(20)) {
      for (long long at = from; at <= to; ++at) {
        const double c = Correlation(rec, at, cue, compared);
        if (c > bestCorrelation) {
          bestCorrelation = c;
          best = at;
        }
      }
    }
    if (i == 0) anchor = best;
    const double level = Rms(rec, best, compared) / std::max(1e-9, Rms(cue, 0, compared));
    // The cue's opening, where it is loudest, must be heard from its first
    // sample: the same alignment as the whole cue, the same shape and level.
    const int opening = Samples(kOpeningMs);
    const double startMatch = Correlation(rec, best, cue, opening);
    const double startLevel = Rms(rec, best, opening) / std::max(1e-9, Rms(cue, 0, opening));
    std::printf("%-3zu %-13s %9.0f %9.0f %+7.0f %6.3f %6.2f %6.3f %6.2f\n", i, kCueTable[static_cast<std::size_t>(e.cue)].file,
                (e.atMicros - recStart) / 1000.0, Ms(best), Ms(best - expected), bestCorrelation, level, startMatch,
                startLevel);
    if (compared <= Samples(20)) fail("too close to the next cue to check", static_cast<int>(i));
    if (bestCorrelation < 0.8) fail("its sound is not in its window", static_cast<int>(i));
    if (level < 0.7 || level > 1.4) fail("not at its file's level", static_cast<int>(i));
    if (startMatch < 0.9 || startLevel < 0.7 || startLevel > 1.4) {
      fail("does not start on its first sample", static_cast<int>(i));
    }

    // A waiting cue holds the game for its own length, not much more.
    if (e.returnedMicros >= 0) {
      const double waitedMs = (e.returnedMicros - e.atMicros) / 1000.0;
      std::printf("    waited %.0f ms for a cue of %.0f ms\n", waitedMs, lengthMs);
      if (waitedMs < lengthMs - 5 || waitedMs > lengthMs + 300) fail("waited the wrong time", static_cast<int>(i));
    }
    // Silence after the cue until the next one (or the recording's end).
    const long long quietFrom = best + Samples(heardMs + kTailMarginMs);
    const long long quietTo =
        i + 1 < events.size() ? best + Samples(untilNextMs - kEarlyMs) : static_cast<long long>(rec.size());
    if (quietTo - quietFrom > Samples(50)) {
      const double quiet = Rms(rec, quietFrom, quietTo - quietFrom);
      if (quiet > kSilenceRms) {
        std::printf("    sound (RMS %.4f) between %.0f and %.0f ms\n", quiet, Ms(quietFrom), Ms(quietTo));
        fail("not silent after the cue", static_cast<int>(i));
      }
    }
  }
  std::printf(ok ? "every cue heard\n" : "cues missing or wrong\n");
  return ok ? 0 : 1;
}
