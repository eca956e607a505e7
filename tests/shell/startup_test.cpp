// The window as it starts: settings, language, labels, the card library.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "resources/string_table.h"
#include "shell/data_folder.h"
#include <QDir>
#include <QTemporaryDir>
#include "table/playing_surface.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Builds a settings file as raw bytes: delay, back, name and language, one to a line, each in
// double quotes and ended by CR LF. Nothing is escaped or converted, so cp1250 bytes and a quote
// inside a name go through as given. Ini("5", "60", "Ana", "") gives "5", "60", "Ana" and "" on
// four lines. Tests compare whole files with it, so quotes and line ends count too.
QByteArray Ini(const char* delay, const char* back, const char* name, const char* language) {
  return QByteArray("\"") + delay + "\"\r\n\"" + back + "\"\r\n\"" + name + "\"\r\n\"" + language +
         "\"\r\n";
}

TEST(StringTable, IdsAndTextsInBothLanguages) {
  // The two languages lie 100 apart: 101 and 201 are the same menu title, 119 and 219 the same
  // word.
  EXPECT_STREQ(StringById(101), "&Game");
  EXPECT_STREQ(StringById(201), "&Igra");
  EXPECT_STREQ(StringById(119), "Round");
  EXPECT_STREQ(StringById(219), "Runda");
  // The trailing space is part of the text and is compared exactly, as is the leading one in 238.
  EXPECT_STREQ(StringById(131), "Continuing to ");
  EXPECT_STREQ(StringById(238), " je dobio rundu!");
  EXPECT_STREQ(StringById(156), "You made it! You have the best score in game to ");
  EXPECT_STREQ(StringById(160), "- the LONGEST game (number of rounds)");
  EXPECT_STREQ(StringById(260), "- NAJDUZA partija (broj rundi)");
  // An id without a text gives an empty string, not null: EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(StringById(100), "");
  EXPECT_STREQ(StringById(161), "");
  // TextFor takes the language's base and an offset. 200 is the value state.stringBase holds once
  // Serbian is chosen.
  EXPECT_STREQ(TextFor(200, 17), "&Pomoc");
}

// One start of the program: the file found, the values expected in memory, and the bytes expected
// on disk afterwards. Memory and disk can differ, because a default is used in memory while the
// file gets "0" or an empty string.
struct SettingsCase {
  // Also becomes the test's name, so it must stay unique once its spaces and signs are turned into
  // underscores.
  const char* what;
  QByteArray file;  // empty: no file
  int delay;
  int back;
  const char* name;
  const char* language;
  QByteArray rewritten;
};

class StartupSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StartupSettings, ReadDefaultedAndRewrittenAtOnce) {
  const SettingsCase& c = GetParam();
  // The folder comes before the window, which reads it while starting and must be destroyed before
  // it.
  ProgramFolder folder;
  // An empty array means that nothing is written, so a file of zero length can't be expressed as a
  // case.
  if (!c.file.isEmpty()) folder.Write(QStringLiteral("Quonder.ini"), c.file);
  StartedWindow w(folder);
  EXPECT_EQ(w.state.animDelay, c.delay);
  EXPECT_EQ(w.state.cardBack, c.back);
  EXPECT_EQ(w.state.playerName, c.name);
  EXPECT_EQ(w.state.languageName, c.language);
  // Read while the window is still open, so these bytes come from the start and not from closing,
  // which writes the values in memory instead.
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")), c.rewritten);
}

