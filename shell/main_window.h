// The main window: the playing surface, the score panel, the language
// selector and the menus from which every command starts.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "engine/game.h"
#include "engine/game_state.h"
#include "engine/random_source.h"
#include "engine/strong_player.h"
#include "shell/opponent_setting.h"
#include "shell/settings_store.h"
#include "table/card_library.h"

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QShortcut;

namespace quonder {

class DebugConsole;
enum class MatchEnding;
class PlayingSurface;
class Sound;
class TableScreen;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // programDir holds the card library, the cues and the help; dataDir the
  // settings and high scores (the program folder unless it is read-only).
  MainWindow(GameState& state, const QString& programDir, const QString& dataDir,
             QWidget* parent = nullptr);
  MainWindow(GameState& state, const QString& programDir, QWidget* parent = nullptr)
      : MainWindow(state, programDir, programDir, parent) {}
  ~MainWindow() override;

  // The start-up of the window, before it is first shown.
  void Start();

  void ApplyLanguage();
  // The surface back to its background, then every card of the state.
  void RepaintTable();
  void DisableAllControls();

  // The commands of the menus and the table.
  void NewGame();
  void PlayHand(int n);
  void ToggleSound();
  void Exit();
  // Saved games and high scores (shell/commands_records.cpp).
  void SaveGame();
  void LoadGame();
  void ShowHighScores();
  // Statistics, the debug console and the player's name
  // (shell/commands_console.cpp).
  void ShowStatistics();
  void OpenDebugConsole();
  void CloseDebugConsole();
  void ChangePlayerName();
  // The player's record and the match kept over a close
  // (shell/commands_record.cpp).
  void ShowRecord();
  // Small dialogs and help (shell/commands_dialogs.cpp).
  void ShowAnimationSpeed();
  void ShowDeckBackground();
  void ShowAbout();
  void ShowHelp();
  void ShowLanguageWindow();
  // Frames the card the strong player would play in the player's place.
  // Free: it does not make a cheater.
  void ShowHint();
  // The Settings menu's choice of computer; it plays from the next match
  // on (New game or Load).
  void ChooseOpponent(Opponent opponent);

  // The computer of the match in play (what a record of the match names),
  // and the one chosen for the next.
  Opponent opponent() const { return matchOpponent_; }
  Opponent chosenOpponent() const { return chosenOpponent_; }
  // The player that gives the hints against a computer: facing the
  // standard one it knows the rule it plays by.
  static StrongPlayer HintPlayer(Opponent computer);

  GameState& state() { return s_; }
  Game& game() { return *game_; }
  Sound& sound() { return *sound_; }
  CardLibrary& cards() { return cards_; }
  const QString& programDir() const { return programDir_; }
  const QString& dataDir() const { return dataDir_; }
  // The debug console while it exists (it outlives its closings).
  DebugConsole* debugConsole() const;

  // The controls; each one's objectName is its member's name.
  PlayingSurface* surface = nullptr;
  QLabel* decorativeStrip = nullptr;
  QLabel* computerCaption = nullptr;
  QLabel* playerName = nullptr;
  QLabel* computerRoundPoints = nullptr;
  QLabel* playerRoundPoints = nullptr;
  QLabel* computerKvips = nullptr;
  QLabel* playerKvips = nullptr;
  QLabel* computerTotalCaption = nullptr;
  QLabel* computerTotal = nullptr;
  QLabel* playerTotalCaption = nullptr;
  QLabel* playerTotal = nullptr;
  QLabel* roundCaption = nullptr;
  QLabel* languageCaption = nullptr;
  QComboBox* languageSelector = nullptr;

  QMenu* gameMenu = nullptr;
  QAction* newGameAction = nullptr;
  QAction* loadAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* exitAction = nullptr;
  QAction* hintAction = nullptr;
  QMenu* statsMenu = nullptr;
  QAction* statisticsAction = nullptr;
  QAction* highScoresAction = nullptr;
  QAction* debugConsoleAction = nullptr;
  QAction* recordAction = nullptr;
  QMenu* settingsMenu = nullptr;
  QAction* playerNameAction = nullptr;
  QAction* soundAction = nullptr;
  QAction* languageAction = nullptr;
  QAction* animationSpeedAction = nullptr;
  QAction* cardBackAction = nullptr;
  QMenu* opponentMenu = nullptr;
  QAction* standardOpponentAction = nullptr;
  QAction* strongOpponentAction = nullptr;
  QMenu* helpMenu = nullptr;
  QAction* helpContentsAction = nullptr;
  QAction* aboutAction = nullptr;

  // The one file dialog of Save and Load; made on first use, it offers
  // the name chosen last by either command.
  QFileDialog* gameFileDialog = nullptr;
  // Asks for a saved game's path (save: the save dialog, else the open
  // dialog); nullopt when the player cancels. Left empty it runs
  // gameFileDialog; tests put their own chooser here.
  std::function<std::optional<QString>(bool save)> ChooseGameFile;

  // Starts a program detached in a working directory; false when it could
  // not be started. Tests put their own in place of the real one.
  using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments,
                                             const QString& workingDirectory)>;
  ProgramLauncher helpLauncher;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  // What the window's first paint does not need, done right after it: the
  // window's icon.
  void AfterFirstPaint();
  void SetPlayerNameLabel();
  void LanguageChosen(int index);
  // Runs an engine step; a close asked for meanwhile happens afterwards.
  template <typename F> void RunMove(F&& step);
  std::optional<QString> RunGameFileDialog(bool save);
  void ShowLoadedScoreLabels();
  // The end of a won match outside cheater mode.
  void UpdateHighScores();
  // The opponent the record files this run's matches under.
  std::string RecordOpponent() const;
  // Counts a finished match in the record, outside cheater mode.
  void CountFinishedMatch();
  // Counts the match being left as given up, when a card of it has been
  // played outside cheater mode.
  void CountGivenUpMatch();
  void CountInRecord(MatchEnding ending);
  // At a close: the match in play, outside cheater mode, into the data
  // folder; at the start: back on the table.
  void KeepMatch();
  void RestoreKeptMatch();
  // A match starts (New game or Load) against the computer chosen now.
  void TakeChosenOpponent();
  void TakeOpponent(Opponent opponent);

  GameState& s_;
  QString programDir_;
  QString dataDir_;
  SettingsStore settings_;
  CardLibrary cards_;
  ClockRandom random_;
  Sound* sound_ = nullptr;
  // How the rules reach the surface and the panel; made with the controls.
  std::unique_ptr<TableScreen> screen_;
  std::unique_ptr<Game> game_;
  QShortcut* languageShortcut_ = nullptr;
  int busy_ = 0;
  bool closePending_ = false;
  bool painted_ = false;
  QString gameFileName_;  // the file dialog's file name: the path chosen last
  QPointer<DebugConsole> console_;
  // Plays the strong computer's cards; its choices depend on the position
  // alone.
  StrongPlayer strongComputer_;
  Opponent chosenOpponent_ = Opponent::Standard;
  Opponent matchOpponent_ = Opponent::Standard;
};

}  // namespace quonder
