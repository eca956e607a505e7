// The match's review: its story kept beside the kept match and the saved
// game (and refused when anything else lies in its place), the Review item
// of the Game menu, and the review's window with real widgets.
#include <sys/stat.h>
#include <sys/types.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "engine/silent_screen.h"
#include "records/match_story_file.h"
#include "records/saved_game.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"
#include "resources/string_table.h"
#include "resources/review_texts.h"
#include "shell/match.h"
#include "shell/review_chart.h"
#include "shell/review_position.h"
#include "shell/review_run.h"
#include "shell/review_story.h"
#include "shell/review_window.h"
#include "table/spoken_words.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Generous: the machine may be busy with other work.
constexpr int kReviewWaitMs = 120000;

// Each callback is an empty override, so a Match can run without a window and its notices go
// nowhere. The tests read the state, the files and the story instead.
class QuietVoice : public MatchVoice {
 public:
  void RecordSetAside(const QString&) override {}
  void MatchNotKept() override {}
  void RecordNotWritten() override {}
  void KeptMatchBackOnce() override {}
  void KeptMatchStuck() override {}
  void HighScoreTableMade() override {}
  void HighScoreFailure() override {}
  void HighScoresBeaten(int, const std::array<bool, 4>&) override {}
};

// A match without a window over its own state and data folder.
struct Table {
  // The match is built over a state that InitGameState fills only afterwards, so cardsReady and
  // the opponent are set after that call and before a test begins a match.
  explicit Table(const QString& dataDir) : match(state, screen, dataDir, voice) {
    InitGameState(state);
    state.cardsReady = true;
    match.ChooseOpponent(Opponent::Standard);
  }
  // The folder is removed after the table: nothing may still be writing.
  ~Table() { match.WaitForKeptFile(30000); }
  // The order of these members matters: the match comes last, so it is built after the state,
  // screen and voice it is given and destroyed before them.
  GameState state;
  SilentScreen screen;
  QuietVoice voice;
  Match match;
};

// The player plays its first card, `cards` times or until the match ends.
void PlayCards(Table& t, int cards) {
  // Ends when enough cards are played, when the match ends, or when the turn is not back with the
  // player once PlayCard returns. In the last two cases fewer than `cards` are played, so tests
  // that need an exact number check the count themselves.
  for (int played = 0; played < cards && t.state.gameInProgress;) {
    if (t.state.turn != kPlayer) break;
    for (int n = 1; n <= kHandSize; ++n) {
      // PlayCard counts hand places from 1 while the array counts from 0. Empty places are
      // skipped: with places 1 and 2 already played, n = 3 is the card that goes.
      if (IsCard(t.state.playerHand[static_cast<std::size_t>(n - 1)])) {
        t.match.PlayCard(n);
        ++played;
        break;
      }
    }
  }
}

// The cards of a story, in order: what a story that came back must repeat.
std::vector<CardNumber> CardsOf(const MatchStory& story) {
  std::vector<CardNumber> cards;
  // The side is not looked at, so the computer's cards are compared along with the player's.
  for (const StoryEntry& e : story.entries)
    if (e.kind == StoryEntry::Kind::Card) cards.push_back(e.card);
  return cards;
}

// A story told by a match of `cards` of the player's cards.
MatchStory RecordedStory(int cards) {
  // The folder is declared before the table, so the table goes first and its destructor waits for
  // the writer before the folder is removed. The story is returned by value and outlives both.
  QTemporaryDir data;
  Table t(data.path());
  t.match.Begin(101);
  PlayCards(t, cards);
  t.match.WaitForKeptFile(30000);
  return t.match.story();
}

// Each case saves a match of six cards, disturbs what lies at the story's path or the saved game
// itself, and loads. The load has to succeed in each case; only the untouched story may come back,
// and otherwise the story begins empty at the load.
TEST(ReviewStory, SaveThenLoadKeepsTheStoryAndAnythingElseInItsPlaceStartsAtTheLoad) {
  // Story leaves the file as saved and PipeAtSave is set up before the save. SamePointOtherMatch
  // replaces the saved game and leaves the story; the others change or remove the story file after
  // the save.
  enum class Beside {
    Story, Nothing, Pipe, Folder, Huge, Garbage, OtherMatch, SamePointOtherMatch, PipeAtSave };
  const struct Case {
    const char* name;
    Beside beside;
  } cases[] = {{"its story", Beside::Story},           {"nothing", Beside::Nothing},
               {"a pipe", Beside::Pipe},               {"a folder", Beside::Folder},
               {"a huge file", Beside::Huge},          {"garbage", Beside::Garbage},
               {"another match's story", Beside::OtherMatch},
               {"the story of another match at the same round and totals",
                Beside::SamePointOtherMatch},
               {"a pipe already at the save", Beside::PipeAtSave}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so that a pipe or folder left by one does not lie in the way
    // of the next.
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("game.qnd"));
    const QString storyPath = data.filePath(QStringLiteral("game.story"));
    // The cases below tamper with this path by name, so they prove something only if the game puts
    // its story exactly there.
    ASSERT_EQ(StoryPathBeside(path), storyPath);
    if (c.beside == Beside::PipeAtSave) {
      // Opening a pipe with nobody at the other end normally blocks, so a save that treated it as
      // a plain file would hang here.
      ASSERT_EQ(mkfifo(QFile::encodeName(storyPath), 0600), 0);
    }
    MatchStory told;
    {
      // The inner scope ends the table before the files are touched, so its background writer
      // cannot put back what a case removes or changes.
      Table t(data.path());
      t.match.Begin(101);
      PlayCards(t, 6);
      ASSERT_TRUE(t.match.Save(path)) << "the story beside never fails the save";
      told = t.match.story();
    }
    // The saved game is the record alone, as other copies of the game read it.
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(kSavedGameSize));
    // The counts after the load, 7 or 1, rest on all six cards having been played.
    ASSERT_EQ(PlayerCardCount(told), 6);
    switch (c.beside) {
      case Beside::Story:
      case Beside::PipeAtSave:
        break;
      case Beside::Nothing:
        ASSERT_TRUE(QFile::remove(storyPath));
        break;
      case Beside::Pipe:
        // mkfifo fails on a path that already exists, so the saved story has to go first.
        ASSERT_TRUE(QFile::remove(storyPath));
        ASSERT_EQ(mkfifo(QFile::encodeName(storyPath), 0600), 0);
        break;
      case Beside::Folder:
        ASSERT_TRUE(QFile::remove(storyPath));
        ASSERT_TRUE(QDir().mkpath(storyPath));
        break;
      case Beside::Huge: {
        // The story itself, padded past the longest the game reads.
        QFile f(storyPath);
        // Append opens the file without emptying it, so the real story stays at its head and the
        // length alone is what is wrong with it.
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.resize(static_cast<qint64>(kMatchStoryMaxSize) + 16));
        break;
      }
      case Beside::Garbage: {
        QFile f(storyPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The damage goes into the middle, so the file still begins as a story does and a look at
        // its first bytes would not be enough to refuse it.
        f.seek(f.size() / 2);
        f.write("\x01\xff garbage \n\n", 12);
        break;
      }
      case Beside::OtherMatch: {
        // A well-formed story that ends elsewhere: a round and totals the
        // loaded match does not have.
        MatchStory other = told;
        // Only the last entry of the copy changes, so the file still reads as a story. It can be
        // refused only by comparing its end with the match that was loaded.
        other.entries.back().playerTotal += 17;
        ASSERT_TRUE(WriteStoryFile(storyPath, other));
        break;
      }
      case Beside::SamePointOtherMatch: {
        // Another copy, one without stories, saved another match over the
        // file at the same point: the same round, the same totals.
        Table other(data.path());
        other.match.Begin(101);
        PlayCards(other, 6);
        ASSERT_EQ(other.state.roundNumber, 1);
        // With the last totals of the first story copied in, round and totals no longer tell the
        // two matches apart, and the refusal has to rest on something else in the saved game.
        other.state.computerTotal = told.entries.back().computerTotal;
        other.state.playerTotal = told.entries.back().playerTotal;
        // Written through the record functions and not through Match::Save, so game.story keeps
        // the first match's story beside the second match's game.
        ASSERT_TRUE(WriteSavedGameFile(path, RecordFromState(other.state)));
        break;
      }
    }
    Table loaded(data.path());
    // The match itself loads whatever lies at the story's path; a story that cannot be used costs
    // the story and nothing more.
    ASSERT_TRUE(loaded.match.Load(path));
    const bool kept = c.beside == Beside::Story;
    // fromStart tells the two outcomes apart: true when the story reaches back to the match's
    // beginning, false when it starts at the load.
    EXPECT_EQ(loaded.match.story().fromStart, kept);
    if (kept) {
      EXPECT_EQ(CardsOf(loaded.match.story()), CardsOf(told));
      EXPECT_EQ(loaded.match.story().targetPoints, 101);
    } else {
      EXPECT_EQ(PlayerCardCount(loaded.match.story()), 0);
    }
    // Told on from the load: the next card joins whatever came back.
    PlayCards(loaded, 1);
    // Six cards that came back and one more make 7; a story begun at the load holds the new card
    // alone, 1.
    EXPECT_EQ(PlayerCardCount(loaded.match.story()), kept ? 7 : 1);
  }
}

