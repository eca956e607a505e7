// SIGTERM, SIGHUP and SIGINT, raised for real with the game's handlers in
// place, close the window as its close box would, whatever is open at that
// moment: the match is kept and the settings are written.
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "records/saved_game.h"
#include "shell/process_ends.h"
#include "shell/statistics_window.h"
#include "table/animation_speed_dialog.h"
#include "table/frame_wait.h"
#include "table/notices.h"
#include "table/sound.h"
#include "table/target_dialog.h"
#include "match_positions.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

QByteArray Bytes(const SavedGameRecord& r) {
  const SavedGameBytes b = EncodeSavedGame(r);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

// The match in the kept file: its first 1744 bytes, whatever follows them.
std::optional<SavedGameRecord> KeptRecord(const ProgramFolder& folder) {
  const QByteArray bytes = folder.Read(QStringLiteral("KeptGame.qnd"));
  return DecodeSavedGame(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()));
}

// Watches the modal windows as they open. The awaited one is prepared as
// the case needs, then the signal is raised, once; any other is noted and
// closed, and so is the awaited one when it outstays the signal by
// seconds, so that a run that goes wrong fails rather than hangs.
class RaiseWhenOpen : public QObject {
 public:
  RaiseWhenOpen(int signal, std::function<bool(QWidget*)> awaited)
      : signal_(signal), awaited_(std::move(awaited)) {
    connect(&timer_, &QTimer::timeout, this, &RaiseWhenOpen::Poll);
    timer_.start(5);
  }
  bool raised = false;
  QStringList others;
  // The windows of `others` that opened after the signal.
  QStringList afterSignal;

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w == seen_ && raised && sinceSignal_.hasExpired(10000)) {
      others << QStringLiteral("(still open after the signal)");
      Close(w);
      return;
    }
    if (!w || w == seen_) return;
    seen_ = w;
    if (!raised && awaited_ && awaited_(w)) {
      raised = true;
      sinceSignal_.start();
      std::raise(signal_);
      return;
    }
    others << QString::fromLatin1(w->metaObject()->className());
    if (raised) afterSignal << others.back();
    Close(w);
  }
  void Close(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(QDialog::Rejected);
  }

  int signal_;
  std::function<bool(QWidget*)> awaited_;
  QTimer timer_;
  QPointer<QWidget> seen_;
  QElapsedTimer sinceSignal_;
};

// This program may have been started with SIGINT ignored, as a script
// starts its background jobs; the game would leave such a signal alone.
void DefaultEndSignals() {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
}

enum class Situation { Flight, RoundEndNotice, Question, Target, Statistics, Speed, Name };

int HandCount(const Hand& hand) {
  int n = 0;
  for (CardNumber c : hand) n += IsCard(c);
  return n;
}

