#include "table/sound.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include "table/cue_table.h"
#include "table/frame_wait.h"
#include "table/sound_engine/wave.h"
#include "tests/support/painting_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace quonder {
namespace {


// Every cue asked for, in order, with its wait flag.
struct CueLog {
  explicit CueLog(Sound& sound) {
    QObject::connect(&sound, &Sound::cueRequested,
                     [this](Cue cue, bool wait) { cues.emplace_back(cue, wait); });
  }
  std::vector<std::pair<Cue, bool>> cues;
};

TEST(CueFileNameTest, NamesTheSixFiles) {
  const std::pair<Cue, const char*> expected[] = {
      {Cue::TakeOff, "Leti.wav"},       {Cue::Landing, "Dolje.wav"},       {Cue::Kvip, "Kvip.wav"},
      {Cue::Quonder, "Quonder.wav"}, {Cue::RoundEnd, "RoundEnd.wav"}, {Cue::GameEnd, "GameEnd.wav"}};
  for (const auto& [cue, name] : expected) EXPECT_STREQ(CueFileName(cue), name);
}

TEST(SoundTest, SoundOffRequestsNothingAndTheSwitchIsReadAtEveryCue) {
  bool soundOn = false;
  Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
  CueLog log(sound);
  for (const CueRow& row : kCueTable) {
    const Cue cue = row.cue;
    sound.PlayCue(cue, false);
    sound.PlayCue(cue, true);
  }
  EXPECT_TRUE(log.cues.empty());

  soundOn = true;
  sound.PlayCue(Cue::Landing, false);
  soundOn = false;
  sound.PlayCue(Cue::Kvip, true);
  ASSERT_EQ(log.cues.size(), 1u);
  EXPECT_EQ(log.cues[0], std::make_pair(Cue::Landing, false));
}

// A cue whose file is missing is still asked for, but is silent and must not
// hold the game up (a fault check with a generous bound, not a speed test).
TEST(SoundTest, MissingFilesAreSilentAndAWaitingCueReturnsAtOnce) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  bool soundOn = true;
  Sound sound(empty.path(), soundOn, nullptr, QStringLiteral(QUONDER_PROGRAM_DIR));
  CueLog log(sound);
  QElapsedTimer clock;
  clock.start();
  for (const CueRow& row : kCueTable) sound.PlayCue(row.cue, true);
  EXPECT_LT(clock.elapsed(), 500);
  EXPECT_EQ(log.cues.size(), 6u);
}

// A file that is there but is no wave file is treated like a missing one.
TEST(SoundTest, ABrokenFileIsSilentAndDoesNotHang) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile junk(QDir(dir.path()).filePath("Quonder.wav"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("RIFF\xff\xff\xff\x7fWAVEdata\xff\xff\xff\x7f", 20);
  junk.close();
  bool soundOn = true;
  Sound sound(dir.path(), soundOn, nullptr, QStringLiteral(QUONDER_PROGRAM_DIR));
  QElapsedTimer clock;
  clock.start();
  sound.PlayCue(Cue::Quonder, true);
  EXPECT_LT(clock.elapsed(), 500);
}

// On a machine whose sound output never reports the end of a cue, a waiting
// cue must still come back, bounded by its own length.
TEST(SoundTest, AWaitingCueNeverOutlastsItsFile) {
  bool soundOn = true;
  Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
  QElapsedTimer clock;
  clock.start();
  sound.PlayCue(Cue::GameEnd, true);
  EXPECT_LT(clock.elapsed(), 1500 + 1000);
}

bool Mapped(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The window must show without waiting for the audio stack: the engine
// library (and the sound server's client with it) loads only once the
// window has been painted, and then without a cue having to ask for it.
TEST(SoundTest, TheEngineLoadsJustAfterTheWindowsFirstPaint) {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) GTEST_SKIP() << "no /proc here";
  if (Mapped("libquonder_sound")) GTEST_SKIP() << "an earlier test in this process loaded it";
  bool soundOn = true;
  QWidget window;
  window.resize(200, 100);
  Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
  sound.StartAfterFirstPaint(&window);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Mapped("libquonder_sound"));
  EXPECT_FALSE(Mapped("libpulse"));
  window.show();
  QElapsedTimer clock;
  clock.start();
  while (!Mapped("libquonder_sound") && clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(Mapped("libquonder_sound"));
  EXPECT_TRUE(Mapped("libpulse"));
}

// A sound server that never answers, as one stopped with SIGSTOP is to its
// clients: it listens, the connection is made, and nothing comes back.
// PULSE_SERVER names it while it lives.
class SilentServer {
 public:
  SilentServer() {
    EXPECT_TRUE(folder_.isValid());
    const QByteArray path = QDir(folder_.path()).filePath(QStringLiteral("native")).toLocal8Bit();
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    listening_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(socket_, 8) == 0;
    EXPECT_TRUE(listening_) << std::strerror(errno);
    saved_ = qgetenv("PULSE_SERVER");
    hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + path);
  }
  ~SilentServer() {
    if (hadServer_) qputenv("PULSE_SERVER", saved_); else qunsetenv("PULSE_SERVER");
    if (socket_ >= 0) ::close(socket_);
  }
  bool listening() const { return listening_; }

 private:
  QTemporaryDir folder_;
  int socket_ = -1;
  bool listening_ = false;
  QByteArray saved_;
  bool hadServer_ = false;
};

