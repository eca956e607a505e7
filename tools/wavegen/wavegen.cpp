// Synthesises the six sound cues of the game as 16-bit mono PCM wave files.
// Usage: wavegen OUTDIR
//
// Every cue is built from a few additive voices and a filtered noise source,
// so the files are ours, small, and the same bytes on every build (the noise
// comes from a fixed-seed xorshift, not from the library's distributions,
// whose output differs between standard libraries).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "table/cue_table.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) {
  return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

// Smooth 0..1 ramp; raised cosine so that neither end of a fade clicks.
double Ramp(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * x);
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // White noise in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// One partial of a voice: frequency ratio, level, and the time constant of its
// exponential decay (a large value keeps it sustained).
struct Partial {
  double ratio;
  double level;
  double decay;
};

struct Voice {
  std::vector<Partial> partials;
  double attack;   // seconds
  double release;  // seconds, at the end of the note
  double vibrato;  // relative depth of a 5 Hz vibrato
};

// Adds one note to the buffer, starting at `start` and lasting `length`
// seconds (cut at the end of the buffer).
void AddNote(Buffer& out, const Voice& voice, double start, double freq, double length,
             double gain) {
  const auto first = static_cast<std::size_t>(std::lround(start * kRate));
  const auto count = static_cast<std::size_t>(std::lround(length * kRate));
  std::vector<double> phase(voice.partials.size(), 0.0);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = Ramp(t / voice.attack) * Ramp((length - t) / voice.release);
    const double bend = 1.0 + voice.vibrato * std::sin(2.0 * kPi * 5.0 * t);
    double sample = 0.0;
    for (std::size_t p = 0; p < voice.partials.size(); ++p) {
      const Partial& partial = voice.partials[p];
      const double f = freq * partial.ratio * bend;
      if (f >= kRate / 2.0) continue;  // above Nyquist it would only alias
      sample += partial.level * std::exp(-t / partial.decay) * std::sin(phase[p]);
      phase[p] += 2.0 * kPi * f / kRate;
    }
    out[first + i] += gain * env * sample;
  }
}

// Scales the cue to the given peak and softens its ends: a short fade in, so
// a speaker never hears a step, and a fade out over the last `tail` seconds,
// so a ringing bell dies away instead of stopping dead at the end of the file.
void Finish(Buffer& b, double peak, double tail) {
  double highest = 0.0;
  for (double s : b) highest = std::max(highest, std::fabs(s));
  const double scale = highest > 0.0 ? peak / highest : 0.0;
  const double fadeIn = 0.002 * kRate;
  const double fadeOut = std::max(0.012, tail) * kRate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double fromEnd = static_cast<double>(b.size() - 1 - i);
    b[i] *= scale * Ramp(static_cast<double>(i) / fadeIn) * Ramp(fromEnd / fadeOut);
  }
}

// Note frequencies, equal temperament around A4 = 440 Hz.
constexpr double kC5 = 523.25, kE5 = 659.26, kG4 = 392.00, kG5 = 783.99, kA5 = 880.00,
                 kCs6 = 1108.73, kC6 = 1046.50, kE6 = 1318.51, kA6 = 1760.00;

// A glassy bell: a strong fundamental, a few quickly dying overtones and one
// inharmonic partial that gives the "ting".
const Voice kBell{{{1.0, 1.0, 0.30}, {2.0, 0.30, 0.14}, {3.0, 0.12, 0.08}, {4.2, 0.07, 0.05}},
                  0.003, 0.03, 0.0};
// A soft mallet for the round-end jingle (marimba-like fourth partial).
const Voice kMallet{{{1.0, 1.0, 0.35}, {2.0, 0.15, 0.12}, {4.0, 0.12, 0.04}}, 0.004, 0.04, 0.0};
// A mellow horn for the match end: harmonics falling off, sustained.
const Voice kHorn{{{1.0, 1.0, 2.5}, {2.0, 0.45, 1.2}, {3.0, 0.22, 0.8}, {4.0, 0.10, 0.5},
                   {5.0, 0.05, 0.4}},
                  0.018, 0.06, 0.003};

// A card leaves its place: band-passed noise whose centre rises through the
// flight, swelling and fading like air rushing past.
Buffer TakeOffCue() {
  Buffer b = Silence(0.20);
  Noise noise(0x51ED2701u);
  double low = 0.0, band = 0.0, soft = 0.0;
  const double length = static_cast<double>(b.size()) / kRate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double centre = 450.0 * std::pow(2600.0 / 450.0, t / length);
    const double f = 2.0 * std::sin(kPi * centre / kRate);
    const double damping = 0.9;
    low += f * band;
    const double high = noise.Next() - low - damping * band;
    band += f * high;
    const double env = Ramp(t / 0.06) * std::pow(Ramp((length - t) / (length - 0.06)), 1.5);
    soft += 0.35 * (band - soft);  // takes the hiss off the top
    b[i] = soft * env;
  }
  Finish(b, 0.30, 0.012);
  return b;
}

