// Shared pieces of the widget tests: a program folder of their own, a main
// window started in it, and a hand that answers modal boxes.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "engine/game_state.h"
#include "shell/main_window.h"
#include "table/playing_surface.h"

namespace quonder::testing {

// A temporary program folder holding a copy of the built card library (or
// not) and, when asked, a settings file.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool withCards = true, bool withCues = false);
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const;
  QByteArray Read(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

// Watches for modal windows and deals with each as it opens: message boxes
// are recorded and answered with the next answer queued (default: the
// first button), other dialogs go to `onDialog`.
class ModalHand : public QObject {
 public:
  ModalHand();
  QStringList texts;   // message box texts, in order
  QStringList titles;  // their titles
  QList<QMessageBox::Icon> icons;
  QList<QMessageBox::StandardButton> answers;  // consumed in order
  std::function<bool(QWidget*)> onDialog;      // true when it dealt with it

 private:
  void Poll();
  QTimer timer_;
  QPointer<QWidget> last_;
};

// The main window's controls, each found by its objectName as a screen
// reader finds it; a control that is missing fails the test. The file
// dialog is made on first use: null before.
struct WindowControls {
  explicit WindowControls(const QWidget& window);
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
  QMenu* statsMenu = nullptr;
  QMenu* settingsMenu = nullptr;
  QMenu* opponentMenu = nullptr;
  QMenu* helpMenu = nullptr;
  QAction* newGameAction = nullptr;
  QAction* loadAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* exitAction = nullptr;
  QAction* hintAction = nullptr;
  QAction* statisticsAction = nullptr;
  QAction* highScoresAction = nullptr;
  QAction* debugConsoleAction = nullptr;
  QAction* recordAction = nullptr;
  QAction* playerNameAction = nullptr;
  QAction* soundAction = nullptr;
  QAction* languageAction = nullptr;
  QAction* animationSpeedAction = nullptr;
  QAction* cardBackAction = nullptr;
  QAction* standardOpponentAction = nullptr;
  QAction* strongOpponentAction = nullptr;
  QAction* helpContentsAction = nullptr;
  QAction* aboutAction = nullptr;
  QFileDialog* gameFileDialog = nullptr;
};
inline WindowControls Controls(const QWidget& window) { return WindowControls(window); }

// A main window over its own state, started in a program folder.
struct StartedWindow {
  explicit StartedWindow(const ProgramFolder& folder, bool start = true);
  GameState state;
  std::unique_ptr<MainWindow> window;
};

}  // namespace quonder::testing