// One table keeps a match and a second one over the same folder restores it, once with the story
// file in place and once with it removed. Then the second table leaves the match, and the files
// must be gone.
TEST(ReviewStory, TheKeptMatchTakesItsStoryAlongAndLeavingTheMatchRemovesIt) {
  for (const bool storyThere : {true, false}) {
    SCOPED_TRACE(storyThere ? "story kept" : "story lost");
    QTemporaryDir data;
    const QString storyPath = data.filePath(QStringLiteral("KeptGame.story"));
    MatchStory told;
    {
      Table t(data.path());
      t.match.Begin(101);
      PlayCards(t, 5);
      // The kept match is written in the background, so the file is looked for only after this
      // wait has reported success.
      ASSERT_TRUE(t.match.WaitForKeptFile(30000));
      told = t.match.story();
      ASSERT_TRUE(QFileInfo(storyPath).isFile());
      t.match.Keep();
    }
    if (!storyThere) {
      // Done after the first table is gone, when nothing is left that could write the story again.
      ASSERT_TRUE(QFile::remove(storyPath));
    }
    Table next(data.path());
    ASSERT_TRUE(next.match.RestoreKept());
    EXPECT_EQ(next.match.story().fromStart, storyThere);
    EXPECT_EQ(PlayerCardCount(next.match.story()), storyThere ? 5 : 0);
    if (storyThere) {
      EXPECT_EQ(CardsOf(next.match.story()), CardsOf(told));
    }
    // One more card makes the match write its files again, so a story file is back on disk even in
    // the case where it had been lost, and Leave has something to remove in both.
    PlayCards(next, 1);
    ASSERT_TRUE(next.match.WaitForKeptFile(30000));
    EXPECT_TRUE(QFileInfo(storyPath).isFile());
    // What a writer killed halfway through the story left goes with it too.
    const QString halfWritten = data.filePath(QStringLiteral(".KeptGame.story.new-0badf00d"));
    {
      QFile f(halfWritten);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("Quonder match st");
    }
    // Leave clears the story in memory, but the files are checked only after the next wait,
    // because their removal may still be under way when it returns.
    next.match.Leave();
    ASSERT_TRUE(next.match.WaitForKeptFile(30000));
    EXPECT_FALSE(QFileInfo::exists(storyPath)) << "gone with the kept match";
    EXPECT_FALSE(QFileInfo::exists(halfWritten));
    EXPECT_TRUE(next.match.story().entries.empty()) << "New clears the story";
  }
}

// The finished match's story stays for the review until New.
TEST(ReviewStory, AFinishedMatchKeepsItsStoryUntilNew) {
  QTemporaryDir data;
  Table t(data.path());
  t.match.Begin(101);
  // Far more cards than a match to 101 takes, so PlayCards stops because the match is over and not
  // because of the count.
  PlayCards(t, 10000);
  ASSERT_FALSE(t.state.gameInProgress);
  const int cards = PlayerCardCount(t.match.story());
  EXPECT_GT(cards, 20);
  ASSERT_TRUE(t.match.WaitForKeptFile(30000));
  // The file and the story in memory end at different times: the file goes when the match
  // finishes, while the story stays until Leave.
  EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("KeptGame.story"))));
  EXPECT_EQ(PlayerCardCount(t.match.story()), cards);
  t.match.Leave();
  EXPECT_EQ(PlayerCardCount(t.match.story()), 0);
}

// Warnings Qt writes while a test draws, caught rather than printed.
class CaughtWarnings {
 public:
  // The list is shared by all instances and emptied here, so only one may be in use at a time and
  // each starts with no warnings from before.
  CaughtWarnings() {
    caught().clear();
    // Qt's message handler is a plain function pointer, so this lambda can capture nothing and
    // reaches the list through the static function. The handler it replaces is kept for the
    // destructor to put back.
    previous_ = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
          // Debug and info messages are dropped; warnings and anything graver are collected.
          if (type != QtDebugMsg && type != QtInfoMsg) caught() << message;
        });
  }
  ~CaughtWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& caught() {
    static QStringList list;
    return list;
  }

 private:
  QtMessageHandler previous_;
};

// Whether the image holds a pixel near the colour.
bool Holds(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The three channel differences are added up. For the red (200, 20, 20), a pixel (210, 25,
      // 30) is 10 + 5 + 10 = 25 away and counts, while (210, 30, 30) is 30 away and does not. The
      // slack allows for smoothed edges.
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 30)
        return true;
    }
  }
  return false;
}