// 50000 and 54 are the defaults. A bad number falls back alone: "fast" gives 50000 and is stored
// as "0", while back 57 stays. With the language line absent both numbers are dropped but the name
// is kept, though a delay of 1 is accepted in a four-line file. An unknown language runs as
// Engleski yet stays as written. Bytes CA 8C must be read as the two cp1250 letters, although they
// also form one valid UTF-8 character. A quote in a name becomes an apostrophe, since quotes
// delimit the lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSettings,
    ::testing::Values(
        SettingsCase{"no file", {}, 50000, 54, "Player", "Engleski", Ini("0", "0", "", "")},
        SettingsCase{"zeros and empties", Ini("0", "0", "", ""), 50000, 54, "Player", "Engleski",
                     Ini("0", "0", "", "")},
        SettingsCase{"stored values", Ini("120000", "60", "Ana", "Srpski"), 120000, 60, "Ana",
                     "Srpski", Ini("120000", "60", "Ana", "Srpski")},
        SettingsCase{"not a number", Ini("fast", "57", "Ana", "Engleski"), 50000, 57, "Ana",
                     "Engleski", Ini("0", "57", "Ana", "Engleski")},
        SettingsCase{"three lines", QByteArray("\"1\"\r\n\"2\"\r\n\"Mika\"\r\n"), 50000, 54, "Mika",
                     "Engleski", Ini("0", "0", "Mika", "")},
        SettingsCase{"unknown language", Ini("1", "55", "Ana", "srpski"), 1, 55, "Ana", "Engleski",
                     Ini("1", "55", "Ana", "srpski")},
        SettingsCase{"cp1250 name whose bytes are also UTF-8", Ini("1", "55", "SZCZ\xCA\x8CNIAK \xD0\x8A", "Srpski"),
                     1, 55, "SZCZĘŚNIAK ĐŠ", "Srpski", Ini("1", "55", "SZCZ\xCA\x8CNIAK \xD0\x8A", "Srpski")},
        SettingsCase{"delay and back no dialog sets", Ini("2147483647", "99", "Ana", "Srpski"), 50000, 54,
                     "Ana", "Srpski", Ini("0", "0", "Ana", "Srpski")},
        SettingsCase{"quote in the name", Ini("5000000", "65", "A\"B", "Srpski"), 5000000, 65, "A'B",
                     "Srpski", Ini("5000000", "65", "A'B", "Srpski")}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name: "no file"
      // becomes "no_file". The cast matters because isalnum is undefined for a negative char.
      std::string n = info.param.what;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Startup, LabelsAndMenusInEnglish) {
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Round 1"));
  EXPECT_EQ(Controls(m).computerRoundPoints->text(), QStringLiteral("0"));
  EXPECT_EQ(Controls(m).playerRoundPoints->text(), QStringLiteral("0"));
  EXPECT_EQ(Controls(m).computerKvips->text(), QStringLiteral("kvip x 0"));
  EXPECT_EQ(Controls(m).playerKvips->text(), QStringLiteral("kvip x 0"));
  EXPECT_EQ(Controls(m).playerName->text(), QStringLiteral("Player"));
  EXPECT_EQ(Controls(m).computerRoundPoints->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(Controls(m).settingsMenu->title(), QStringLiteral("&Settings"));
  EXPECT_EQ(Controls(m).highScoresAction->text(), QStringLiteral("&Highscores"));
  EXPECT_EQ(Controls(m).newGameAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_TRUE(Controls(m).soundAction->isChecked());
  // The menu entry exists but is hidden; the language is chosen in the selector, with English at
  // index 0 and Serbian at 1.
  EXPECT_FALSE(Controls(m).languageAction->isVisible());
  EXPECT_EQ(Controls(m).languageSelector->currentIndex(), 0);
  EXPECT_EQ(Controls(m).languageSelector->count(), 2);
  EXPECT_TRUE(w.state.cardsReady);
  EXPECT_TRUE(Controls(m).surface->isEnabled());
  EXPECT_EQ(m.centralWidget()->size(), QSize(598, 530));
}

// Tests and screen readers find each control by its role, and a score says
// whose it is, not just its number.
TEST(Startup, ControlsAreFoundByRoleAndScoresSayWhatTheyCount) {
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  // Each pair ties a control to its object name, which findChild searches for. Comparing pointers
  // also catches a name given to the wrong control. Menus fit here because QMenu is a widget;
  // actions are not, so they have a table of their own.
  const std::pair<QWidget*, const char*> widgets[] = {
      {Controls(m).surface, "surface"},
      {Controls(m).decorativeStrip, "decorativeStrip"},
      {Controls(m).computerCaption, "computerCaption"},
      {Controls(m).playerName, "playerName"},
      {Controls(m).computerRoundPoints, "computerRoundPoints"},
      {Controls(m).playerRoundPoints, "playerRoundPoints"},
      {Controls(m).computerKvips, "computerKvips"},
      {Controls(m).playerKvips, "playerKvips"},
      {Controls(m).computerTotalCaption, "computerTotalCaption"},
      {Controls(m).computerTotal, "computerTotal"},
      {Controls(m).playerTotalCaption, "playerTotalCaption"},
      {Controls(m).playerTotal, "playerTotal"},
      {Controls(m).roundCaption, "roundCaption"},
      {Controls(m).languageCaption, "languageCaption"},
      {Controls(m).languageSelector, "languageSelector"},
      {Controls(m).gameMenu, "gameMenu"},
      {Controls(m).statsMenu, "statsMenu"},
      {Controls(m).settingsMenu, "settingsMenu"},
      {Controls(m).helpMenu, "helpMenu"},
  };
  for (const auto& [widget, name] : widgets) {
    EXPECT_EQ(m.findChild<QWidget*>(QString::fromLatin1(name)), widget) << name;
  }
  const std::pair<QAction*, const char*> actions[] = {
      {Controls(m).newGameAction, "newGameAction"},
      {Controls(m).loadAction, "loadAction"},
      {Controls(m).saveAction, "saveAction"},
      {Controls(m).exitAction, "exitAction"},
      {Controls(m).statisticsAction, "statisticsAction"},
      {Controls(m).highScoresAction, "highScoresAction"},
      {Controls(m).debugConsoleAction, "debugConsoleAction"},
      {Controls(m).playerNameAction, "playerNameAction"},
      {Controls(m).soundAction, "soundAction"},
      {Controls(m).languageAction, "languageAction"},
      {Controls(m).animationSpeedAction, "animationSpeedAction"},
      {Controls(m).cardBackAction, "cardBackAction"},
      {Controls(m).helpContentsAction, "helpContentsAction"},
      {Controls(m).aboutAction, "aboutAction"},
  };
  for (const auto& [action, name] : actions) {
    EXPECT_EQ(m.findChild<QAction*>(QString::fromLatin1(name)), action) << name;
  }

  // What an assistive tool reads for each label of the score panel: whose
  // value it is, and the value.
  const std::pair<const char*, const char*> spoken[] = {
      {"computerRoundPoints", "Computer's round points, 0"},
      {"playerRoundPoints", "Your round points, 0"},
      {"computerKvips", "Computer's kvips, kvip x 0"},
      {"playerKvips", "Your kvips, kvip x 0"},
      {"computerTotal", "Computer's total, 0"},
      {"playerTotal", "Your total, 0"},
      {"roundCaption", "Round 1"},
  };
  for (const auto& [name, said] : spoken) {
    auto* label = m.findChild<QLabel*>(QString::fromLatin1(name));
    // Asserted rather than expected, because the pointer is used next.
    ASSERT_NE(label, nullptr) << name;
    // Qt owns the returned interface, so it must not be deleted here.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(read, nullptr) << name;
    // The accessible name is the owner and meaning, a comma, then the visible text: "kvip x 0" is
    // read as "Computer's kvips, kvip x 0". The round caption already explains itself and is read
    // as shown.
    EXPECT_EQ(read->text(QAccessible::Name), QString::fromLatin1(said)) << name;
  }
  // The visible texts stay what they were.
  EXPECT_EQ(Controls(m).computerTotal->text(), QStringLiteral("0"));
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Round 1"));
}

// The language comes from the fourth line alone; the zeros and the empty name leave the rest at
// the defaults. Titles are looked up from base 200, so the round caption joins text 219 and the
// number into "Runda 1".
TEST(Startup, SerbianFromTheSettingsFile) {
  ProgramFolder folder;
  folder.Write(QStringLiteral("Quonder.ini"), Ini("0", "0", "", "Srpski"));
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Runda 1"));
  EXPECT_EQ(Controls(m).gameMenu->title(), QStringLiteral("&Igra"));
  EXPECT_EQ(Controls(m).statsMenu->title(), QStringLiteral("&Statistika"));
  EXPECT_EQ(Controls(m).settingsMenu->title(), QStringLiteral("P&odesavanja"));
  EXPECT_EQ(Controls(m).helpMenu->title(), QStringLiteral("&Pomoc"));
  EXPECT_EQ(Controls(m).languageSelector->currentIndex(), 1);
  EXPECT_EQ(w.state.stringBase, 200);
}

TEST(Language, SwitchingChangesMenusAndRoundAtOnce) {
  ProgramFolder folder;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  // Set behind the window's back, so the caption can show 4 only if the language switch rebuilds
  // it from the state.
  w.state.roundNumber = 4;
  // Emitting the signal stands in for the user's choice. It doesn't move the selector's own index,
  // so the handler has to go by the index passed to it.
  Controls(m).languageSelector->activated(1);
  EXPECT_EQ(w.state.languageName, "Srpski");
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Runda 4"));
  EXPECT_EQ(Controls(m).newGameAction->text(), QStringLiteral("&Nova igra"));
  // This caption reads the same in both languages.
  EXPECT_EQ(Controls(m).computerCaption->text(), QStringLiteral("Computer"));
  Controls(m).languageSelector->activated(0);
  EXPECT_EQ(w.state.languageName, "Engleski");
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Round 4"));
}

// Language names are case-sensitive, so "srpski" is not "Srpski". The start leaves the unknown
// name in the file; closing writes the language in use, and the valid 7 and 58 stay.
TEST(Language, UnknownNameBecomesEnglishAndIsWrittenAtClose) {
  ProgramFolder folder;
  folder.Write(QStringLiteral("Quonder.ini"), Ini("7", "58", "Ana", "srpski"));
  StartedWindow w(folder);
  EXPECT_EQ(Controls(*w.window).gameMenu->title(), QStringLiteral("&Game"));
  EXPECT_EQ(Controls(*w.window).languageSelector->currentIndex(), 0);
  w.window->show();
  w.window->close();
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")), Ini("7", "58", "Ana", "Engleski"));
}

// Both halves share one folder, and each window is destroyed before the file is read, so a write
// from its destructor would show up as well.
TEST(Leaving, CloseWritesTheSettingsAndExitDoesNot) {
  ProgramFolder folder;
  {
    StartedWindow w(folder);
    w.state.playerName = "Zoran";
    // Exit ends the application's event loop, so run it in one.
    QTimer::singleShot(0, w.window.get(), [&] { w.window->Exit(); });
    // Blocks until Exit, queued by the zero timer, ends the loop. The timer fires only once the
    // loop is running; a quit made before exec would have no effect.
    QApplication::exec();
  }
  // Still what the start wrote: the new name is lost.
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")), Ini("0", "0", "", ""));
  {
    StartedWindow w(folder);
    w.state.playerName = "Zoran";
    w.state.animDelay = 100000;
    w.window->show();
    w.window->close();
  }
  // Back and language were stored as "0" and "" at the start. Closing writes the values in use, so
  // the defaults now appear as 54 and Engleski.
  EXPECT_EQ(folder.Read(QStringLiteral("Quonder.ini")), Ini("100000", "54", "Zoran", "Engleski"));
}

TEST(CardLibrary, MissingLibraryShowsOneMessageAndDisablesEverything) {
  ProgramFolder folder(/*withCards=*/false);
  // Must exist before the window, whose start brings up the message box.
  ModalHand hand;
  StartedWindow w(folder);
  MainWindow& m = *w.window;
  // Comparing the whole list proves there was exactly one message, and stopping on failure keeps
  // the first() calls below off an empty list.
  ASSERT_EQ(hand.texts, QStringList{QStringLiteral("Error Initialising Cards32.DLL")});
  EXPECT_EQ(hand.titles.first(), QStringLiteral("Quonder"));
  EXPECT_EQ(hand.icons.first(), QMessageBox::NoIcon);
  EXPECT_FALSE(w.state.cardsReady);
  EXPECT_FALSE(Controls(m).surface->isEnabled());
  EXPECT_FALSE(Controls(m).languageSelector->isEnabled());
  for (QAction* top : m.menuBar()->actions()) {
    EXPECT_FALSE(top->isEnabled());
    // Expects each entry of the menu bar to have a menu; a plain action there would give a null
    // pointer.
    for (QAction* a : top->menu()->actions()) EXPECT_FALSE(a->isEnabled());
  }
  m.show();
  // A window without cards must still close, and the settings file must exist afterwards.
  EXPECT_TRUE(m.close());
  EXPECT_FALSE(folder.Read(QStringLiteral("Quonder.ini")).isEmpty());
}

}  // namespace
}  // namespace quonder::testing

