// The main window: the playing surface, the score panel, the language
// selector and the menus from which every command starts. It lays out,
// routes commands and shows; the match itself lives in `Match`.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "engine/game_state.h"
#include "shell/help_viewer.h"
#include "shell/match.h"
#include "shell/opponent_setting.h"
#include "shell/settings_store.h"
#include "table/card_library.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QShortcut;

namespace quonder {

class BlockedCloseWatch;
class DebugConsole;
class GameFileDialog;
class MatchBoxes;
class PlayingSurface;
class ReviewWindow;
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
  void ShowRecord();
  // Small dialogs and help (shell/commands_dialogs.cpp).
  void ShowAnimationSpeed();
  void ShowDeckBackground();
  void ShowAbout();
  void ShowHelp();
  void ShowLanguageWindow();
  // Frames the card the strong player would play in the player's place.
  void ShowHint();
  // Game > Review: the match's cards graded, in a window of its own
  // (shell/review_command.cpp).
  void ShowReview();
  // The Settings menu's choice of computer; it plays from the next match
  // on (New game or Load).
  void ChooseOpponent(Opponent opponent);
  // The game is asked to end from outside (a signal): it ends as a close
  // does, whatever dialog is open, a move under way run to its end at once
  // (shell/commands_ending.cpp).
  void EndAsClosed();
  // A session manager asks the game to save: the match is kept as a close
  // would keep it, and play goes on.
  void KeepForSession();
  // Whether the game has begun to end from outside.
  bool ending() const { return ending_; }

  Match& match() { return *match_; }
  GameState& state() { return s_; }
  Sound& sound() { return *sound_; }
  CardLibrary& cards() { return cards_; }
  const QString& programDir() const { return programDir_; }
  const QString& dataDir() const { return dataDir_; }
  // The debug console while it exists (it outlives its closings).
  DebugConsole* debugConsole() const;

  // Asks for a saved game's path (save: the save dialog, else the open
  // dialog); nullopt when the player cancels. Left empty it runs the
  // window's file dialog; tests put their own chooser here.
  std::function<std::optional<QString>(bool save)> ChooseGameFile;

  // Starts the help viewer; tests put their own in place of the real one.
  ProgramLauncher helpLauncher;

 signals:
  // An end from outside has begun, or the window has closed: from here on
  // nothing waits for the player, and the program is to be gone within a
  // second.
  void endBegun();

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
  // Over the computer's scores: which computer the match in play faces,
  // named for the strong one only.
  void ShowOpponent();
  void LanguageChosen(int index);
  // ChooseGameFile, or the window's file dialog; the table has the keys after.
  std::optional<QString> ChooseGameFileAndComeBack(bool save);
  // Runs an engine step; a close asked for meanwhile happens afterwards.
  template <typename F> void RunMove(F&& step);
  // The first step of every end from outside (shell/commands_ending.cpp):
  // held keys dropped, the match's boxes silent, any dialog that still
  // opens left at once.
  void BeginEnd();

  GameState& s_;
  QString programDir_;
  QString dataDir_;
  SettingsStore settings_;
  CardLibrary cards_;
  Sound* sound_ = nullptr;
  // How the rules reach the surface and the panel; made with the controls.
  std::unique_ptr<TableScreen> screen_;
  std::unique_ptr<MatchBoxes> boxes_;
  std::unique_ptr<Match> match_;
  QShortcut* languageShortcut_ = nullptr;
  int busy_ = 0;
  bool closePending_ = false;
  bool ending_ = false;
  std::unique_ptr<BlockedCloseWatch> closeWatch_;
  bool painted_ = false;
  std::unique_ptr<GameFileDialog> fileDialog_;
  QPointer<DebugConsole> console_;
  QPointer<ReviewWindow> review_;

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
  QAction* reviewAction = nullptr;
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
};

}  // namespace quonder