// Draws the same data into an image at several pixel ratios and palettes, then searches the pixels
// for the colours that must or must not be there. Any warning Qt gives while drawing fails the
// case too.
TEST(ReviewChartDrawing, PaintsCrisplyAtEachRatioInLightAndDarkPalettes) {
  ChartData data;
  for (int i = 0; i < 30; ++i) {
    // The chances swing between 0.1 and 0.9, so the line crosses most of the chart's height
    // without touching its limits of 0 and 1.
    data.chances.push_back(0.5 + 0.4 * std::sin(i / 4.0));
    data.costly.push_back(i == 7 || i == 21);
  }
  // Rounds 1, 2 and 3 begin at cards 0, 12 and 24, all within the 30 points.
  data.rounds = {{0, 1}, {12, 2}, {24, 3}};
  struct Case {
    const char* name;
    qreal ratio;
    bool dark;
  };
  for (const Case& c : {Case{"light 1x", 1, false}, Case{"light 2x", 2, false},
                        Case{"dark 1.5x", 1.5, true}, Case{"dark 2x", 2, true}}) {
    SCOPED_TRACE(c.name);
    CaughtWarnings warnings;
    ReviewChart chart;
    QPalette palette = chart.palette();
    // The dark colours are set one by one, so these cases do not depend on the theme of the
    // desktop the test runs on.
    if (c.dark) {
      palette.setColor(QPalette::Base, QColor(20, 20, 24));
      palette.setColor(QPalette::Text, QColor(235, 235, 235));
      palette.setColor(QPalette::Mid, QColor(90, 90, 90));
      palette.setColor(QPalette::Window, QColor(30, 30, 34));
      palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
    }
    chart.setPalette(palette);
    chart.SetTexts({QStringLiteral("Chance"), QStringLiteral("Your cards"), QStringLiteral("R%1"),
                    QStringLiteral("Red dot: a costly card")});
    chart.SetData(data);
    chart.SetSelected(3);
    chart.resize(400, 180);
    // The image is sized in device pixels, 600 by 270 at a ratio of 1.5, and the ratio set on the
    // next line lets the chart go on drawing in its own 400 by 180.
    QImage image(QSize(400, 180) * c.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    // Magenta is in neither palette nor among the chart's marks, so any of it left after the
    // render is a pixel the chart did not paint.
    image.fill(Qt::magenta);
    chart.render(&image);
    EXPECT_TRUE(warnings.caught().isEmpty()) << warnings.caught().join('\n').toStdString();
    // Every device pixel is painted, the background is the palette's, and
    // the line and the costly marks stand out from it.
    EXPECT_FALSE(Holds(image, Qt::magenta));
    // A pixel close to the corner, clear of the line and the texts, must be the background exactly
    // and not just near it.
    EXPECT_EQ(image.pixelColor(2, 2), palette.color(QPalette::Base));
    EXPECT_TRUE(Holds(image, palette.color(QPalette::Text)));
    // The costly marks have a lighter red on a dark background, so the colour looked for depends
    // on the case.
    EXPECT_TRUE(Holds(image, c.dark ? QColor(255, 110, 100) : QColor(200, 20, 20)));
  }
}

// Starts the real main window over a folder of its own and answers its modal dialogs, so that a
// test can drive menus and loads without anyone at the screen. The folder is declared before the
// window, so the window is gone before the folder is.
class ReviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings outlast a process, so without this a language or option stored by an earlier test
    // would carry over into this one.
    QSettings(QStringLiteral("Quonder"), QStringLiteral("Quonder")).clear();
    // This has to be in the folder before the window is started over it on the next line.
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    w = std::make_unique<StartedWindow>(folder);
    w->state.animDelay = 0;
    // Without an answer a modal dialog would block the test. The target dialog is asked about
    // first because it has to be accepted; any other dialog is closed with 0, which Qt takes as
    // rejected. False tells the helper that the widget was no dialog.
    hand.onDialog = [](QWidget* d) {
      if (auto* target = qobject_cast<TargetDialog*>(d)) {
        target->okButton->click();
        return true;
      }
      auto* dialog = qobject_cast<QDialog*>(d);
      if (dialog) dialog->done(0);
      return dialog != nullptr;
    };
  }
  // Runs while the fixture's members still exist, so the writer has finished before the window and
  // the folder go.
  void TearDown() override { window().match().WaitForKeptFile(30000); }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }
  // Waits for the window to show a review, with a deadline for a busy machine.
  static bool WaitShown(ReviewWindow& review) {
    // The spy sees only signals sent after this call, so call it straight after starting or
    // releasing a review, before events are processed. The wait runs the event loop and gives
    // false once the deadline passes.
    QSignalSpy shown(&review, &ReviewWindow::reviewShown);
    return shown.count() > 0 || shown.wait(kReviewWaitMs);
  }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

TEST_F(ReviewWindowTest, ReviewIsTheGameMenusLastItemAndOpensOnTheMatchInPlay) {
  const QList<QAction*> game = Controls(window()).gameMenu->actions();
  auto* reviewAction = window().findChild<QAction*>(QStringLiteral("reviewAction"));
  ASSERT_NE(reviewAction, nullptr);
  EXPECT_EQ(game.last(), reviewAction);
  EXPECT_EQ(game[game.size() - 2], Controls(window()).hintAction);
  // English comes second on purpose of the checks that follow: the texts expected further down are
  // English.
  for (const auto& [index, caption] : {std::pair{1, "&Pregled partije"}, {0, "Re&view"}}) {
    Controls(window()).languageSelector->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to make the window change its language.
    emit Controls(window()).languageSelector->activated(index);
    EXPECT_EQ(reviewAction->text(), QString::fromLatin1(caption));
  }

  // Before any match: nothing to review, said in words.
  reviewAction->trigger();
  auto* early = window().findChild<ReviewWindow*>(QStringLiteral("reviewWindow"));
  ASSERT_NE(early, nullptr);
  ASSERT_TRUE(WaitShown(*early));
  EXPECT_EQ(early->cardList->topLevelItemCount(), 0);
  EXPECT_EQ(early->summary->text(), QStringLiteral("None of your cards to review yet."));
  early->close();

  Controls(window()).newGameAction->trigger();
  ASSERT_TRUE(state().gameInProgress);
  // Each pass plays the first card left in the hand. The assertion after the loop makes sure that
  // all three plays counted.
  for (int i = 0; i < 3; ++i) {
    for (int n = 1; n <= kHandSize; ++n) {
      if (IsCard(state().playerHand[static_cast<std::size_t>(n - 1)])) {
        window().PlayHand(n);
        break;
      }
    }
  }
  ASSERT_EQ(PlayerCardCount(window().match().story()), 3);
  reviewAction->trigger();
  auto* review = window().findChild<ReviewWindow*>(QStringLiteral("reviewWindow"));
  ASSERT_NE(review, nullptr);
  EXPECT_TRUE(review->isVisible());
  EXPECT_FALSE(review->isModal()) << "the game stays playable";
  ASSERT_TRUE(WaitShown(*review));
  EXPECT_EQ(review->cardList->topLevelItemCount(), 3);
  // Playing on while the window is open is untouched by it.
  const int before = PlayerCardCount(window().match().story());
  for (int n = 1; n <= kHandSize; ++n) {
    if (IsCard(state().playerHand[static_cast<std::size_t>(n - 1)])) {
      window().PlayHand(n);
      break;
    }
  }
  EXPECT_EQ(PlayerCardCount(window().match().story()), before + 1);
  // Looking at the review, even in the middle of a match, must not mark the player as a cheater.
  EXPECT_FALSE(state().cheaterMode);
}

