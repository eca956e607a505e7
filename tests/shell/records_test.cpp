// Save and Load through the Game menu, the high-score update at the end of a
// match and the high-score viewer, all through the main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "records/codepage.h"
#include "records/high_scores.h"
#include "records/saved_game.h"
#include "records/windows/hiscores_window.h"
#include "resources/string_table.h"
#include "table/fonts.h"
#include "table/notices.h"
#include "match_positions.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// Expected captions come from the same string table by id, decoded as UTF-8, so a test names a
// message by its number and not by its wording.
QString Text(int id) { return QString::fromUtf8(StringById(id)); }

// Gives the exact file image of a record. Tests use it to write saved games to disk, and also to
// compare two states in one step: states are equal here when their encoded records are, so
// whatever the record leaves out has to be checked separately. QByteArray copies the bytes, so the
// local b may go out of scope.
QByteArray Bytes(const SavedGameRecord& r) {
  const SavedGameBytes b = EncodeSavedGame(r);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

QByteArray Bytes(const HighScoreTable& t) {
  const HighScoreBytes b = EncodeHighScores(t);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

// The reverse of Bytes for the high-score table, for tests that look at single records of a
// written file instead of comparing it whole.
HighScoreTable Table(const QByteArray& bytes) {
  return DecodeHighScores(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
}

// Round 3 of a match begun at 101 and raised to 201, the player to move.
void MidMatch(GameState& s, const std::string& name) {
  // The six pile sizes add up to a full deck: 2 + 3 + 12 + 16 + 3 + 16 = 52. The computer's hand
  // comes first, with two cards.
  Distribute(s, {2, 3, 12, 16, 3, 16});
  s.turn = kPlayer;
  // Cleared first, so that the two finished rounds set below are the sole entries whatever the
  // state held before.
  s.roundScores.fill(0);
  s.roundScores[RoundScoreIndex(1, kComputer)] = 12;
  s.roundScores[RoundScoreIndex(2, kComputer)] = 7;
  s.roundScores[RoundScoreIndex(1, kPlayer)] = 20;
  s.roundScores[RoundScoreIndex(2, kPlayer)] = 15;
  s.roundNumber = 3;
  s.computerRoundPoints = 4;
  s.playerRoundPoints = 9;
  // The totals agree with the rounds: 12 + 7 + 4 = 23 for the computer and 20 + 15 + 9 = 44 for
  // the player. Change a round score above and these must change with it.
  s.computerTotal = 23;
  s.playerTotal = 44;
  s.computerKvips = 1;
  s.playerKvips = 2;
  s.lastTaker = kComputer;
  s.targetPoints = 201;
  s.chosenTarget = 101;
  s.playerName = name;
  // Makes a later Load ask before it replaces the match. Tests that want Load to go straight to
  // the file choice reset the state or clear this flag first.
  s.gameInProgress = true;
}

// Fixture for the Game menu's two commands. The window runs in a folder of its own, a stub answers
// the file choice from chosen, and hand answers the message boxes and records their texts, titles
// and icons. A test sets chosen and hand.answers, triggers an action, then compares state, labels
// and files.
class SaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<StartedWindow>(folder);
    // Replaces the file dialog. The stub notes in asked which command wanted a path, so an empty
    // list proves the command stopped before reaching the choice.
    window().ChooseGameFile = [this](bool save) {
      asked << save;
      return chosen;
    };
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }
  // A snapshot of the labels a load repaints. Comparing two snapshots shows whether the window was
  // redrawn, which comparing the state alone would miss.
  QStringList Labels() {
    MainWindow& m = window();
    return {Controls(m).playerName->text(),    Controls(m).computerRoundPoints->text(), Controls(m).playerRoundPoints->text(),
            Controls(m).computerKvips->text(), Controls(m).playerKvips->text(),         Controls(m).computerTotal->text(),
            Controls(m).playerTotal->text(),   Controls(m).roundCaption->text()};
  }

  // Declared before w, because members are destroyed in reverse order: the window goes before the
  // folder it was started on.
  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
  // Left empty, it stands for a cancelled dialog, so a test that never sets it is testing
  // cancellation.
  std::optional<QString> chosen;
  QList<bool> asked;  // save dialog (true) or open dialog (false), per use
};

TEST_F(SaveLoadTest, SavedMatchComesBackWholeInAnotherWindow) {
  // A name of 22 characters, one of them outside the code page.
  MidMatch(state(), "Đorđe Ωmega-Ćosić Žak");
  chosen = folder.file(QStringLiteral("match.qnd"));
  Controls(window()).saveAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(asked, QList<bool>{true});
  EXPECT_EQ(folder.Read(QStringLiteral("match.qnd")).size(), 1744);

  // The second window has its own folder, so the one thing it shares with the first is the saved
  // file at the chosen path.
  ProgramFolder otherFolder;
  StartedWindow other(otherFolder);
  other.window->ChooseGameFile = [&](bool) { return chosen; };
  other.state.cheaterMode = true;  // survives the load
  // A freshly started window has no match under way, so this load needs no queued answer, and the
  // next line expects no message at all.
  Controls(*other.window).loadAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();

  // Starts from the state that was saved and changes just the name, the one field the file cannot
  // keep as it was.
  GameState expected = state();
  expected.playerName = "Đorđe ?mega-Ćosić Ža";  // cut to 20, '?' for what cp1250 lacks
  // Compares everything the record holds in one step. cheaterMode is true in the loading window
  // and false in the saved state, yet the bytes must match: the flag is no part of the record,
  // which is why it gets its own check below.
  EXPECT_EQ(Bytes(RecordFromState(other.state)), Bytes(RecordFromState(expected)));
  EXPECT_EQ(other.state.playerName, expected.playerName);
  // Nothing moved: the computer still holds its two cards, the player is to move.
  EXPECT_EQ(other.state.computerHand, state().computerHand);
  EXPECT_EQ(other.state.turn, kPlayer);
  EXPECT_TRUE(other.state.gameInProgress);
  EXPECT_TRUE(other.state.cheaterMode);
  MainWindow& m = *other.window;
  EXPECT_EQ(Controls(m).playerName->text(), QString::fromStdString(expected.playerName));
  EXPECT_EQ(Controls(m).computerRoundPoints->text(), QStringLiteral("4"));
  EXPECT_EQ(Controls(m).playerRoundPoints->text(), QStringLiteral("9"));
  EXPECT_EQ(Controls(m).computerKvips->text(), QStringLiteral("kvip x 1"));
  EXPECT_EQ(Controls(m).playerKvips->text(), QStringLiteral("kvip x 2"));
  EXPECT_EQ(Controls(m).computerTotal->text(), QStringLiteral("23"));
  EXPECT_EQ(Controls(m).playerTotal->text(), QStringLiteral("44"));
  EXPECT_EQ(Controls(m).roundCaption->text(), QStringLiteral("Round 3"));
}

// Load colours the round points from the loaded match: the leader red, the
// other (and both when even) in the window's text colour.
TEST_F(SaveLoadTest, LoadShowsTheLoadedRoundLeaderInRed) {
  // Covers each side leading, a tie, and a side still at zero. In the tie, 5 to 5, neither label
  // may be red.
  const struct {
    std::int32_t computer, player;
    bool computerRed, playerRed;
  } cases[] = {{4, 9, false, true}, {12, 3, true, false}, {5, 5, false, false}, {0, 7, false, true}};
  const QColor red(255, 0, 0);
  MainWindow& m = window();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.computer << " to " << c.player);
    // A state apart from the window's own, so the window can learn these points only through the
    // file.
    GameState file;
    InitGameState(file);
    MidMatch(file, "Ana");
    file.computerRoundPoints = c.computer;
    file.playerRoundPoints = c.player;
    folder.Write(QStringLiteral("lead.qnd"), Bytes(RecordFromState(file)));
    chosen = folder.file(QStringLiteral("lead.qnd"));
    // The first load meets no match and asks nothing; the later ones replace the match loaded
    // before and need a Yes. Assigning the list, not appending to it, keeps the unused first
    // answer from piling up.
    hand.answers = {QMessageBox::Yes};
    Controls(m).loadAction->trigger();
    // Compares "is red" with the expected flag, so a label that stays red from the previous case
    // fails just as one that never turns red.
    EXPECT_EQ(Controls(m).computerRoundPoints->palette().color(QPalette::WindowText) == red,
              c.computerRed);
    EXPECT_EQ(Controls(m).playerRoundPoints->palette().color(QPalette::WindowText) == red,
              c.playerRed);
  }
}

