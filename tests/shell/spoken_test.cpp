// The game told to a screen reader: the sentences, the spoken table's keys,
// the whole notices, the named values, and a screen left as it was.
#include <QAccessible>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/debug_console.h"
#include "shell/spoken_game.h"
#include "table/animation_speed_dialog.h"
#include "table/card_back_chooser.h"
#include "table/card_library.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/screen_reader_presence.h"
#include "table/speech_voice.h"
#include "table/spoken_table.h"
#include "table/spoken_words.h"
#include "table/target_dialog.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Zero-based rank times four plus suit, with the suits in the order clubs, diamonds, hearts,
// spades. Card(6, 0) is 24, the Seven of clubs, and Card(12, 3) is 51, the King of spades.
constexpr CardNumber Card(int rank, int suit) { return rank * 4 + suit; }

// Cards are given from the bottom of the pile up, so the last one listed is the top card.
// InitGameState runs first, so what it sets cannot overwrite the fields filled in below. A
// stringBase of 100 gives English texts and 200 Serbian ones.
GameState Table(int stringBase, std::initializer_list<CardNumber> table) {
  GameState s;
  InitGameState(s);
  s.stringBase = stringBase;
  s.playerName = "Ana";
  int n = 0;
  for (CardNumber c : table) s.tableCards[n++] = c;
  s.tableCount = n;
  return s;
}

// PlaySentence works out the outcome from the pile as it stands after the play, with the card
// still on top. A card of the same rank as the one below takes the pile, and so does a jack on any
// rank used here. The count leaves out the played card: four cards with seven on seven are "took 3
// cards". A pile of two adds the kvip, 10 points for equal ranks and 20 for jack on jack.
TEST(SpokenWords, WhatACardDidInBothLanguages) {
  const CardNumber sevenOfClubs = Card(6, 0), sevenOfHearts = Card(6, 2);
  const CardNumber jackOfSpades = Card(10, 3), jackOfHearts = Card(10, 2);
  const CardNumber queenOfSpades = Card(11, 3), twoOfDiamonds = Card(1, 1);
  struct Case {
    int base;
    std::int32_t side;
    std::initializer_list<CardNumber> table;  // the played card on top
    const char* said;
  } cases[] = {
      {100, kPlayer, {twoOfDiamonds, queenOfSpades}, "You played the Queen of spades."},
      {100, kComputer, {twoOfDiamonds, Card(3, 0), sevenOfHearts, sevenOfClubs},
       "Computer played the Seven of clubs and took 3 cards."},
      {100, kPlayer, {sevenOfHearts, sevenOfClubs},
       "You played the Seven of clubs and took 1 card. Kvip! 10 points for you."},
      {100, kComputer, {jackOfHearts, jackOfSpades},
       "Computer played the Jack of spades and took 1 card. Double kvip! 20 points for the "
       "computer."},
      {200, kPlayer, {twoOfDiamonds, queenOfSpades}, "Odigrali ste damu pik."},
      {200, kComputer, {sevenOfHearts, sevenOfClubs},
       "Kompjuter je odigrao sedmicu tref i nosi 1 kartu. Kvip! 10 poena za kompjuter."},
      {200, kPlayer, {Card(0, 0), Card(2, 1), Card(3, 2), Card(4, 0), twoOfDiamonds, jackOfSpades},
       "Odigrali ste žandara pik i nosite 5 karata."},
  };
  for (const Case& c : cases) {
    const GameState s = Table(c.base, c.table);
    // The card passed in is the top of the pile, the same one the sentence has to leave out of its
    // count. The expected text is read as UTF-8 because "žandara" is not ASCII.
    EXPECT_EQ(PlaySentence(s, c.side, s.tableCards[s.tableCount - 1]), QString::fromUtf8(c.said));
  }
}