// Runs the real engine over a recorded match and checks the window against its own result, because
// which cards come out best depends on the deal.
TEST_F(ReviewWindowTest, TheListTellsEachCardInASentenceAndShowsItsPosition) {
  const MatchStory story = RecordedStory(8);
  ReviewWindow review(state(), window().cards(), &window());
  review.show();
  ReviewOptions options;
  // A small number of deals keeps the run short; nothing below depends on how good the estimates
  // are.
  options.dealsPerPosition = 24;
  review.Review(story, options);
  ASSERT_TRUE(WaitShown(review));
  ASSERT_TRUE(review.result().complete);
  ASSERT_EQ(review.cardList->topLevelItemCount(), 8);
  ASSERT_EQ(review.chart->data().chances.size(), 8u);
  const QString good = QString::fromLatin1(ReviewTextFor(state().stringBase, ReviewText::Good));
  for (int row = 0; row < 8; ++row) {
    const CardVerdict& v = review.result().cards[static_cast<std::size_t>(row)];
    const QString sentence =
        review.cardList->topLevelItem(row)->data(0, Qt::AccessibleTextRole).toString();
    SCOPED_TRACE(sentence.toStdString());
    // Looks for a placeholder such as %1 that was not filled in. A chance such as 55% does not
    // match, because its digit stands before the sign.
    EXPECT_FALSE(sentence.contains(QRegularExpression(QStringLiteral("%\\d"))));
    EXPECT_TRUE(
        sentence.startsWith(QStringLiteral("Round %1, deal %2:").arg(v.roundNumber).arg(v.deal)));
    EXPECT_TRUE(sentence.contains(CardWords(state(), v.played)));
    EXPECT_EQ(sentence.contains(CardWords(state(), v.best)), true);
    // An equality, so it works both ways: a good card must say so, and a card of any other grade
    // must not.
    EXPECT_EQ(v.grade == Grade::Good, sentence.contains(QStringLiteral("Grade: ") + good));
    EXPECT_GE(review.chart->data().chances[static_cast<std::size_t>(row)], 0.0);
    EXPECT_LE(review.chart->data().chances[static_cast<std::size_t>(row)], 1.0);
  }
  // The summary names the count of cards; the chart is told in words.
  EXPECT_TRUE(review.summary->text().startsWith(QStringLiteral("Reviewed: 8 cards;")));
  EXPECT_TRUE(review.summary->text().contains(QStringLiteral(
      "the standard computer gives up about 0.32 and the strong player about 0.03")));
  EXPECT_EQ(review.accessibleDescription(), review.summary->text());
  EXPECT_TRUE(review.chartWords->text().contains(QStringLiteral("round 1 from")));
  EXPECT_FALSE(review.progress->isVisible());
  // In Serbian, the same rows in Serbian.
  Controls(window()).languageSelector->setCurrentIndex(1);
  emit Controls(window()).languageSelector->activated(1);
  // Rebuilds the texts of the finished review in the new language; the review is not run again.
  review.Retranslate();
  EXPECT_TRUE(review.cardList->topLevelItem(0)
                  ->data(0, Qt::AccessibleTextRole)
                  .toString()
                  .startsWith(QStringLiteral("Runda 1, dijeljenje 1:")));
  EXPECT_TRUE(review.summary->text().startsWith(QStringLiteral("Pregledano: 8 karata;")));
  Controls(window()).languageSelector->setCurrentIndex(0);
  emit Controls(window()).languageSelector->activated(0);
  review.Retranslate();

  // The third card's position: the hand the player held then.
  review.cardList->setCurrentItem(review.cardList->topLevelItem(2));
  // The verdict's entry is an index into the whole story, computer's cards included, so it and not
  // the row number leads to what the player saw.
  const SeatView& seen =
      story.entries[static_cast<std::size_t>(review.result().cards[2].entry)].seen;
  for (CardNumber c : seen.hand) {
    if (IsCard(c)) {
      EXPECT_TRUE(review.position->Words().contains(CardWords(state(), c)));
    }
  }
  EXPECT_EQ(review.position->accessibleDescription(), review.position->Words());
  // The chart's keys move along the same cards.
  QTest::keyClick(review.chart, Qt::Key_Right);
  // Right moves from row 2, chosen above, to row 3, and End below goes to the last of the eight,
  // row 7.
  EXPECT_EQ(review.cardList->indexOfTopLevelItem(review.cardList->currentItem()), 3);
  QTest::keyClick(review.chart, Qt::Key_End);
  EXPECT_EQ(review.cardList->indexOfTopLevelItem(review.cardList->currentItem()), 7);

  // Tab leads from the summary through the chart to the list.
  review.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&review));
  review.summary->setFocus();
  QWidget* reached = nullptr;
  // Each Tab goes to whatever has the focus by then, since other widgets may stand between the
  // summary and the list. The limit of four keeps a broken order from looping for ever.
  for (int i = 0; i < 4 && reached != review.cardList; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached = QApplication::focusWidget();
  }
  EXPECT_EQ(reached, review.cardList);
}

// Cancels once the first progress has come in, and expects the cards judged so far to stay in the
// window as an incomplete review.
TEST_F(ReviewWindowTest, CancelStopsARunningReview) {
  // A whole match: once its first card is judged, many are left.
  const MatchStory story = RecordedStory(10000);
  const int total = PlayerCardCount(story);
  ReviewWindow review(state(), window().cards(), &window());
  review.show();
  ReviewOptions options;
  // Slow on purpose: each card takes long enough to cancel in the middle.
  options.dealsPerPosition = 20000;
  // Connected before the review starts, so that the first progress cannot be missed.
  QSignalSpy progressed(review.findChild<ReviewRun*>(), &ReviewRun::progressed);
  review.Review(story, options);
  EXPECT_TRUE(review.reviewing());
  EXPECT_TRUE(review.progress->isVisible());
  // Waiting for progress ensures that the run is truly under way and has something to show when
  // the button is clicked.
  ASSERT_TRUE(progressed.wait(kReviewWaitMs));
  QTest::mouseClick(review.cancelButton, Qt::LeftButton);
  ASSERT_TRUE(WaitShown(review));
  EXPECT_FALSE(review.reviewing());
  EXPECT_FALSE(review.result().complete);
  // How many cards are done by then depends on the machine, so the test asks only for fewer than
  // half and for as many rows as verdicts.
  EXPECT_LT(static_cast<int>(review.result().cards.size()), total / 2);
  EXPECT_EQ(review.cardList->topLevelItemCount(), static_cast<int>(review.result().cards.size()));
  EXPECT_TRUE(review.summary->text().contains(QStringLiteral("cancelled")));
  EXPECT_FALSE(review.cancelButton->isVisible());
}