// The card lands on the felt: a short falling thud under a muffled tap.
Buffer LandingCue() {
  Buffer b = Silence(0.10);
  Noise noise(0x0D01E5EEu);
  double phase = 0.0, tap = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double freq = 90.0 + 110.0 * std::exp(-t / 0.02);
    phase += 2.0 * kPi * freq / kRate;
    const double thud = std::sin(phase) * std::exp(-t / 0.028);
    tap += 0.18 * (noise.Next() - tap);  // one-pole low pass, roughly 1.4 kHz
    const double knock = 0.5 * std::sin(2.0 * kPi * 620.0 * t) * std::exp(-t / 0.010);
    b[i] = Ramp(t / 0.002) * (thud + 0.9 * tap * std::exp(-t / 0.012) + knock);
  }
  Finish(b, 0.35, 0.03);
  return b;
}

// A lone card taken: two bright bell strokes, a fifth apart, rising.
Buffer Kvip() {
  Buffer b = Silence(0.50);
  AddNote(b, kBell, 0.0, kA5, 0.16, 0.6);
  AddNote(b, kBell, 0.07, kE6, 0.43, 1.0);
  Finish(b, 0.50, 0.18);
  return b;
}

// A Jack on a lone Jack: the kvip twice, the second a third higher, then the
// whole chord ringing out.
Buffer Quonder() {
  Buffer b = Silence(1.00);
  AddNote(b, kBell, 0.00, kA5, 0.16, 0.6);
  AddNote(b, kBell, 0.07, kE6, 0.20, 0.9);
  AddNote(b, kBell, 0.22, kCs6, 0.16, 0.6);
  AddNote(b, kBell, 0.29, kA6, 0.20, 0.8);
  const double chord[] = {kA5, kCs6, kE6, kA6};
  for (int k = 0; k < 4; ++k) {
    const double start = 0.44 + 0.03 * k;
    AddNote(b, kBell, start, chord[k], 1.0 - start, 0.55);
  }
  Finish(b, 0.50, 0.3);
  return b;
}

// The round is over: a friendly climb up the major chord to the octave.
Buffer RoundEnd() {
  Buffer b = Silence(1.00);
  AddNote(b, kMallet, 0.00, kC5, 0.30, 0.8);
  AddNote(b, kMallet, 0.12, kE5, 0.30, 0.8);
  AddNote(b, kMallet, 0.24, kG5, 0.30, 0.8);
  AddNote(b, kMallet, 0.40, kC6, 0.60, 1.0);
  AddNote(b, kMallet, 0.40, kG5, 0.60, 0.35);
  Finish(b, 0.45, 0.3);
  return b;
}

// The match is over: a short horn call, then the full chord held and let go.
Buffer GameEnd() {
  Buffer b = Silence(1.50);
  const double call[] = {kG4, kC5, kE5, kG5};
  for (int k = 0; k < 4; ++k) AddNote(b, kHorn, 0.11 * k, call[k], 0.13, 0.7);
  const double chord[] = {kC5, kE5, kG5, kC6};
  for (double f : chord) {
    AddNote(b, kHorn, 0.46, f, 1.04, 0.5);
  }
  // A sparkle of bells on top of the held chord.
  AddNote(b, kBell, 0.46, kE6, 0.8, 0.25);
  AddNote(b, kBell, 0.56, kG5 * 2.0, 0.8, 0.2);
  Finish(b, 0.50, 0.45);
  return b;
}

void PutLe(std::string& s, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWave(const std::string& path, const Buffer& b) {
  const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  PutLe(bytes, 36 + dataBytes, 4);
  bytes += "WAVE";
  bytes += "fmt ";
  PutLe(bytes, 16, 4);        // chunk size
  PutLe(bytes, 1, 2);         // PCM
  PutLe(bytes, 1, 2);         // mono
  PutLe(bytes, kRate, 4);     // sample rate
  PutLe(bytes, kRate * 2, 4); // bytes per second
  PutLe(bytes, 2, 2);         // block align
  PutLe(bytes, 16, 2);        // bits per sample
  bytes += "data";
  PutLe(bytes, dataBytes, 4);
  for (double s : b) {
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    PutLe(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFFu, 2);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// Each cue's sound; a cue without one does not build.
Buffer Make(quonder::Cue cue) {
  switch (cue) {
    case quonder::Cue::TakeOff: return TakeOffCue();
    case quonder::Cue::Landing: return LandingCue();
    case quonder::Cue::Kvip: return Kvip();
    case quonder::Cue::Quonder: return Quonder();
    case quonder::Cue::RoundEnd: return RoundEnd();
    case quonder::Cue::GameEnd: return GameEnd();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wavegen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (const quonder::CueRow& row : quonder::kCueTable) {
    const std::string path = dir + "/" + row.file;
    if (!WriteWave(path, Make(row.cue))) {
      std::fprintf(stderr, "wavegen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