// The longest the event loop went without handling a timer of 10 ms while
// `run` ran, and how long it ran, in milliseconds.
struct Hold {
  qint64 longestGapMs = 0;
  qint64 tookMs = 0;
};
template <typename Run>
Hold HoldOf(Run run) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  Hold hold;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    hold.longestGapMs = std::max(hold.longestGapMs, clock.elapsed() - last);
    last = clock.elapsed();
  });
  ticker.start(10);
  run();
  hold.tookMs = clock.elapsed();
  hold.longestGapMs = std::max(hold.longestGapMs, hold.tookMs - last);
  return hold;
}

// A server that never answers must not freeze the window. A cue that waits
// (Kvip, Quonder) gives the engine a moment to reach it, with the event loop
// running, and then goes on without it: no cue waits on that server for its
// length. A close ends the wait at once.
TEST(SoundServerTest, AServerThatNeverAnswersHoldsNoWindow) {
  SilentServer server;
  ASSERT_TRUE(server.listening());
  bool soundOn = true;
  {
    Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
    sound.Start();
    const Hold first = HoldOf([&] { sound.PlayCue(Cue::Kvip, true); });
    EXPECT_LT(first.longestGapMs, 200) << "the window froze for " << first.longestGapMs << " ms";
    EXPECT_LT(first.tookMs, 400) << "a cue waited on a server that never answered";
    EXPECT_FALSE(sound.HasOutput());
    const Hold later = HoldOf([&] {
      sound.PlayCue(Cue::Quonder, true);
      sound.PlayCue(Cue::Kvip, true);
    });
    EXPECT_LT(later.tookMs, 300) << "a cue waited again on a server that never answered";
  }
  {
    Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
    sound.Start();
    QTimer::singleShot(100, [] { SetWaitsEnded(true); });
    const Hold closing = HoldOf([&] { sound.PlayCue(Cue::Quonder, true); });
    SetWaitsEnded(false);
    EXPECT_LT(closing.tookMs, 1000) << "a close did not end the wait";
  }
}