// A hand-edited file: numbers at the ends of the 32-bit range show whole in
// their labels, and a name with a line break, quotes and NUL bytes shows on
// one line, without the NULs, and reaches the settings file as one line.
TEST_F(SaveLoadTest, EditedNumbersAndNamesShowWholeOnOneLine) {
  MidMatch(state(), "Ana");
  SavedGameRecord edited = RecordFromState(state());
  // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so the lowest value
  // cannot be written as a negated int literal.
  edited.computerKvips = -2147483647 - 1;
  edited.playerKvips = 2147483647;
  edited.computerTotal = -2147483647 - 1;
  edited.playerTotal = 2147483647;
  edited.computerRoundPoints = -2147483647 - 1;
  edited.playerRoundPoints = 2147483647;
  edited.roundNumber = 100;
  // The NULs sit inside the text, so its length must come from sizeof, less one for the closing
  // NUL. A strlen would stop after Srpski and lose the second quote, the line break and the B.
  const char name[] = "A\n\"Srpski\0\0\"\r\nB";
  // Bytes past the copied 15 stay spaces, as padding. They do not show in the label, whose
  // expected text ends at B.
  edited.playerName.fill(' ');
  std::copy(name, name + sizeof name - 1, edited.playerName.begin());
  folder.Write(QStringLiteral("edited.qnd"), Bytes(edited));
  // Ends the match in the window so that the load runs without a question.
  InitGameState(state());
  chosen = folder.file(QStringLiteral("edited.qnd"));
  Controls(window()).loadAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();

  MainWindow& m = window();
  // The name's expected text follows its bytes in order: the line feed becomes a space, each
  // double quote a single one, the two NULs vanish, and the carriage return and line feed become
  // two spaces before B.
  const std::pair<QLabel*, const char*> shown[] = {
      {Controls(m).computerKvips, "kvip x -2147483648"}, {Controls(m).playerKvips, "kvip x 2147483647"},
      {Controls(m).computerTotal, "-2147483648"},        {Controls(m).playerTotal, "2147483647"},
      {Controls(m).computerRoundPoints, "-2147483648"},  {Controls(m).playerRoundPoints, "2147483647"},
      {Controls(m).roundCaption, "Round 100"},           {Controls(m).playerName, "A 'Srpski'  B"},
  };
  for (const auto& [label, text] : shown) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->text(), QString::fromLatin1(text));
    // The text must also fit its label in the font in use, or the longest number, the 11
    // characters of -2147483648, would be cut off on screen.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }

  // Closing the window writes the settings file that is read next.
  m.close();
  const QByteArray ini = folder.Read(QStringLiteral("Quonder.ini"));
  // Four CRLF pairs and four line feeds in all mean that no line feed stands alone. A line break
  // left in the name would raise one of the two counts.
  EXPECT_EQ(ini.count("\r\n"), 4);
  EXPECT_EQ(ini.count('\n'), 4);
  EXPECT_TRUE(ini.endsWith("\"A 'Srpski'  B\"\r\n\"Engleski\"\r\n")) << ini.toStdString();
}

