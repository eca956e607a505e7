// The match on its own, without a window: what its endings and leavings do
// to the record, the high scores and the kept match, heard through a voice
// that writes down what the match says.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <variant>

#include "engine/silent_screen.h"
#include "records/player_record.h"
#include "records/saved_game.h"
#include "records/windows/record_files.h"
#include "records/windows/saved_game_file.h"
#include "shell/match.h"
#include "match_positions.h"

namespace quonder::testing {
namespace {

class HeardVoice : public MatchVoice {
 public:
  QStringList heard;
  void RecordSetAside(const QString& fileName) override { heard << "set aside " + fileName; }
  void MatchNotKept() override { heard << QStringLiteral("not kept"); }
  void HighScoreTableMade() override { heard << QStringLiteral("table made"); }
  void HighScoreFailure() override { heard << QStringLiteral("failure"); }
  void HighScoresBeaten(int target, const std::array<bool, 4>&) override {
    heard << QStringLiteral("beaten at %1").arg(target);
  }
};

// A match over its own state and data folder, against the standard
// computer unless a test chooses another.
struct Table {
  Table(const QString& dataDir) : match(state, screen, dataDir, voice) {
    InitGameState(state);
    state.cardsReady = true;
    match.ChooseOpponent(Opponent::Standard);
  }
  GameState state;
  SilentScreen screen;
  HeardVoice voice;
  Match match;
};

RecordCounts AllTargets(const QString& dataDir, const char* opponent = kStandardOpponent) {
  const OpenedRecord opened = OpenRecordFile(RecordFilePath(dataDir));
  if (!opened.record || !opened.record->opponents.count(opponent)) return {};
  return opened.record->opponents.at(opponent)[kAllTargetsColumn];
}

TEST(MatchWithoutWindow, AWonMatchIsCountedAndFiledInTheHighScores) {
  QTemporaryDir data;
  Table t(data.path());
  LastCardOfARound(t.state, 4);
  t.state.roundScores[RoundScoreIndex(1, kPlayer)] = 110;
  t.match.PlayCard(1);
  EXPECT_FALSE(t.match.underWay());
  EXPECT_EQ(AllTargets(data.path()), (RecordCounts{1, 1, 0, 1, 1, 0, 0}));
  EXPECT_EQ(t.voice.heard, (QStringList{"table made", "beaten at 101"}));
}

TEST(MatchWithoutWindow, LeavingAMatchCountsItGivenUpOnceACardIsPlayed) {
  enum class Leave { Exit, NewGame, Load };
  const struct {
    const char* name;
    Leave how;
    bool cardPlayed;
  } cases[] = {
      {"Exit", Leave::Exit, true},       {"Exit at the first deal", Leave::Exit, false},
      {"New", Leave::NewGame, true},     {"New at the first deal", Leave::NewGame, false},
      {"Load", Leave::Load, true},       {"Load at the first deal", Leave::Load, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir data;
    Table t(data.path());
    GameState saved;
    MidMatch(saved);
    const QString path = data.filePath(QStringLiteral("saved.qnd"));
    ASSERT_TRUE(WriteSavedGameFile(path, RecordFromState(saved)));
    if (c.cardPlayed) {
      MidMatch(t.state);
    } else {
      t.match.Begin(101);
    }
    ASSERT_TRUE(t.match.underWay());
    switch (c.how) {
      case Leave::Exit: t.match.Exit(); break;
      case Leave::NewGame: t.match.Leave(); break;
      case Leave::Load: ASSERT_TRUE(t.match.Load(path)); break;
    }
    EXPECT_EQ(AllTargets(data.path()).givenUp, c.cardPlayed ? 1 : 0);
    EXPECT_EQ(AllTargets(data.path()).finished, 0);
    EXPECT_EQ(t.match.underWay(), c.how != Leave::NewGame) << "only New clears the table";
  }
}

TEST(MatchWithoutWindow, AKeptMatchComesBackOnceAgainstItsOwnComputerAndGivesItsHints) {
  QTemporaryDir data;
  GameState kept;
  {
    Table t(data.path());
    t.match.ChooseOpponent(Opponent::Strong);
    t.match.Begin(101);
    t.match.ChooseOpponent(Opponent::Standard);
    t.match.Keep();
    kept = t.state;
  }
  ASSERT_TRUE(QFile::exists(KeptGamePath(data.path())));
  Table next(data.path());
  EXPECT_FALSE(next.match.Hint().has_value()) << "no match yet";
  ASSERT_TRUE(next.match.RestoreKept());
  EXPECT_EQ(next.match.opponent(), Opponent::Strong);
  EXPECT_EQ(next.match.chosenOpponent(), Opponent::Standard);
  EXPECT_EQ(next.state.playerHand, kept.playerHand);
  EXPECT_EQ(next.state.stock, kept.stock);
  EXPECT_EQ(next.match.Hint(), Match::HintPlayer(Opponent::Strong).Choose(next.state, kPlayer).slot);
  EXPECT_FALSE(next.match.RestoreKept()) << "a kept match comes back once";
  EXPECT_TRUE(next.voice.heard.isEmpty());
}

}  // namespace
}  // namespace quonder::testing
