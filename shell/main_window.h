// Form1: the playing surface, the score panel, the language selector and
// the menus from which every command starts.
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
#include "engine/screen.h"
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
class PlayingSurface;
class Sound;

class MainWindow : public QMainWindow, private Screen {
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

  GameState& state() { return s_; }
  Game& game() { return game_; }
  Sound& sound() { return *sound_; }
  CardLibrary& cards() { return cards_; }
  const QString& programDir() const { return programDir_; }
  const QString& dataDir() const { return dataDir_; }

  // The controls by their design names.
  PlayingSurface* Picture1 = nullptr;
  QLabel* Picture3 = nullptr;
  QLabel* Label1 = nullptr;   // "Computer"
  QLabel* Label2 = nullptr;   // the player's name
  QLabel* Label3 = nullptr;   // computer's round points
  QLabel* Label4 = nullptr;   // player's round points
  QLabel* Label5 = nullptr;   // computer's kvips
  QLabel* Label6 = nullptr;   // player's kvips
  QLabel* Label7 = nullptr;   // computer's total
  QLabel* Label8 = nullptr;   // player's total
  QLabel* Label9 = nullptr;   // "Total"
  QLabel* Label10 = nullptr;  // "Total"
  QLabel* Label11 = nullptr;  // round
  QLabel* Label13 = nullptr;  // "Language / Jezik:"
  QComboBox* Combo1 = nullptr;

  QMenu* mnuGame = nullptr;
  QAction* mnuNew = nullptr;
  QAction* mnuLoad = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuExit = nullptr;
  QMenu* mnuStats = nullptr;
  QAction* mnuGeneralStatistics = nullptr;
  QAction* mnuHighScores = nullptr;
  QAction* mnuDebug = nullptr;
  QMenu* mnuSettings = nullptr;
  QAction* mnuPlayerName = nullptr;
  QAction* mnuSound = nullptr;
  QAction* mnuLanguage = nullptr;
  QAction* mnuAnimationSpeed = nullptr;
  QAction* mnuDeckBackground = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuRules = nullptr;
  QAction* mnuAbout = nullptr;

 public slots:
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
  // Small dialogs and help (shell/commands_dialogs.cpp).
  void ShowAnimationSpeed();
  void ShowDeckBackground();
  void ShowAbout();
  void ShowHelp();
  void ShowLanguageWindow();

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

  // Screen
  void FlyCard(int fromSlot, int toSlot, bool faceUp, int card) override;
  void FlightPause(int n) override;
  void ClearSlot(int slot) override;
  void DrawBack(int slot) override;
  void ResetSurface() override;
  void RedrawTable() override;
  void PlayCue(Cue cue, bool wait) override;
  void SetScoreLabel(ScoreLabel label, const std::string& text) override;
  void SetLabelRed(ScoreLabel label, bool red) override;
  void ShowRoundCaption(int roundNumber) override;
  void ShowNotice(Notice notice) override;
  void ShowBugMessage() override;
  void UpdateHighScores() override;
  QLabel* LabelFor(ScoreLabel label) const;

  GameState& s_;
  QString programDir_;
  QString dataDir_;
  SettingsStore settings_;
  CardLibrary cards_;
  ClockRandom random_;
  Game game_;
  Sound* sound_ = nullptr;
  QShortcut* languageShortcut_ = nullptr;
  int busy_ = 0;
  bool closePending_ = false;
  bool painted_ = false;

  // --- saved games and high scores ---
 public:
  // The one file dialog of Save and Load; made on first use, it offers
  // the name chosen last by either command.
  QFileDialog* CommonDialog1 = nullptr;
  // Asks for a saved game's path (save: the save dialog, else the open
  // dialog); nullopt when the player cancels. Left empty it runs
  // CommonDialog1; tests put their own chooser here.
  std::function<std::optional<QString>(bool save)> ChooseGameFile;

 private:
  std::optional<QString> RunCommonDialog1(bool save);
  void ShowLoadedScoreLabels();
  QString gameFileName_;  // the dialog's file name: the path chosen last
  // --- end saved games and high scores ---

  // --- statistics, console, name ---
 public:
  // The debug console while it exists (it outlives its closings).
  DebugConsole* debugConsole() const;

 private:
  QPointer<DebugConsole> console_;
  // --- end statistics, console, name ---

  // --- small dialogs and help ---
 public:
  // Starts a program detached in a working directory; false when it could
  // not be started. Tests put their own in place of the real one.
  using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments,
                                             const QString& workingDirectory)>;
  ProgramLauncher helpLauncher;

 private:
  // --- end small dialogs and help ---
};

}  // namespace quonder