TEST_F(SaveLoadTest, CheaterCannotSave) {
  MidMatch(state(), "Cheater");
  state().cheaterMode = true;
  // A usable path is set on purpose: if the save went on despite the cheat flag, it would leave a
  // file for the last check to find.
  chosen = folder.file(QStringLiteral("cheat.qnd"));
  Controls(window()).saveAction->trigger();
  EXPECT_EQ(hand.texts, QStringList{Text(147)});
  EXPECT_EQ(hand.titles, QStringList{Text(146)});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(QFile::exists(*chosen));
}

TEST_F(SaveLoadTest, CancellingEitherDialogSaysOpenCanceled) {
  MidMatch(state(), "Ana");
  // With a match in progress, Load would put its question before the file choice. Clearing the
  // flag lets both commands reach the stub, which cancels because chosen is unset.
  state().gameInProgress = false;
  const QByteArray before = Bytes(RecordFromState(state()));
  Controls(window()).saveAction->trigger();
  Controls(window()).loadAction->trigger();
  EXPECT_EQ(asked, (QList<bool>{true, false}));
  EXPECT_EQ(hand.texts, (QStringList{QStringLiteral("Open canceled."), QStringLiteral("Open canceled.")}));
  EXPECT_EQ(hand.titles, (QStringList{QStringLiteral("Quonder"), QStringLiteral("Quonder")}));
  EXPECT_EQ(hand.icons, (QList<QMessageBox::Icon>{QMessageBox::NoIcon, QMessageBox::NoIcon}));
  EXPECT_EQ(Bytes(RecordFromState(state())), before);
  EXPECT_FALSE(state().gameInProgress);
}

TEST_F(SaveLoadTest, LoadDuringAMatchAsksFirst) {
  MidMatch(state(), "Ana");
  chosen = folder.file(QStringLiteral("a.qnd"));
  Controls(window()).saveAction->trigger();
  const QStringList labels = Labels();
  const QByteArray before = Bytes(RecordFromState(state()));

  // Changes the state behind the window's back, without a repaint. After a No the labels must
  // still equal the old snapshot, while a load or a redraw would put other values in them.
  MidMatch(state(), "Mika");
  state().playerTotal = 45;
  state().playerRoundPoints = 10;
  const QByteArray changed = Bytes(RecordFromState(state()));
  hand.answers = {QMessageBox::No};
  Controls(window()).loadAction->trigger();
  ASSERT_EQ(hand.texts, QStringList{Text(148)});
  EXPECT_EQ(hand.titles, QStringList{Text(141)});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Question});
  EXPECT_EQ(asked, QList<bool>{true});  // no open dialog after No
  EXPECT_EQ(Bytes(RecordFromState(state())), changed);
  EXPECT_EQ(Labels(), labels);

  hand.answers = {QMessageBox::Yes};
  Controls(window()).loadAction->trigger();
  // Texts add up over the test: one question for the refused load and one for this one. A third
  // entry would mean that the load had also reported an error.
  EXPECT_EQ(hand.texts.size(), 2);
  EXPECT_EQ(Bytes(RecordFromState(state())), before);
  EXPECT_EQ(state().playerName, "Ana");
}

// The plays of a deal are those watched in this run: a loaded game comes
// with none, so the hint reads no play made before the load.
TEST_F(SaveLoadTest, ALoadedGameComesWithNoPlaysSeen) {
  MidMatch(state(), "Ana");
  chosen = folder.file(QStringLiteral("a.qnd"));
  Controls(window()).saveAction->trigger();
  // A different name marks the state as changed, so finding Ana again later proves that the load
  // really happened and the empty play list is its doing.
  state().playerName = "Mika";
  window().PlayHand(1);
  // Guards the test against passing for nothing: the count has to be above zero before the load
  // for a zero after it to mean anything.
  ASSERT_GT(window().match().game().Plays().count, 0);
  hand.answers = {QMessageBox::Yes};
  Controls(window()).loadAction->trigger();
  ASSERT_EQ(state().playerName, "Ana");
  EXPECT_EQ(window().match().game().Plays().count, 0);
}

TEST_F(SaveLoadTest, UnreadableOrHostileFilesAreRefusedAndChangeNothing) {
  MidMatch(state(), "Ana");
  SavedGameRecord good = RecordFromState(state());
  // The good record is taken first, then the window goes back to having no match, so each load
  // below goes directly to the file and any change to the state would show.
  InitGameState(state());
  state().playerName = "Player";
  const QByteArray before = Bytes(RecordFromState(state()));
  const QStringList labels = Labels();

  SavedGameRecord tooMany = good;
  // Each record from here on differs from the good one in a single respect, so a refusal can be
  // put down to that alone.
  tooMany.tableCount = 60;  // would index past the table pile
  SavedGameRecord emptyHand = good;  // the computer holds cards, the player none
  emptyHand.playerHand.fill(kNoCard);
  SavedGameRecord tableFull = good;  // no room for the player's card
  tableFull.tableCount = 52;
  SavedGameRecord stockRunsDry = good;  // a stock count the stock cannot deal
  stockRunsDry.stockCount = 48;
  SavedGameRecord round101 = good;  // beyond the round table
  // The first value past the limit: a file with round 100 loads in the test of edited numbers
  // above.
  round101.roundNumber = 101;
  SavedGameRecord computerToMove = good;  // the player's card would be the computer's
  computerToMove.turn = kComputer;
  // The first two files are wrong in length: one is a single byte short of the 1744 of a whole
  // record, the other has no bytes at all. The rest have the right length and must be refused for
  // what they contain.
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"short.qnd", Bytes(good).left(1743)},
      {"empty.qnd", QByteArray()},
      {"count.qnd", Bytes(tooMany)},
      {"hand.qnd", Bytes(emptyHand)},
      {"table.qnd", Bytes(tableFull)},
      {"stock.qnd", Bytes(stockRunsDry)},
      {"round.qnd", Bytes(round101)},
      {"turn.qnd", Bytes(computerToMove)},
  };
  QStringList paths;
  for (const auto& f : files) {
    folder.Write(QString::fromLatin1(f.name), f.bytes);
    paths << folder.file(QString::fromLatin1(f.name));
  }
  paths << folder.file(QStringLiteral("missing.qnd"));
  // A directory bearing a game file's name exists but cannot be read as one, which is a different
  // failure from a path where nothing exists.
  QDir(folder.path()).mkdir(QStringLiteral("folder.qnd"));
  paths << folder.file(QStringLiteral("folder.qnd"));

  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    // The hand keeps adding to its lists, so they are emptied for each path; otherwise the second
    // path would already see two messages.
    hand.texts.clear();
    hand.icons.clear();
    chosen = path;
    Controls(window()).loadAction->trigger();
    EXPECT_EQ(hand.texts, QStringList{QStringLiteral("Error reading game file.")});
    EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
    EXPECT_EQ(Bytes(RecordFromState(state())), before);
    EXPECT_FALSE(state().gameInProgress);
    EXPECT_EQ(Labels(), labels);
  }
}