// Loads the same saved game twice, the second time with its story removed, and plays one card
// after each load before opening the review.
TEST_F(ReviewWindowTest, ALoadedMatchReviewsFromItsStartWithItsStoryAndFromTheLoadWithout) {
  QTemporaryDir data;
  const QString path = data.filePath(QStringLiteral("game.qnd"));
  {
    Table t(data.path());
    t.match.Begin(101);
    PlayCards(t, 4);
    ASSERT_TRUE(t.match.Save(path));
  }
  for (const bool withStory : {true, false}) {
    SCOPED_TRACE(withStory ? "with its story" : "without");
    if (!withStory) {
      ASSERT_TRUE(QFile::remove(StoryPathBeside(path)));
    }
    // Stands in for the file dialog: LoadGame gets the path at once and no dialog opens.
    window().ChooseGameFile = [&](bool) { return std::optional<QString>(path); };
    window().LoadGame();
    for (int n = 1; n <= kHandSize; ++n) {
      if (IsCard(state().playerHand[static_cast<std::size_t>(n - 1)])) {
        window().PlayHand(n);
        break;
      }
    }
    window().findChild<QAction*>(QStringLiteral("reviewAction"))->trigger();
    auto* review = window().findChild<ReviewWindow*>(QStringLiteral("reviewWindow"));
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(WaitShown(*review));
    // Four cards from the story and the one just played make 5. Without the story only the card
    // played since the load can be reviewed.
    EXPECT_EQ(review->cardList->topLevelItemCount(), withStory ? 5 : 1);
    EXPECT_EQ(review->summary->text().startsWith(QStringLiteral("The review starts where")),
              !withStory);
    review->close();
  }
}


// A review made by hand over a recorded story, so the window's behaviour is
// under test and not the engine's: each of the player's cards played, the
// next card of its hand as the best, every card of the hand weighed.
MatchReview HandMadeReview(const MatchStory& story) {
  MatchReview review;
  for (std::size_t i = 0; i < story.entries.size(); ++i) {
    const StoryEntry& e = story.entries[i];
    // The computer's cards and the entries that are not cards get no verdict, but `i` still counts
    // them, so v.entry stays a valid index into the whole story.
    if (e.kind != StoryEntry::Kind::Card || e.side != kPlayer) continue;
    CardVerdict v;
    v.entry = static_cast<int>(i);
    v.roundNumber = e.roundNumber;
    v.deal = 1;
    v.played = e.card;
    v.chanceBefore = 0.5;
    v.chanceAfter = 0.5;
    // Takes the first card of the hand that is not the one played; once best holds a card, the
    // last condition keeps later ones from replacing it.
    for (CardNumber c : e.seen.hand)
      if (IsCard(c) && c != e.card && !IsCard(v.best)) v.best = c;
    // With a single card in the hand there was no other choice, so the card played is the best too
    // and the list below gets one entry instead of two.
    if (!IsCard(v.best)) v.best = e.card;
    // Best first, the order in which the window is expected to show them. Both figures are fixed,
    // so tests can compare whole texts such as +2.0 and 55%.
    v.choices.push_back({v.best, 2.0, 0.55});
    if (v.best != v.played) v.choices.push_back({v.played, -1.5, 0.5});
    review.cards.push_back(v);
  }
  review.complete = true;
  return review;
}

