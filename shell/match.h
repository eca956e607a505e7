// The match's life, without a widget: which computer the player faces, New,
// the moves, Load and Save, a close and Exit, the player's record, the match
// kept over a close, the high scores and the hint. The window asks it and
// shows what it says; a test can drive it with a silent screen.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/game.h"
#include "engine/game_state.h"
#include "engine/match_story.h"
#include "engine/random_source.h"
#include "engine/screen.h"
#include "engine/strong_player.h"
#include "records/io/background_writer.h"
#include "records/io/folder_locks.h"
#include "records/kept_match.h"
#include "records/player_record.h"
#include "records/windows/record_files.h"
#include "shell/opponent_setting.h"

namespace quonder {

enum class MatchEnding;

// What the match has to tell the player; the window decides how it shows.
class MatchVoice {
 public:
  virtual ~MatchVoice() = default;
  // The record file was damaged and now lies under this name.
  virtual void RecordSetAside(const QString& fileName) = 0;
  // The match could not be kept over the close.
  virtual void MatchNotKept() = 0;
  // The close could wait no longer for the match to be kept (a disk that
  // does not answer): as good as not kept, but the window is going, so it
  // is told at the next start.
  virtual void MatchNotKeptInTime() { MatchNotKept(); }
  // The match just counted could not be written to the record (said once
  // for the match).
  virtual void RecordNotWritten() = 0;
  // The kept match is back, but its file could be neither removed nor
  // written over: it will not come back again (said once).
  virtual void KeptMatchBackOnce() = 0;
  // The kept match stays where it is: neither its file nor the settings
  // could be changed to make sure it comes back only once.
  virtual void KeptMatchStuck() = 0;
  // The match's story could not be written beside its kept file (said once
  // for the match): after a kill the review starts where the match is
  // taken back.
  virtual void StoryNotWritten() {}
  // There was no high-score table: a new one was made.
  virtual void HighScoreTableMade() = 0;
  // The high-score table could not be read, written or given this match.
  virtual void HighScoreFailure() = 0;
  // The match beat the high scores marked, of the target's table.
  virtual void HighScoresBeaten(int target, const std::array<bool, 4>& beaten) = 0;
};

class Match {
 public:
  // The match plays on the state through the screen; its files lie in the
  // data folder.
  Match(GameState& state, Screen& screen, const QString& dataDir, MatchVoice& voice);
  // Holds references to the state, the screen and the voice, and the game
  // holds one to the match's own screen.
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // The computer of the match in play (what a record of the match names),
  // and the one chosen for the next.
  Opponent opponent() const { return matchOpponent_; }
  Opponent chosenOpponent() const { return chosenOpponent_; }
  // The choice stored in the platform's settings, read at the start.
  void ReadChosenOpponent();
  // The Settings menu's choice; it plays from the next match on (New game
  // or Load), and it is stored at once.
  void ChooseOpponent(Opponent opponent);

  // In play, with a card left to play: what a close keeps and what leaving
  // it gives up.
  bool underWay() const;
  Game& game() { return game_; }
  // The story of the match in play, or of the one just finished, until New:
  // what the review looks back on. It lasts through a close with the kept
  // match and through Save and Load in a file beside the saved game.
  const MatchStory& story() const { return story_; }

  // New game: the match under way, which the player agreed to leave, is
  // given up; then the table is cleared for the next (cheater mode too).
  // True when cheater mode was on.
  bool Leave();
  // The target chosen: the match starts against the computer chosen now.
  void Begin(int target);
  // The player plays hand position n (1 to 4).
  void PlayCard(int n);

  // Save is refused in cheater mode.
  bool maySave() const { return !s_.cheaterMode; }
  bool Save(const QString& path) const;
  // The saved game at path, when the game can play on it; the match left
  // for it is given up. False when the file is refused: nothing changed.
  bool Load(const QString& path);

  // Exit keeps nothing: the match under way is given up.
  void Exit();
  // The match under way is kept as it is played, in this copy's kept-match
  // slot of the data folder (outside cheater mode): after each card, each
  // deal and each round's scores, off the window's thread, so that however
  // the game ends the next start finds it as it stood after its last whole
  // step. A close keeps it once more and waits for it to land; New, Load,
  // Exit and the match's end take it out of the way.
  void Keep();
  // At the start: the kept match of the first slot no running copy holds
  // back on the table, once whatever the folder allows; that slot is then
  // this copy's. True when one came back.
  bool RestoreKept();
  // A session manager asks to save: the match under way is on disk as it
  // stands when this returns, as a close would keep it; play goes on.
  void KeepNow();
  // A kept match that stopped between two steps of a move plays on from
  // there (the computer's card, the next deal, the round's notice) once the
  // window is up.
  bool resumePending() const { return resumePending_; }
  void Resume();
  // Cheater mode began: the match is no longer kept.
  void DropKept();
  // Waits at most waitMs for the kept match to be on disk as last asked;
  // false when the time ran out.
  bool WaitForKeptFile(int waitMs);
  // Other file work of a close (the settings), done on the writer's thread
  // after the kept file; waits at most waitMs for it. False when it failed
  // or the time ran out.
  bool WriteAtClose(BackgroundWriter::Job job, int waitMs);
  // The slot this copy keeps its match in (0 until one is chosen).
  int keptSlot() const { return slot_; }
  // The window closes during a move: the match ends it without a word.
  void Hurry() { hurried_ = true; }

  // The hand position the strong player would play in the player's place,
  // when the player is to play and holds a card. Free: it does not make a
  // cheater.
  std::optional<int> Hint() const;
  // The player that gives the hints against a computer: facing the
  // standard one it knows the rule it plays by.
  static StrongPlayer HintPlayer(Opponent computer);