TEST(EndFromOutside, ClosesAsTheCloseBoxWouldWhateverIsOpen) {
  const struct {
    const char* name;
    int signal;
    Situation situation;
  } cases[] = {
      {"SIGTERM in a flight", SIGTERM, Situation::Flight},
      {"SIGHUP in a flight", SIGHUP, Situation::Flight},
      {"SIGINT in a flight", SIGINT, Situation::Flight},
      {"the round-end notice inside a move", SIGTERM, Situation::RoundEndNotice},
      {"New game's question", SIGHUP, Situation::Question},
      {"the target dialog, 201 chosen", SIGINT, Situation::Target},
      {"the statistics window", SIGTERM, Situation::Statistics},
      {"the speed dialog, its slider moved", SIGHUP, Situation::Speed},
      {"the name box, a name typed", SIGINT, Situation::Name},
  };
  DefaultEndSignals();
  ProcessEnds ends;
  ASSERT_TRUE(ends.installed());
  ends.Listen();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    StartedWindow w(folder);
    MainWindow& window = *w.window;
    GameState& s = w.state;
    const QMetaObject::Connection routed =
        QObject::connect(&ends, &ProcessEnds::endAsked, &window, &MainWindow::EndAsClosed);
    window.show();
    if (c.situation != Situation::Target) MidMatch(s);
    const SavedGameRecord before = RecordFromState(s);

    std::function<bool(QWidget*)> awaited;
    QByteArray delayLine = "\"1\"";
    QSignalSpy cues(&window.sound(), &Sound::cueRequested);
    int cuesAtSignal = -1;
    switch (c.situation) {
      case Situation::Flight:
        // A card flight takes half a minute at this speed: the test ends
        // soon only if the move ends at once.
        s.animDelay = kSlowestAnimDelay;
        delayLine = "\"5000000\"";
        QObject::connect(&window.sound(), &Sound::cueRequested, &window, [&](Cue cue, bool) {
          if (cue != Cue::TakeOff || cuesAtSignal >= 0) return;
          cuesAtSignal = static_cast<int>(cues.count());
          std::raise(c.signal);
        });
        break;
      case Situation::RoundEndNotice:
        LastCardOfARound(s, 1);
        awaited = [](QWidget* d) { return qobject_cast<ScoreNotice*>(d) != nullptr; };
        break;
      case Situation::Question:
        awaited = [](QWidget* d) {
          auto* box = qobject_cast<QMessageBox*>(d);
          return box && box->button(QMessageBox::No);
        };
        break;
      case Situation::Target:
        awaited = [](QWidget* d) {
          auto* target = qobject_cast<TargetDialog*>(d);
          if (target) target->option201->setChecked(true);
          return target != nullptr;
        };
        break;
      case Situation::Statistics:
        awaited = [](QWidget* d) { return qobject_cast<StatisticsWindow*>(d) != nullptr; };
        break;
      case Situation::Speed:
        awaited = [&s](QWidget* d) {
          auto* dialog = qobject_cast<AnimationSpeedDialog*>(d);
          if (!dialog) return false;
          dialog->speedSlider->setValue(dialog->speedSlider->maximum());
          EXPECT_NE(s.animDelay, 1) << "the slider changed nothing to undo";
          return true;
        };
        break;
      case Situation::Name:
        awaited = [](QWidget* d) {
          auto* box = qobject_cast<QInputDialog*>(d);
          if (box) box->setTextValue(QStringLiteral("Zoran"));
          return box != nullptr;
        };
        break;
    }
    RaiseWhenOpen watcher(c.signal, awaited);
    const WindowControls controls(window);
    switch (c.situation) {
      case Situation::Flight:
      case Situation::RoundEndNotice: window.PlayHand(1); break;
      case Situation::Question:
      case Situation::Target: controls.newGameAction->trigger(); break;
      case Situation::Statistics: controls.statisticsAction->trigger(); break;
      case Situation::Speed: controls.animationSpeedAction->trigger(); break;
      case Situation::Name: controls.playerNameAction->trigger(); break;
    }
    if (c.situation == Situation::Flight) {
      ASSERT_GE(cuesAtSignal, 1) << "no card flew";
      for (int i = cuesAtSignal; i < cues.count(); ++i) {
        EXPECT_NE(cues.at(i).at(0).value<Cue>(), Cue::TakeOff) << "a card took off after the signal";
      }
      // The move ran to its end: the computer answered the card.
      EXPECT_EQ(HandCount(s.playerHand), 2);
      EXPECT_EQ(HandCount(s.computerHand), 1);
    } else {
      EXPECT_TRUE(watcher.raised) << "the awaited window did not open";
    }
    EXPECT_TRUE(watcher.others.isEmpty()) << watcher.others.join(u' ').toStdString();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The match as it stands at the end is kept, and the settings as they
    // were before anything was left half done.
    const std::optional<SavedGameRecord> kept = KeptRecord(folder);
    ASSERT_TRUE(kept) << "nothing kept";
    EXPECT_EQ(Bytes(*kept), Bytes(RecordFromState(s)));
    switch (c.situation) {
      case Situation::RoundEndNotice:
        EXPECT_EQ(kept->roundNumber, 2);
        EXPECT_EQ(HandCount(kept->playerHand), 4);
        break;
      case Situation::Target:
        EXPECT_EQ(kept->targetPoints, 201);
        EXPECT_EQ(HandCount(kept->playerHand), 4);
        break;
      case Situation::Flight: break;
      default: EXPECT_EQ(Bytes(*kept), Bytes(before)); break;
    }
    EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")),
              delayLine + "\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");

    // Another signal after the close does nothing: above all, the match is
    // not kept a second time, beside itself.
    const QByteArray keptBytes = folder.Read(QStringLiteral("KeptGame.qnd"));
    std::raise(c.signal);
    QTest::qWait(100);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(watcher.others.isEmpty()) << watcher.others.join(u' ').toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("KeptGame*.qnd")}),
              QStringList{QStringLiteral("KeptGame.qnd")});
    EXPECT_EQ(folder.Read(QStringLiteral("KeptGame.qnd")), keptBytes);

    QObject::disconnect(routed);
    // The close ended every wait for good, as the program ends after it.
    SetWaitsEnded(false);
  }
}