TEST_F(SaveLoadTest, SavingOverALongerFileKeepsItsTail) {
  // Longer than one copying chunk, so the tail is carried over in pieces.
  QByteArray old(1744 + 200000, '\0');
  // The pattern repeats every 251 bytes, a prime, so blocks of a power-of-two size do not line up
  // with it. A piece of the tail that was skipped, repeated or put in the wrong place shows up as
  // a difference.
  for (int i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 31 % 251);
  folder.Write(QStringLiteral("long.qnd"), old);
  MidMatch(state(), "Ana");
  chosen = folder.file(QStringLiteral("long.qnd"));
  Controls(window()).saveAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty());
  const QByteArray now = folder.Read(QStringLiteral("long.qnd"));
  ASSERT_EQ(now.size(), old.size());
  // The first 1744 bytes are the new record and everything behind them is still the old content,
  // so the file keeps its length.
  EXPECT_EQ(now.left(1744), Bytes(RecordFromState(state())));
  EXPECT_EQ(now.mid(1744), old.mid(1744));

  // Loading it reads the record alone.
  const QByteArray saved = Bytes(RecordFromState(state()));
  // Empties the state, so that equality after the load can only come from the file, and ends the
  // match, so that no question is asked.
  InitGameState(state());
  Controls(window()).loadAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_EQ(Bytes(RecordFromState(state())), saved);
}

TEST_F(SaveLoadTest, PathIsUsedAsTypedAndAnUnwritablePathIsReported) {
  MidMatch(state(), "Ana");
  chosen = folder.file(QStringLiteral("mygame"));
  Controls(window()).saveAction->trigger();
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_EQ(folder.Read(QStringLiteral("mygame")).size(), 1744);
  EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("mygame.qnd"))));

  // The parent folder does not exist, so the file cannot be created. Save reports this with the
  // same text that Load uses, and the match goes on.
  chosen = folder.file(QStringLiteral("no such folder/game.qnd"));
  Controls(window()).saveAction->trigger();
  EXPECT_EQ(hand.texts, QStringList{QStringLiteral("Error reading game file.")});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
  EXPECT_TRUE(state().gameInProgress);
}

TEST_F(SaveLoadTest, TheOneFileDialogOffersTheLastNameToBothCommands) {
  // Without the stub the window falls back on its own QFileDialog, which the handler below then
  // works.
  window().ChooseGameFile = nullptr;  // the real dialog
  MidMatch(state(), "Ana");
  const QString path = folder.file(QStringLiteral("dialog.qnd"));
  QList<QFileDialog*> seen;
  QStringList offered;
  // Called for the dialogs that come up. Returning false for anything but a file dialog leaves it
  // to the hand's usual handling, which is how the question before the load gets its Yes from
  // hand.answers.
  hand.onDialog = [&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (!d) return false;
    seen << d;
    EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Quonder Savegames (*.qnd)")});
    EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("Quonder Savegames (*.qnd)"));
    EXPECT_TRUE(d->defaultSuffix().isEmpty());
    // Read before the test selects anything, so it holds what the dialog itself proposes. On the
    // second use the test selects nothing, and the load works only because the saved path is still
    // offered.
    offered << (d->selectedFiles().isEmpty() ? QString() : d->selectedFiles().first());
    if (seen.size() == 1) {
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
      d->selectFile(path);
    } else {
      EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    }
    // QFileDialog narrows accept() to protected, while in QDialog it is public. The call is
    // virtual, so QFileDialog's own checks still run through the base pointer.
    static_cast<QDialog*>(d)->accept();  // as the dialog's own button does
    return true;
  };
  Controls(window()).saveAction->trigger();
  EXPECT_EQ(folder.Read(QStringLiteral("dialog.qnd")).size(), 1744);
  hand.answers = {QMessageBox::Yes};
  Controls(window()).loadAction->trigger();
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], Controls(window()).gameFileDialog);
  EXPECT_EQ(seen[0]->objectName(), QStringLiteral("gameFileDialog"));
  EXPECT_EQ(offered[1], path);
  EXPECT_EQ(hand.texts, QStringList{Text(148)});
}

// ---- the high-score update at the end of a match ----

struct Finish {
  // Tests fill this by position, so the order of the fields matters: {101, 201, 30, 230, 4} is a
  // match begun at 101, raised to 201, with 30 and 230 points before the last round, ending in
  // round 4. Fields left out keep their defaults.
  std::int32_t chosenTarget = 101;
  std::int32_t targetPoints = 101;
  std::int32_t computerEarlier = 30;  // points of the rounds before the last
  std::int32_t playerEarlier = 120;
  std::int32_t rounds = 4;
  bool cheater = false;
};

