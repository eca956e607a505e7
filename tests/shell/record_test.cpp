// The player's record through the main window (every way a match can end
// or be left, the record window, a damaged record file, one the game can
// neither read nor write) and the match kept over a close of the window.
#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <variant>
#include <vector>

#include "engine/game.h"
#include "engine/silent_screen.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/hiscores_window.h"
#include "records/windows/record_window.h"
#include "resources/string_table.h"
#include "shell/match_boxes.h"
#include "table/notices.h"
#include "table/playing_surface.h"
#include "table/target_dialog.h"
#include "match_positions.h"
#include "widget_test_support.h"

namespace quonder::testing {
namespace {

// These two names are relative to the test's ProgramFolder, so each test has its own record and
// kept match and can write, read or delete them directly to set up a case.
const QString kRecordFile = QStringLiteral("Record.txt");
const QString kKeptFile = QStringLiteral("KeptGame.qnd");

// Gives a match in the saved-game encoding. The tests use it both to plant a file for the game to
// read and to compare two matches byte for byte instead of field by field.
QByteArray Bytes(const SavedGameRecord& r) {
  const SavedGameBytes b = EncodeSavedGame(r);
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

// What the last card's round brings each side, found by the rules alone.
std::pair<std::int32_t, std::int32_t> LastRoundPoints(std::int32_t rounds) {
  // Plays the one remaining card in a scratch state with no window. Callers subtract the result
  // from the total they want, so they can place both sides on an exact score without knowing what
  // the last card is worth.
  GameState s;
  InitGameState(s);
  LastCardOfARound(s, rounds);
  s.targetPoints = 0;
  SilentScreen screen;
  SeededRandom random(1);
  Game game(s, screen, random);
  game.PlayCard(1);
  return {s.roundScores[RoundScoreIndex(rounds, kComputer)],
          s.roundScores[RoundScoreIndex(rounds, kPlayer)]};
}

// Reads back what the game has written. No file gives nullopt, which the callers take as "nothing
// was counted". A file the decoder refuses also gives nullopt, but it fails the test as well, so
// the two cannot be confused.
std::optional<PlayerRecord> RecordIn(const ProgramFolder& folder) {
  if (!QFile::exists(folder.file(kRecordFile))) return std::nullopt;
  const QByteArray bytes = folder.Read(kRecordFile);
  // The decoder returns a variant: either the record or a string saying why it was refused. The
  // string is read only after the record alternative has been ruled out.
  auto decoded = DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size()));
  if (auto* record = std::get_if<PlayerRecord>(&decoded)) return *record;
  ADD_FAILURE() << "the game wrote a record it refuses: " << std::get<std::string>(decoded);
  return std::nullopt;
}

// Closes every notice, the high-score viewer and the target dialog (101).
void DealWithDialogs(ModalHand& hand, int* targetDialogs = nullptr) {
  // The handler keeps the pointer, not a copy of the count, so the int must outlive it. Returning
  // false means the dialog was not dealt with here. Tests that install a handler of their own call
  // this function again afterwards to get the usual one back.
  hand.onDialog = [targetDialogs](QWidget* d) {
    if (qobject_cast<NoticeWindow*>(d) || qobject_cast<HiscoresWindow*>(d)) {
      d->close();
      return true;
    }
    if (auto* target = qobject_cast<TargetDialog*>(d)) {
      if (targetDialogs) ++*targetDialogs;
      target->okButton->click();
      return true;
    }
    return false;
  };
}

class RecordTest : public ::testing::Test {
 protected:
  // The settings file has to be there before Start, because the window reads it as it starts. The
  // name in it, Ana, is what later tests expect to see in the window.
  void SetUp() override {
    folder.Write(QStringLiteral("Quonder.ini"), "\"0\"\r\n\"54\"\r\n\"Ana\"\r\n\"Engleski\"\r\n");
    Start();
    DealWithDialogs(hand);
  }
  // The window before goes first, as a copy of the game ends before the
  // next starts: it lets go of its kept-match slot.
  void Start() {
    // Assigning the new window directly would construct it while the old one was still alive,
    // hence the separate reset. Any reference taken from window() or state() before this call
    // dangles after it, so tests take them again after each Start.
    w.reset();
    w = std::make_unique<StartedWindow>(folder);
    w->state.animDelay = 0;
  }
  MainWindow& window() { return *w->window; }
  GameState& state() { return w->state; }