  QString recordPath() const;
  // The record window's Reset: the counts replaced under the record's lock;
  // the names of the matches counted stay, so none is counted again.
  bool ReplaceRecord(PlayerRecord record);

 private:
  // Passes every call on to the window's screen; the end of a won match is
  // the match's own business.
  class MatchScreen : public Screen {
   public:
    MatchScreen(Screen& shown, Match& match) : shown_(shown), match_(match) {}
    void FlyCard(int f, int t, bool up, int card) override { shown_.FlyCard(f, t, up, card); }
    void FlightPause(int n) override { shown_.FlightPause(n); }
    void ClearSlot(int slot) override { shown_.ClearSlot(slot); }
    void DrawBack(int slot) override { shown_.DrawBack(slot); }
    void ResetSurface() override { shown_.ResetSurface(); }
    void RedrawTable() override { shown_.RedrawTable(); }
    void PlayCue(Cue cue, bool wait) override { shown_.PlayCue(cue, wait); }
    void SetScoreLabel(ScoreLabel l, const std::string& t) override { shown_.SetScoreLabel(l, t); }
    void SetLabelRed(ScoreLabel l, bool red) override { shown_.SetLabelRed(l, red); }
    void ShowRoundCaption(int n) override { shown_.ShowRoundCaption(n); }
    // The record is written as the match-over notice closes, before any
    // high-score message.
    void ShowNotice(Notice notice) override {
      shown_.ShowNotice(notice);
      if (notice == Notice::MatchOver) match_.FinishMatch();
    }
    void ShowBugMessage() override { shown_.ShowBugMessage(); }
    void UpdateHighScores() override { match_.UpdateHighScores(); }

   private:
    Screen& shown_;
    Match& match_;
  };

  // A match starts (New game or Load) against the computer chosen now.
  void TakeOpponent(Opponent opponent);
  // The end of a won match outside cheater mode.
  void UpdateHighScores();
  // The opponent the record files this match under.
  std::string RecordOpponent() const;
  // Counts a finished match in the record, outside cheater mode, and takes
  // its kept file out of the way.
  void FinishMatch();
  // Where the game stands between two steps of a move.
  void Stepped(Step step);
  // Chooses this copy's kept-match slot, once.
  void ChooseSlot();
  QString SlotPath() const;
  // The kept file of the state as it stands.
  KeptMatch KeptOfState(Step step) const;
  // Brings the kept file up to date off the window's thread, or takes it
  // out of the way.
  void PostKeep(Step step);
  void PostDrop();
  // A match begins: it gets a name of its own.
  void NameNewMatch();
  // The match taken back from a kept file that this copy could not write
  // over: it comes back once all the same, or says why not.
  bool TakeBackOnce(const KeptGame& kept);
  // Counts the match being left as given up, when a card of it has been
  // played outside cheater mode.
  void CountGivenUpMatch();
  // Counts the finished match a kept file holds; true when the record has it.
  bool CountLeftOver(const KeptMatch& kept);
  // File work whose outcome the player is told: done on the writer's
  // thread, in order with the kept file; `work` returns what tells its
  // outcome, which runs on this thread once it is known (at once on a disk
  // that answers within kAnswerWaitMs), in the order asked.
  void WorkThenTell(std::function<std::function<void()>()> work);
  void TellReady();
  void TellCount(const QString& setAsideAs, bool written);
  // The slot's file was left to wait for its count: from here on this copy
  // keeps its matches in another slot.
  void LeaveSlotToItsCount();

  GameState& s_;
  QString dataDir_;
  MatchVoice& voice_;
  MatchScreen screen_;
  ClockRandom random_;
  Game game_;
  bool hurried_ = false;
  bool resumePending_ = false;
  Step resumeFrom_ = Step::InPlay;
  // The match's name, which its kept file and the record's count carry.
  std::string matchId_;
  // The slot's lock, held for as long as this copy runs, and the record's.
  // Shared with the writer's jobs, which renew the lock file as play goes
  // on and may outlive the match.
  std::shared_ptr<FolderLocks> locks_;
  int slot_ = 0;
  // A slot whose file waits to be counted: this copy keeps its match in
  // another.
  int avoidSlot_ = 0;
  // Set by the writer once the slot's file holds a count that waits; every
  // job for the slot leaves it be from then on.
  std::shared_ptr<std::atomic<bool>> leftToCount_ = std::make_shared<std::atomic<bool>>(false);
  // Outcomes still to be told, in order.
  struct Told {
    std::mutex mutex;
    bool done = false;
    std::function<void()> tell;
  };
  std::deque<std::shared_ptr<Told>> pending_;
  QTimer tellTimer_;
  bool telling_ = false;
  // The kept file is written here, in order, off the window's thread.
  BackgroundWriter writer_;
  // The kept file could not be written over when it was taken back.
  bool keptReadOnly_ = false;
  // The game tells the match into it as it is played.
  MatchStory story_;
  // Set by the writer when the story beside the kept file could not be
  // written; said once for the match.
  std::shared_ptr<std::atomic<bool>> storyFailed_ = std::make_shared<std::atomic<bool>>(false);
  bool storyFailureSaid_ = false;
  // Plays the strong computer's cards; its choices depend on the position
  // alone.
  StrongPlayer strongComputer_;
  Opponent chosenOpponent_ = Opponent::Standard;
  Opponent matchOpponent_ = Opponent::Standard;
};

}  // namespace quonder
