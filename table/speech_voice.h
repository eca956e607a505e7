// The game's own voice beside the player's screen reader: sentences said
// through the speech server (speech-dispatcher), one at a time, each in its
// language, with the server telling when each has begun and ended. The
// game paces the play by those ends instead of reckoning them.
//
// Sentences go with the server's lowest talking priority, "text": the
// screen reader's own speech ("message") cuts them at once, so a key the
// player presses is echoed without waiting, and one asked while the screen
// reader speaks waits for it. A newer "text" cuts an older one, so the
// voice keeps its own queue and sends the next only once the server has
// ended or cancelled the last. A sentence cut by someone else than the
// player (or by the player's key as it had barely begun) is said again;
// one the player cut is done with. Every call into the server that may
// block runs on a thread of the voice's own: the window never waits on it,
// and a server that does not answer in time leaves the voice failed.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "table/frame_wait.h"

class QTimer;

namespace quonder {

enum class SpeechEvent { Begin, End, Cancel };

// The server's side: each call may block and runs on the voice's thread.
// Events may come on any thread, through report, which is set before Open.
class SpeechLine {
 public:
  virtual ~SpeechLine() = default;
  virtual bool Open() = 0;
  // The message's id, or a negative number when the server refused it.
  virtual long Say(const std::string& utf8, const std::string& language) = 0;
  // Cancels this line's own sentences, never another client's.
  virtual void Cancel() = 0;
  std::function<void(long id, SpeechEvent event)> report;
};

// A line to speech-dispatcher through libspeechd; never starts a server.
std::unique_ptr<SpeechLine> SpeechServerLine();

class SpeechVoice : public QObject {
  Q_OBJECT
 public:
  enum class State { Connecting, Ready, Failed };

  explicit SpeechVoice(std::unique_ptr<SpeechLine> line, QObject* parent = nullptr);
  ~SpeechVoice() override;

  State state() const { return state_; }
  bool usable() const { return state_ != State::Failed; }

  // Said after everything asked before it.
  void Say(const QString& sentence, const QString& language);
  // The answer to a key: said before anything waiting (after the answers
  // to earlier keys); the sentence under way is cut, and said again after
  // it when again is true.
  void SayFirst(const QString& sentence, const QString& language, bool again);
  // The player pressed a key. A key that acts (plays, asks, silences) cuts
  // the sentence under way, which is done with unless it had barely begun;
  // any other key (one that only reads) leaves it to the screen reader,
  // whose echo cuts it.
  void KeyPressed(bool cuts);
  // Nothing is being said or waits to be.
  bool quiet() const { return !current_ && queue_.empty(); }
  // Sentences not yet said whole: the one under way and those waiting.
  int pending() const { return (current_ ? 1 : 0) + static_cast<int>(queue_.size()); }
  // Until when the game waits for the voice at most: a sentence that the
  // server neither ends nor cancels by then counts as said.
  Clock::time_point givesUpAt() const;
  // Everything dropped, the sentence under way cut (the voice is turned
  // off, the window closes).
  void Silence();

  // How long the server has to answer a call before the voice fails.
  static constexpr std::chrono::milliseconds kAnswerBound{1500};
  // A sentence cut sooner than this after it began had not been heard.
  static constexpr std::chrono::milliseconds kHeardEnough{600};

 signals:
  void stateChanged();
  void begun(const QString& sentence);
  // Heard to its end, or cut by the player.
  void done(const QString& sentence, bool whole);
  // The server stopped answering: these sentences were left unsaid.
  void failed(const QStringList& unsaid);

 private:
  struct Sentence {
    QString text;
    QString language;
    int tries = 0;
    bool answer = false;  // to a key
  };
  struct Current {
    Sentence sentence;
    long id = -1;
    long serial = 0;  // which call asked for it
    bool sent = false;  // the server has answered the call
    bool begun = false;
    bool cutByPlayer = false;
    bool keyPressed = false;
    bool again = false;  // said again after the answer that cut it
    Clock::time_point askedAt{};
    Clock::time_point begunAt{};
  };
  struct Shared;

  void Post(std::function<void(SpeechLine&)> job);
  void SendNext();
  void OnOpened(bool ok);
  void OnSent(long id);
  void OnEvent(long id, SpeechEvent event);
  void Finish(bool whole);
  void CheckAnswer();
  void Fail();

  std::shared_ptr<Shared> shared_;
  State state_ = State::Connecting;
  std::deque<Sentence> queue_;
  std::unique_ptr<Current> current_;
  // Events that came before the call that asked for the sentence returned.
  std::deque<std::pair<long, SpeechEvent>> early_;
  QTimer* watchdog_ = nullptr;
  Clock::time_point openedAt_{};
  long serial_ = 0;
};

}  // namespace quonder