  // Members are destroyed in reverse order, so the window goes while its folder is still there.
  ProgramFolder folder;
  std::unique_ptr<StartedWindow> w;
  ModalHand hand;
};

// ---- how each ending counts ----

enum class Way { Win, Loss, DrawAndGoOn, EvenAtTheLastRound, New, NewNothingPlayed, NewAnsweredNo,
                 Load, LoadCancelled, Exit, ExitNothingPlayed, WinAsCheater, NewAsCheater,
                 ExitAsCheater };

// Each case starts a fresh window with no record file, leaves or ends a match in one way, then
// checks two things: whether the state still has a match in play, and what the record file holds.
TEST_F(RecordTest, EveryEndingCountsAsItShould) {
  using C = RecordCounts;
  const struct {
    const char* name;
    Way way;
    // False means that no record file may exist at all, not that a record of zeros was written.
    bool counted;
    // The order is finished, won, lost, current streak, longest winning streak, longest losing
    // streak, given up. A streak of losses is negative, so one lost match is {1, 0, 1, -1, 0, 1,
    // 0}. A match given up adds to the last number alone: it is not finished and does not touch
    // the streaks.
    C counts;  // the 101 column, and the all-targets column alike
    // After New game or Load this is true because another match has taken the place of the one
    // given up. After Exit it is true because the state is left as it stood.
    bool stillInPlay;
  } cases[] = {
      {"won", Way::Win, true, C{1, 1, 0, 1, 1, 0, 0}, false},
      {"lost", Way::Loss, true, C{1, 0, 1, -1, 0, 1, 0}, false},
      {"drawn at the target, play goes on", Way::DrawAndGoOn, false, C{}, true},
      {"even totals after round 100", Way::EvenAtTheLastRound, true, C{1, 0, 0, 0, 0, 0, 0}, false},
      {"given up by New game", Way::New, true, C{0, 0, 0, 0, 0, 0, 1}, true},
      {"New game before a card was played", Way::NewNothingPlayed, false, C{}, true},
      {"New game answered No", Way::NewAnsweredNo, false, C{}, true},
      {"given up by Load", Way::Load, true, C{0, 0, 0, 0, 0, 0, 1}, true},
      {"Load cancelled", Way::LoadCancelled, false, C{}, true},
      {"given up by Exit", Way::Exit, true, C{0, 0, 0, 0, 0, 0, 1}, true},
      {"Exit before a card was played", Way::ExitNothingPlayed, false, C{}, true},
      {"won in cheater mode", Way::WinAsCheater, false, C{}, false},
      {"New game in cheater mode", Way::NewAsCheater, false, C{}, true},
      {"Exit in cheater mode", Way::ExitAsCheater, false, C{}, true},
  };
  // What the last card brings is worked out once for each round number used below, since the two
  // drawn cases need totals that come out exactly level.
  const auto [computerLast, playerLast] = LastRoundPoints(4);
  const auto [computerAt100, playerAt100] = LastRoundPoints(100);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(folder.file(kRecordFile));
    Start();
    GameState& s = state();
    // Sets up the last card of the given round, then puts earlier points into round 1, then plays
    // the card through the window. The points go in after the position is set up, so that setting
    // it up cannot overwrite them. Each side ends on its earlier points plus what the last round
    // brings.
    const auto playLast = [&](std::int32_t computerEarlier, std::int32_t playerEarlier, int rounds = 4) {
      LastCardOfARound(s, rounds);
      s.roundScores[RoundScoreIndex(1, kComputer)] = computerEarlier;
      s.roundScores[RoundScoreIndex(1, kPlayer)] = playerEarlier;
      window().PlayHand(1);
    };
    // Exit is posted so that it runs inside the event loop. A quit asked for before exec has
    // started has no effect, and exec would then not return.
    const auto exitNow = [&] {
      QTimer::singleShot(0, &window(), [&] { window().Exit(); });
      QApplication::exec();
    };
    const QString saved = folder.file(QStringLiteral("saved.qnd"));
    switch (c.way) {
      case Way::Win: playLast(0, 110); break;
      case Way::Loss: playLast(110, 0); break;
      // Each side gets 101 less what the last round will bring, so both arrive at exactly 101: the
      // target is reached but nobody leads, and the match goes on.
      case Way::DrawAndGoOn: playLast(101 - computerLast, 101 - playerLast); break;
      // Both sides arrive at 50, well short of 101, but round 100 is the last. The match ends with
      // no winner, so it counts as finished and as neither won nor lost.
      case Way::EvenAtTheLastRound: playLast(50 - computerAt100, 50 - playerAt100, 100); break;
      case Way::WinAsCheater:
        s.cheaterMode = true;
        playLast(0, 110);
        break;
      case Way::NewAsCheater:
        // The mode is set before MidMatch lays out the position, and it has to last through that
        // for this case to count nothing. From here on the steps are the same as for an ordinary
        // New game.
        s.cheaterMode = true;
        [[fallthrough]];
      case Way::New:
        MidMatch(s);
        hand.answers = {QMessageBox::Yes};
        Controls(window()).newGameAction->trigger();
        break;
      case Way::NewNothingPlayed:
        // The first New game finds no match in play and asks nothing, so the answer is supplied
        // only for the second. That one gives up a match in which no card was played, which is not
        // counted.
        Controls(window()).newGameAction->trigger();
        hand.answers = {QMessageBox::Yes};
        Controls(window()).newGameAction->trigger();
        break;
      case Way::NewAnsweredNo:
        MidMatch(s);
        hand.answers = {QMessageBox::No};
        Controls(window()).newGameAction->trigger();
        break;
      case Way::Load:
      case Way::LoadCancelled: {
        // The file to load comes from a state of its own, apart from the match in the window. It
        // is written for the cancelled case too, so the two cases differ only in what the file
        // chooser returns.
        GameState other;
        MidMatch(other);
        folder.Write(QStringLiteral("saved.qnd"), Bytes(RecordFromState(other)));
        MidMatch(s);
        // Stands in for the file dialog. Returning nullopt is how a cancelled choice is reported,
        // and the match in play must then stay uncounted and in play.
        window().ChooseGameFile = [&](bool) {
          return c.way == Way::Load ? std::optional<QString>(saved) : std::nullopt;
        };
        hand.answers = {QMessageBox::Yes};
        Controls(window()).loadAction->trigger();
        break;
      }
      case Way::ExitAsCheater:
        s.cheaterMode = true;
        [[fallthrough]];
      case Way::Exit:
        MidMatch(s);
        exitNow();
        break;
      case Way::ExitNothingPlayed:
        Controls(window()).newGameAction->trigger();
        exitNow();
        break;
    }
    EXPECT_EQ(s.gameInProgress, c.stillInPlay);
    const std::optional<PlayerRecord> record = RecordIn(folder);
    ASSERT_EQ(record.has_value(), c.counted);
    if (!record) continue;
    ASSERT_EQ(record->opponents.size(), 1u);
    // The four entries are the targets 101, 201 and 501, then all targets together. These matches
    // are played to 101, so the first and last hold the counts and the middle two stay at zero. A
    // missing opponent makes at() throw, which fails the test.
    const OpponentRecord& standard = record->opponents.at(kStandardOpponent);
    EXPECT_EQ(standard[0], c.counts);
    EXPECT_EQ(standard[1], C{});
    EXPECT_EQ(standard[2], C{});
    EXPECT_EQ(standard[3], c.counts);
  }
}

