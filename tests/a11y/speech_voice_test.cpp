// The game's own voice against a server of the test's making: one sentence
// at a time, each said again when someone else cut it, done with when the
// player cut it, an answer to a key ahead of the rest, and a server that
// does not answer leaving its sentences to the screen reader without
// holding the window.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "table/speech_voice.h"

namespace quonder::testing {
namespace {

// What the voice asked of the server, in order: "say en First", "cancel".
class FakeLine : public SpeechLine {
 public:
  struct Log {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<long> ids;
    std::atomic<bool> opens{true};
    std::atomic<bool> hangs{false};
    std::function<void(long, SpeechEvent)> report;
  };
  explicit FakeLine(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  bool Open() override {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->report = report;
    return log_->opens;
  }
  long Say(const std::string& utf8, const std::string& language) override {
    while (log_->hangs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->calls.push_back("say " + language + " " + utf8);
    log_->ids.push_back(static_cast<long>(log_->ids.size()) + 100);
    return log_->ids.back();
  }
  void Cancel() override {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->calls.push_back("cancel");
  }

 private:
  std::shared_ptr<Log> log_;
};

class VoiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeLine::Log> log = std::make_shared<FakeLine::Log>();
  std::unique_ptr<SpeechVoice> voice;

  void Open() {
    voice = std::make_unique<SpeechVoice>(std::make_unique<FakeLine>(log));
    ASSERT_TRUE(Until([this] { return voice->state() != SpeechVoice::State::Connecting; }));
  }
  static bool Until(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(log->mutex);
    return log->calls;
  }
  size_t Said() {
    std::lock_guard<std::mutex> lock(log->mutex);
    return log->ids.size();
  }
  // The server reports an event of the n-th sentence asked for.
  void Report(size_t n, SpeechEvent event) {
    ASSERT_TRUE(Until([&] { return Said() > n; }));
    std::function<void(long, SpeechEvent)> report;
    {
      std::lock_guard<std::mutex> lock(log->mutex);
      report = log->report;
    }
    report(static_cast<long>(n) + 100, event);
    Until([] { return false; }, 20);
  }
};

TEST_F(VoiceTest, OneSentenceAtATimeEachInItsLanguage) {
  Open();
  QSignalSpy done(voice.get(), &SpeechVoice::done);
  voice->Say(QStringLiteral("Odigrano: šestica"), QStringLiteral("sr"));
  voice->Say(QStringLiteral("Second"), QStringLiteral("en"));
  EXPECT_FALSE(voice->quiet());
  Until([] { return false; }, 50);
  // The server would cut the first with the second: it waits for the end.
  EXPECT_EQ(Calls(), std::vector<std::string>{"say sr Odigrano: šestica"});
  Report(0, SpeechEvent::Begin);
  Report(0, SpeechEvent::End);
  ASSERT_EQ(done.size(), 1);
  EXPECT_EQ(done[0][0].toString(), QStringLiteral("Odigrano: šestica"));
  EXPECT_TRUE(done[0][1].toBool());
  Report(1, SpeechEvent::Begin);
  Report(1, SpeechEvent::End);
  EXPECT_TRUE(voice->quiet());
  EXPECT_EQ(Calls().back(), "say en Second");
}

// Who cut a sentence decides whether it is said again.
TEST_F(VoiceTest, ASentenceCutIsSaidAgainUnlessThePlayerCutItHeard) {
  struct Case {
    const char* what;
    bool keyPressed;
    int heardMs;
    bool saidAgain;
  };
  const Case cases[] = {
      {"the screen reader read a window, no key", false, 900, true},
      {"a key echoed as the sentence arrived", true, 0, true},
      {"a key echoed once the sentence was heard", true, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log = std::make_shared<FakeLine::Log>();
    Open();
    voice->Say(QStringLiteral("Computer played"), QStringLiteral("en"));
    Report(0, SpeechEvent::Begin);
    Until([] { return false; }, c.heardMs);
    if (c.keyPressed) voice->KeyPressed(false);
    Report(0, SpeechEvent::Cancel);
    EXPECT_EQ(Said(), c.saidAgain ? 2u : 1u);
    EXPECT_EQ(voice->quiet(), !c.saidAgain);
    // A read-only key asks the server to cut nothing.
    for (const std::string& call : Calls()) EXPECT_NE(call, "cancel");
  }
}

TEST_F(VoiceTest, AKeyThatActsCutsOnlyASentenceBegun) {
  Open();
  voice->Say(QStringLiteral("Waiting behind the screen reader"), QStringLiteral("en"));
  ASSERT_TRUE(Until([&] { return Said() == 1; }));
  voice->KeyPressed(true);
  Until([] { return false; }, 30);
  EXPECT_EQ(Calls().size(), 1u);
  Report(0, SpeechEvent::Begin);
  Until([] { return false; }, 700);
  voice->KeyPressed(true);
  ASSERT_TRUE(Until([&] { return Calls().back() == "cancel"; }));
  Report(0, SpeechEvent::Cancel);
  EXPECT_TRUE(voice->quiet());
  // Cut as it had just begun: it comes again once the key is answered.
  voice->Say(QStringLiteral("Computer played"), QStringLiteral("en"));
  Report(1, SpeechEvent::Begin);
  voice->KeyPressed(true);
  voice->SayFirst(QStringLiteral("Hint"), QStringLiteral("en"), false);
  Report(1, SpeechEvent::Cancel);
  Report(2, SpeechEvent::End);
  Report(3, SpeechEvent::End);
  EXPECT_TRUE(voice->quiet());
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"cancel", "say en Hint", "say en Computer played"}));
}

TEST_F(VoiceTest, AnAnswerComesFirstAndTheSentenceItCutFollows) {
  Open();
  voice->Say(QStringLiteral("Your hand"), QStringLiteral("en"));
  voice->Say(QStringLiteral("Later"), QStringLiteral("en"));
  Report(0, SpeechEvent::Begin);
  voice->SayFirst(QStringLiteral("Hint"), QStringLiteral("en"), true);
  Report(0, SpeechEvent::Cancel);
  Report(1, SpeechEvent::End);
  Report(2, SpeechEvent::End);
  Report(3, SpeechEvent::End);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"say en Your hand", "cancel", "say en Hint", "say en Your hand",
                                               "say en Later"}));
  EXPECT_TRUE(voice->quiet());
}

TEST_F(VoiceTest, AServerThatDoesNotAnswerLeavesItsSentencesUnsaid) {
  log->opens = false;
  Open();
  EXPECT_EQ(voice->state(), SpeechVoice::State::Failed);

  log = std::make_shared<FakeLine::Log>();
  Open();
  ASSERT_EQ(voice->state(), SpeechVoice::State::Ready);
  QSignalSpy failed(voice.get(), &SpeechVoice::failed);
  log->hangs = true;
  QElapsedTimer held;
  held.start();
  voice->Say(QStringLiteral("First"), QStringLiteral("en"));
  voice->Say(QStringLiteral("Second"), QStringLiteral("en"));
  EXPECT_LT(held.elapsed(), 100);
  ASSERT_TRUE(Until([&] { return failed.size() == 1; }, 4000));
  EXPECT_EQ(failed[0][0].toStringList(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
  EXPECT_FALSE(voice->usable());
  // The voice goes while its thread still hangs in the call, at once.
  held.restart();
  voice.reset();
  EXPECT_LT(held.elapsed(), 1000);
  log->hangs = false;
}

}  // namespace
}  // namespace quonder::testing