// Orca reads these aloud at its default punctuation level ("Your hand
// colon"); a spoken text holds none of them, in either language.
TEST(SpokenWords, NoPunctuationTheScreenReaderSpeaksByDefault) {
  // Comma, full stop and exclamation mark are missing from this set on purpose, since the spoken
  // sentences use them for their pauses.
  const QString loud = QStringLiteral(":;()<>[]{}_|~`\\\"#-");
  for (int base : {100, 200}) {
    // Walks the enumerators by value from 0 to Last, so a text added before Last is checked
    // without touching this test, as long as the values stay contiguous.
    for (int i = 0; i <= static_cast<int>(SpokenText::Last); ++i) {
      const QString text = QString::fromUtf8(SpokenTextFor(base, static_cast<SpokenText>(i)));
      for (QChar c : loud) EXPECT_FALSE(text.contains(c)) << base << ": " << text.toStdString();
    }
  }
}

// Serbian picks the noun by the last digit: 1 takes "karta", 2 to 4 take "karte", the rest
// "karata". The teens are the exception, so 11 and 12 take "karata" while 21 and 22 go back to
// "karta" and "karte". English needs the singular for 1 alone, so 21 is "21 cards".
TEST(SpokenWords, CountsTakeTheFormTheirNumberAsks) {
  GameState s = Table(200, {});
  const std::pair<int, const char*> serbian[] = {{1, "1 karta"},   {2, "2 karte"},  {4, "4 karte"},
                                                 {5, "5 karata"},  {11, "11 karata"}, {12, "12 karata"},
                                                 {21, "21 karta"}, {22, "22 karte"}, {40, "40 karata"}};
  for (const auto& [n, said] : serbian) EXPECT_EQ(CardCount(s, n), QString::fromLatin1(said)) << n;
  // The language is read from the state at each call, so changing the base is enough to switch it.
  s.stringBase = 100;
  EXPECT_EQ(CardCount(s, 1), QStringLiteral("1 card"));
  EXPECT_EQ(CardCount(s, 21), QStringLiteral("21 cards"));
}

TEST(SpokenWords, TheTableRowsAndTheWholeNotices) {
  GameState s = Table(100, {Card(1, 1), Card(11, 3)});
  // The gap in the second place is deliberate: an empty place keeps its row, so row numbers go on
  // matching the digits that play them.
  s.playerHand = {Card(6, 2), kNoCard, Card(0, 0), Card(12, 3)};
  // Two places filled and two empty give "Computer holds 2 cards". The rows tell the number of the
  // computer's cards and not which they are.
  s.computerHand = {1, 2, kNoCard, kNoCard};
  s.stockCount = 24;
  s.gameInProgress = true;
  s.turn = kPlayer;
  s.roundNumber = 3;
  s.targetPoints = 101;
  // A name that looks like a place holder stays as it is.
  s.playerName = "%4";
  s.playerRoundPoints = 12;
  s.playerTotal = 51;
  s.computerRoundPoints = 23;
  s.computerTotal = 74;
  // The order is part of the contract: the four hand places at rows 0 to 3, then table, stock,
  // computer's hand, turn and score. Other tests here pick rows by these indexes. The name "%4"
  // would be swallowed if the texts were filled by one arg() call after another, as a later call
  // would take it for its own marker.
  EXPECT_EQ(TableRows(s), (QStringList{"1, Seven of hearts", "2, empty", "3, Ace of clubs",
                                       "4, King of spades",
                                       "Table 2 cards, top card Queen of spades",
                                       "Stock 24 cards", "Computer holds 2 cards", "Your turn",
                                       "Round 3, target 101. %4 12 this round, total 51. "
                                       "Computer 23 this round, total 74."}));
  // The round's winner comes from the round points, 23 against 12, and not from the totals.
  EXPECT_EQ(NoticeWords(s, Notice::RoundEnd),
            QStringLiteral("End of Round 3! Computer won this round! Round points, %4 12, "
                           "Computer 23. Totals, %4 51, Computer 74."));
  // A total of 105 passes the target of 101 while the computer stays at 74, so the match goes to
  // Ana although the computer scored more in the round.
  s.playerName = "Ana";
  s.playerTotal = 105;
  EXPECT_EQ(NoticeWords(s, Notice::MatchOver),
            QStringLiteral("Ana won the game! Round points, Ana 12, Computer 23. Totals, Ana 105, Computer 74."));
  // The hint is given as a zero-based hand index and spoken as a place number, so index 3 becomes
  // "card 4".
  EXPECT_EQ(HintSentence(s, 3), QStringLiteral("Hint, card 4, the King of spades."));
  s.stringBase = 200;
  EXPECT_EQ(NoticeWords(s, Notice::Draw).toStdString(),
            "NERIJESENO! Nastavljamo do 101 poena! Ukupno, Ana 105, Kompjuter 74.");
  EXPECT_EQ(TableRows(s)[0], QStringLiteral("1, sedmica herc"));
}

