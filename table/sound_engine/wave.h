// Reading the cues' wave files and turning them into what an output device
// takes. Plain functions over bytes: no audio device needed.
#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace quonder {

// A cue as mono samples in [-1, 1] at the file's own rate.
struct Wave {
  int sampleRate = 0;
  std::vector<float> samples;
  qint64 LengthMs() const;  // rounded up
};

// Uncompressed PCM (8, 16, 24 or 32 bits) or 32-bit float, any channel
// count (mixed down to mono); nullopt for anything else. The data length
// is trusted only as far as the bytes really go.
std::optional<Wave> DecodeWave(const QByteArray& bytes);

enum class SampleKind { UInt8, Int16, Int32, Float };

// The wave at another rate (linear interpolation), every channel carrying
// the same signal, as interleaved native-endian samples of the given kind.
QByteArray RenderWave(const Wave& wave, int sampleRate, int channels, SampleKind kind);

}  // namespace quonder