namespace quonder::testing {
namespace {

TEST(DataFolder, ProgramFolderWhenWritableElseTheUsersFolder) {
  QTemporaryDir program;
  QTemporaryDir user;
  // The program folder wins when it can be written to, even though a fallback is offered.
  EXPECT_EQ(ChooseDataFolder(program.path(), user.filePath(QStringLiteral("q"))), program.path());
  // A folder below a plain file can never be written, not even by root.
  QFile plain(program.filePath(QStringLiteral("plain")));
  // The file has to exist for the path below it to be impossible, hence the assert.
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QString readOnly = program.filePath(QStringLiteral("plain/program"));
  const QString fallback = user.filePath(QStringLiteral("share/Quonder"));
  EXPECT_EQ(ChooseDataFolder(readOnly, fallback), fallback);
  // Neither "share" nor "Quonder" existed, so choosing the fallback also creates it, parents
  // included.
  EXPECT_TRUE(QDir(fallback).exists());
}

// Splits the two folders: the card library lies in the program folder and the settings in the data
// folder.
TEST(DataFolder, SettingsAreReadFromWhereTheyAreWritten) {
  ProgramFolder folder;
  QTemporaryDir data;
  QFile ini(data.filePath(QStringLiteral("Quonder.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("\"70000\"\r\n\"60\"\r\n\"Vera\"\r\n\"Srpski\"\r\n");
  // Closing flushes the bytes to disk before the window reads them.
  ini.close();
  // Declared before the window, which works on it, so that it is destroyed after it.
  GameState state;
  MainWindow window(state, folder.path(), data.path());
  window.Start();
  EXPECT_EQ(state.playerName, "Vera");
  EXPECT_TRUE(state.cardsReady);
  // The start writes the settings back as well as reading them, and that write must not land in
  // the program folder.
  EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Quonder.ini"))));
}

}  // namespace
}  // namespace quonder::testing