// Checks that keys on the list end up as handChosen signals carrying a place number from 1 to 4,
// and that the sentences below the rows are capped.
TEST(SpokenTable, DigitsPlayArrowsMoveAndSentencesStayFew) {
  GameState s = Table(100, {});
  s.playerHand = {Card(6, 2), kNoCard, Card(0, 0), Card(12, 3)};
  SpokenTable table(s);
  QSignalSpy chosen(&table, &SpokenTable::handChosen);
  // The rows exist as soon as the table is built, so row 5, the stock, can be selected at once. It
  // lies outside the hand, so a digit that moved the selection would show.
  table.setCurrentRow(5);
  // A digit plays; no keyboard search moves the row.
  QTest::keyClick(&table, Qt::Key_3);
  // A plain Qt item view takes typed characters as a search and jumps to a row starting with them.
  // Both the digit above and this letter must leave the row alone.
  QTest::keyClick(&table, Qt::Key_S);
  EXPECT_EQ(table.currentRow(), 5);
  QTest::keyClick(&table, Qt::Key_Home);
  QTest::keyClick(&table, Qt::Key_Down);
  QTest::keyClick(&table, Qt::Key_Return);
  // Return on a row that is no card plays nothing.
  QTest::keyClick(&table, Qt::Key_End);
  QTest::keyClick(&table, Qt::Key_Return);
  // Two signals out of five keys: the digit 3, and Return on row 1, which reports place 2. That
  // place is empty here, so the signal tells what was chosen and leaves the check for a card to
  // its receiver.
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(chosen[0][0].toInt(), 3);
  EXPECT_EQ(chosen[1][0].toInt(), 2);
  // Says three sentences more than are kept, numbered from 0. The oldest three drop out and the
  // newest is kKeptSentences + 2.
  for (int i = 0; i < SpokenTable::kKeptSentences + 3; ++i) table.Say(QString::number(i));
  EXPECT_EQ(table.sentences().size(), SpokenTable::kKeptSentences);
  EXPECT_EQ(table.sentences().last(), QString::number(SpokenTable::kKeptSentences + 2));
  EXPECT_EQ(table.currentRow(), table.count() - 1);
  // Dropping old sentences must not eat into the table rows above them.
  EXPECT_EQ(table.item(0)->text(), QStringLiteral("1, Seven of hearts"));
}

// Answers the target dialog with 101.
bool Target101(QWidget* w) {
  // The cast gives null for any other kind of dialog, and the false returned then tells the caller
  // that this one was not answered.
  auto* d = qobject_cast<TargetDialog*>(w);
  if (!d) return false;
  d->okButton->click();
  return true;
}