// Fixture that plays the closing card of a prepared match and watches what follows. The handler
// closes the match-over notice and the viewer as they appear and notes how many messages had been
// shown by then, which gives the tests the order of events. Messages, files and viewer values are
// checked afterwards.
class HighScoreUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = std::make_unique<StartedWindow>(folder);
    w->state.animDelay = 0;
    hand.onDialog = [this](QWidget* d) {
      if (auto* notice = qobject_cast<GameOverNotice*>(d)) {
        notices << hand.texts.size();
        notice->close();
        return true;
      }
      if (auto* viewer = qobject_cast<HiscoresWindow*>(d)) {
        viewerOpened << hand.texts.size();
        // The viewer's tab and first value are copied while it is open, because the click on OK
        // below ends it.
        viewerTab = viewer->targetTabs->currentIndex();
        viewerBestPoints = viewer->recordValues[0][0][0]->text();
        QTest::mouseClick(viewer->okButton, Qt::LeftButton);
        return true;
      }
      return false;
    };
  }
  // The last card of the last round: the player lays it and the match ends.
  void PlayLastCard(const Finish& f, const std::string& name = "Ana") {
    GameState& s = w->state;
    // The Ace of clubs in hand and a King on the table, which it does not take:
    // the other 50 cards have been taken, 25 by each side.
    Distribute(s, {0, 1, 25, 25, 1, 0}, {0});
    // Puts card 51 on the table by swapping it with the card dealt there, so each card still
    // exists once and the piles keep their sizes. If 51 is on the table already, no pile holds it
    // and nothing changes.
    for (Pile* p : {&s.computerTaken, &s.playerTaken}) {
      for (CardNumber& c : *p) {
        if (c == 51) std::swap(c, s.tableCards[0]);
      }
    }
    s.turn = kPlayer;
    s.lastTaker = kPlayer;
    s.roundScores.fill(0);
    // All earlier points are booked in round 1, whatever the round count. The totals are not set
    // here; the tests read them from the state after the play, since the last round adds to them.
    s.roundScores[RoundScoreIndex(1, kComputer)] = f.computerEarlier;
    s.roundScores[RoundScoreIndex(1, kPlayer)] = f.playerEarlier;
    s.roundNumber = f.rounds;
    s.computerRoundPoints = 0;
    s.playerRoundPoints = 0;
    s.targetPoints = f.targetPoints;
    s.chosenTarget = f.chosenTarget;
    s.playerName = name;
    s.cheaterMode = f.cheater;
    s.gameInProgress = true;
    w->window->PlayHand(1);
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call would still run and fail as well.
    ASSERT_FALSE(s.gameInProgress);
    ASSERT_EQ(notices.size(), 1) << "the match did not end";
    // Emptied so that a second match in the same test again expects exactly one notice. The
    // message texts and viewerOpened are left as they are, and a test that plays twice clears them
    // itself where it needs to.
    notices.clear();
  }
  // Builds the expected message: a heading, the target, then one phrase per record taken. Kinds 1
  // to 4 are Best, Worst, Shortest and Longest, one more than the record's place within its
  // target, so records 0, 2 and 3 give kinds 1, 3 and 4.
  QString Congratulation(std::int32_t target, std::initializer_list<int> kinds) {
    QString m = Text(156) + QString::number(target) + QStringLiteral(": ");
    for (int k : kinds) m += Text(156 + k);
    return m;
  }
  QByteArray File() { return folder.Read(QStringLiteral("HighScores.dat")); }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
  QList<int> notices;       // texts shown before each match-over notice
  QList<int> viewerOpened;  // texts shown before each viewer
  // Stays at -1 until a viewer has been opened.
  int viewerTab = -1;
  QString viewerBestPoints;
};

TEST_F(HighScoreUpdateTest, FirstWinMakesTheTableThenCongratulatesThenShowsIt) {
  // Begun at 101, drawn there and won at 201: filed under 101 all the same.
  PlayLastCard({101, 201, 30, 230, 4});
  const GameState& s = w->state;
  ASSERT_GT(s.playerTotal, s.computerTotal);
  ASSERT_EQ(hand.texts.size(), 2) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(hand.texts[0], Text(155));
  EXPECT_EQ(hand.icons[0], QMessageBox::Information);
  EXPECT_EQ(hand.texts[1], Congratulation(101, {1, 3, 4}));
  EXPECT_EQ(hand.titles, (QStringList{QStringLiteral("Quonder"), QStringLiteral("Quonder")}));
  EXPECT_EQ(hand.icons[1], QMessageBox::Information);
  EXPECT_EQ(viewerOpened, QList<int>{2});
  EXPECT_EQ(viewerTab, 0);
  EXPECT_EQ(viewerBestPoints, QString::number(s.playerTotal));

  const QByteArray file = File();
  // Three targets with four records each, at 36 bytes a record: 3 x 4 x 36 = 432.
  ASSERT_EQ(file.size(), 432);
  HighScoreTable expected = DefaultHighScores();
  const std::int32_t margin = s.playerTotal - s.computerTotal;
  // A win can take Best, Shortest and Longest of the first target. Record 1, Worst, is for losses
  // and keeps its default.
  for (int k : {0, 2, 3}) {
    expected[k] = {EncodeNameField("Ana"), s.playerTotal, s.computerTotal, margin, 4};
  }
  EXPECT_EQ(file, Bytes(expected));

  // The same match again equals every record it set: nothing is taken, yet
  // the file is written anew (the stray bytes after it are gone).
  folder.Write(QStringLiteral("HighScores.dat"), file + QByteArray(40, 'x'));
  hand.texts.clear();
  PlayLastCard({101, 201, 30, 230, 4}, "Mika");
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(viewerOpened.size(), 1);
  EXPECT_EQ(File(), file);
}