// The sound library blocked inside a call, as it is when its settings file
// sits on a network home that hangs (here: a pipe nobody writes to). The
// window never waits on it: cues are asked for and return with the event
// loop running, a waiting cue waits no longer than a moment, and the game
// closes without waiting for the library.
TEST(SoundServerTest, ALibraryBlockedReadingItsSettingsHoldsNoWindow) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray settings = QDir(folder.path()).filePath(QStringLiteral("client.conf")).toLocal8Bit();
  ASSERT_EQ(::mkfifo(settings.constData(), 0600), 0) << std::strerror(errno);
  const QByteArray saved = qgetenv("PULSE_CLIENTCONFIG");
  const bool hadSettings = qEnvironmentVariableIsSet("PULSE_CLIENTCONFIG");
  qputenv("PULSE_CLIENTCONFIG", settings);
  bool soundOn = true;
  QElapsedTimer closing;
  {
    Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
    sound.Start();
    // The engine's thread is now waiting for a writer on the pipe.
    const Hold hold = HoldOf([&] {
      for (int i = 0; i < 5; ++i) {
        sound.PlayCue(Cue::TakeOff, false);
        sound.PlayCue(Cue::Landing, false);
        sound.PlayCue(Cue::Kvip, true);
      }
      WaitFor(std::chrono::milliseconds(300));
      sound.PlayCue(Cue::Quonder, true);
    });
    EXPECT_LT(hold.longestGapMs, 200) << "the window froze for " << hold.longestGapMs << " ms";
    EXPECT_LT(hold.tookMs, 3000);
    EXPECT_FALSE(sound.HasOutput());
    closing.start();
  }
  EXPECT_LT(closing.elapsed(), 2000) << "closing waited on the sound library";
  // Let the library go: it reads an empty settings file and finds no server.
  const int writer = ::open(settings.constData(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  if (hadSettings) qputenv("PULSE_CLIENTCONFIG", saved); else qunsetenv("PULSE_CLIENTCONFIG");
}

// A wave file built in memory: a RIFF header, a format chunk and the data.
QByteArray WaveBytes(int format, int channels, int rate, int bits, const QByteArray& data,
                     const QByteArray& extraChunk = {}) {
  auto le = [](quint32 v, int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
  };
  const int blockAlign = channels * bits / 8;
  QByteArray fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
                   le(blockAlign, 2) + le(bits, 2);
  QByteArray body = "WAVE" + extraChunk + "fmt " + le(16, 4) + fmt + "data" + le(data.size(), 4) + data;
  return "RIFF" + le(body.size(), 4) + body;
}

QByteArray Int16s(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) {
    const qint16 s = qToLittleEndian(static_cast<qint16>(v));
    b.append(reinterpret_cast<const char*>(&s), 2);
  }
  return b;
}

// Whatever the format of a cue file, it reaches the stream as the same
// mono signal; files we cannot play come back empty rather than as noise.
TEST(WaveTest, DecodesEveryPcmLayoutToTheSameMonoSignal) {
  const float h = 0.5f;
  struct Case {
    const char* what;
    QByteArray bytes;
    std::vector<float> expected;  // empty: refused
  };
  const QByteArray odd = QByteArray("LIST") + QByteArray("\x03\0\0\0abc\0", 8);
  const Case cases[] = {
      {"16-bit mono", WaveBytes(1, 1, 8000, 16, Int16s({0, 16384, -16384, 0})), {0, h, -h, 0}},
      {"8-bit stereo mixed down", WaveBytes(1, 2, 8000, 8, QByteArray("\x80\x80\xc0\xc0\x40\x40", 6)),
       {0, h, -h}},
      {"24-bit", WaveBytes(1, 1, 8000, 24, QByteArray("\0\0\x40\0\0\xc0", 6)), {h, -h}},
      {"float", WaveBytes(3, 1, 8000, 32, QByteArray("\0\0\0\x3f\0\0\0\xbf", 8)), {h, -h}},
      {"an odd-sized chunk before the format", WaveBytes(1, 1, 8000, 16, Int16s({16384}), odd), {h}},
      {"data shorter than its header says",
       WaveBytes(1, 1, 8000, 16, Int16s({16384, 16384, 16384})).chopped(2), {h, h}},
      {"compressed (ADPCM)", WaveBytes(2, 1, 8000, 4, QByteArray(8, '\x11')), {}},
      {"no wave at all", QByteArray("RIFF\xff\xff\xff\x7fWAVEdata\xff\xff\xff\x7f", 20), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Wave> wave = DecodeWave(c.bytes);
    if (c.expected.empty()) {
      EXPECT_TRUE(!wave || wave->samples.empty());
      continue;
    }
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->sampleRate, 8000);
    ASSERT_EQ(wave->samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(wave->samples[i], c.expected[i], 0.01);
  }
}

// The stream's format may differ from the file's: the rate changes the
// number of frames, never the length in time nor the level.
TEST(WaveTest, RenderKeepsLengthAndLevelInAnyOutputFormat) {
  QFile file(QDir(QStringLiteral(QUONDER_PROGRAM_DIR)).filePath("Kvip.wav"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const std::optional<Wave> wave = DecodeWave(bytes);
  ASSERT_TRUE(wave);
  // At the file's own format the samples come back as they were.
  EXPECT_EQ(RenderWave(*wave, 44100, 1, SampleKind::Int16).size(), bytes.size() - 44);
  const QByteArray same = RenderWave(*wave, 44100, 1, SampleKind::Int16);
  int worst = 0;
  for (int i = 0; i < same.size() / 2; ++i) {
    const auto a = qFromLittleEndian<qint16>(same.constData() + 2 * i);
    const auto b = qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i);
    worst = std::max(worst, std::abs(a - b));
  }
  EXPECT_LE(worst, 1);

  auto rms = [](const float* s, size_t n, int stride) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i * stride]) * s[i * stride];
    return std::sqrt(sum / n);
  };
  const double fileLevel = rms(wave->samples.data(), wave->samples.size(), 1);
  const QByteArray stereo48k = RenderWave(*wave, 48000, 2, SampleKind::Float);
  const size_t frames = static_cast<size_t>(stereo48k.size()) / 8;
  EXPECT_NEAR(static_cast<double>(frames) / 48000, static_cast<double>(wave->samples.size()) / 44100, 0.001);
  const auto* left = reinterpret_cast<const float*>(stereo48k.constData());
  EXPECT_NEAR(rms(left, frames, 2), fileLevel, fileLevel * 0.02);
  EXPECT_NEAR(rms(left + 1, frames, 2), fileLevel, fileLevel * 0.02);
}