// Starts the main window on a prepared settings file, with delays and speech pace at zero, so that
// a test can trigger an action and read the sentences on the next line. Members are destroyed in
// reverse order, so the window goes before the folder it was started from.
class SpokenMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be written before the window is made, which starts from this folder. It gives the
    // player's name and English as the language.
    folder.Write(QStringLiteral("Quonder.ini"), "\"1\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    w = std::make_unique<StartedWindow>(folder);
    w->state.animDelay = 0;
    spoken = w->window->findChild<SpokenGame*>(QStringLiteral("spokenGame"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use this pointer
    // without checking it.
    ASSERT_NE(spoken, nullptr);
    // At zero pace a sentence takes no time to speak, so the next one enters the list without
    // waiting.
    spoken->SetSpeechPace(std::chrono::milliseconds(0));
    // Set before a test starts a new game, because the target dialog has to be answered from
    // within that call.
    hand.onDialog = Target101;
  }
  QStringList Said() const { return spoken->table()->sentences(); }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
  // Found among the window's children and owned there, so it is valid only while w is.
  SpokenGame* spoken = nullptr;
};

TEST_F(SpokenMatch, EachCardIsOneSentenceAndTheScreenStaysAsItWas) {
  // Turned on before the game starts, otherwise the opening sentence would not be in the list.
  spoken->SetActive(true);
  Controls(*w->window).newGameAction->trigger();
  ASSERT_EQ(Said().size(), 1);
  EXPECT_TRUE(Said()[0].startsWith(QStringLiteral("Round 1. You lead. Your hand, "))) << Said()[0].toStdString();
  // The card's words are taken before the play, because playing empties that place in the hand.
  const QString first = CardWords(w->state, w->state.playerHand[0]);
  EXPECT_TRUE(Said()[0].contains(first));
  // The keys reach the table through the list the surface hands its focus to.
  EXPECT_EQ(Controls(*w->window).surface->focusProxy(), spoken->table());
  QTest::keyClick(spoken->table(), Qt::Key_1);
  // One key adds two sentences, the player's card and the computer's answer, to the opening one.
  ASSERT_EQ(Said().size(), 3);
  EXPECT_TRUE(Said()[1].startsWith(QStringLiteral("You played the ") + first)) << Said()[1].toStdString();
  EXPECT_TRUE(Said()[2].startsWith(QStringLiteral("Computer played the "))) << Said()[2].toStdString();
  // Plays the three places left. With four cards played by each side both hands are empty, and the
  // last sentence is then the new deal.
  for (int n = 2; n <= 4; ++n) QTest::keyClick(spoken->table(), Qt::Key(Qt::Key_0 + n));
  EXPECT_TRUE(Said().last().startsWith(QStringLiteral("New cards. Your hand, ")));
  EXPECT_TRUE(Said().last().endsWith(QStringLiteral("32 cards left in the stock.")));
  // The list lies under the surface: the window looks the same without it.
  const QImage with = w->window->grab().toImage();
  // The picture is taken while the list is still active, then compared pixel for pixel with the
  // window after it is turned off.
  spoken->SetActive(false);
  EXPECT_FALSE(spoken->table()->isVisible());
  EXPECT_EQ(w->window->grab().toImage(), with);
}

// A speech server that says each sentence at once, whole.
struct QuickServer {
  struct Line : SpeechLine {
    explicit Line(QuickServer* server) : server(server) {}
    bool Open() override { return true; }
    // Begin and End are reported before the id is returned, so whoever listens must cope with
    // events for an id it has not yet received.
    long Say(const std::string& utf8, const std::string& language) override {
      long id;
      {
        // The lock covers the recording and ends before the reports. Holding it longer would
        // deadlock if a listener came back into this server, as std::mutex cannot be locked twice
        // by one thread.
        std::lock_guard<std::mutex> lock(server->mutex);
        server->said.push_back(language + " " + utf8);
        // The id is the count after adding, so ids start at 1 and grow by one with each sentence.
        id = static_cast<long>(server->said.size());
      }
      report(id, SpeechEvent::Begin);
      report(id, SpeechEvent::End);
      return id;
    }
    void Cancel() override {}
    QuickServer* server;
  };
  // The maker is shared by the whole program and captures this object, so it must be in place
  // before the voice is turned on.
  QuickServer() {
    SpokenGame::SetVoiceLineMaker([this] { return std::make_unique<Line>(this); });
  }
  // Puts the real maker back, so that a later test cannot call a lambda whose server is gone.
  ~QuickServer() { SpokenGame::SetVoiceLineMaker(&SpeechServerLine); }
  QStringList Said() {
    std::lock_guard<std::mutex> lock(mutex);
    QStringList out;
    for (const std::string& s : said) out << QString::fromStdString(s);
    return out;
  }
  std::mutex mutex;
  std::vector<std::string> said;
};

// Polls for about two seconds at most, 400 waits of 5 ms. qWait keeps the event loop running, so
// queued results arrive meanwhile. The condition is asked once more at the end, so success during
// the last wait still counts.
bool Until(const std::function<bool()>& done) {
  for (int i = 0; i < 400 && !done(); ++i) QTest::qWait(5);
  return done();
}

TEST_F(SpokenMatch, TheGamesOwnVoiceSaysThePlayAndLeavesTheRowsToThePlayer) {
  QuickServer server;
  spoken->SetActive(true);
  ASSERT_NE(spoken->voice(), nullptr);
  ASSERT_TRUE(Until([&] { return spoken->voice()->state() == SpeechVoice::State::Ready; }));
  SpokenTable* table = spoken->table();
  // Puts the selection on the table row, neither the first row nor the last, so any move made by a
  // sentence would be noticed below.
  table->setCurrentRow(4);
  Controls(*w->window).newGameAction->trigger();
  const QString first = CardWords(w->state, w->state.playerHand[0]);
  QTest::keyClick(table, Qt::Key_1);
  ASSERT_TRUE(Until([&] { return server.Said().size() >= 3; }));
  const QStringList said = server.Said();
  // The server stores the language code in front of the text, so "en" also proves which language
  // was asked for.
  EXPECT_TRUE(said[0].startsWith(QStringLiteral("en Round 1. You lead. "))) << said[0].toStdString();
  EXPECT_TRUE(said[1].startsWith(QStringLiteral("en You played the ") + first)) << said[1].toStdString();
  EXPECT_TRUE(said[2].startsWith(QStringLiteral("en Computer played the "))) << said[2].toStdString();
  // The list holds the table alone, and its row is where the player left it.
  EXPECT_TRUE(table->sentences().isEmpty());
  EXPECT_EQ(table->currentRow(), 4);
  // R says the last sentence again, B steps back through this deal's.
  QTest::keyClick(table, Qt::Key_R);
  QTest::keyClick(table, Qt::Key_B);
  QTest::keyClick(table, Qt::Key_B);
  QTest::keyClick(table, Qt::Key_B);
  // Three sentences of play and four repeats make seven. R gives the newest again, then B goes
  // back one at a time and stays on the oldest when there is nothing before it, which is why
  // said[0] comes twice.
  ASSERT_TRUE(Until([&] { return server.Said().size() == 7; }));
  EXPECT_EQ(server.Said().mid(3), (QStringList{said[2], said[1], said[0], said[0]}));

  // Turned off in the settings, after the pace: the screen reader again.
  auto* settings = w->window->findChild<QMenu*>(QStringLiteral("settingsMenu"));
  ASSERT_NE(settings, nullptr);
  QAction* own = settings->actions().last();
  EXPECT_EQ(own->objectName(), QStringLiteral("ownVoiceAction"));
  EXPECT_EQ(settings->actions()[settings->actions().size() - 2], spoken->paceMenu()->menuAction());
  ASSERT_TRUE(own->isChecked());
  // Triggering the checked action clears it, and the voice is dropped at once. The next play must
  // then show up in the list while the server's count stays at seven.
  own->trigger();
  EXPECT_EQ(spoken->voice(), nullptr);
  QTest::keyClick(table, Qt::Key_2);
  EXPECT_TRUE(table->sentences().first().startsWith(QStringLiteral("You played the ")));
  EXPECT_EQ(server.Said().size(), 7);
  own->trigger();
  // Turning it on again makes a new voice that gets ready in its own time, so the pointer is
  // tested before its state.
  ASSERT_TRUE(Until([&] { return spoken->voice() && spoken->voice()->state() == SpeechVoice::State::Ready; }));
  // The server is local to this test while the window belongs to the fixture and outlives it.
  // Turning speech off here ends the voice, whose line points at the server, before the server is
  // destroyed.
  spoken->SetActive(false);
  EXPECT_EQ(spoken->voice(), nullptr);
}

// No speech server: the sentences go through the screen reader's list.
struct NoServer {
  struct Line : SpeechLine {
    // Refusing to open is what makes the voice unusable and sends the sentences back to the list.
    bool Open() override { return false; }
    long Say(const std::string&, const std::string&) override { return -1; }
    void Cancel() override {}
  };
  NoServer() {
    SpokenGame::SetVoiceLineMaker([] { return std::make_unique<Line>(); });
  }
  ~NoServer() { SpokenGame::SetVoiceLineMaker(&SpeechServerLine); }
};

TEST_F(SpokenMatch, TheTableReadsARowTheLanguageWaitsForReturnAnEmptyPlaceSaysSo) {
  NoServer none;
  spoken->SetActive(true);
  // The failure to open is noticed with a delay: the voice object exists at first and only later
  // reports that it cannot be used.
  ASSERT_TRUE(Until([&] { return !spoken->voice()->usable(); }));
  // Entering the table reads the hand's first row.
  EXPECT_EQ(spoken->table()->currentRow(), 0);
  // An arrow on the language selector opens its list; the language stays.
  QComboBox* language = Controls(*w->window).languageSelector;
  language->setFocus();
  // A Qt combo box normally changes its selection on Down while closed, which would switch the
  // whole game's language just by exploring it.
  QTest::keyClick(language, Qt::Key_Down);
  EXPECT_EQ(w->state.stringBase, 100);
  EXPECT_TRUE(language->view()->isVisible());
  language->hidePopup();
  // Captions are said without their colon or slash; shown as they were.
  auto* caption = w->window->findChild<QLabel*>(QStringLiteral("languageCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("Language / Jezik:"));
  EXPECT_EQ(caption->accessibleName(), QStringLiteral("Language, Jezik"));
  TargetDialog target(w->state, w->window.get());
  target.show();
  // Gives the event loop a turn after show(), before the spoken names are read.
  QTest::qWait(1);
  EXPECT_TRUE(target.targetFrame->title().endsWith(QLatin1Char(':')));
  EXPECT_EQ(target.targetFrame->accessibleName(), QStringLiteral("Choose target points for new game"));
  target.hide();
  // A digit for a place with no card says the place is empty.
  Controls(*w->window).newGameAction->trigger();
  spoken->table()->setFocus();
  QTest::keyClick(spoken->table(), Qt::Key_1);
  // Makes sure the first press emptied the place. A hand is refilled only after its four cards are
  // gone, so the second press meets an empty place.
  ASSERT_FALSE(IsCard(w->state.playerHand[0]));
  QTest::keyClick(spoken->table(), Qt::Key_1);
  EXPECT_EQ(Said().last(), QStringLiteral("1, empty"));
}

// SetActive is never called here, so the game must run as it does for a sighted player: keys stay
// with the surface, which has no focus proxy, and the list stays hidden and empty.
TEST_F(SpokenMatch, WithoutAScreenReaderNothingIsSaidOrShown) {
  ASSERT_FALSE(spoken->active());
  Controls(*w->window).newGameAction->trigger();
  QTest::keyClick(Controls(*w->window).surface, Qt::Key_1);
  EXPECT_TRUE(Said().isEmpty());
  EXPECT_FALSE(spoken->table()->isVisible());
  EXPECT_EQ(Controls(*w->window).surface->focusProxy(), nullptr);
}

TEST_F(SpokenMatch, TheScorePanelReadsItsValuesInTheLanguageInForce) {
  // Asks the accessibility interface instead of the widget's own property, to get the name as a
  // screen reader receives it, caption and value together.
  auto name = [&](const char* label) {
    return QAccessible::queryAccessibleInterface(
               w->window->findChild<QLabel*>(QString::fromLatin1(label)))
        ->text(QAccessible::Name);
  };
  EXPECT_EQ(name("computerTotal"), QStringLiteral("Computer's total, 0"));
  Controls(*w->window).languageSelector->setCurrentIndex(1);
  // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so the
  // test sends it itself.
  emit Controls(*w->window).languageSelector->activated(1);
  EXPECT_EQ(name("computerTotal"), QStringLiteral("Ukupno kompjuter, 0"));
  EXPECT_EQ(name("playerKvips"), QStringLiteral("Vaši kvipovi, kvip x 0"));
  EXPECT_EQ(name("roundCaption"), QStringLiteral("Runda 1"));
}

TEST_F(SpokenMatch, TheHintIsSpoken) {
  spoken->SetActive(true);
  Controls(*w->window).newGameAction->trigger();
  Controls(*w->window).hintAction->trigger();
  const int hinted = Controls(*w->window).surface->hintedHand();
  // Stops here if no card is hinted, since a negative index would make the sentence below
  // meaningless.
  ASSERT_GE(hinted, 0);
  EXPECT_EQ(Said().last(), HintSentence(w->state, hinted));
}

TEST_F(SpokenMatch, TheDebugConsoleHandsTheTableItsKeys) {
  // Queued ahead of the actions, because a modal question has to find its answer ready when it
  // opens.
  hand.answers << QMessageBox::Yes;
  Controls(*w->window).newGameAction->trigger();
  Controls(*w->window).debugConsoleAction->trigger();
  auto* console = w->window->findChild<DebugConsole*>();
  ASSERT_NE(console, nullptr);
  const CardNumber second = w->state.playerHand[1];
  ASSERT_TRUE(IsCard(second));
  QTest::keyClick(console, Qt::Key_2);
  EXPECT_EQ(w->state.playerHand[1], kNoCard);
  // Without an active reader the console plays the card but makes no list for sentences.
  EXPECT_EQ(console->spokenEcho, nullptr);
  // With a screen reader the console says the moves made from it: the
  // main window's list is not heard while the console is in front.
  spoken->SetActive(true);
  QTest::keyClick(console, Qt::Key_3);
  ASSERT_NE(console->spokenEcho, nullptr);
  QStringList echoed;
  for (int i = 0; i < console->spokenEcho->count(); ++i) echoed << console->spokenEcho->item(i)->text();
  // Speech was turned on in the middle of the deal, so both lists begin with this play and hold no
  // opening sentence.
  EXPECT_EQ(echoed, Said());
  EXPECT_TRUE(echoed.first().startsWith(QStringLiteral("You played the ")));
  EXPECT_EQ(console->spokenEcho->currentRow(), console->spokenEcho->count() - 1);
  // The console's list leaves the digits to the console.
  console->spokenEcho->setFocus();
  QTest::keyClick(console->spokenEcho, Qt::Key_4);
  // Places 2, 3 and 4 have been played but not 1, so no new deal has refilled the hand and an
  // empty place proves that the key arrived.
  EXPECT_EQ(w->state.playerHand[3], kNoCard);
}

TEST(SpokenNotices, AnAlertNamedByItsWholeText) {
  GameState s = Table(100, {});
  s.roundNumber = 2;
  s.playerRoundPoints = 30;
  s.computerRoundPoints = 10;
  s.playerTotal = 45;
  s.computerTotal = 60;
  ScoreNotice notice(s, nullptr, nullptr);
  // Qt's accessibility cache owns this interface, so the test must not delete it.
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&notice);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->role(), QAccessible::AlertMessage);
  EXPECT_EQ(read->text(QAccessible::Name),
            QStringLiteral("End of Round 2! Ana won this round! Round points, Ana 30, Computer "
                           "10. Totals, Ana 45, Computer 60."));
}

// Unlike the table rows, this sentence leaves out empty places: one card and three gaps give just
// "Seven of hearts". Points not set here are said as the 0 they have from InitGameState.
TEST(SpokenWords, ALoadedPositionIsSaidWhole) {
  GameState s = Table(100, {Card(1, 1), Card(11, 3)});
  s.playerHand = {Card(6, 2), kNoCard, kNoCard, kNoCard};
  s.gameInProgress = true;
  s.turn = kComputer;
  s.roundNumber = 2;
  s.targetPoints = 201;
  s.playerTotal = 51;
  EXPECT_EQ(PositionSentence(s),
            QStringLiteral("Game loaded. Round 2, target 201. Ana 0 this round, total 51. Computer 0 "
                           "this round, total 0. Computer's turn. Your hand, Seven of hearts. On the "
                           "table 2 cards, top card Queen of spades."));
}

// A sentence never takes the place of a row still being spoken: it follows
// in its turn, and a row the player reads meanwhile is spoken first.
TEST(SpokenQueue, SentencesWaitForTheRowSpokenBefore) {
  GameState s = Table(100, {});
  s.playerHand = {Card(6, 2), Card(0, 0), kNoCard, kNoCard};
  SpokenTable table(s);
  // More than a second a sentence: far longer than a busy machine takes
  // between two lines of this test.
  table.SetPace(std::chrono::milliseconds(150));
  const QString first = QStringLiteral("You play."), second = QStringLiteral("He plays.");
  table.Say(first);
  table.Say(second);
  EXPECT_EQ(table.currentItem()->text(), first);
  EXPECT_EQ(table.sentences(), QStringList{first});
  // quietAt reckons with sentences still waiting, not just the one being spoken, so it lies at
  // least the second sentence's time ahead.
  EXPECT_GE(table.quietAt() - Clock::now(), table.SpeakingTime(second));
  // The player reads the first row of the hand: the waiting sentence waits
  // for that row too.
  QTest::keyClick(&table, Qt::Key_Home);
  EXPECT_EQ(table.currentRow(), 0);
  // Taken after the key press, so it is slightly later than the true end of the row. quietAt still
  // passes it because the waiting sentence's time comes on top.
  const Clock::time_point rowRead = Clock::now() + table.SpeakingTime(table.item(0)->text());
  EXPECT_GE(table.quietAt(), rowRead);
  WaitUntil(table.quietAt());
  EXPECT_GE(Clock::now(), rowRead);
  EXPECT_EQ(table.sentences(), (QStringList{first, second}));
  EXPECT_EQ(table.currentItem()->text(), second);
  // Nothing is spoken any more: a sentence is said at once.
  table.SetPace(std::chrono::milliseconds(0));
  // Lets the second sentence's remaining time run out first, since the new pace alone need not cut
  // short what was already reckoned.
  WaitUntil(table.quietAt());
  table.Say(first);
  EXPECT_EQ(table.currentItem()->text(), first);
}

// With a screen reader the player presses keys to hear, or to silence the
// speech: a notice closes only on a click or a key that answers it.
TEST(SpokenNotices, WithAScreenReaderOnlyAnsweringKeysClose) {
  GameState s = Table(100, {});
  struct Case {
    bool reader;
    Qt::Key key;
    bool closes;
  } cases[] = {
      {true, Qt::Key_Control, false}, {true, Qt::Key_Shift, false}, {true, Qt::Key_Up, false},
      {true, Qt::Key_H, false},       {true, Qt::Key_Return, true}, {true, Qt::Key_Enter, true},
      {true, Qt::Key_Space, true},    {true, Qt::Key_Escape, true}, {false, Qt::Key_Control, true},
      {false, Qt::Key_H, true},
  };
  for (const Case& c : cases) {
    // Set before the notice is made and shown, so that each case meets the presence it names. A
    // new notice is needed each time because a closing key ends the old one.
    ScreenReaderPresence::Instance().SetRunning(c.reader);
    ScoreNotice notice(s, nullptr, nullptr);
    notice.show();
    QTest::keyClick(&notice, c.key);
    EXPECT_EQ(notice.isVisible(), !c.closes) << c.reader << " " << c.key;
  }
  // The presence is one object for the whole program, so it is put back for the tests that follow.
  ScreenReaderPresence::Instance().SetRunning(false);
}

TEST(SpokenDialogs, TheSliderAndTheTwelveDesignsHaveNames) {
  GameState s = Table(100, {});
  s.animDelay = kDefaultAnimDelay;
  s.cardBack = kFirstBackDesign;
  CardLibrary cards;
  AnimationSpeedDialog speed(s, cards, nullptr);
  EXPECT_EQ(speed.speedSlider->accessibleName(), QStringLiteral("Animation speed"));
  // Switched between the two dialogs, so the slider's name is checked in English and the designs'
  // names in Serbian.
  s.stringBase = 200;
  CardBackChooser chooser(s, cards, nullptr);
  // A set folds equal names into one, so a size of 12 shows that no two designs share a name.
  QSet<QString> names;
  for (BackBox* box : chooser.backBoxes) names.insert(box->accessibleName());
  EXPECT_EQ(names.size(), 12);
  EXPECT_TRUE(names.contains(QStringLiteral("1: Plava rešetka")));
}

}  // namespace
}  // namespace quonder::testing