// The record must follow the computer the match was started against, not the one chosen when it
// ends. A single opponent in the record, the strong one, shows that nothing was credited to the
// standard computer.
TEST_F(RecordTest, AMatchAgainstTheStrongComputerCountsApart) {
  window().ChooseOpponent(Opponent::Strong);
  Controls(window()).newGameAction->trigger();  // the match takes the computer chosen now
  window().ChooseOpponent(Opponent::Standard);  // a later choice leaves it alone
  LastCardOfARound(state(), 4);
  state().roundScores[RoundScoreIndex(1, kPlayer)] = 110;
  window().PlayHand(1);
  const std::optional<PlayerRecord> record = RecordIn(folder);
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->opponents.size(), 1u);
  EXPECT_EQ(record->opponents.at(kStrongOpponent)[3], (RecordCounts{1, 1, 0, 1, 1, 0, 0}));
}

TEST_F(RecordTest, ADamagedRecordIsSetAsideWithOneMessage) {
  // The numbers parse, but they claim five wins out of one finished match.
  const QByteArray damaged = "Quonder record 1\nstandard 101 1 5 0 0 0 0 0\n";
  folder.Write(kRecordFile, damaged);
  // Two matches are finished in a row: first 0 against 110 earlier points, which the player wins,
  // then 110 against 0, which the player loses. The second must find the new record in good order
  // and raise no further message.
  for (std::int32_t computerEarlier : {0, 110}) {
    LastCardOfARound(state(), 4);
    state().roundScores[RoundScoreIndex(1, kComputer)] = computerEarlier;
    state().roundScores[RoundScoreIndex(1, kPlayer)] = 110 - computerEarlier;
    window().PlayHand(1);
  }
  const QStringList damagedMessages = hand.texts.filter(QStringLiteral("record file was damaged"));
  ASSERT_EQ(damagedMessages.size(), 1) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(damagedMessages[0],
            QStringLiteral("The record file was damaged. It has been set aside as "
                           "\"Record.txt.damaged\" and a new record has been started."));
  // The texts, icons and titles are parallel lists, so the position of the message in one finds
  // its icon and title in the others.
  const int at = static_cast<int>(hand.texts.indexOf(damagedMessages[0]));
  EXPECT_EQ(hand.icons[at], QMessageBox::Warning);
  EXPECT_EQ(hand.titles[at], QStringLiteral("Quonder"));
  EXPECT_EQ(folder.Read(QStringLiteral("Record.txt.damaged")), damaged);
  const std::optional<PlayerRecord> record = RecordIn(folder);
  ASSERT_TRUE(record);
  // Only the two new matches count: a win, then a loss. That makes two finished, one of each, a
  // current streak of -1 and longest streaks of one each way. Nothing of the damaged line is
  // carried over.
  EXPECT_EQ(record->opponents.at(kStandardOpponent)[0], (RecordCounts{2, 1, 1, -1, 1, 1, 0}));
}