// A review that hands the window `review` card by card, as ReviewMatch does,
// and after `holdAfter` cards waits until it is let go.
class HeldReviewer {
 public:
  // With holdAfter = 5 the sixth card is held back until Release. With -1 nothing is held, because
  // no index ever equals it.
  HeldReviewer(MatchReview review, int holdAfter)
      : review_(std::move(review)), holdAfter_(holdAfter) {}
  // A test that fails early leaves its scope without calling Release, and the window would then
  // wait for a reviewer that sleeps for ever.
  ~HeldReviewer() { Release(); }
  void Release() { released_->store(true); }
  ReviewRun::Reviewer Get() {
    // The function takes its own copy of the review and a share of the flag, so it stays usable
    // even if it outlives the HeldReviewer that made it.
    return [review = review_, holdAfter = holdAfter_, released = released_](
               const MatchStory&, const ReviewOptions&, const std::function<bool(int, int)>& progress,
               const std::function<void(const CardVerdict&)>& onCard) {
      const int total = static_cast<int>(review.cards.size());
      for (int i = 0; i < total; ++i) {
        // The check comes before the card is handed over, so exactly holdAfter cards and their
        // progress have been reported when the wait begins.
        if (i == holdAfter) {
          while (!released->load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The card goes out before the progress that counts it, so once the bar shows 5 the window
        // has been given five verdicts.
        onCard(review.cards[static_cast<std::size_t>(i)]);
        // False from progress means cancelled. The part returned includes the card just handed
        // over: stopping at i = 2 gives three cards and complete = false.
        if (!progress(i + 1, total)) {
          MatchReview part = review;
          part.cards.resize(static_cast<std::size_t>(i + 1));
          part.complete = false;
          return part;
        }
      }
      return review;
    };
  }

 private:
  MatchReview review_;
  int holdAfter_;
  // Atomic because the test's thread sets it while the reviewer waits on another, and shared so
  // that the waiting function does not depend on this object's lifetime.
  std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

// Gives -1 when no row is current, as happens when the filter hides the row of the chosen card.
int CurrentRow(const ReviewWindow& review) {
  return review.cardList->indexOfTopLevelItem(review.cardList->currentItem());
}

// The sentence is kept on column 0 as the text for screen readers and stands for the whole row.
QString RowSentence(const ReviewWindow& review, int row) {
  return review.cardList->topLevelItem(row)->data(0, Qt::AccessibleTextRole).toString();
}

// Stops the reviewer after five of eight cards to look at the window in the middle of a run,
// chooses a row, and then lets the run end to see that the choice survives.
TEST_F(ReviewWindowTest, RowsComeInWhileTheReviewRunsAndTheChosenRowStays) {
  const MatchStory story = RecordedStory(8);
  const MatchReview whole = HandMadeReview(story);
  ASSERT_EQ(whole.cards.size(), 8u);
  ReviewWindow review(state(), window().cards(), &window());
  // Made after the window, so it lets the review go before the window waits for it.
  HeldReviewer reviewer(whole, 5);
  review.findChild<ReviewRun*>()->SetReviewer(reviewer.Get());
  review.show();
  review.Review(story);

  // Five cards judged, three to come: their rows, their points on the
  // chart, and the summary counting with the bar.
  ASSERT_TRUE(QTest::qWaitFor([&] { return review.progress->value() == 5; }, kReviewWaitMs));
  EXPECT_TRUE(review.reviewing());
  EXPECT_EQ(review.cardList->topLevelItemCount(), 5);
  EXPECT_EQ(review.chart->data().chances.size(), 5u);
  EXPECT_EQ(review.summary->text(), QStringLiteral("Reviewing card 5 of 8"));
  EXPECT_EQ(review.summary->text(), review.progress->format());
  EXPECT_TRUE(RowSentence(review, 4).startsWith(QStringLiteral("Round 1, deal 1: you played")));
  // The first row was shown as it came; the player chooses another.
  EXPECT_EQ(CurrentRow(review), 0);
  review.cardList->setCurrentItem(review.cardList->topLevelItem(3));
  // The chosen card and the list's current row are kept apart in the window but must agree while
  // the row is visible.
  EXPECT_EQ(review.chosenCard(), 3);
  EXPECT_EQ(review.chart->data().costly.size(), 5u);

  reviewer.Release();
  ASSERT_TRUE(WaitShown(review));
  EXPECT_EQ(review.cardList->topLevelItemCount(), 8);
  EXPECT_EQ(review.chart->data().chances.size(), 8u);
  // The end of the run delivers the whole review once more, and filling the list from it must not
  // send the player back to the first row.
  EXPECT_EQ(CurrentRow(review), 3) << "the row chosen during the run stays chosen";
  EXPECT_EQ(review.chosenCard(), 3);
  EXPECT_TRUE(review.summary->text().startsWith(QStringLiteral("Reviewed: 8 cards;")));
}

// A hand-made review of eight cards with every kind of row.
MatchReview MixedReview(const MatchStory& story) {
  MatchReview review = HandMadeReview(story);
  auto& cards = review.cards;
  // Sets only the grade and the two losses; best, played and the choices stay as HandMadeReview
  // left them.
  auto grade = [&cards](int i, Grade g, double points, double chance) {
    cards[static_cast<std::size_t>(i)].grade = g;
    cards[static_cast<std::size_t>(i)].pointsLost = points;
    cards[static_cast<std::size_t>(i)].matchChanceLost = chance;
  };
  cards[0].best = cards[0].played;
  grade(1, Grade::Inaccurate, 2.0, 0.01);
  // Decided: no effect on the match, whatever grade the points would give.
  cards[2].decided = true;
  grade(2, Grade::Good, 3.0, 0);
  cards[7].decided = true;
  // A decided card with the worst grade: the tests expect the decided mark to win, so it gets no
  // grade in words, no red mark and no step.
  grade(7, Grade::Blunder, 9.0, 0);
  // Its best card differs from the one played, yet the two are worth the same, which is a separate
  // case from card 0 where they are one card.
  cards[5].equalToBest = true;
  grade(4, Grade::Blunder, 8.5, 0.2);
  grade(6, Grade::Mistake, 4.5, 0.02);
  // Good are cards 0, 3 and 5, then one each of inaccurate (1), mistake (6) and blunder (4). The
  // decided cards 2 and 7 are counted apart: 3 + 1 + 1 + 1 + 2 = 8.
  review.gradeCounts = {3, 1, 1, 1};
  review.decidedCount = 2;
  // The figures add up as a real review's would: 0.50 + 0.20 luck - 0.05 skill = 0.65 at the end.
  // The first round does the same with 0.50 + 0.15 - 0.05 = 0.60.
  review.chanceAtStart = 0.5;
  review.chanceAtEnd = 0.65;
  review.luck = 0.2;
  review.skill = -0.05;
  RoundMark first;
  first.roundNumber = 1;
  first.chanceAtStart = 0.5;
  first.chanceAtEnd = 0.6;
  first.finished = true;
  first.luck = 0.15;
  first.skill = -0.05;
  RoundMark second;
  // One past the last card, index 7: a round that has begun but in which the player has no
  // reviewed card yet. It is not marked as finished, so the words call it under way.
  second.firstCard = 8;
  second.roundNumber = 2;
  // Starts 0.05 above the end of the first round; that is the rest of the match's luck, 0.15 +
  // 0.05 = 0.20.
  second.chanceAtStart = 0.65;
  review.rounds = {first, second};
  return review;
}

// Uses MixedReview, whose rows cover the kinds the window has to word differently, and expects
// texts, marks, steps and filter to follow from the verdicts alone.
TEST_F(ReviewWindowTest, DecidedAndEqualCardsAreSaidAsSuchAndTheCostlyOnesAreStepsAndAFilter) {
  const MatchStory story = RecordedStory(8);
  // The -1 lets the whole review through without a stop.
  HeldReviewer reviewer(MixedReview(story), -1);
  ReviewWindow review(state(), window().cards(), &window());
  review.findChild<ReviewRun*>()->SetReviewer(reviewer.Get());
  review.show();
  review.Review(story);
  ASSERT_TRUE(WaitShown(review));
  ASSERT_EQ(review.cardList->topLevelItemCount(), 8);
  const QString noEffect = QStringLiteral("no effect on the match");

  // Decided cards: their own words, no grade, no red mark, counted apart.
  for (int row : {2, 7}) {
    SCOPED_TRACE(row);
    QTreeWidgetItem* item = review.cardList->topLevelItem(row);
    // Column 6 carries the grade, and for a decided card these words take its place.
    EXPECT_EQ(item->text(6), noEffect);
    EXPECT_TRUE(RowSentence(review, row).contains(noEffect));
    EXPECT_FALSE(RowSentence(review, row).contains(QStringLiteral("Grade:")));
    EXPECT_FALSE(review.chart->data().costly[static_cast<std::size_t>(row)]);
  }
  // Red marks and steps follow different rules: only a mistake or a blunder is marked, while N and
  // P also stop at an inaccurate card.
  EXPECT_TRUE(review.chart->data().costly[4]);
  EXPECT_TRUE(review.chart->data().costly[6]);
  EXPECT_FALSE(review.chart->data().costly[1]) << "inaccurate is no red mark";
  EXPECT_TRUE(review.summary->text().contains(
      QStringLiteral("Played once the match was decided: 2 cards, with no effect on the match.")));
  // An equal card: as good as the best, not a card given up for nothing.
  EXPECT_EQ(review.cardList->topLevelItem(5)->text(3), QStringLiteral("equal"));
  EXPECT_TRUE(RowSentence(review, 5).contains(QStringLiteral("but yours is as good")));
  EXPECT_FALSE(RowSentence(review, 5).contains(QStringLiteral("It cost")));

  // What the line is, and the match's and each round's luck and skill.
  EXPECT_TRUE(review.chartMeaning->text().contains(
      QStringLiteral("if from there you played as the strong computer plays, against the "
                     "standard computer")));
  EXPECT_TRUE(review.summary->text().contains(
      QStringLiteral("against the standard computer: 50% at the start, 65% at the end. Luck "
                     "(the cards dealt and the computer's plays) +20, skill (your choices) -5")));
  EXPECT_TRUE(review.chartWords->text().contains(
      QStringLiteral("round 1 from 50% to 60% (luck +15, skill -5)")));
  EXPECT_TRUE(review.chartWords->text().contains(QStringLiteral("round 2 from 65%, under way")));

  // N and P, and the buttons, step through the costly cards: inaccurate or
  // worse, decided ones left out.
  review.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&review));
  review.cardList->setFocus();
  ASSERT_EQ(CurrentRow(review), 0);
  // From row 0 the stops are 1, 4 and 6. Row 7 is a blunder but decided, so the fourth press finds
  // nothing further, stays on 6 and says so in the status line.
  for (int expected : {1, 4, 6, 6}) {
    QTest::keyClick(review.cardList, Qt::Key_N);
    EXPECT_EQ(CurrentRow(review), expected);
    EXPECT_EQ(review.chart->data().chances.size(), 8u);
  }
  EXPECT_EQ(review.status->text(), QStringLiteral("No more costly cards that way."));
  QTest::keyClick(review.cardList, Qt::Key_P);
  EXPECT_EQ(CurrentRow(review), 4);
  review.previousCostlyButton->click();
  EXPECT_EQ(CurrentRow(review), 1);
  review.nextCostlyButton->click();
  EXPECT_EQ(CurrentRow(review), 4);

  // The filter keeps the costly rows alone; the chart keeps every card, and
  // choosing in either keeps the other in step.
  review.costlyOnly->setChecked(true);
  QList<int> shown;
  for (int i = 0; i < 8; ++i)
    if (!review.cardList->topLevelItem(i)->isHidden()) shown << i;
  EXPECT_EQ(shown, (QList<int>{1, 4, 6}));
  EXPECT_EQ(CurrentRow(review), 4);
  EXPECT_EQ(review.chart->data().chances.size(), 8u);
  // The chart can choose a card whose row the filter hides. The choice is then kept by card
  // number, and the list has no current row.
  QTest::keyClick(review.chart, Qt::Key_Home);
  EXPECT_EQ(review.chosenCard(), 0);
  EXPECT_EQ(review.cardList->currentItem(), nullptr) << "its row is hidden";
  // The step counts from the chosen card 0 and not from the list, which has no current row here,
  // and so lands on row 1.
  QTest::keyClick(review.chart, Qt::Key_N);
  EXPECT_EQ(CurrentRow(review), 1);
  review.cardList->setCurrentItem(review.cardList->topLevelItem(6));
  EXPECT_EQ(review.chosenCard(), 6);
  review.costlyOnly->setChecked(false);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(review.cardList->topLevelItem(i)->isHidden());
  EXPECT_EQ(CurrentRow(review), 6);

  // Escape closes, from the list and from the summary.
  for (QWidget* focus : {static_cast<QWidget*>(review.cardList), static_cast<QWidget*>(review.summary)}) {
    // Shown again on each pass because the Escape of the pass before has closed it; closing only
    // hides this window, which lives until the test ends.
    review.show();
    review.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&review));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(review.isVisible()) << focus->objectName().toStdString();
  }
}