// What the build synthesised: plain 16-bit mono PCM at 44.1 kHz, each cue as
// long as its moment in the game, starting and ending in silence (no click)
// and neither clipped nor inaudible.
struct WaveCase {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }

class WaveFileTest : public testing::TestWithParam<WaveCase> {};

quint32 Le(const QByteArray& b, int at, int size) {
  quint32 v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

TEST_P(WaveFileTest, IsAShortCleanPcmCue) {
  const WaveCase& c = GetParam();
  QFile file(QDir(QStringLiteral(QUONDER_PROGRAM_DIR)).filePath(QString::fromLatin1(c.name)));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
  const QByteArray b = file.readAll();
  ASSERT_GE(b.size(), 48);
  EXPECT_EQ(b.left(4), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), static_cast<quint32>(b.size() - 8));
  EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(b, 16, 4), 16u);
  EXPECT_EQ(Le(b, 20, 2), 1u);   // PCM
  EXPECT_EQ(Le(b, 22, 2), 1u);   // mono
  EXPECT_EQ(Le(b, 24, 4), 44100u);
  EXPECT_EQ(Le(b, 28, 4), 88200u);
  EXPECT_EQ(Le(b, 32, 2), 2u);
  EXPECT_EQ(Le(b, 34, 2), 16u);
  ASSERT_EQ(b.mid(36, 4), "data");
  const quint32 dataBytes = Le(b, 40, 4);
  ASSERT_EQ(dataBytes, static_cast<quint32>(b.size() - 44));

  const double seconds = dataBytes / 2 / 44100.0;
  EXPECT_GE(seconds, c.minSeconds);
  EXPECT_LE(seconds, c.maxSeconds);

  const int samples = static_cast<int>(dataBytes / 2);
  auto sample = [&](int i) { return static_cast<qint16>(Le(b, 44 + 2 * i, 2)); };
  EXPECT_EQ(sample(0), 0);
  EXPECT_EQ(sample(samples - 1), 0);
  int peak = 0;
  for (int i = 0; i < samples; ++i) peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
  EXPECT_GT(peak, 32768 / 10);      // louder than -20 dB
  EXPECT_LT(peak, 32768 * 7 / 10);  // well clear of clipping
}

INSTANTIATE_TEST_SUITE_P(Cues, WaveFileTest,
                         testing::Values(WaveCase{"Leti.wav", 0.1, 0.3}, WaveCase{"Dolje.wav", 0.05, 0.2},
                                         WaveCase{"Kvip.wav", 0.3, 0.7},
                                         WaveCase{"Quonder.wav", 0.7, 1.3},
                                         WaveCase{"RoundEnd.wav", 0.7, 1.3},
                                         WaveCase{"GameEnd.wav", 1.0, 2.0}),
                         [](const testing::TestParamInfo<WaveCase>& info) {
                           return QString::fromLatin1(info.param.name).section('.', 0, 0).toStdString();
                         });

}  // namespace
}  // namespace quonder

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quonder::painting::FailOnPaintingWarnings();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Cues load on Qt's worker thread and hand their leftovers back through
  // the event loop; give them a moment so a leak checker sees a clean exit.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return result;
}