// ---- the window ----

TEST_F(RecordTest, TheWindowShowsTheRecordInEitherLanguageAndResetsAfterAsking) {
  EXPECT_EQ(Controls(window()).statsMenu->actions().last(), Controls(window()).recordAction);
  EXPECT_TRUE(Controls(window()).recordAction->shortcut().isEmpty());
  EXPECT_EQ(Controls(window()).recordAction->text(), QStringLiteral("&Record"));
  folder.Write(kRecordFile,
               "Quonder record 1\n"
               "standard 101 3 2 1 -1 2 1 4\n"
               "standard all 3 2 1 -1 2 1 4\n"
               "strong 501 1 1 0 1 1 0 0\n");

  // A snapshot of the window's contents, taken while it is open, because the window is closed by
  // the time the checks run.
  struct Seen {
    QString title;
    QStringList rows;  // each row's cells joined by '|'
    bool selectorShown = false;
    QStringList strongRows;
  };
  // Opens the record window from the menu, notes what it shows for the first opponent and then for
  // the strong one, runs act inside the open window and closes it. The menu action returns only
  // once the window has closed, so callers can use what act noted straight away.
  const auto open = [&](std::function<void(RecordWindow&)> act) {
    Seen seen;
    bool opened = false;
    hand.onDialog = [&](QWidget* d) {
      auto* v = qobject_cast<RecordWindow*>(d);
      if (!v) return false;
      opened = true;
      const auto rows = [v] {
        QStringList rows;
        for (int r = 0; r < v->Rows(); ++r) {
          QStringList cells;
          for (int c = 0; c < v->Columns(); ++c) cells << v->CellText(r, c);
          rows << cells.join(QLatin1Char('|'));
        }
        return rows;
      };
      seen.title = v->windowTitle();
      seen.rows = rows();
      seen.selectorShown = v->opponentSelector->isVisibleTo(v);
      EXPECT_FALSE(v->unreadableNotice->isVisibleTo(v)) << "a record read says nothing of it";
      // Emitting the signal stands for the user's choice in the box. The first opponent's rows
      // were read before this. Afterwards the table shows the strong computer, so act also runs
      // with that one selected.
      v->opponentSelector->activated(v->opponentSelector->findData(QStringLiteral("strong")));
      seen.strongRows = rows();
      // The table shows whole: no cell is cut and nothing scrolls.
      const QTableWidget* t = v->recordTable;
      EXPECT_EQ(t->horizontalHeader()->length() + 2 * t->frameWidth(), t->width());
      EXPECT_EQ(t->verticalHeader()->length() + t->horizontalHeader()->height() + 2 * t->frameWidth(),
                t->height());
      for (int c = 0; c < t->columnCount(); ++c) {
        for (int r = 0; r < v->Rows(); ++r) {
          EXPECT_LT(t->fontMetrics().horizontalAdvance(v->CellText(r, c)), t->columnWidth(c))
              << v->CellText(r, c).toStdString();
        }
      }
      // Outside the hand's own turn, so that it answers the question.
      QTimer::singleShot(0, v, [v, act] {
        if (act) act(*v);
        v->close();
      });
      return true;
    };
    Controls(window()).recordAction->trigger();
    // The handler above refers to locals of this lambda, so it must be replaced before they go out
    // of scope.
    DealWithDialogs(hand);
    EXPECT_TRUE(opened);
    return seen;
  };

  const Seen english = open(nullptr);
  EXPECT_EQ(english.title, QStringLiteral("Record"));
  // Two wins in three finished matches are 66.7 percent, shown as 67%. A column without finished
  // matches shows a dash, as there is nothing to divide by. The stored streak of -1 appears as "1
  // lost". Targets with no line in the file show zeros.
  EXPECT_EQ(english.rows, (QStringList{
                              "|101|201|501|All",
                              "Matches finished|3|0|0|3",
                              "Won|2|0|0|2",
                              "Lost|1|0|0|1",
                              "Win rate|67%|-|-|67%",
                              "Current streak|1 lost|0|0|1 lost",
                              "Longest winning streak|2|0|0|2",
                              "Longest losing streak|1|0|0|1",
                              "Given up|4|0|0|4",
                          }));
  EXPECT_TRUE(english.selectorShown);
  // The strong computer's win is in the 501 line only, and the file has no "strong all" line. The
  // last column therefore shows 0: it comes from the file's own all-targets line and is not added
  // up from the others.
  EXPECT_EQ(english.strongRows[5], QStringLiteral("Current streak|0|0|1 won|0"));

  Controls(window()).languageSelector->activated(1);
  EXPECT_EQ(Controls(window()).recordAction->text(), QStringLiteral("&Ucinak"));
  hand.answers = {QMessageBox::No};
  const Seen serbian = open([](RecordWindow& v) { v.resetButton->click(); });
  EXPECT_EQ(serbian.title, QStringLiteral("Ucinak"));
  EXPECT_EQ(serbian.rows[0], QStringLiteral("|101|201|501|Ukupno"));
  EXPECT_EQ(serbian.rows[5], QStringLiteral("Trenutni niz|porazi: 1|0|0|porazi: 1"));
  EXPECT_EQ(serbian.rows[8], QStringLiteral("Napustene|4|0|0|4"));
  ASSERT_EQ(hand.texts, QStringList{"Da li ste sigurni da zelite da ponistite ucinak?"});
  EXPECT_EQ(hand.titles, QStringList{"Ucinak"});
  EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Question});
  // After the answer No the file must still hold both opponents.
  EXPECT_EQ(RecordIn(folder)->opponents.size(), 2u);

  hand.answers = {QMessageBox::Yes};
  bool resetDisabled = false;
  QStringList afterReset;
  open([&](RecordWindow& v) {
    v.resetButton->click();
    resetDisabled = !v.resetButton->isEnabled();
    for (int c = 0; c < v.Columns(); ++c) afterReset << v.CellText(1, c);
    // With both opponents' counts gone there is nothing left to choose between, so the selector is
    // hidden.
    EXPECT_FALSE(v.opponentSelector->isVisibleTo(&v));
  });
  EXPECT_TRUE(resetDisabled);
  EXPECT_EQ(afterReset, (QStringList{"Zavrsene partije", "0", "0", "0", "0"}));
  // The reset clears both opponents although only one was on show. It leaves a file with an empty
  // record rather than deleting it: a missing file would give nullopt here and fail the
  // comparison.
  EXPECT_EQ(RecordIn(folder), PlayerRecord{});
}