// Checks the texts of one row exactly, which is possible because the verdicts are made by hand and
// their figures are known.
TEST_F(ReviewWindowTest, AChosenRowShowsEveryCardOfTheHandAndThePositionInWords) {
  const MatchStory story = RecordedStory(8);
  MatchReview made = HandMadeReview(story);
  CardVerdict& v = made.cards[1];
  // Row 1 has to have two different cards, or the list of choices below would hold one entry and
  // not two.
  ASSERT_NE(v.best, v.played);
  HeldReviewer reviewer(made, -1);
  ReviewWindow review(state(), window().cards(), &window());
  review.findChild<ReviewRun*>()->SetReviewer(reviewer.Get());
  review.show();
  review.Review(story);
  ASSERT_TRUE(WaitShown(review));
  review.cardList->setCurrentItem(review.cardList->topLevelItem(1));

  // The cards of the hand, best first, with their round points and chance.
  ASSERT_EQ(review.choiceList->topLevelItemCount(), 2);
  QTreeWidgetItem* best = review.choiceList->topLevelItem(0);
  QTreeWidgetItem* played = review.choiceList->topLevelItem(1);
  EXPECT_EQ(best->text(0), CardWords(state(), v.best) + QStringLiteral(" (best)"));
  EXPECT_EQ(best->text(1), QStringLiteral("+2.0"));
  // The chance 0.55 is shown as whole percent, and the points beside it carry a sign and one
  // decimal.
  EXPECT_EQ(best->text(2), QStringLiteral("55%"));
  EXPECT_EQ(played->text(0), CardWords(state(), v.played) + QStringLiteral(" (your card)"));
  EXPECT_EQ(played->text(1), QStringLiteral("-1.5"));
  EXPECT_EQ(played->data(0, Qt::AccessibleTextRole).toString(),
            CardWords(state(), v.played) + QStringLiteral(" (your card), -1.5 points, chance 50%"));
  // The row's sentence names them too, and its description is the position.
  EXPECT_TRUE(RowSentence(review, 1).endsWith(
      QStringLiteral("The cards of the hand, best first: %1 (best), +2.0 points, chance 55%; "
                     "%2 (your card), -1.5 points, chance 50%.")
          .arg(CardWords(state(), v.best), CardWords(state(), v.played))));
  const QString words = review.position->Words();
  EXPECT_EQ(review.cardList->topLevelItem(1)->data(0, Qt::AccessibleDescriptionRole).toString(),
            words);
  const SeatView& seen = story.entries[static_cast<std::size_t>(v.entry)].seen;
  EXPECT_TRUE(words.contains(QStringLiteral("This round: you %1, computer %2")
                                 .arg(seen.playerRoundPoints)
                                 .arg(seen.computerRoundPoints)));
  // Only the start is compared, because how many aces are still unseen depends on the cards dealt.
  EXPECT_TRUE(words.contains(QStringLiteral("Not seen yet: Ace ")));

  // In Serbian, the same with its own words and decimal comma.
  Controls(window()).languageSelector->setCurrentIndex(1);
  emit Controls(window()).languageSelector->activated(1);
  review.Retranslate();
  EXPECT_EQ(review.choiceList->topLevelItem(1)->text(1), QStringLiteral("-1,5"));
  EXPECT_TRUE(review.chartMeaning->text().contains(QString::fromUtf8("vaša šansa")));
  EXPECT_TRUE(review.position->Words().contains(QString::fromUtf8("Još neviđene karte: as ")));
  Controls(window()).languageSelector->setCurrentIndex(0);
  emit Controls(window()).languageSelector->activated(0);
}

