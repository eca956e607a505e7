/*
 * Turns the bytes of a RIFF/WAVE file into mono float samples, then turns those into raw samples
 * for an output device. Decoding walks the chunks in file order, takes the layout from the format
 * chunk and averages each frame's channels into one sample. Rendering resamples that result to the
 * asked rate and copies it to every channel. The functions share no state; a Wave passed between
 * them carries everything.
 */
#include "table/sound_engine/wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quonder {

namespace {

// No cue of ours lasts anywhere near this long; a file claiming more is cut
// here so that a stray file cannot fill the memory.
constexpr qint64 kLongestCueSeconds = 30;

// Does no bounds check: the caller makes sure that at + size stays inside bytes, with size at most
// 4. It reads from the last byte down, so 34 12 gives 0x1234.
quint32 ReadLe(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<quint8>(bytes[at + i]);
  return value;
}

// One sample of `bits` bits at `at` as a value in [-1, 1].
float ReadSample(const QByteArray& bytes, qsizetype at, int bits, bool isFloat) {
  if (isFloat) {
    const quint32 raw = ReadLe(bytes, at, 4);
    float value;
    std::memcpy(&value, &raw, sizeof value);
    // NaN would pass through clamp unchanged, so anything not finite becomes silence.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives 127/128.
  if (bits == 8) return (static_cast<int>(static_cast<quint8>(bytes[at])) - 128) / 128.0f;
  const int bytesPer = bits / 8;
  // Shifting the sample to the top puts its sign bit at bit 31, so one division serves every
  // width: 16-bit 0x8000 becomes 0x80000000, which is -1.
  const quint32 raw = ReadLe(bytes, at, bytesPer) << (32 - bits);
  return static_cast<float>(static_cast<qint32>(raw) / 2147483648.0);
}

}  // namespace

qint64 Wave::LengthMs() const {
  if (sampleRate <= 0) return 0;
  const qint64 n = static_cast<qint64>(samples.size());
  // Rounding up keeps a very short wave from reporting 0: one sample at 44100 Hz gives 45099 /
  // 44100 = 1.
  return (n * 1000 + sampleRate - 1) / sampleRate;
}

std::optional<Wave> DecodeWave(const QByteArray& bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
  int format = 0;
  int channels = 0;
  quint32 rate = 0;
  int bits = 0;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const quint32 size = ReadLe(bytes, at + 4, 4);
    const qsizetype body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      format = static_cast<int>(ReadLe(bytes, body, 2));
      channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
      rate = ReadLe(bytes, body + 4, 4);
      bits = static_cast<int>(ReadLe(bytes, body + 14, 2));
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format.
      if (format == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) {
        format = static_cast<int>(ReadLe(bytes, body + 24, 2));
      }
    } else if (id == "data") {
      const bool isFloat = format == 3 && bits == 32;
      const bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      // A data chunk that comes before any format chunk fails here too, as format is still 0. Past
      // this check frameBytes is at least 1, so the division below is sound.
      if ((!isFloat && !isPcm) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        return std::nullopt;
      }
      const qint64 frameBytes = static_cast<qint64>(channels) * (bits / 8);
      const qint64 available = std::min<qint64>(size, bytes.size() - body);
      // A partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
      const qint64 frames = std::min<qint64>(available / frameBytes, kLongestCueSeconds * rate);
      Wave wave;
      wave.sampleRate = static_cast<int>(rate);
      wave.samples.resize(static_cast<size_t>(frames));
      for (qint64 f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          sum += ReadSample(bytes, body + f * frameBytes + c * (bits / 8), bits, isFloat);
        }
        wave.samples[static_cast<size_t>(f)] = sum / static_cast<float>(channels);
      }
      return wave;
    }
    at = body + static_cast<qsizetype>(size) + (size & 1);  // chunks are padded to even length
  }
  return std::nullopt;
}

QByteArray RenderWave(const Wave& wave, int sampleRate, int channels, SampleKind kind) {
  if (wave.sampleRate <= 0 || sampleRate <= 0 || channels <= 0 || wave.samples.empty()) return {};
  const qint64 inFrames = static_cast<qint64>(wave.samples.size());
  // Rounded up so the tail is kept: 3 samples from 22050 to 48000 Hz give 7 frames, not 6.
  const qint64 outFrames = (inFrames * sampleRate + wave.sampleRate - 1) / wave.sampleRate;
  const int bytesPer = kind == SampleKind::UInt8 ? 1 : kind == SampleKind::Int16 ? 2 : 4;
  QByteArray out(static_cast<qsizetype>(outFrames * channels * bytesPer), Qt::Uninitialized);
  char* to = out.data();
  const double step = static_cast<double>(wave.sampleRate) / sampleRate;
  for (qint64 f = 0; f < outFrames; ++f) {
    const double pos = f * step;
    const qint64 i = static_cast<qint64>(pos);
    const float a = wave.samples[static_cast<size_t>(std::min(i, inFrames - 1))];
    // Past the last sample there is nothing to blend towards, so that sample is held.
    const float b = wave.samples[static_cast<size_t>(std::min(i + 1, inFrames - 1))];
    const float v = std::clamp(a + (b - a) * static_cast<float>(pos - static_cast<double>(i)), -1.0f, 1.0f);
    for (int c = 0; c < channels; ++c) {
      switch (kind) {
        case SampleKind::UInt8: {
          const auto s = static_cast<quint8>(std::lround(v * 127.0f) + 128);
          std::memcpy(to, &s, 1);
          break;
        }
        case SampleKind::Int16: {
          const auto s = static_cast<qint16>(std::lround(v * 32767.0f));
          std::memcpy(to, &s, 2);
          break;
        }
        case SampleKind::Int32: {
          // Computed in double: as a float, 2147483647 rounds up to 2147483648, which overflows
          // qint32 at full volume.
          const auto s = static_cast<qint32>(std::llround(static_cast<double>(v) * 2147483647.0));
          std::memcpy(to, &s, 4);
          break;
        }
        case SampleKind::Float:
          std::memcpy(to, &v, 4);
          break;
      }
      to += bytesPer;
    }
  }
  return out;
}

}  // namespace quonder