// The window is made directly with no record, which is how it is told that the file could not be
// read, so no real unreadable file is needed.
TEST_F(RecordTest, TheWindowOfARecordNotReadSaysSoShowsNoCountsAndOffersNoReset) {
  const struct {
    int stringBase;
    const char* notice;
  } cases[] = {
      {kEnglishBase,
       "The record file \"Record.txt\" cannot be read. This window shows no counts, and no match "
       "is counted until the file can be read."},
      {kSerbianBase,
       "Datoteka sa ucinkom \"Record.txt\" ne moze biti procitana. Ovaj prozor ne prikazuje "
       "rezultate, a partije se ne upisuju u ucinak dok se datoteka ne bude mogla procitati."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stringBase);
    int saves = 0;
    RecordWindow v(std::nullopt, kRecordFile, c.stringBase,
                   [&](const PlayerRecord&) {
                     ++saves;
                     return true;
                   }, nullptr);
    v.show();
    EXPECT_TRUE(v.unreadableNotice->isVisible());
    EXPECT_EQ(v.unreadableNotice->text(), QString::fromLatin1(c.notice));
    // Wrapped within the table's width, every line of it shown.
    EXPECT_EQ(v.unreadableNotice->width(), v.recordTable->width());
    EXPECT_GE(v.unreadableNotice->height(),
              v.unreadableNotice->heightForWidth(v.unreadableNotice->width()));
    EXPECT_FALSE(v.opponentSelector->isVisible());
    // Row 0 holds the column headings, so the check starts at 1. The row labels in column 0 stay,
    // while the counts are blank rather than 0, because a zero would look like a real count.
    for (int r = 1; r < v.Rows(); ++r) {
      EXPECT_FALSE(v.CellText(r, 0).isEmpty());
      for (int col = 1; col < v.Columns(); ++col) EXPECT_EQ(v.CellText(r, col), QString()) << r;
    }
    EXPECT_FALSE(v.resetButton->isEnabled());
    // A disabled button ignores the click, so neither the question nor the save callback may
    // follow.
    QTest::mouseClick(v.resetButton, Qt::LeftButton);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(hand.texts.isEmpty()) << "no question about a reset that is not offered";
  }
}

