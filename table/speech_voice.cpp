#include "table/speech_voice.h"

#include <unistd.h>

#include <QMetaObject>
#include <QTimer>

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#ifdef QUONDER_HAVE_SPEECHD
#include <libspeechd.h>
#endif

namespace quonder {

namespace {

using std::chrono::milliseconds;

// Events older than the call that asked for their sentence are few: the
// server answers the call before it speaks.
constexpr std::size_t kEarlyKept = 16;
// The longest a sentence may take once asked: the screen reader may speak
// before it, and a slow voice takes up to this much a character.
constexpr milliseconds kSentenceAllowance{5000};
constexpr milliseconds kPerCharacterAllowance{150};

#ifdef QUONDER_HAVE_SPEECHD
// libspeechd's events carry the client's id and no pointer of ours.
std::mutex g_linesMutex;
std::map<std::size_t, SpeechLine*> g_lines;

void OnServerEvent(std::size_t messageId, std::size_t clientId, SPDNotificationType type) {
  SpeechEvent event;
  switch (type) {
    case SPD_EVENT_BEGIN: event = SpeechEvent::Begin; break;
    case SPD_EVENT_END: event = SpeechEvent::End; break;
    case SPD_EVENT_CANCEL: event = SpeechEvent::Cancel; break;
    default: return;
  }
  std::lock_guard<std::mutex> lock(g_linesMutex);
  const auto line = g_lines.find(clientId);
  if (line != g_lines.end() && line->second->report) line->second->report(static_cast<long>(messageId), event);
}

class ServerLine : public SpeechLine {
 public:
  ~ServerLine() override {
    {
      std::lock_guard<std::mutex> lock(g_linesMutex);
      if (registered_) g_lines.erase(clientId_);
    }
    // Joins libspeechd's own event thread; no lock of ours is held.
    if (connection_) spd_close(connection_);
  }

  bool Open() override {
    char* error = nullptr;
    // The address the environment names, or the user's usual socket; a
    // server is never started for the game. With no socket there is no
    // server to ask (libspeechd 0.11 also keeps memory it never frees when
    // left to find the address itself and then finds no server).
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    error = nullptr;
    if (!address) return false;
    if (address->method == SPD_METHOD_UNIX_SOCKET &&
        (!address->unix_socket_name || access(address->unix_socket_name, F_OK) != 0)) {
      SPDConnectionAddress__free(address);
      return false;
    }
    connection_ = spd_open2("quonder", "play", nullptr, SPD_MODE_THREADED, address, 0, &error);
    SPDConnectionAddress__free(address);
    std::free(error);
    if (!connection_) return false;
    connection_->callback_begin = &OnServerEvent;
    connection_->callback_end = &OnServerEvent;
    connection_->callback_cancel = &OnServerEvent;
    const int id = spd_get_client_id(connection_);
    if (id < 0) return false;
    {
      std::lock_guard<std::mutex> lock(g_linesMutex);
      clientId_ = static_cast<std::size_t>(id);
      g_lines[clientId_] = this;
      registered_ = true;
    }
    return spd_set_data_mode(connection_, SPD_DATA_TEXT) == 0 &&
           spd_set_notification_on(connection_, SPD_BEGIN) == 0 &&
           spd_set_notification_on(connection_, SPD_END) == 0 &&
           spd_set_notification_on(connection_, SPD_CANCEL) == 0;
  }

  long Say(const std::string& utf8, const std::string& language) override {
    if (!connection_) return -1;
    if (language != language_) {
      if (spd_set_language(connection_, language.c_str()) != 0) return -1;
      language_ = language;
    }
    return spd_say(connection_, SPD_TEXT, utf8.c_str());
  }

  void Cancel() override {
    if (connection_) spd_cancel(connection_);
  }