TEST(ReviewPositionWords, TellTheDealsPlaysTheTablesWorthTheUnseenRanksAndWhatTheComputerLacks) {
  GameState state;
  InitGameState(state);
  SeatView seen;
  // Cards are numbered by rank and then suit, four to a rank: 17 = 4 * 4 + 1 is the fifth rank in
  // the second suit, the Five of diamonds, and 51 = 12 * 4 + 3 is the King of spades. The empty
  // place must be passed over in the words.
  seen.hand = {0, 17, kNoCard, 51};  // Ace of clubs, Five of diamonds, King of spades
  seen.tableCount = 2;
  seen.tableCards[0] = 8;
  seen.tableCards[1] = 38;  // Ten of hearts
  seen.playerRoundPoints = 4;
  seen.computerRoundPoints = 11;
  seen.playerTotal = 30;
  seen.computerTotal = 42;
  seen.targetPoints = 101;
  seen.plays.Add({kComputer, 44, 0, 1, 8, 0});  // Queen of clubs
  seen.plays.Add({kPlayer, 1, 2, 2, 44, 0});    // Ace of diamonds
  PositionFacts facts;
  // One count per rank from Ace at index 0 to King at index 12, so the Five at index 4 has 3 left
  // and the Queen at index 11 has 2.
  facts.unseenByRank = {2, 4, 4, 4, 3, 4, 4, 4, 3, 2, 4, 2, 3};
  facts.tableCount = 2;
  facts.tablePoints = 1;
  // One bit per rank with the same indexes: bit 3 is the Four, 11 the Queen and 12 the King. The
  // words follow the order of the ranks, not the order the bits are written in here.
  facts.ranksComputerLacks = (1u << 11) | (1u << 12) | (1u << 3);
  const struct Case {
    int stringBase;
    std::vector<const char*> said;
  } cases[] = {
      {0,
       {"The table is worth 1 point", "Seen in this deal: the computer Queen of clubs, you Ace of diamonds",
        "This round: you 4, computer 11", "You 30, computer 42, to 101",
        "Not seen yet: Ace 2, Two 4, Three 4, Four 4, Five 3", "Queen 2, King 3.",
        "The computer holds no Four, no Queen and no King."}},
      {kSerbianBase,
       {"Sto vrijedi 1 poen", "Viđeno u ovom dijeljenju: kompjuter dama tref, vi as karo",
        "U ovoj rundi: vi 4, kompjuter 11", "Još neviđene karte: as 2, dvojka 4",
        "četvorka 4, petica 3, šestica 4", "žandar 4, dama 2, kralj 3",
        "Kompjuter nema nijedne četvorke, nijedne dame ni nijednog kralja."}},
  };
  // The loop leaves stringBase at Serbian, its last case, and the checks after it rely on that.
  for (const Case& c : cases) {
    state.stringBase = c.stringBase;
    const QString words = PositionWords(state, seen, facts);
    for (const char* said : c.said)
      EXPECT_TRUE(words.contains(QString::fromUtf8(said))) << said << "\n" << words.toStdString();
  }
  // Serbian uses the singular for 21 as it does for 1, "21 poen", but "7 poena" further down, so a
  // plain test for one would choose the wrong form.
  facts.tablePoints = 21;
  EXPECT_TRUE(PositionWords(state, seen, facts).contains(QStringLiteral("Sto vrijedi 21 poen.")));
  facts.tablePoints = 7;
  // With no bit set there is nothing to tell, and the sentence has to be left out altogether.
  facts.ranksComputerLacks = 0;
  const QString words = PositionWords(state, seen, facts);
  EXPECT_TRUE(words.contains(QStringLiteral("Sto vrijedi 7 poena.")));
  EXPECT_FALSE(words.contains(QStringLiteral("Kompjuter nema")));
}

// Compares the report on the clipboard and in a file with what the window shows, then puts several
// obstacles in the way of the save.
TEST_F(ReviewWindowTest, CopyAndSaveAsTextHoldTheRowsAndAFailedSaveIsSaid) {
  const MatchStory story = RecordedStory(8);
  HeldReviewer reviewer(MixedReview(story), -1);
  ReviewWindow review(state(), window().cards(), &window());
  review.findChild<ReviewRun*>()->SetReviewer(reviewer.Get());
  review.show();
  review.Review(story);
  ASSERT_TRUE(WaitShown(review));

  review.copyButton->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("Review of the match\n")));
  EXPECT_TRUE(copied.contains(review.summary->text()));
  for (int row = 0; row < 8; ++row) {
    // Each row adds its sentence and the description of its position, so the report can be read
    // without the window.
    EXPECT_TRUE(copied.contains(RowSentence(review, row))) << row;
    EXPECT_TRUE(copied.contains(
        review.cardList->topLevelItem(row)->data(0, Qt::AccessibleDescriptionRole).toString()));
  }
  EXPECT_EQ(review.status->text(), QStringLiteral("The review is on the clipboard."));
  // With the filter on, the rows the list shows.
  review.costlyOnly->setChecked(true);
  review.CopyReport();
  // Row 0 is a good card and is hidden by the filter, while row 4, the blunder, stays in the list
  // and so in the copy.
  EXPECT_FALSE(QApplication::clipboard()->text().contains(RowSentence(review, 0)));
  EXPECT_TRUE(QApplication::clipboard()->text().contains(RowSentence(review, 4)));
  review.costlyOnly->setChecked(false);

  // Saved in the game's language, UTF-8.
  Controls(window()).languageSelector->setCurrentIndex(1);
  emit Controls(window()).languageSelector->activated(1);
  review.Retranslate();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("review.txt"));
  review.ChooseTextFile = [&] { return std::optional<QString>(path); };
  review.saveButton->click();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(file.readAll());
  // ReportText is made anew from the window's present language and filter, so neither may change
  // between the save and this comparison.
  EXPECT_EQ(saved, review.ReportText());
  EXPECT_TRUE(saved.startsWith(QStringLiteral("Pregled partije\n")));
  EXPECT_TRUE(saved.contains(QString::fromUtf8("bez uticaja na partiju")));
  EXPECT_TRUE(saved.contains(QString::fromUtf8("Vaša šansa za pobjedu")));
  EXPECT_EQ(review.status->text(), QStringLiteral("Pregled je snimljen u %1.").arg(path));
  Controls(window()).languageSelector->setCurrentIndex(0);
  emit Controls(window()).languageSelector->activated(0);
  review.Retranslate();

  // Whatever is in the way, the save fails without waiting and says so.
  const QString pipe = folder.filePath(QStringLiteral("pipe.txt"));
  // Nobody reads from this pipe, so an ordinary open for writing would wait for ever; the save has
  // to notice what it is first.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe), 0600), 0);
  const QString inFolder = folder.filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(inFolder));
  // Three obstacles of different kinds: a pipe, a folder where the file should be, and a file in a
  // folder that does not exist.
  for (const QString& target :
       {pipe, inFolder, folder.filePath(QStringLiteral("missing/review.txt"))}) {
    SCOPED_TRACE(target.toStdString());
    // Emptied for each target, so that the count of one below means one message for this failure.
    hand.texts.clear();
    review.ChooseTextFile = [&] { return std::optional<QString>(target); };
    review.SaveReport();
    const QString said = QStringLiteral("The review could not be saved in %1: ").arg(target);
    EXPECT_TRUE(review.status->text().startsWith(said)) << review.status->text().toStdString();
    ASSERT_EQ(hand.texts.size(), 1);
    EXPECT_TRUE(hand.texts[0].startsWith(said));
  }
  // The failed save must not have replaced the pipe with a regular file.
  EXPECT_FALSE(QFileInfo(pipe).isFile());
  // Cancelled in the dialog: nothing written, nothing said.
  review.ChooseTextFile = [] { return std::optional<QString>(); };
  hand.texts.clear();
  // The empty optional is what a cancelled dialog gives, and SaveReport has to stop there without
  // a message.
  review.SaveReport();
  EXPECT_TRUE(hand.texts.isEmpty());
}

}  // namespace
}  // namespace quonder::testing