// Root passes every permission: while this lives, a root process acts as
// the ordinary user "nobody" (its effective ids only, so that it can come
// back). Any other user is bound by permissions already.
class BoundByPermissions {
 public:
  // The group is changed first, because once the effective user is no longer root the process may
  // not change its group. If there is no user "nobody" the process stays root, and the test finds
  // that out through Bound().
  BoundByPermissions() {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return;
    active_ = ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
  }
  ~BoundByPermissions() {
    // Back in the opposite order: the process must be root again before it may take back the
    // group. If that fails the program stops, as later tests would otherwise run with the wrong
    // rights.
    if (active_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
  }
  // A copy would give the rights back a second time, at the wrong moment.
  BoundByPermissions(const BoundByPermissions&) = delete;
  BoundByPermissions& operator=(const BoundByPermissions&) = delete;
  // Asks for the effective user as it is now, so it is also true for an ordinary user for whom the
  // constructor had nothing to do.
  static bool Bound() { return ::geteuid() != 0; }

 private:
  bool active_ = false;
};

TEST_F(RecordTest, ARecordTheGameCannotChangeStaysAsItWasAndTheMatchSaysItWasNotCounted) {
  using P = QFileDevice::Permission;
  // Everyone may write here, because the folder belongs to whoever runs the test while the game
  // may be acting as "nobody".
  const QFileDevice::Permissions all = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup |
                                       P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther |
                                       P::ExeOther;
  // The execute bits stay on, since a folder without them cannot be entered and its files could
  // not be read. The record file in that case drops them and is plainly read-only.
  const QFileDevice::Permissions readOnly =
      P::ReadOwner | P::ReadGroup | P::ReadOther | P::ExeOwner | P::ExeGroup | P::ExeOther;
  const struct {
    const char* name;
    QFileDevice::Permissions folderMode;
    QFileDevice::Permissions fileMode;
    bool read;
  } cases[] = {
      // Another user's file, or one whose rights were taken away: the folder
      // would let it be replaced, and nothing must replace it.
      {"a record file it cannot read", all, {}, false},
      {"a read-only data folder", readOnly, readOnly & ~(P::ExeOwner | P::ExeGroup | P::ExeOther),
       true},
  };
  const QByteArray kept = "Quonder record 1\nstandard 101 3 2 1 -1 2 1 4\nstandard all 3 2 1 -1 2 1 4\n";
  const QString notCounted = QStringLiteral(
      "The match just ended could not be counted in your record: the record file \"Record.txt\" "
      "could not be changed.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(folder.file(kRecordFile));
    folder.Write(kRecordFile, kept);
    // The window starts before the rights are taken away, so the case tests only what happens to
    // the record afterwards.
    Start();
    ASSERT_TRUE(QFile::setPermissions(folder.file(kRecordFile), c.fileMode));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), c.folderMode));
    bool noticeShown = false;
    bool resetOffered = false;
    QString allWon;
    {
      // The inner block ends this object's life before the rights are put back below: "nobody" may
      // not change the mode of root's files.
      BoundByPermissions user;
      if (!BoundByPermissions::Bound()) {
        // GTEST_SKIP returns from the test, so the folder gets its rights back first.
        QFile::setPermissions(folder.path(), all);
        GTEST_SKIP() << "no ordinary user to try permissions with";
      }
      hand.onDialog = [&](QWidget* d) {
        auto* v = qobject_cast<RecordWindow*>(d);
        if (!v) return false;
        noticeShown = v->unreadableNotice->isVisibleTo(v);
        resetOffered = v->resetButton->isEnabled();
        // Row 2 is "Won" and column 4 is all targets. The planted record has 2 there, and an
        // unread record leaves the cell empty.
        allWon = v->CellText(2, 4);
        QTimer::singleShot(0, v, [v] { v->close(); });
        return true;
      };
      Controls(window()).recordAction->trigger();
      // The usual handler has to be back before the match ends, to close the notices. The texts
      // are cleared next, so that the count below covers this match alone.
      DealWithDialogs(hand);
      hand.texts.clear();
      LastCardOfARound(state(), 4);
      state().roundScores[RoundScoreIndex(1, kPlayer)] = 110;
      window().PlayHand(1);
      EXPECT_FALSE(state().gameInProgress);
    }
    ASSERT_TRUE(QFile::setPermissions(folder.path(), all));
    ASSERT_TRUE(QFile::setPermissions(folder.file(kRecordFile), all));
    EXPECT_EQ(noticeShown, !c.read);
    EXPECT_EQ(resetOffered, c.read);
    EXPECT_EQ(allWon, c.read ? QStringLiteral("2") : QString());
    EXPECT_EQ(hand.texts.filter(notCounted).size(), 1) << hand.texts.join(" | ").toStdString();
    EXPECT_EQ(folder.Read(kRecordFile), kept);
    // The count waits in the kept file for a start that can write it; the
    // next case starts without it.
    ASSERT_TRUE(window().match().WaitForKeptFile(30000));
    // Only the first case is held to this: in a folder without write permission no new file can be
    // made.
    if (c.folderMode == all) {
      EXPECT_TRUE(folder.Read(QStringLiteral("KeptGame.qnd")).contains("\nuncounted won\n"));
    }
    QFile::remove(folder.file(QStringLiteral("KeptGame.qnd")));
  }
}