 private:
  SPDConnection* connection_ = nullptr;
  std::size_t clientId_ = 0;
  bool registered_ = false;
  std::string language_;
};
#endif

}  // namespace

std::unique_ptr<SpeechLine> SpeechServerLine() {
#ifdef QUONDER_HAVE_SPEECHD
  return std::make_unique<ServerLine>();
#else
  // Built without libspeechd: a line that never opens.
  struct NoLine : SpeechLine {
    bool Open() override { return false; }
    long Say(const std::string&, const std::string&) override { return -1; }
    void Cancel() override {}
  };
  return std::make_unique<NoLine>();
#endif
}

// What the voice's thread shares with the window's: the jobs to run, and
// the voice to tell, cleared under the lock as the voice goes.
struct SpeechVoice::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finishedWake;
  std::deque<std::function<void(SpeechLine&)>> jobs;
  bool stop = false;
  bool finished = false;
  SpeechVoice* voice = nullptr;
  std::unique_ptr<SpeechLine> line;

  // Runs f on the window's thread, unless the voice has gone.
  void Deliver(std::function<void(SpeechVoice&)> f) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!voice) return;
    SpeechVoice* v = voice;
    QMetaObject::invokeMethod(v, [v, f = std::move(f)] { f(*v); }, Qt::QueuedConnection);
  }

  void Run() {
    for (;;) {
      std::function<void(SpeechLine&)> job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stop || !jobs.empty(); });
        if (stop) break;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job(*line);
    }
    line.reset();
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    finishedWake.notify_all();
  }
};

SpeechVoice::SpeechVoice(std::unique_ptr<SpeechLine> line, QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->voice = this;
  shared_->line = std::move(line);
  std::weak_ptr<Shared> weak = shared_;
  shared_->line->report = [weak](long id, SpeechEvent event) {
    if (auto shared = weak.lock()) shared->Deliver([id, event](SpeechVoice& v) { v.OnEvent(id, event); });
  };
  watchdog_ = new QTimer(this);
  watchdog_->setInterval(100);
  connect(watchdog_, &QTimer::timeout, this, &SpeechVoice::CheckAnswer);
  openedAt_ = Clock::now();
  watchdog_->start();
  std::thread([shared = shared_] { shared->Run(); }).detach();
  Post([weak](SpeechLine& l) {
    const bool ok = l.Open();
    if (auto shared = weak.lock()) shared->Deliver([ok](SpeechVoice& v) { v.OnOpened(ok); });
  });
}

SpeechVoice::~SpeechVoice() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->voice = nullptr;
  shared_->jobs.clear();
  shared_->stop = true;
  shared_->wake.notify_all();
  // A thread blocked in a call to a server that does not answer is left to
  // end on its own (it holds the shared part alive); the window goes on.
  shared_->finishedWake.wait_for(lock, milliseconds(200), [this] { return shared_->finished; });
}

void SpeechVoice::Post(std::function<void(SpeechLine&)> job) {
  if (state_ == State::Failed) return;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->jobs.push_back(std::move(job));
  shared_->wake.notify_all();
}

void SpeechVoice::Say(const QString& sentence, const QString& language) {
  if (sentence.isEmpty()) return;
  queue_.push_back({sentence, language, 0, false});
  SendNext();
}

void SpeechVoice::SayFirst(const QString& sentence, const QString& language, bool again) {
  if (sentence.isEmpty()) return;
  // After the answers asked before it, in the order of their keys.
  auto at = queue_.begin();
  while (at != queue_.end() && at->answer) ++at;
  at = queue_.insert(at, {sentence, language, 0, true});
  if (current_ && !current_->cutByPlayer) {
    current_->cutByPlayer = true;
    if (again) queue_.insert(at + 1, current_->sentence);
    Post([](SpeechLine& l) { l.Cancel(); });
  }
  SendNext();
}

void SpeechVoice::KeyPressed(bool cuts) {
  if (!current_) return;
  current_->keyPressed = true;
  // A sentence still waiting behind the screen reader's speech has not been
  // heard: it stays.
  if (cuts && current_->begun && !current_->cutByPlayer) {
    current_->cutByPlayer = true;
    // Cut as it had barely begun: said again, first of what waits.
    if (Clock::now() - current_->begunAt < kHeardEnough) queue_.push_front(current_->sentence);
    Post([](SpeechLine& l) { l.Cancel(); });
  }
}

Clock::time_point SpeechVoice::givesUpAt() const {
  const Clock::time_point now = Clock::now();
  if (quiet()) return now;
  Clock::time_point at = current_ ? current_->askedAt : now;
  auto allow = [](const QString& text) { return kSentenceAllowance + kPerCharacterAllowance * text.size(); };
  if (current_) at += allow(current_->sentence.text);
  for (const Sentence& s : queue_) at += allow(s.text);
  return at;
}