TEST_F(HighScoreUpdateTest, LossTakesWorstAndAShortFileReadsAsDefaults) {
  // Only the first record of the 501 table is whole; the rest is missing.
  HighScoreTable stored = DefaultHighScores();
  // Records are stored target by target, four to each, so the 501 table starts at 2 x 4 = 8 with
  // its Best.
  stored[8] = {EncodeNameField("Zoran"), 600, 500, 100, 9};
  // 8 x 36 = 288 bytes for the first two targets, 36 for the whole Best record and 20 of the next
  // one, 344 in all. The record that breaks off must count as default, not as half read.
  folder.Write(QStringLiteral("HighScores.dat"), Bytes(stored).left(8 * 36 + 36 + 20));
  PlayLastCard({501, 501, 520, 100, 7}, "Ana");
  const GameState& s = w->state;
  ASSERT_LT(s.playerTotal, s.computerTotal);
  EXPECT_EQ(hand.texts, QStringList{Congratulation(501, {2, 3, 4})});
  // The viewer opens on Game 101 whatever the target.
  EXPECT_EQ(viewerOpened, QList<int>{1});
  EXPECT_EQ(viewerTab, 0);

  HighScoreTable expected = DefaultHighScores();
  expected[8] = stored[8];
  // The margin is kept as a positive number, so for a loss it is the computer's total less the
  // player's.
  const std::int32_t margin = s.computerTotal - s.playerTotal;
  for (int k : {9, 10, 11}) {
    expected[k] = {EncodeNameField("Ana"), s.playerTotal, s.computerTotal, margin, 7};
  }
  EXPECT_EQ(File(), Bytes(expected));
}

TEST_F(HighScoreUpdateTest, OnlyStrictlyBetterRecordsAreTaken) {
  // Stored 201 records the match will meet: Best by exactly its margin,
  // Shortest with fewer rounds, Longest with exactly as many.
  PlayLastCard({201, 201, 20, 230, 5});
  const GameState& s = w->state;
  const std::int32_t margin = s.playerTotal - s.computerTotal;
  HighScoreTable stored = DefaultHighScores();
  stored[4] = {EncodeNameField("Best"), 1, 1, margin, 9};
  // The match is won, so Worst does not come into play, however small the margin stored here.
  stored[5] = {EncodeNameField("Worst"), 1, 1, 50, 9};
  stored[6] = {EncodeNameField("Short"), 1, 1, 1, 4};
  stored[7] = {EncodeNameField("Long"), 1, 1, 1, 5};
  folder.Write(QStringLiteral("HighScores.dat"), Bytes(stored));
  hand.texts.clear();
  viewerOpened.clear();
  PlayLastCard({201, 201, 20, 230, 5});
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();
  EXPECT_TRUE(viewerOpened.isEmpty());
  EXPECT_EQ(File(), Bytes(stored));

  // One more round beats Longest alone.
  PlayLastCard({201, 201, 20, 230, 6});
  EXPECT_EQ(hand.texts, QStringList{Congratulation(201, {4})});
  EXPECT_EQ(Table(File())[7].rounds, 6);
  EXPECT_EQ(Table(File())[4].name, EncodeNameField("Best"));
}

// A match from an edited saved game that the table cannot take: begun at
// another target, or with a total no game of that many rounds could score.
// The table is made, nothing is filed, and the player is told.
TEST_F(HighScoreUpdateTest, MatchesTheTableCannotTakeFileNothing) {
  // The first case was begun at 150, which is none of the three targets. The second has a valid
  // target but 2000 earlier points in a match of two rounds.
  const struct {
    const char* name;
    Finish finish;
  } cases[] = {
      {"an odd target", {150, 101, 30, 120, 3}},
      {"more points than two rounds can score", {101, 101, 30, 2000, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a table, so the message that one was made must come again, ahead of
    // the refusal.
    QFile::remove(folder.file(QStringLiteral("HighScores.dat")));
    hand.texts.clear();
    hand.icons.clear();
    PlayLastCard(c.finish);
    EXPECT_EQ(hand.texts, (QStringList{Text(155), QStringLiteral("What the...?!")}));
    EXPECT_EQ(hand.icons, (QList<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::NoIcon}));
    EXPECT_TRUE(viewerOpened.isEmpty());
    EXPECT_EQ(File(), Bytes(DefaultHighScores()));
  }
}

TEST_F(HighScoreUpdateTest, UnreadableTableIsReported) {
  // A directory in the file's place cannot be read, and it must not be taken for an absent table:
  // the message that a new one was made does not appear.
  QDir(folder.path()).mkdir(QStringLiteral("HighScores.dat"));
  PlayLastCard({101, 101, 30, 120, 3});
  EXPECT_EQ(hand.texts, QStringList{QStringLiteral("What the...?!")});
  EXPECT_EQ(hand.titles, QStringList{QStringLiteral("Quonder")});
  EXPECT_TRUE(viewerOpened.isEmpty());
}

TEST_F(HighScoreUpdateTest, CheaterWinTouchesNoFile) {
  // The match is won and no table exists yet, so either filing a record or merely making the
  // default table would leave a file behind.
  PlayLastCard({101, 101, 30, 120, 3, true});
  EXPECT_TRUE(hand.texts.isEmpty());
  EXPECT_TRUE(viewerOpened.isEmpty());
  EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("HighScores.dat"))));
}

