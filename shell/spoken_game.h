// The game told to a screen reader. While a screen reader runs, a list of
// the table (table/spoken_table.h) lies under the playing surface and takes
// its keyboard focus; what the rules show by flights is said there in one
// sentence per event, and the game gives each sentence time to be spoken
// before the next thing happens. With no screen reader nothing of it shows
// and nothing waits, also where Qt's accessibility is on.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/game_state.h"
#include "shell/spoken_pace.h"
#include "table/frame_wait.h"

class QAction;
class QMenu;
class QWidget;

namespace quonder {

class PlayingSurface;
class SpeechLine;
class SpeechVoice;
class SpokenTable;

class SpokenGame : public QObject, public QAccessible::ActivationObserver {
  Q_OBJECT
 public:
  // The window's playing surface, score labels, settings menu and Load
  // command are found by their object names.
  SpokenGame(const GameState& state, QWidget& window);
  ~SpokenGame() override;

  bool active() const { return active_; }
  // Follows a screen reader coming and going; tests set it directly.
  void SetActive(bool active);
  // How long a sentence takes to speak, per character (tests: zero).
  void SetSpeechPace(std::chrono::milliseconds perCharacter);

  // What the rules show, as the table screen passes it on: a card flight
  // about to start and just landed, a new round's first deal landed, a
  // notice about to open.
  void BeforeFlight(int fromSlot, int toSlot);
  void AfterFlight(int fromSlot, int toSlot, int card);
  void RoundShown();
  void BeforeNotice();

  SpokenTable* table() const { return table_; }
  // The game's own voice while a screen reader runs and the player has not
  // turned it off; null otherwise. It speaks once the server answered.
  SpeechVoice* voice() const { return voice_; }
  // Where the voice's line to the speech server comes from (tests).
  static void SetVoiceLineMaker(std::function<std::unique_ptr<SpeechLine>()> make);
  // The sentences of this deal so far, as R and B go through them.
  QStringList dealSentences() const { return dealSentences_; }
  // The speech pace menu, there while active (null before).
  QMenu* paceMenu() const { return paceMenu_; }

  void accessibilityActiveChanged(bool active) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowPresence();
  void Refresh();
  // An answer to a key comes before anything waiting to be said.
  enum class Turn { InTurn, Answer, AnswerThenAgain };
  void Say(const QString& sentence, Turn turn = Turn::InTurn);
  bool Voiced() const;
  void StartVoice();
  void StopVoice();
  void ChooseOwnVoice(bool on);
  void Repeat();
  void Back();
  QString Language() const;
  // Waits until every sentence said so far has had time to be spoken; with
  // the game's own voice, until no more than `leave` are still to be said.
  void WaitForSpeech(int leave = 0);
  void ReturnFocusToTable();
  // Our visible windows besides the main one (no popups).
  QList<QWidget*> OtherWindows() const;
  void ShowPaceMenu();
  void ChoosePace(SpeechPace pace);
  // A key that reads the table, taken at once during the game's waits.
  bool IsReadingKey(QObject* receiver, QEvent* event) const;
  void NoteKeyPressed(QObject* receiver, QEvent* event);
  void NoteKeyForVoice(QEvent* event);
  void AfterLoad();

  const GameState& s_;
  QWidget& window_;
  PlayingSurface* surface_ = nullptr;
  SpokenTable* table_ = nullptr;  // a child of the window, under the surface
  bool active_ = false;
  bool accessibilityOn_ = false;
  // A captured card is on its way to a pile: that flight says nothing new.
  bool capturePending_ = false;
  SpeechPace pace_ = SpeechPace::Usual;
  bool paceChosen_ = false;
  QMenu* paceMenu_ = nullptr;
  QAction* paceActions_[3] = {};
  QAction* ownVoiceAction_ = nullptr;
  SpeechVoice* voice_ = nullptr;
  bool ownVoice_ = true;
  bool ownVoiceLoaded_ = false;
  // This deal's sentences, and the one B said last (-1: none yet).
  QStringList dealSentences_;
  int backAt_ = -1;
  // The other windows up when a dialog last closed.
  QList<QPointer<QWidget>> windowsAtClose_;
  // A file dialog of Load accepted, and no error box after it.
  bool loadChosen_ = false;
};

}  // namespace quonder