void SpeechVoice::Silence() {
  queue_.clear();
  early_.clear();
  if (current_) {
    current_.reset();
    Post([](SpeechLine& l) { l.Cancel(); });
  }
}

void SpeechVoice::SendNext() {
  if (current_ || queue_.empty() || state_ != State::Ready) return;
  current_ = std::make_unique<Current>();
  current_->sentence = queue_.front();
  queue_.pop_front();
  current_->askedAt = Clock::now();
  current_->serial = ++serial_;
  const std::string text = current_->sentence.text.toStdString();
  const std::string language = current_->sentence.language.toStdString();
  const long serial = current_->serial;
  std::weak_ptr<Shared> weak = shared_;
  Post([weak, text, language, serial](SpeechLine& l) {
    const long id = l.Say(text, language);
    if (auto shared = weak.lock()) {
      shared->Deliver([serial, id](SpeechVoice& v) {
        if (v.current_ && v.current_->serial == serial) v.OnSent(id);
      });
    }
  });
  if (!watchdog_->isActive()) watchdog_->start();
}

void SpeechVoice::OnOpened(bool ok) {
  if (state_ != State::Connecting) return;
  if (!ok) {
    Fail();
    return;
  }
  state_ = State::Ready;
  emit stateChanged();
  SendNext();
}

void SpeechVoice::OnSent(long id) {
  if (id < 0) {
    Fail();
    return;
  }
  current_->id = id;
  current_->sent = true;
  // Events that came before the answer, in their order.
  std::deque<std::pair<long, SpeechEvent>> early;
  early.swap(early_);
  for (const auto& [eventId, event] : early) {
    if (eventId == id) OnEvent(eventId, event);
  }
}

void SpeechVoice::OnEvent(long id, SpeechEvent event) {
  if (!current_ || !current_->sent) {
    // The call that asked for it has not returned yet.
    if (current_) {
      early_.emplace_back(id, event);
      if (early_.size() > kEarlyKept) early_.pop_front();
    }
    return;
  }
  if (id != current_->id) return;
  switch (event) {
    case SpeechEvent::Begin:
      current_->begun = true;
      current_->begunAt = Clock::now();
      emit begun(current_->sentence.text);
      return;
    case SpeechEvent::End:
      Finish(!current_->cutByPlayer);
      return;
    case SpeechEvent::Cancel: {
      const bool heard = current_->begun && Clock::now() - current_->begunAt >= kHeardEnough;
      if (current_->cutByPlayer || (current_->keyPressed && heard) || current_->sentence.tries >= 2) {
        Finish(false);
        return;
      }
      // Cut by someone else, or as it had barely begun: said again.
      Sentence again = current_->sentence;
      ++again.tries;
      current_.reset();
      queue_.push_front(again);
      SendNext();
      return;
    }
  }
}

void SpeechVoice::Finish(bool whole) {
  const QString text = current_->sentence.text;
  current_.reset();
  emit done(text, whole);
  SendNext();
}

void SpeechVoice::CheckAnswer() {
  const Clock::time_point now = Clock::now();
  if (state_ == State::Connecting) {
    if (now - openedAt_ > kAnswerBound) Fail();
    return;
  }
  if (!current_) {
    watchdog_->stop();
    return;
  }
  if (!current_->sent && now - current_->askedAt > kAnswerBound) {
    Fail();
    return;
  }
  // Neither ended nor cancelled in its time: counted as said.
  if (now >= current_->askedAt + kSentenceAllowance + kPerCharacterAllowance * current_->sentence.text.size()) {
    Finish(false);
  }
}

void SpeechVoice::Fail() {
  if (state_ == State::Failed) return;
  QStringList unsaid;
  if (current_ && !current_->begun) unsaid << current_->sentence.text;
  for (const Sentence& s : queue_) unsaid << s.text;
  current_.reset();
  queue_.clear();
  early_.clear();
  state_ = State::Failed;
  watchdog_->stop();
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->jobs.clear();
  }
  emit stateChanged();
  emit failed(unsaid);
}

}  // namespace quonder