// ---- the viewer ----

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { w = std::make_unique<StartedWindow>(folder); }
  // Opens the viewer from the Stats menu and hands it to `check` while open.
  void Open(const std::function<void(HiscoresWindow&)>& check) {
    // Set from inside the handler. Without the check at the end, a viewer that never opened would
    // skip all of the caller's expectations and the test would pass.
    bool opened = false;
    hand.onDialog = [&](QWidget* d) {
      auto* viewer = qobject_cast<HiscoresWindow*>(d);
      if (!viewer) return false;
      opened = true;
      // Runs while the viewer is still open, so a test that needs values later must copy them out,
      // as the callers do with Cells.
      check(*viewer);
      viewer->close();
      return true;
    };
    Controls(*w->window).highScoresAction->trigger();
    EXPECT_TRUE(opened);
  }
  // Every name and value label of the viewer, tab by tab and row by row.
  static QStringList Cells(const HiscoresWindow& v) {
    QStringList cells;
    for (const auto& tab : v.recordValues) {
      for (const auto& row : tab) {
        for (const QLabel* l : row) cells << l->text();
      }
    }
    // Names follow after all the values, the order DesignCells relies on.
    for (const auto& tab : v.holderNames) {
      for (const QLabel* l : tab) cells << l->text();
    }
    return cells;
  }
  static QStringList DesignCells() {
    QStringList cells;
    // 3 targets x 4 records x 4 values make 48 zeros, and 3 x 4 holders make the 12 names.
    for (int i = 0; i < 48; ++i) cells << QStringLiteral("0");
    for (int i = 0; i < 12; ++i) cells << QStringLiteral("Player");
    return cells;
  }

  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

TEST_F(ViewerTest, MissingFileIsMadeAndAnnouncedInTheLanguageInForce) {
  w->state.languageName = "Srpski";
  // Setting the name alone is not enough here: the language is applied before the viewer opens, so
  // the announcement can be compared with the string table as it then stands. The tab captions are
  // expected in English even so.
  w->window->ApplyLanguage();
  QStringList cells;
  QStringList tabs;
  Open([&](HiscoresWindow& v) {
    cells = Cells(v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("HighScores"));
    EXPECT_EQ(v.size(), QSize(392, 339));
    for (int i = 0; i < 3; ++i) tabs << v.targetTabs->tabText(i) << v.targetTabs->tabToolTip(i);
  });
  EXPECT_EQ(hand.texts, QStringList{Text(255)});
  EXPECT_EQ(hand.titles, QStringList{QStringLiteral("Quonder")});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
  EXPECT_EQ(folder.Read(QStringLiteral("HighScores.dat")), Bytes(DefaultHighScores()));
  EXPECT_EQ(cells, DesignCells());
  EXPECT_EQ(tabs, (QStringList{"Game 101", "View highscores for game to 101 points", "Game 201",
                               "View highscores for game to 201 points", "Game 501",
                               "View highscores for game to 501 points"}));
}

TEST_F(ViewerTest, ShowsTheRecordsAsPlainText) {
  HighScoreTable stored = DefaultHighScores();
  // A QLabel left to detect the format by itself would take this name for rich text and show Mika
  // in bold without the tags.
  stored[0] = {EncodeNameField("<b>Mika</b>"), 131, 40, 91, 6};
  stored[7] = {EncodeNameField("Đorđe"), 90, 120, 30, 12};
  // These numbers do not fit together on purpose: the viewer must show each stored value as it is
  // and not work out the difference of 0 anew.
  stored[11] = {EncodeNameField("Ana"), -5, 2147483647, 0, 100};
  folder.Write(QStringLiteral("HighScores.dat"), Bytes(stored));
  Open([&](HiscoresWindow& v) {
    EXPECT_EQ(v.holderNames[0][0]->text(), QStringLiteral("<b>Mika</b>"));
    EXPECT_EQ(v.holderNames[0][0]->textFormat(), Qt::PlainText);
    const QStringList best101 = {v.recordValues[0][0][0]->text(), v.recordValues[0][0][1]->text(),
                                 v.recordValues[0][0][2]->text(), v.recordValues[0][0][3]->text()};
    EXPECT_EQ(best101, (QStringList{"131", "40", "91", "6"}));
    // The labels answer to their role names, target and row in each.
    const auto named = [&v](const char* name) {
      const QLabel* l = v.findChild<QLabel*>(QLatin1String(name));
      return l ? l->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
    };
    EXPECT_EQ(named("longest201Holder"), QStringLiteral("Đorđe"));
    EXPECT_EQ(named("longest201Rounds"), QStringLiteral("12"));
    EXPECT_EQ(named("longest501PlayerPoints"), QStringLiteral("-5"));
    EXPECT_EQ(named("longest501ComputerPoints"), QStringLiteral("2147483647"));
    EXPECT_EQ(named("longest501Difference"), QStringLiteral("0"));
    EXPECT_EQ(v.findChild<QTabBar*>(QStringLiteral("targetTabs")), v.targetTabs);
    EXPECT_EQ(v.findChild<QPushButton*>(QStringLiteral("okButton")), v.okButton);
    EXPECT_EQ(v.findChild<QWidget*>(QStringLiteral("targetPanel501")), v.targetPanels[2]);
    EXPECT_EQ(v.holderNames[2][0]->text(), QStringLiteral("Player"));
    // The cells each row is about stand out.
    const auto colour = [](QLabel* l) {
      // A label that does not fill its background gives an invalid QColor, so the comparison with
      // QColor() further down means "not highlighted".
      return l->autoFillBackground() ? l->palette().color(QPalette::Window) : QColor();
    };
    // Best and Worst are about the difference, the third value; Shortest and Longest are about the
    // rounds, the fourth. Best and Shortest are green, the other two light red.
    EXPECT_EQ(colour(v.recordValues[2][0][2]), QColor(0, 192, 0));
    EXPECT_EQ(colour(v.recordValues[2][1][2]), QColor(255, 128, 128));
    EXPECT_EQ(colour(v.recordValues[2][2][3]), QColor(0, 192, 0));
    EXPECT_EQ(colour(v.recordValues[2][3][3]), QColor(255, 128, 128));
    EXPECT_EQ(colour(v.recordValues[2][0][3]), QColor());
  });
  EXPECT_TRUE(hand.texts.isEmpty());
}