TEST_F(RecordTest, ARecordNotWrittenIsAWarningInEitherLanguage) {
  const struct {
    int stringBase;
    const char* text;
  } cases[] = {
      {kEnglishBase,
       "The match just ended could not be counted in your record: the record file \"Record.txt\" "
       "could not be changed."},
      {kSerbianBase,
       "Upravo zavrsena partija nije mogla biti upisana u ucinak: datoteka sa ucinkom "
       "\"Record.txt\" nije mogla biti promijenjena."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stringBase);
    GameState s;
    s.stringBase = c.stringBase;
    MatchBoxes boxes(s, folder.path(), &window());
    // The lists grow with every message box, so they are emptied for each language.
    hand.texts.clear();
    hand.titles.clear();
    hand.icons.clear();
    boxes.RecordNotWritten();
    EXPECT_EQ(hand.texts, QStringList{QString::fromLatin1(c.text)});
    EXPECT_EQ(hand.titles, QStringList{"Quonder"});
    EXPECT_EQ(hand.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  }
}

// ---- the match kept over a close ----

TEST_F(RecordTest, AMatchInPlaySurvivesACloseAndAnEndWithoutOne) {
  // A name longer than the file's 20 characters comes back whole.
  // The settings file keeps the name in cp1250.
  folder.Write(QStringLiteral("Quonder.ini"),
               "\"0\"\r\n\"54\"\r\n\"\xD0or\xF0" "e \xC6osi\xE6-\x8E" "akulovi\xE6\"\r\n\"Engleski\"\r\n");
  // The window made by SetUp has already read the old settings, so a new one is started to take
  // the long name.
  Start();
  Controls(window()).newGameAction->trigger();
  QTest::keyClick(Controls(window()).surface, Qt::Key_2);
  ASSERT_TRUE(state().gameInProgress);
  const QByteArray before = Bytes(RecordFromState(state()));
  const std::string name = state().playerName;
  // The settings held one byte per letter, while the state holds UTF-8. The name has 21
  // characters, one more than the saved-game record has room for.
  ASSERT_EQ(name, "Đorđe Ćosić-Žakulović");
  // Reads the current window on each call, so the same lambda serves before and after a restart.
  // Colours are compared as well as texts.
  const auto labels = [this] {
    MainWindow& m = window();
    QStringList texts;
    for (QLabel* l : {Controls(m).playerName, Controls(m).computerRoundPoints, Controls(m).playerRoundPoints, Controls(m).computerKvips,
                      Controls(m).playerKvips, Controls(m).computerTotal, Controls(m).playerTotal, Controls(m).roundCaption}) {
      texts << l->text() << l->palette().color(QPalette::WindowText).name();
    }
    return texts;
  };
  const QStringList shown = labels();
  window().show();
  window().close();
  // The saved-game record comes first in the kept file and more follows it, so only that many
  // bytes are compared. The full name does not fit in the record, which is why it is checked
  // separately after the restart.
  EXPECT_EQ(folder.Read(kKeptFile).left(kSavedGameSize), before);

  hand.texts.clear();
  Start();
  EXPECT_TRUE(hand.texts.isEmpty()) << hand.texts.join(" | ").toStdString();
  EXPECT_EQ(Bytes(RecordFromState(state())), before);
  EXPECT_EQ(state().playerName, name);
  EXPECT_TRUE(state().gameInProgress);
  EXPECT_EQ(labels(), shown);
  // Play goes on from there, and the file follows it card by card.
  const int played = std::count(state().playerHand.begin(), state().playerHand.end(), kNoCard);
  // The count is of empty positions in the hand. Key 2 emptied one earlier, so key 1 must change
  // it if the restored match can really be played.
  QTest::keyClick(Controls(window()).surface, Qt::Key_1);
  EXPECT_NE(std::count(state().playerHand.begin(), state().playerHand.end(), kNoCard), played);
  const QByteArray after = Bytes(RecordFromState(state()));
  ASSERT_TRUE(window().match().WaitForKeptFile(60000));
  EXPECT_EQ(folder.Read(kKeptFile).left(kSavedGameSize), after);

  // Started again without a close in between, as after a kill: the match as
  // it stood after its last card.
  Start();
  EXPECT_TRUE(state().gameInProgress);
  EXPECT_EQ(Bytes(RecordFromState(state())), after);
}

// Both directions are tried, so a match that simply fell back to one fixed computer would fail one
// of them.
TEST_F(RecordTest, AKeptMatchGoesOnAgainstItsOwnComputer) {
  for (const Opponent opponent : {Opponent::Strong, Opponent::Standard}) {
    const Opponent other = opponent == Opponent::Strong ? Opponent::Standard : Opponent::Strong;
    Start();
    window().ChooseOpponent(opponent);
    Controls(window()).newGameAction->trigger();
    QTest::keyClick(Controls(window()).surface, Qt::Key_2);
    // This also makes the stored choice differ from the match's own computer. A restored match
    // that took its opponent from the settings would be caught below.
    window().ChooseOpponent(other);  // for the next match, not this one
    window().show();
    window().close();
    Start();
    ASSERT_TRUE(state().gameInProgress);
    EXPECT_EQ(window().match().opponent(), opponent);
    hand.answers = {QMessageBox::Yes};
    Controls(window()).newGameAction->trigger();
    EXPECT_EQ(window().match().opponent(), other);
  }
  // The choice is kept in the platform's settings, outside the test's folder, so it would
  // otherwise carry over into later tests.
  window().ChooseOpponent(Opponent::Standard);
}

// Closing the window keeps a match in play, but Exit gives it up, so nothing may be left for the
// next start. The functions look up the window when called, so they act on the one started for
// their case.
TEST_F(RecordTest, NothingIsKeptWithoutAMatchInCheaterModeOrAtExit) {
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"close with no match", [&] { window().show(); window().close(); }},
      {"close after the match ended",
       [&] {
         LastCardOfARound(state(), 4);
         state().roundScores[RoundScoreIndex(1, kPlayer)] = 110;
         window().PlayHand(1);
         window().show();
         window().close();
       }},
      {"close in cheater mode",
       [&] {
         Controls(window()).newGameAction->trigger();
         state().cheaterMode = true;
         window().show();
         window().close();
       }},
      {"Exit",
       [&] {
         Controls(window()).newGameAction->trigger();
         QTimer::singleShot(0, &window(), [&] { window().Exit(); });
         QApplication::exec();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.leave();
    EXPECT_FALSE(QFile::exists(folder.file(kKeptFile)));
    Start();
    EXPECT_FALSE(state().gameInProgress);
    // Round 0 is the state before a match has been dealt.
    EXPECT_EQ(state().roundNumber, 0);
  }
}

TEST_F(RecordTest, AKeptMatchTheGameCannotPlayIsSetAsideSilently) {
  GameState bad;
  MidMatch(bad);
  bad.playerHand.fill(kNoCard);  // the computer holds cards, the player none
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"fails the load check", Bytes(RecordFromState(bad))},
      {"short", Bytes(RecordFromState(bad)).left(1000)},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file the previous case set aside, so that the last check reads this case's own
    // bytes.
    QFile::remove(folder.file(QStringLiteral("KeptGame.qnd.damaged")));
    folder.Write(kKeptFile, c.bytes);
    hand.texts.clear();
    Start();
    EXPECT_TRUE(hand.texts.isEmpty());
    EXPECT_FALSE(state().gameInProgress);
    EXPECT_EQ(state().roundNumber, 0);
    // The name still comes from the settings file, so nothing of the refused match has reached the
    // window.
    EXPECT_EQ(Controls(window()).playerName->text(), QStringLiteral("Ana"));
    EXPECT_FALSE(QFile::exists(folder.file(kKeptFile)));
    // The file is moved aside unchanged, even when it is empty, and is gone from its old place, so
    // the next start does not meet it again.
    EXPECT_EQ(folder.Read(QStringLiteral("KeptGame.qnd.damaged")), c.bytes);
  }
}

}  // namespace
}  // namespace quonder::testing