// Every window shown while armed, by its class: seen as it shows, even one
// that is left again before a poll would find it.
class ShownWindows : public QObject {
 public:
  ShownWindows() { qApp->installEventFilter(this); }
  ~ShownWindows() override { qApp->removeEventFilter(this); }
  bool armed = false;
  QStringList shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (armed && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      shown << QString::fromLatin1(watched->metaObject()->className());
    }
    return false;
  }
};

// A box the ending raises does not hold it: the signal at the box that says
// a new high-score table was made leaves it as read, and neither the
// congratulation nor the viewer opens after it; a match that cannot be
// kept at the end is said at the next start instead of in a box.
TEST(EndFromOutside, NoBoxHoldsTheEnd) {
  DefaultEndSignals();
  ProcessEnds ends;
  ASSERT_TRUE(ends.installed());
  ends.Listen();
  const struct {
    const char* name;
    bool matchEnds;  // else the kept file cannot be written
  } cases[] = {
      {"the high-score table made at a match's end", true},
      {"the match that cannot be kept", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    const QString madeText = QStringLiteral("New HighScores table created!");
    {
      StartedWindow w(folder);
      MainWindow& window = *w.window;
      GameState& s = w.state;
      QObject::connect(&ends, &ProcessEnds::endAsked, &window, &MainWindow::EndAsClosed);
      window.show();
      ShownWindows afterSignal;
      RaiseWhenOpen watcher(SIGTERM, [&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        const bool made = box && box->text() == madeText;
        afterSignal.armed = afterSignal.armed || made;
        return made;
      });
      if (c.matchEnds) {
        // The last card of a match the player wins.
        LastCardOfARound(s, 4);
        s.roundScores[RoundScoreIndex(1, kComputer)] = 30;
        s.roundScores[RoundScoreIndex(1, kPlayer)] = 120;
        window.PlayHand(1);
        EXPECT_TRUE(watcher.raised) << "the box did not open";
        EXPECT_FALSE(s.gameInProgress);
      } else {
        // A folder in the kept file's place since the start.
        QDir(folder.path()).mkdir(QStringLiteral("KeptGame.qnd"));
        MidMatch(s);
        afterSignal.armed = true;
        std::raise(SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (window.isVisible() && !waited.hasExpired(10000)) QTest::qWait(10);
      }
      EXPECT_FALSE(window.isVisible());
      EXPECT_TRUE(watcher.afterSignal.isEmpty()) << watcher.afterSignal.join(u' ').toStdString();
      EXPECT_TRUE(afterSignal.shown.isEmpty()) << afterSignal.shown.join(u' ').toStdString();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      if (c.matchEnds) {
        // The match is filed all the same.
        EXPECT_EQ(folder.Read(QStringLiteral("HighScores.dat")).size(), 432);
      }
      SetWaitsEnded(false);
    }
    // The next start tells what the end could not, once.
    for (int start = 0; start < 2; ++start) {
      ModalHand hand;
      StartedWindow next(folder);
      const QStringList said = c.matchEnds ? QStringList()
                                           : QStringList{QStringLiteral(
                                                 "The match in play could not be kept for the next start.")};
      EXPECT_EQ(hand.texts, start == 0 ? said : QStringList()) << "start " << start;
    }
  }
}

// Started under nohup, the game stays up when its terminal goes away; the
// other ends still close it.
TEST(EndFromOutside, ASignalIgnoredAtTheStartStaysIgnored) {
  DefaultEndSignals();
  std::signal(SIGHUP, SIG_IGN);
  ProgramFolder folder;
  StartedWindow w(folder);
  {
    ProcessEnds ends;
    QSignalSpy asked(&ends, &ProcessEnds::endAsked);
    QObject::connect(&ends, &ProcessEnds::endAsked, w.window.get(), &MainWindow::EndAsClosed);
    ends.Listen();
    w.window->show();
    std::raise(SIGHUP);
    QTest::qWait(100);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(w.window->isVisible());
    std::raise(SIGTERM);
    EXPECT_TRUE(asked.wait(10000));
    EXPECT_FALSE(w.window->isVisible());
  }
  SetWaitsEnded(false);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace quonder::testing
