#include "table/sound.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

namespace quonder {
namespace {

const Cue kAllCues[] = {Cue::Leti, Cue::Dolje, Cue::Kvip, Cue::Quonder, Cue::RoundEnd, Cue::GameEnd};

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
      {Cue::Leti, "Leti.wav"},       {Cue::Dolje, "Dolje.wav"},       {Cue::Kvip, "Kvip.wav"},
      {Cue::Quonder, "Quonder.wav"}, {Cue::RoundEnd, "RoundEnd.wav"}, {Cue::GameEnd, "GameEnd.wav"}};
  for (const auto& [cue, name] : expected) EXPECT_STREQ(CueFileName(cue), name);
}

TEST(SoundTest, SoundOffRequestsNothingAndTheSwitchIsReadAtEveryCue) {
  bool soundOn = false;
  Sound sound(QStringLiteral(QUONDER_PROGRAM_DIR), soundOn);
  CueLog log(sound);
  for (Cue cue : kAllCues) {
    sound.PlayCue(cue, false);
    sound.PlayCue(cue, true);
  }
  EXPECT_TRUE(log.cues.empty());

  soundOn = true;
  sound.PlayCue(Cue::Dolje, false);
  soundOn = false;
  sound.PlayCue(Cue::Kvip, true);
  ASSERT_EQ(log.cues.size(), 1u);
  EXPECT_EQ(log.cues[0], std::make_pair(Cue::Dolje, false));
}

// A cue whose file is missing is still asked for, but is silent and must not
// hold the game up (a fault check with a generous bound, not a speed test).
TEST(SoundTest, MissingFilesAreSilentAndAWaitingCueReturnsAtOnce) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  bool soundOn = true;
  Sound sound(empty.path(), soundOn);
  CueLog log(sound);
  QElapsedTimer clock;
  clock.start();
  for (Cue cue : kAllCues) sound.PlayCue(cue, true);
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
  Sound sound(dir.path(), soundOn);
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