// A holder's name, short or as long as the file keeps, in the panels' face
// or in the one that stands in for it: it shrinks no smaller than 7 points,
// then is cut short, and the whole name is still there to hover and to
// read aloud.
TEST_F(ViewerTest, LongNamesStayReadableAndWhole) {
  const char* const names[] = {"Ana", "Aleksandar Milosavlj", "WWWWWWWWWWWWWWWWWWWW", "Mika Mikic"};
  HighScoreTable stored = DefaultHighScores();
  for (int i = 0; i < 4; ++i) stored[static_cast<std::size_t>(i)].name = EncodeNameField(names[i]);
  folder.Write(QStringLiteral("HighScores.dat"), Bytes(stored));
  for (const bool wineFonts : {true, false}) {
    SCOPED_TRACE(wineFonts ? "Wine fonts" : "fallback fonts");
    // The switch outlives the viewer, so it is set anew for each pass and put back after the loop;
    // otherwise later tests would run with the fallback fonts.
    IgnoreWineFonts(!wineFonts);
    Open([&](HiscoresWindow& v) {
      const QFontInfo panel(v.targetPanels[0]->font());
      // The original face can be expected only when it is both allowed and installed, so the test
      // also holds on a machine without it.
      EXPECT_EQ(panel.family() == QStringLiteral("MS Sans Serif"),
                wineFonts && QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
          << panel.family().toStdString();
      for (int row = 0; row < 4; ++row) {
        const QString name = QString::fromLatin1(names[row]);
        SCOPED_TRACE(names[row]);
        const QLabel* l = v.holderNames[0][static_cast<std::size_t>(row)];
        // Seven points at 96 dots per inch are 7 x 96 / 72 = 9.33 pixels, hence at least 9.
        EXPECT_GE(QFontInfo(l->font()).pixelSize(), 9);
        const QFontMetrics m(l->font());
        EXPECT_LE(m.horizontalAdvance(l->text()), l->width());
        // Whether a name fits depends on the font, so both outcomes are accepted here, each with
        // its own conditions. A tooltip belongs only to a name that was cut.
        if (l->text() == name) {
          EXPECT_TRUE(l->toolTip().isEmpty());
        } else {
          EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << l->text().toStdString();
          EXPECT_EQ(l->toolTip(), name);
          EXPECT_EQ(l->accessibleName(), name);
        }
      }
      // The short ones are shown whole, the widest is not.
      EXPECT_EQ(v.holderNames[0][0]->text(), QStringLiteral("Ana"));
      EXPECT_EQ(v.holderNames[0][3]->text(), QStringLiteral("Mika Mikic"));
      EXPECT_NE(v.holderNames[0][2]->text(), QString::fromLatin1(names[2]));
    });
  }
  IgnoreWineFonts(false);
}

TEST_F(ViewerTest, UnreadableFileLeavesTheDesignCaptions) {
  QDir(folder.path()).mkdir(QStringLiteral("HighScores.dat"));
  QStringList cells;
  Open([&](HiscoresWindow& v) { cells = Cells(v); });
  // The message does not keep the viewer from opening: it still comes up, with the captions it was
  // built with.
  EXPECT_EQ(hand.texts, QStringList{QStringLiteral("What the...?!")});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::NoIcon});
  EXPECT_EQ(cells, DesignCells());
}

TEST_F(ViewerTest, CtrlTabCyclesForwardAndPanelsFollow) {
  Open([&](HiscoresWindow& v) {
    const auto shown = [&] {
      QList<int> state;
      // Packs position and enabled state into one number: a disabled panel would show as a
      // negative x. The chosen panel sits at 12, the others are enabled but parked at 1333, far
      // outside a window 392 wide.
      for (QWidget* p : v.targetPanels) state << (p->isEnabled() ? p->x() : -p->x());
      return state;
    };
    ASSERT_EQ(v.targetTabs->currentIndex(), 0);
    EXPECT_EQ(shown(), (QList<int>{12, 1333, 1333}));
    // The window sees the keys before whichever control has the focus.
    QWidget* targets[] = {v.okButton, v.targetTabs, &v};
    QList<int> seen;
    // Starting from tab 0, four presses give 1, 2, 0 and 1, so the step from the last tab back to
    // the first is included. The focus target changes with each press.
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(targets[i % 3], Qt::Key_Tab, Qt::ControlModifier);
      seen << v.targetTabs->currentIndex();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 0, 1}));
    EXPECT_EQ(shown(), (QList<int>{1333, 12, 1333}));
    // Ctrl+Tab with Shift or Alt added must do nothing. Shift+Tab can arrive as Key_Backtab or as
    // Key_Tab with the Shift modifier, so both forms are sent, and the tab stays at 1.
    QTest::keyClick(v.okButton, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(v.okButton, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(v.okButton, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(v.targetTabs->currentIndex(), 1);
    // A click on a tab shows its panel.
    QTest::mouseClick(v.targetTabs, Qt::LeftButton, {}, v.targetTabs->tabRect(2).center());
    EXPECT_EQ(shown(), (QList<int>{1333, 1333, 12}));
  });
}

TEST_F(ViewerTest, OkAndTheCloseBoxBothClose) {
  bool opened = false;
  hand.onDialog = [&](QWidget* d) {
    auto* viewer = qobject_cast<HiscoresWindow*>(d);
    if (!viewer) return false;
    opened = true;
    QTest::mouseClick(viewer->okButton, Qt::LeftButton);
    return true;
  };
  w->window->ShowHighScores();
  EXPECT_TRUE(opened);
  // Reset, so the second viewer has to set it again and the first one's result cannot stand in for
  // it.
  opened = false;
  hand.onDialog = [&](QWidget* d) {
    auto* viewer = qobject_cast<HiscoresWindow*>(d);
    if (!viewer) return false;
    opened = true;
    viewer->close();
    return true;
  };
  w->window->ShowHighScores();
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace quonder::testing
